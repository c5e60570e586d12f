// Single-member ZIP archives on libzip, as the exercise backups use them: one file written
// under its bare name (deflate level 9), read back with the CRC of every member checked.
// Nothing here knows about databases; the backup service gives the files.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zorv::platform {

// Why an archive could not be written or read; the caller words the message.
enum class ZipFailure {
    CannotOpen,    // the archive or its folder cannot be opened, read or written
    DiskFull,      // no space left (or quota exceeded) while writing
    Damaged,       // not a ZIP, inconsistent headers, bad compressed data or a CRC mismatch
    MissingMember, // the archive does not hold the member asked for
    Exists,        // the archive is there already and replacing was not allowed
    Cancelled,     // the progress callback asked to stop
};

class ZipError : public std::runtime_error {
public:
    ZipError(ZipFailure failure, const std::string& detail)
        : std::runtime_error(detail)
        , m_failure(failure) {}
    ZipFailure failure() const { return m_failure; }

private:
    ZipFailure m_failure;
};

// Told the fraction done (0..1); returns false to stop the operation.
using ZipProgress = std::function<bool(double fraction)>;

// Writes `archivePath` holding `sourcePath` as the one member `memberName`:
//  1. into a hidden temporary file beside the archive ("<dir>/.<name>.XXXXXX");
//  2. reads the result back, every member's CRC checked, and syncs it to disk;
//  3. only then puts it at `archivePath` (rename, or with `replace` false a link that
//     refuses an existing archive: ZipFailure::Exists) and syncs the folder.
// An archive already at the path stays as it was until step 3, and on any failure or
// cancel nothing of the new one is left behind. Throws ZipError.
void writeArchive(const std::string& archivePath, const std::string& memberName,
                  const std::string& sourcePath, bool replace, const ZipProgress& progress);

// The member names of an archive, in order. Throws ZipError.
std::vector<std::string> archiveMembers(const std::string& archivePath);

// Reads every member of the archive to its end, so that libzip checks headers,
// decompression and CRC. Throws ZipError (Damaged) on the first fault.
void verifyArchive(const std::string& archivePath);

// Extracts member `memberName` (matched without regard to case) into `destinationPath`,
// which must not exist: created, written, CRC checked and synced; removed again on any
// failure or cancel. Throws ZipError.
void extractMember(const std::string& archivePath, const std::string& memberName,
                   const std::string& destinationPath, const ZipProgress& progress);

} // namespace zorv::platform
