// A tmpfs of a few pages, filled with one file until the free space asked for is left.
#include "support/small_filesystem.h"

#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace zorv::test {

namespace {

constexpr std::uint64_t kSize = 256 * 1024;

bool fill(const std::string& path, std::uint64_t bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool ok = bytes == 0 || ::posix_fallocate(fd, 0, off_t(bytes)) == 0;
    ::close(fd);
    return ok;
}

} // namespace

SmallFilesystem::SmallFilesystem(const std::string& folder, std::uint64_t freeBytes)
    : m_folder(folder) {
    std::filesystem::create_directories(folder);
    const std::string options = "size=" + std::to_string(kSize) + ",mode=0777";
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        m_reason = std::string("no se pudo montar un tmpfs pequeño (hace falta ser root): ") +
                   std::strerror(errno);
        return;
    }
    m_mounted = true;
    const std::uint64_t available = this->freeBytes();
    if (available < freeBytes || !fill(file(".relleno"), available - freeBytes) ||
        this->freeBytes() != freeBytes)
        m_reason = "no se pudo dejar el espacio libre pedido";
    if (!m_reason.empty()) {
        ::umount(folder.c_str());
        m_mounted = false;
    }
}

SmallFilesystem::~SmallFilesystem() {
    if (m_mounted) ::umount2(m_folder.c_str(), MNT_DETACH);
}

std::uint64_t SmallFilesystem::freeBytes() const {
    struct statvfs info {};
    if (::statvfs(m_folder.c_str(), &info) != 0) return 0;
    return std::uint64_t(info.f_bavail) * info.f_frsize;
}

} // namespace zorv::test
