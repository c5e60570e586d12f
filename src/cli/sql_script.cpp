// The statement scripts zorv-cli runs.
#include "cli/sql_script.h"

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

void flush(std::string& current, std::vector<std::string>& statements) {
    std::string_view body = trimmed(current);
    if (!body.empty()) statements.emplace_back(body);
    current.clear();
}

} // namespace

std::vector<std::string> splitScript(std::string_view text) {
    std::vector<std::string> statements;
    std::string current;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (trimmed(line) == ";") {
            flush(current, statements);
        } else if (!isComment(line)) {
            current.append(line);
            current += '\n';
        }
    }
    flush(current, statements);
    return statements;
}

} // namespace zorv::cli
