// The statement scripts zorv-cli runs: statements separated by lines that hold only ";".
#pragma once

#include <istream>
#include <optional>
#include <string>

namespace zorv::cli {

// Reads a script's statements one at a time, so that only the statement being run is held
// in memory whatever the script's size. A line holding only ";" (blanks around allowed)
// ends a statement; lines starting with "--" (after blanks) are comments and are left
// out; statements left empty are skipped. Line ends may be "\n" or "\r\n".
class ScriptReader {
public:
    explicit ScriptReader(std::istream& in)
        : m_in(in) {}

    // The next statement, or nothing at the end of the script.
    std::optional<std::string> next();

    // False when reading the script failed (not merely ended).
    bool readable() const { return !m_in.bad(); }

private:
    std::istream& m_in;
};

} // namespace zorv::cli
