// The statement scripts zorv-cli runs.
#include "cli/sql_script.h"

#include <string_view>

namespace zorv::cli {

namespace {

std::string_view trimmed(std::string_view s) {
    const char* blanks = " \t\r\n\f\v";
    auto first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    auto last = s.find_last_not_of(blanks);
    return s.substr(first, last - first + 1);
}

bool isComment(std::string_view line) {
    return trimmed(line).substr(0, 2) == "--";
}

} // namespace

std::optional<std::string> ScriptReader::next() {
    std::string current, line;
    for (;;) {
        const bool more = static_cast<bool>(std::getline(m_in, line));
        if (more && !line.empty() && line.back() == '\r') line.pop_back();
        if (!more || trimmed(line) == ";") {
            const std::string_view body = trimmed(current);
            if (!body.empty()) return std::string(body);
            if (!more) return std::nullopt;
            current.clear();
        } else if (!isComment(line)) {
            current.append(line);
            current += '\n';
        }
    }
}

} // namespace zorv::cli
