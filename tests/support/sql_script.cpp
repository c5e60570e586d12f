#include "support/sql_script.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zorv::test {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

static std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::vector<ScriptEntry> readScript(const std::string& path) {
    std::istringstream in(readFile(path));
    std::vector<ScriptEntry> out;
    ScriptEntry cur;
    std::string line;
    int n = 0;
    auto flush = [&] {
        if (!trim(cur.sql).empty()) {
            cur.sql = trim(cur.sql);
            out.push_back(cur);
        }
        cur = ScriptEntry{};
    };
    while (std::getline(in, line)) {
        ++n;
        std::string t = trim(line);
        if (t == ";") {
            flush();
            continue;
        }
        if (t.rfind("--", 0) == 0 && trim(cur.sql).empty()) {
            cur.comments.push_back(trim(t.substr(2)));
            continue;
        }
        if (trim(cur.sql).empty()) cur.line = n;
        cur.sql += line + "\n";
    }
    flush();
    return out;
}

} // namespace zorv::test
