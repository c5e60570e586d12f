// Whole-database copies, moves and deletions on Linux.
#include "core/manager/database_files.h"

#include "jet/database.h"
#include "jet/error.h"
#include "jet/snapshot.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace zorv {

namespace {

// Files SQLite keeps beside a database: the write-ahead log and the rollback journal hold
// saved changes after a crash; the shared-memory index can always be rebuilt.
constexpr std::array<const char*, 2> kJournals = {"-wal", "-journal"};
constexpr const char* kSharedMemory = "-shm";

[[noreturn]] void raiseSystem(const std::string& what, const std::string& path, int error) {
    throw jet::Error(jet::kErrDiskIo, what + " " + path + ": " + std::strerror(error));
}

bool exists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

void removeIfPresent(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        raiseSystem("No se pudo eliminar", path, errno);
}

void removeCompanions(const std::string& path) {
    for (const char* suffix : kJournals)
        removeIfPresent(path + suffix);
    removeIfPresent(path + kSharedMemory);
}

// rename(2) that never overwrites. File systems without RENAME_NOREPLACE get a hard link
// (which fails on an existing name) and, without hard links, a check just before renaming.
int renameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    if (::link(from.c_str(), to.c_str()) == 0) return ::unlink(from.c_str());
    if (errno != EPERM && errno != EOPNOTSUPP) return -1;
    if (exists(to)) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

void moveFile(const std::string& from, const std::string& to, bool replace) {
    const int rc = replace ? ::rename(from.c_str(), to.c_str()) : renameNoReplace(from, to);
    if (rc == 0) return;
    if (errno == EEXIST) jet::raise(jet::kErrDatabaseExists, to);
    raiseSystem("No se pudo mover", from, errno);
}

// A second name for `from`. Without hard links (FAT, some network shares) a copy, renamed
// into place only when whole, so `to` never holds part of a file.
void linkOrCopy(const std::string& from, const std::string& to) {
    if (::link(from.c_str(), to.c_str()) == 0) return;
    if (errno == EEXIST) jet::raise(jet::kErrDatabaseExists, to);
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
        raiseSystem("No se pudo conservar", from, errno);
    const std::string partial = to + ".parcial";
    std::error_code error;
    std::filesystem::copy_file(from, partial, std::filesystem::copy_options::overwrite_existing,
                               error);
    const int failure = error ? error.value() : renameNoReplace(partial, to) == 0 ? 0 : errno;
    if (failure == 0) return;
    ::unlink(partial.c_str());
    if (failure == EEXIST) jet::raise(jet::kErrDatabaseExists, to);
    raiseSystem("No se pudo conservar", from, failure);
}

} // namespace

void copyDatabase(const std::string& source, const std::string& password,
                  const std::string& target) {
    auto db = jet::Database::open(source, {.password = password});
    jet::snapshotDatabase(db->handle(), target);
}

void moveDatabase(const std::string& from, const std::string& to, bool replace) {
    if (!exists(from)) jet::raise(jet::kErrCannotOpen, from);
    if (!replace && exists(to)) jet::raise(jet::kErrDatabaseExists, to);
    removeCompanions(to);
    moveFile(from, to, replace);
    for (const char* suffix : kJournals)
        if (exists(from + suffix)) moveFile(from + suffix, to + suffix, true);
    removeIfPresent(from + kSharedMemory);
}

void keepDatabaseAs(const std::string& path, const std::string& kept) {
    if (!exists(path)) jet::raise(jet::kErrCannotOpen, path);
    if (exists(kept)) jet::raise(jet::kErrDatabaseExists, kept);
    removeCompanions(kept); // stale journals would be read as the kept file's own
    linkOrCopy(path, kept);
    try {
        for (const char* suffix : kJournals)
            if (exists(path + suffix)) linkOrCopy(path + suffix, kept + suffix);
    } catch (const jet::Error&) {
        ::unlink(kept.c_str());
        for (const char* suffix : kJournals)
            ::unlink((kept + suffix).c_str());
        throw;
    }
}

void removeDatabase(const std::string& path) {
    removeIfPresent(path);
    removeCompanions(path);
}

} // namespace zorv
