// Reading archives back: listing, checking every member to its end, extracting one member.
#include "platform/zip/zip_archive.h"
#include "platform/zip/zip_errors.h"

#include <zip.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace zorv::platform {

namespace {

using detail::throwSystemError;
using detail::throwZipError;

constexpr std::size_t kChunk = 64 * 1024;

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct MemberCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using Member = std::unique_ptr<zip_file_t, MemberCloser>;

// Opens for reading with the consistency checks on (local headers against the directory).
Archive openForReading(const std::string& path) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive)
        throwZipError("No se puede abrir el archivo ZIP " + path, code,
                      code == ZIP_ER_OPEN || code == ZIP_ER_READ ? errno : 0);
    return Archive(archive);
}

Member openMember(zip_t* archive, zip_uint64_t index) {
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (!file) throwZipError("No se puede leer el archivo ZIP", zip_get_error(archive));
    return Member(file);
}

// Reads the next chunk; 0 at the end, where libzip has checked the CRC.
std::size_t readChunk(zip_file_t* file, char* buffer) {
    const zip_int64_t got = zip_fread(file, buffer, kChunk);
    if (got < 0) throwZipError("El archivo ZIP está dañado", zip_file_get_error(file));
    return std::size_t(got);
}

void writeAll(int fd, const char* data, std::size_t size, const std::string& path) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            throwSystemError("No se puede escribir", path);
        }
        data += written;
        size -= std::size_t(written);
    }
}

// Copies the member to the open file `fd`, telling progress by bytes.
void copyMember(zip_file_t* file, zip_uint64_t size, int fd, const std::string& path,
                const ZipProgress& progress) {
    std::unique_ptr<char[]> buffer(new char[kChunk]);
    zip_uint64_t done = 0;
    while (const std::size_t got = readChunk(file, buffer.get())) {
        writeAll(fd, buffer.get(), got, path);
        done += got;
        if (progress && !progress(size ? double(done) / double(size) : 1.0))
            throw ZipError(ZipFailure::Cancelled, "Proceso interrumpido");
    }
    if (::fsync(fd) != 0) throwSystemError("No se puede asentar en el disco", path);
}

} // namespace

std::vector<std::string> archiveMembers(const std::string& archivePath) {
    Archive archive = openForReading(archivePath);
    std::vector<std::string> names;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i)
        if (const char* name = zip_get_name(archive.get(), zip_uint64_t(i), 0))
            names.push_back(name);
    return names;
}

void verifyArchive(const std::string& archivePath) {
    Archive archive = openForReading(archivePath);
    std::unique_ptr<char[]> buffer(new char[kChunk]);
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        Member member = openMember(archive.get(), zip_uint64_t(i));
        while (readChunk(member.get(), buffer.get()) > 0) {
        }
    }
}

void extractMember(const std::string& archivePath, const std::string& memberName,
                   const std::string& destinationPath, const ZipProgress& progress) {
    Archive archive = openForReading(archivePath);
    const zip_int64_t index = zip_name_locate(archive.get(), memberName.c_str(), ZIP_FL_NOCASE);
    if (index < 0)
        throw ZipError(ZipFailure::MissingMember, "El archivo ZIP no contiene " + memberName);
    zip_stat_t stat;
    zip_stat_init(&stat);
    zip_stat_index(archive.get(), zip_uint64_t(index), 0, &stat);
    Member member = openMember(archive.get(), zip_uint64_t(index));
    const int fd = ::open(destinationPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) throwSystemError("No se puede crear", destinationPath);
    try {
        copyMember(member.get(), (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0, fd, destinationPath,
                   progress);
    } catch (...) {
        ::close(fd);
        ::unlink(destinationPath.c_str());
        throw;
    }
    if (::close(fd) != 0) {
        ::unlink(destinationPath.c_str());
        throwSystemError("No se puede cerrar", destinationPath);
    }
}

} // namespace zorv::platform
