// The statement scripts zorv-cli runs: statements separated by lines that hold only ";".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zorv::cli {

// Splits a script into its statements, in order. A line holding only ";" (blanks around
// allowed) ends a statement; lines starting with "--" (after blanks) are comments and are
// left out; statements left empty are skipped. Line ends may be "\n" or "\r\n".
std::vector<std::string> splitScript(std::string_view text);

} // namespace zorv::cli
