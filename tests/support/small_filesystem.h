// A nearly full file system for the write-failure tests: a tmpfs mounted inside a test's
// folder, filled until only a few KiB are free. Mounting needs root (CI runs the tests as
// root); without it, available() is false and reason() says why, for the test's skip.
#pragma once

#include <cstdint>
#include <string>

namespace zorv::test {

class SmallFilesystem {
public:
    // Mounts at `folder` (created) and leaves `freeBytes` free.
    SmallFilesystem(const std::string& folder, std::uint64_t freeBytes);
    ~SmallFilesystem();
    SmallFilesystem(const SmallFilesystem&) = delete;
    SmallFilesystem& operator=(const SmallFilesystem&) = delete;

    bool available() const { return m_mounted; }
    const std::string& reason() const { return m_reason; }
    const std::string& folder() const { return m_folder; }
    std::string file(const std::string& name) const { return m_folder + "/" + name; }
    std::uint64_t freeBytes() const;

private:
    std::string m_folder;
    bool m_mounted = false;
    std::string m_reason;
};

} // namespace zorv::test
