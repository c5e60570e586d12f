// Read-only files and folders for tests: permissions for a user, the immutable attribute
// for root.
#include "support/read_only.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorv::test {

namespace {

// Sets or clears the immutable attribute; 0 or the errno of the failure.
int setImmutable(const std::string& path, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    int flags = 0;
    int error = 0;
    if (ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
        error = errno;
    } else {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        if (ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0) error = errno;
    }
    ::close(fd);
    return error;
}

} // namespace

ReadOnlyPath::ReadOnlyPath(std::string path)
    : m_path(std::move(path)) {
    struct stat info {};
    if (::stat(m_path.c_str(), &info) != 0) {
        m_why = m_path + ": " + std::strerror(errno);
        return;
    }
    if (::geteuid() == 0) {
        const int error = setImmutable(m_path, true);
        if (error == 0)
            m_how = How::Immutable;
        else
            m_why = "root cannot make " + m_path + " immutable: " + std::strerror(error);
        return;
    }
    m_mode = info.st_mode & 07777;
    if (::chmod(m_path.c_str(), m_mode & ~0222u) == 0)
        m_how = How::Permissions;
    else
        m_why = m_path + ": " + std::strerror(errno);
}

ReadOnlyPath::~ReadOnlyPath() {
    if (m_how == How::Immutable) setImmutable(m_path, false);
    if (m_how == How::Permissions) ::chmod(m_path.c_str(), m_mode);
}

} // namespace zorv::test
