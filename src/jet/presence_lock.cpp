// Presence locks on the ".ldb" sidecar of a database, with Linux open-file-description locks.
#include "jet/presence_lock.h"

#include "jet/error.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace jet {

namespace {

// Deleting the sidecar races with someone opening it, so a few restarts are normal; this
// many means the folder is being tampered with.
constexpr int kMaxAttempts = 100;
constexpr std::chrono::milliseconds kRetryPause{2};

struct flock wholeFile(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0; // to the end of the file, however long it grows
    lock.l_pid = 0; // must be 0 for open-file-description locks
    return lock;
}

// True when `path` still names the file open on `fd` (not deleted or replaced since).
bool namesSameFile(int fd, const std::string& path) {
    struct stat opened {
    }, named{};
    if (fstat(fd, &opened) != 0 || stat(path.c_str(), &named) != 0) return false;
    return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

bool isPermissionError(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// Opens (creating when missing) the sidecar; -1 with errno set on failure. A shared lock
// only needs a readable descriptor, so a sidecar we may not write still serves for it.
int openSidecar(const std::string& sidecar, bool exclusive) {
    int fd = ::open(sidecar.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 && !exclusive && isPermissionError(errno)) {
        fd = ::open(sidecar.c_str(), O_RDONLY | O_CLOEXEC);
    }
    return fd;
}

[[noreturn]] void raiseOpenFailure(const std::string& dbPath, const std::string& sidecar,
                                   int error) {
    if (error == ENOENT) raise(kErrCannotOpen, dbPath); // the folder itself is missing
    raise(kErrDiskIo, sidecar);
}

bool folderExists(const std::string& sidecar) {
    const std::filesystem::path folder = std::filesystem::path(sidecar).parent_path();
    std::error_code ec;
    return std::filesystem::is_directory(folder.empty() ? "." : folder, ec);
}

// Opens and locks the sidecar; returns the locked descriptor, or -1 for a shared lock in a
// read-only folder without a sidecar (nobody can take an exclusive lock there either).
int lockSidecar(const std::string& dbPath, const std::string& sidecar, bool exclusive) {
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        int fd = openSidecar(sidecar, exclusive);
        if (fd < 0) {
            const int error = errno;
            if (!exclusive && error == ENOENT && folderExists(sidecar)) return -1;
            raiseOpenFailure(dbPath, sidecar, error);
        }
        struct flock lock = wholeFile(exclusive ? F_WRLCK : F_RDLCK);
        if (fcntl(fd, F_OFD_SETLK, &lock) != 0) {
            const int error = errno;
            ::close(fd);
            if (error != EAGAIN && error != EACCES) raise(kErrDiskIo, sidecar);
            // The sidecar's last holder takes it exclusively for a moment to delete it: a
            // refusal that outlasts the attempts is somebody really holding the file.
            if (attempt + 1 == kMaxAttempts) raise(kErrFileInUse, dbPath);
            std::this_thread::sleep_for(kRetryPause);
            continue;
        }
        if (namesSameFile(fd, sidecar)) return fd;
        ::close(fd); // deleted by its last holder after we opened it: lock the new one
    }
    raise(kErrDiskIo, sidecar);
}

} // namespace

std::string sidecarPath(const std::string& dbPath) {
    std::filesystem::path path(dbPath);
    std::string extension = path.extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A database that is itself named *.ldb must not lock its own file (SQLite's locks
    // would meet ours), so its sidecar gets a second extension.
    if (extension == ".ldb") return dbPath + ".ldb";
    path.replace_extension(".ldb");
    return path.string();
}

PresenceLock::PresenceLock(int fd, bool exclusive, std::string sidecar)
    : m_fd(fd)
    , m_exclusive(exclusive)
    , m_sidecar(std::move(sidecar)) {}

std::unique_ptr<PresenceLock> PresenceLock::shared(const std::string& dbPath) {
    std::string sidecar = sidecarPath(dbPath);
    const int fd = lockSidecar(dbPath, sidecar, false);
    return std::unique_ptr<PresenceLock>(new PresenceLock(fd, false, std::move(sidecar)));
}

std::unique_ptr<PresenceLock> PresenceLock::exclusive(const std::string& dbPath) {
    std::string sidecar = sidecarPath(dbPath);
    const int fd = lockSidecar(dbPath, sidecar, true);
    return std::unique_ptr<PresenceLock>(new PresenceLock(fd, true, std::move(sidecar)));
}

PresenceLock::~PresenceLock() {
    if (m_fd < 0) return;
    // Delete the sidecar only when ours is the last lock: upgrading to exclusive fails
    // while anyone else holds one (and with a read-only descriptor, which is fine).
    struct flock lock = wholeFile(F_WRLCK);
    if (fcntl(m_fd, F_OFD_SETLK, &lock) == 0 && namesSameFile(m_fd, m_sidecar)) {
        ::unlink(m_sidecar.c_str());
    }
    ::close(m_fd); // releases the lock
}

bool isDatabaseInUse(const std::string& dbPath) {
    const std::string sidecar = sidecarPath(dbPath);
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        int fd = ::open(sidecar.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT) return false;
            raise(kErrDiskIo, sidecar);
        }
        // Asks whether an exclusive lock could be taken; our fresh descriptor holds
        // nothing, so any lock, this process's included, is reported.
        struct flock probe = wholeFile(F_WRLCK);
        const bool probed = fcntl(fd, F_OFD_GETLK, &probe) == 0;
        const bool sameFile = namesSameFile(fd, sidecar);
        ::close(fd);
        if (!probed) raise(kErrDiskIo, sidecar);
        if (probe.l_type != F_UNLCK) return true;
        // Unlocked, but perhaps only because its last holder deleted it and a new holder
        // has locked a new sidecar since: look again at whatever the path names now.
        if (sameFile) return false;
    }
    raise(kErrDiskIo, sidecar);
}

} // namespace jet
