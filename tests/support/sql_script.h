// Statement scripts in the layer's text format: statements separated by lines that
// hold only ";" (the format of `zorv-cli sql --script` and of the test corpus).
#pragma once

#include <string>
#include <vector>

namespace zorv::test {

struct ScriptEntry {
    std::vector<std::string> comments; // the "-- " lines before the statement, without "-- "
    std::string sql;
    int line = 0; // first line of the statement in the file
};

std::vector<ScriptEntry> readScript(const std::string& path);
std::string readFile(const std::string& path);

} // namespace zorv::test
