// The repaired original's keeping place, and copies of a database with its journal files.
#include "jet/repair_files.h"

#include "jet/atomic_file.h"
#include "jet/error.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <unistd.h>

namespace jet {

namespace {

namespace fs = std::filesystem;

// These companions are moved or copied along with a database; -shm is not among them, since
// keepOriginal deletes it instead.
constexpr const char* kJournals[] = {"-wal", "-journal"};

// The first attempt has no suffix, and later ones add -2, -3 before the extension; each attempt
// reads the clock again, so the stamp can change between attempts.
std::string dated(const fs::path& original, int attempt) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
    const std::string suffix = attempt > 1 ? "-" + std::to_string(attempt) : "";
    return original.stem().string() + "-" + stamp + suffix + original.extension().string();
}

std::string freeKeptName(const std::string& path) {
    const fs::path original(path);
    const fs::path folder = original.parent_path() / kRepairFolder;
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) raiseFileError(error.value(), folder.string());
    // A name is free only when neither it nor its -wal and -journal exist, so moving companions
    // there never overwrites another kept file.
    for (int attempt = 1;; ++attempt) {
        const fs::path candidate = folder / dated(original, attempt);
        if (!fs::exists(candidate) && !fs::exists(candidate.string() + "-wal") &&
            !fs::exists(candidate.string() + "-journal"))
            return candidate.string();
    }
}

void copyWithMode(const std::string& from, const std::string& to) {
    struct stat info {};
    // The original is stat'ed before copying so the kept copy can take its mode and owner.
    if (::stat(from.c_str(), &info) != 0) raiseFileError(errno, from);
    AtomicFile copy(to);
    copy.handOver();
    std::error_code error;
    fs::copy_file(from, copy.path(), fs::copy_options::overwrite_existing, error);
    if (error) raiseFileError(error.value(), to);
    copy.setMode(info.st_mode);
    copy.setOwner(info.st_uid, info.st_gid);
    // The copy is committed only after its mode and owner are set.
    copy.commit();
}

} // namespace

void copyWithCompanions(const std::string& from, const std::string& to) {
    std::error_code error;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    // Companions are copied only while no error has occurred, and any error is raised against
    // `from`.
    for (const char* suffix : kJournals)
        if (!error && fs::exists(from + suffix))
            fs::copy_file(from + suffix, to + suffix, fs::copy_options::overwrite_existing, error);
    if (error) raiseFileError(error.value(), from);
}

std::string keepOriginal(const std::string& path) {
    const std::string kept = freeKeptName(path);
    // A failed link falls back to a whole copy; either way the original stays at its own name.
    if (::link(path.c_str(), kept.c_str()) != 0) copyWithMode(path, kept);
    // Companions are moved rather than linked, so none stays beside the file that is about to be
    // replaced.
    for (const char* suffix : kJournals)
        if (fs::exists(path + suffix) &&
            std::rename((path + suffix).c_str(), (kept + suffix).c_str()) != 0)
            raiseFileError(errno, path + suffix);
    ::unlink((path + "-shm").c_str()); // SQLite's index of the WAL, rebuilt from the WAL
    // Both folders changed: the kept name was added to one, and companions left the other.
    syncFolderOf(kept);
    syncFolderOf(path);
    return kept;
}

} // namespace jet
