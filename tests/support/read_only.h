// Makes a file or folder read-only for the test's own process, root included: a plain
// user loses the write permission; root (as in CI) gets the immutable attribute, which
// binds root too. Undone when the object goes, so the temporary folder can be removed.
#pragma once

#include <string>

namespace zorv::test {

class ReadOnlyPath {
public:
    explicit ReadOnlyPath(std::string path);
    ~ReadOnlyPath();
    ReadOnlyPath(const ReadOnlyPath&) = delete;
    ReadOnlyPath& operator=(const ReadOnlyPath&) = delete;

    // False when the path could not be made read-only; why() then says why (a file system
    // without the immutable attribute, a root without the capability to set it).
    bool made() const { return m_how != How::None; }
    const std::string& why() const { return m_why; }

private:
    enum class How { None, Permissions, Immutable };
    std::string m_path;
    How m_how = How::None;
    unsigned m_mode = 0;
    std::string m_why;
};

} // namespace zorv::test
