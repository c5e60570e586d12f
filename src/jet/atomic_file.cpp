// Files written whole or not at all: a temporary file beside the target, synced, checked and
// renamed over it.
#include "jet/atomic_file.h"

#include "jet/error.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jet {

namespace {

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string reasonOf(int errnum) {
    switch (errnum) {
    case EIO:
        return "error de entrada/salida del dispositivo";
    case ENAMETOOLONG:
        return "el nombre es demasiado largo";
    case EISDIR:
        return "es una carpeta";
    default:
        return std::strerror(errnum);
    }
}

// The file a link points at, so that the link keeps pointing at the new contents.
std::string resolvedTarget(const std::string& target) {
    struct stat link {};
    if (::lstat(target.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return target;
    char resolved[PATH_MAX];
    if (!::realpath(target.c_str(), resolved)) return target; // dangling: replaced as named
    return resolved;
}

// Creates `path` for writing only when no file has that name; -1 with errno otherwise.
int createExclusively(const std::string& path, mode_t mode) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
}

void syncDescriptor(int fd, const std::string& target) {
    if (::fsync(fd) != 0) raiseFileError(errno, target);
}

} // namespace

void raiseFileError(int errnum, const std::string& path) {
    switch (errnum) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        throw Error(kErrDiskFull,
                    "No hay espacio suficiente en el disco para escribir '" + path + "'.");
    case ENOENT:
        throw Error(kErrCannotOpen, "No se encuentra la carpeta de '" + path + "'.");
    case EROFS:
        throw Error(kErrNotUpdatable, "No se puede escribir '" + path +
                                          "': el disco o la carpeta es de sólo lectura.");
    case EACCES:
    case EPERM:
        throw Error(kErrNotUpdatable,
                    "No se puede escribir '" + path + "': no tiene permiso en esa carpeta.");
    default:
        throw Error(kErrDiskIo, describeError(kErrDiskIo, "no se puede escribir '" + path +
                                                              "': " + reasonOf(errnum)));
    }
}

void requireRegularTarget(const std::string& target) {
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0) {
        if (errno == ENOENT) return;
        raiseFileError(errno, target);
    }
    if (S_ISREG(info.st_mode)) return;
    const char* kind = S_ISDIR(info.st_mode)    ? "una carpeta"
                       : S_ISFIFO(info.st_mode) ? "una tubería"
                       : S_ISSOCK(info.st_mode) ? "un socket"
                                                : "un dispositivo";
    throw Error(kErrInvalidArgument, "'" + target + "' es " + kind +
                                         ", no un archivo común; no se escribe en él. Elija "
                                         "un archivo.");
}

void syncFolderOf(const std::string& path) {
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) raiseFileError(errno, path);
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
    const int error = errno;
    ::close(fd);
    if (!synced) raiseFileError(error, path);
}

AtomicFile::AtomicFile(const std::string& target)
    : m_target(resolvedTarget(target)) {
    requireRegularTarget(target); // named as the user gave it

    struct stat replaced {};
    const bool replaces = ::stat(m_target.c_str(), &replaced) == 0;
    const mode_t mode = replaces ? (replaced.st_mode & 07777) : 0666;
    static std::atomic<unsigned> counter{0};
    const std::string stem =
        folderOf(m_target) + "/." + nameOf(m_target) + ".tmp-" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        m_path = stem + std::to_string(counter++);
        m_fd = createExclusively(m_path, mode);
        if (m_fd < 0 && errno != EEXIST) raiseFileError(errno, target);
    }
    if (m_fd < 0) raiseFileError(EEXIST, target);
    // The creation mode went through the umask; a replaced file keeps exactly its own.
    if (replaces) (void)::fchmod(m_fd, mode);
}

AtomicFile::~AtomicFile() {
    if (m_fd >= 0) ::close(m_fd);
    if (m_committed) return;
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        ::unlink((m_path + suffix).c_str());
    ::unlink(m_path.c_str());
}

void AtomicFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) raiseFileError(n < 0 ? errno : ENOSPC, m_target);
        bytes.remove_prefix(static_cast<std::size_t>(n));
        m_written += static_cast<std::size_t>(n);
    }
}

void AtomicFile::setMode(mode_t mode) {
    if (::chmod(m_path.c_str(), mode & 07777) != 0) raiseFileError(errno, m_target);
}

void AtomicFile::setOwner(uid_t uid, gid_t gid) {
    (void)::chown(m_path.c_str(), uid, gid); // only a privileged process may give a file away
}

void AtomicFile::handOver() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

void AtomicFile::commit(std::optional<std::size_t> expectedSize) {
    if (!expectedSize && m_written > 0) expectedSize = m_written;
    // Writers that open the file by its name may have replaced the inode we created.
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) raiseFileError(errno, m_target);
    struct stat info {};
    const bool synced = ::fsync(fd) == 0 && ::fstat(fd, &info) == 0;
    const int error = errno;
    ::close(fd);
    if (!synced) raiseFileError(error, m_target);
    if (m_fd >= 0) {
        syncDescriptor(m_fd, m_target);
        const int closed = ::close(m_fd);
        m_fd = -1;
        if (closed != 0) raiseFileError(errno, m_target);
    }
    if (expectedSize && static_cast<std::size_t>(info.st_size) != *expectedSize)
        throw Error(kErrDiskIo,
                    describeError(kErrDiskIo, "'" + m_target + "' quedó incompleto al escribirlo"));
    requireRegularTarget(m_target); // someone may have put a pipe there meanwhile
    if (std::rename(m_path.c_str(), m_target.c_str()) != 0) raiseFileError(errno, m_target);
    m_committed = true;
    syncFolderOf(m_target);
}

void writeFileAtomically(const std::string& target, std::string_view bytes) {
    AtomicFile file(target);
    file.write(bytes);
    file.commit(bytes.size());
}

} // namespace jet
