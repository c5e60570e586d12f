#include "support/temp_dir.h"

#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace zorv::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zorv-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

} // namespace zorv::test
