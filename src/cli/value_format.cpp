// Text forms of query results for zorv-cli.
#include "cli/value_format.h"

#include <charconv>
#include <system_error>

namespace zorv::cli {

namespace {

template <typename Real> std::string shortestForm(Real v) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    if (result.ec != std::errc()) return "?";
    return std::string(buffer, result.ptr);
}

std::string hex(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 0x0f];
    }
    return out;
}

} // namespace

std::string escapeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string formatValue(const jet::Value& value) {
    using jet::Type;
    if (value.isNull()) return "NULL";
    switch (value.type()) {
    case Type::Boolean:
        return value.rawInt() != 0 ? "-1" : "0";
    case Type::Byte:
    case Type::Integer:
    case Type::Long:
        return std::to_string(value.rawInt());
    case Type::Currency:
        return value.rawCurrency().toString();
    // A Single is held as a double; its shortest form is that of the float it came from.
    case Type::Single:
        return shortestForm(static_cast<float>(value.rawDouble()));
    case Type::Double:
        return shortestForm(value.rawDouble());
    case Type::Date:
        return value.rawDate().toDisplay();
    case Type::Binary:
    case Type::LongBinary:
        return hex(value.rawBinary());
    case Type::Text:
    case Type::Memo:
        return escapeText(value.rawText());
    case Type::Empty:
        break;
    }
    return escapeText(value.toText());
}

} // namespace zorv::cli
