// Text functions of Jet SQL: LIKE, case, Left/Right/Mid/Len in characters, trimming,
// InStr, Space, String, Replace, Chr and Asc.
#include "jet/functions_impl.h"
#include "jet/like_pattern.h"
#include "jet/text.h"
#include "jet/utf8.h"

#include <iterator>
#include <memory>

namespace jet::fn {
namespace {

// Characters 0x80-0x9F of the Windows-1252 code page, which Chr and Asc speak.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::string chrText(std::int64_t code) {
    if (code < 0 || code > 255) raise(kErrInvalidCall);
    std::string out;
    utf8::append(out, code >= 0x80 && code < 0xA0 ? kCp1252High[code - 0x80] : char32_t(code));
    return out;
}

// A count or position that must not be negative (Left, Space ...).
std::size_t countArg(sqlite3_value* arg) {
    std::int64_t n = intArg(arg);
    if (n < 0) raise(kErrInvalidCall);
    return std::size_t(n);
}

// Refuses results longer than the connection allows, before building them.
void checkLength(sqlite3_context* ctx, std::size_t bytes) {
    sqlite3* db = sqlite3_context_db_handle(ctx);
    if (bytes > std::size_t(sqlite3_limit(db, SQLITE_LIMIT_LENGTH, -1))) raise(kErrOverflow);
}

void like(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* cached = static_cast<LikePattern*>(sqlite3_get_auxdata(ctx, 1));
    if (cached != nullptr) return sqlite3_result_int(ctx, cached->matches(textArg(argv[0])));
    auto pattern = std::make_unique<LikePattern>(textArg(argv[1]));
    sqlite3_result_int(ctx, pattern->matches(textArg(argv[0])) ? 1 : 0);
    // Set last: SQLite may destroy the pattern before set_auxdata returns.
    sqlite3_set_auxdata(ctx, 1, pattern.release(),
                        [](void* p) { delete static_cast<LikePattern*>(p); });
}

void upperCase(sqlite3_context* ctx, int, sqlite3_value** argv) {
    setText(ctx, toUpper(textArg(argv[0])));
}

void lowerCase(sqlite3_context* ctx, int, sqlite3_value** argv) {
    setText(ctx, toLower(textArg(argv[0])));
}

void left(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::string_view s = textArg(argv[0]);
    setText(ctx, std::string(s.substr(0, utf8::offsetOf(s, countArg(argv[1])))));
}

void right(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::string_view s = textArg(argv[0]);
    std::size_t length = charLength(s), n = countArg(argv[1]);
    setText(ctx, std::string(s.substr(utf8::offsetOf(s, length > n ? length - n : 0))));
}

// Mid(s, start[, n]): start counts from 1; a start past the end gives "".
void mid(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    std::string_view s = textArg(argv[0]);
    std::int64_t start = intArg(argv[1]);
    if (start < 1) raise(kErrInvalidCall);
    s.remove_prefix(utf8::offsetOf(s, std::size_t(start - 1)));
    if (argc == 3) s = s.substr(0, utf8::offsetOf(s, countArg(argv[2])));
    setText(ctx, std::string(s));
}

void length(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_result_int64(ctx, std::int64_t(charLength(textArg(argv[0]))));
}

std::string_view trimmed(std::string_view s, bool leading, bool trailing) {
    while (leading && !s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (trailing && !s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

void trim(sqlite3_context* ctx, int, sqlite3_value** argv) {
    setText(ctx, std::string(trimmed(textArg(argv[0]), true, true)));
}

void trimLeft(sqlite3_context* ctx, int, sqlite3_value** argv) {
    setText(ctx, std::string(trimmed(textArg(argv[0]), true, false)));
}

void trimRight(sqlite3_context* ctx, int, sqlite3_value** argv) {
    setText(ctx, std::string(trimmed(textArg(argv[0]), false, true)));
}

// InStr([start,] s, find), without regard to case. Folding keeps one character per
// character, so positions in the folded text are positions in the original.
void inString(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    std::int64_t start = argc == 3 ? intArg(argv[0]) : 1;
    if (start < 1) raise(kErrInvalidCall);
    std::string s = foldCase(textArg(argv[argc - 2])), find = foldCase(textArg(argv[argc - 1]));
    std::size_t length = charLength(s);
    if (s.empty() || std::size_t(start) > length) return sqlite3_result_int(ctx, 0);
    if (find.empty()) return sqlite3_result_int64(ctx, start);
    std::size_t at = s.find(find, utf8::offsetOf(s, std::size_t(start - 1)));
    if (at == std::string::npos) return sqlite3_result_int(ctx, 0);
    sqlite3_result_int64(ctx, std::int64_t(charLength(std::string_view(s).substr(0, at))) + 1);
}

void space(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::size_t n = countArg(argv[0]);
    checkLength(ctx, n);
    setText(ctx, std::string(n, ' '));
}

// String(n, ch): ch is a text (its first character is repeated) or a character code.
void repeatChar(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::size_t n = countArg(argv[0]);
    std::string unit;
    if (sqlite3_value_type(argv[1]) == SQLITE_TEXT) {
        std::string_view s = textArg(argv[1]);
        if (s.empty()) raise(kErrInvalidCall);
        unit = s.substr(0, utf8::offsetOf(s, 1));
    } else {
        unit = chrText(intArg(argv[1]));
    }
    checkLength(ctx, n * unit.size());
    std::string out;
    out.reserve(n * unit.size());
    for (std::size_t i = 0; i < n; ++i)
        out += unit;
    setText(ctx, out);
}

// Replace(s, find, with) compares exactly, as the runtime's default binary compare.
void replace(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::string_view s = textArg(argv[0]);
    std::string find(textArg(argv[1])), with(textArg(argv[2]));
    if (find.empty()) return setText(ctx, std::string(s));
    std::string out;
    for (std::size_t from = 0;;) {
        std::size_t at = s.find(find, from);
        out += s.substr(from, at == std::string_view::npos ? s.npos : at - from);
        if (at == std::string_view::npos) break;
        out += with;
        from = at + find.size();
    }
    setText(ctx, out);
}

void chr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    setText(ctx, chrText(intArg(argv[0])));
}

// Asc: the Windows-1252 code of the first character; 63 ("?") when it has none.
void asc(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::string_view s = textArg(argv[0]);
    if (s.empty()) raise(kErrInvalidCall);
    std::size_t i = 0;
    char32_t c = utf8::next(s, i);
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return sqlite3_result_int(ctx, int(c));
    for (int k = 0; k < 32; ++k)
        if (kCp1252High[k] == c) return sqlite3_result_int(ctx, 0x80 + k);
    sqlite3_result_int(ctx, '?');
}

// Jet's &: Null counts as "", but Null & Null stays Null. One call per operator keeps each
// operand once in the statement: a chain written as CASE repeats them and doubles in size
// with every &.
void concat(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const bool nullA = sqlite3_value_type(argv[0]) == SQLITE_NULL;
    const bool nullB = sqlite3_value_type(argv[1]) == SQLITE_NULL;
    if (nullA && nullB) return sqlite3_result_null(ctx);
    std::string out(nullA ? std::string_view() : textArg(argv[0]));
    out += nullB ? std::string_view() : textArg(argv[1]);
    setText(ctx, out);
}

constexpr Definition kTextFunctions[] = {
    {"jet_concat", 2, concat},
    {"jet_like", 2, nullPropagating<like>},
    {"jet_ucase", 1, nullPropagating<upperCase>},
    {"jet_lcase", 1, nullPropagating<lowerCase>},
    {"jet_left", 2, nullPropagating<left>},
    {"jet_right", 2, nullPropagating<right>},
    {"jet_mid", 2, nullPropagating<mid>},
    {"jet_mid", 3, nullPropagating<mid>},
    {"jet_len", 1, nullPropagating<length>},
    {"jet_trim", 1, nullPropagating<trim>},
    {"jet_ltrim", 1, nullPropagating<trimLeft>},
    {"jet_rtrim", 1, nullPropagating<trimRight>},
    {"jet_instr", 2, nullPropagating<inString>},
    {"jet_instr", 3, nullPropagating<inString>},
    {"jet_space", 1, nullPropagating<space>},
    {"jet_string", 2, nullPropagating<repeatChar>},
    {"jet_replace", 3, nullPropagating<replace>},
    {"jet_chr", 1, nullPropagating<chr>},
    {"jet_asc", 1, nullPropagating<asc>},
};

} // namespace

void registerTextFunctions(sqlite3* db) {
    for (const Definition& d : kTextFunctions)
        define(db, d);
}

} // namespace jet::fn
