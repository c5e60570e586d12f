// The Format() engine: named formats, date patterns and number patterns.
#include "jet/value_format.h"

#include "jet/date_util.h"
#include "jet/decimal.h"
#include "jet/text.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace jet {
namespace {

constexpr const char* kDayNames[] = {"domingo", "lunes",   "martes", "miércoles",
                                     "jueves",  "viernes", "sábado"};
constexpr const char* kDayAbbrev[] = {"dom", "lun", "mar", "mié", "jue", "vie", "sáb"};
constexpr const char* kMonthNames[] = {"enero",      "febrero", "marzo",     "abril",
                                       "mayo",       "junio",   "julio",     "agosto",
                                       "septiembre", "octubre", "noviembre", "diciembre"};
constexpr const char* kMonthAbbrev[] = {"ene", "feb", "mar", "abr", "may", "jun",
                                        "jul", "ago", "sep", "oct", "nov", "dic"};

constexpr std::string_view kLongDate = "dddd, d \"de\" mmmm \"de\" yyyy";

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c + 32) : c;
}

std::string twoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

// Copies a quoted literal or an escaped character at `i` to `out`; false when there is none.
bool copyLiteral(std::string_view p, std::size_t& i, std::string& out) {
    if (p[i] == '\\' && i + 1 < p.size()) {
        out += p[i + 1];
        i += 2;
        return true;
    }
    if (p[i] != '"') return false;
    std::size_t close = p.find('"', i + 1);
    if (close == std::string_view::npos) close = p.size();
    out += p.substr(i + 1, close - i - 1);
    i = std::min(close + 1, p.size());
    return true;
}

// --- Dates ---------------------------------------------------------------------------

struct DateFields {
    std::int64_t day;
    int y, m, d, hh, mi, ss;
};

std::string dateToken(const DateFields& f, char letter, std::size_t n, bool afterHour) {
    switch (letter) {
    case 'd':
        if (n <= 2) return n == 1 ? std::to_string(f.d) : twoDigits(f.d);
        if (n <= 4) return (n == 3 ? kDayAbbrev : kDayNames)[weekdayOf(f.day) - 1];
        return n == 5 ? twoDigits(f.d) + "/" + twoDigits(f.m) + "/" + std::to_string(f.y) : "";
    case 'm':
        if (afterHour && n <= 2) return n == 1 ? std::to_string(f.mi) : twoDigits(f.mi);
        if (n <= 2) return n == 1 ? std::to_string(f.m) : twoDigits(f.m);
        return (n == 3 ? kMonthAbbrev : kMonthNames)[f.m - 1];
    case 'y':
        if (n == 1) return std::to_string(dayOfYear(f.day));
        return n == 2 ? twoDigits(f.y % 100) : std::to_string(f.y);
    case 'h':
        return n == 1 ? std::to_string(f.hh) : twoDigits(f.hh);
    case 'n':
        return n == 1 ? std::to_string(f.mi) : twoDigits(f.mi);
    case 's':
        return n == 1 ? std::to_string(f.ss) : twoDigits(f.ss);
    case 'q':
        return std::to_string((f.m - 1) / 3 + 1);
    default: // 'w'
        return std::to_string(n == 1 ? weekdayOf(f.day) : weekOfYear(f.day));
    }
}

std::string formatDate(const DateTime& date, std::string_view p) {
    DateFields f{date.days};
    date.toParts(f.y, f.m, f.d, f.hh, f.mi, f.ss);
    std::string out;
    bool afterHour = false;
    for (std::size_t i = 0; i < p.size();) {
        if (copyLiteral(p, i, out)) continue;
        char letter = lowerAscii(p[i]);
        if (std::string_view("dmyhnsqw").find(letter) == std::string_view::npos) {
            out += p[i++];
            continue;
        }
        std::size_t n = 1;
        while (i + n < p.size() && lowerAscii(p[i + n]) == letter)
            ++n;
        if (letter == 'd' && n >= 6)
            out += formatDate(date, kLongDate);
        else
            out += dateToken(f, letter, n, afterHour);
        afterHour = letter == 'h';
        i += n;
    }
    return out;
}

bool isDatePattern(std::string_view p) {
    std::string ignored;
    bool letters = false;
    for (std::size_t i = 0; i < p.size();) {
        if (copyLiteral(p, i, ignored)) continue;
        if (p[i] == '0' || p[i] == '#') return false;
        letters = letters ||
                  std::string_view("dmyhnsqw").find(lowerAscii(p[i])) != std::string_view::npos;
        ++i;
    }
    return letters;
}

// --- Numbers -------------------------------------------------------------------------

struct Token {
    enum Kind { Zero, Hash, Point, Comma, Percent, Literal } kind;
    std::string text;
    bool isDigit() const { return kind == Zero || kind == Hash; }
};

std::vector<Token> numberTokens(std::string_view p) {
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < p.size();) {
        std::string literal;
        if (copyLiteral(p, i, literal)) {
            tokens.push_back({Token::Literal, literal});
            continue;
        }
        switch (p[i]) {
        case '0':
            tokens.push_back({Token::Zero});
            break;
        case '#':
            tokens.push_back({Token::Hash});
            break;
        case '.':
            tokens.push_back({Token::Point});
            break;
        case ',':
            tokens.push_back({Token::Comma});
            break;
        case '%':
            tokens.push_back({Token::Percent});
            break;
        default:
            tokens.push_back({Token::Literal, std::string(1, p[i])});
        }
        ++i;
    }
    return tokens;
}

// How a section's integer placeholders lay out the digits.
struct Layout {
    std::size_t point; // index of the Point token, or tokens.size()
    int integerPlaceholders = 0, minimumDigits = 0, fractionPlaceholders = 0;
    int lastFractionZero = -1; // last '0' among the fraction placeholders
    bool grouping = false;
    int thousandsScale = 0; // commas right before the point
    bool percent = false;
};

Layout layoutOf(const std::vector<Token>& t) {
    Layout l;
    l.point =
        std::find_if(t.begin(), t.end(), [](const Token& k) { return k.kind == Token::Point; }) -
        t.begin();
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind == Token::Percent) l.percent = true;
        if (!t[i].isDigit()) continue;
        if (i > l.point) {
            if (t[i].kind == Token::Zero) l.lastFractionZero = l.fractionPlaceholders;
            ++l.fractionPlaceholders;
            continue;
        }
        ++l.integerPlaceholders;
        if (t[i].kind == Token::Zero) ++l.minimumDigits;
    }
    bool seenDigit = false;
    for (std::size_t i = 0; i < l.point; ++i) {
        if (t[i].isDigit()) seenDigit = true;
        if (t[i].kind != Token::Comma || !seenDigit) continue;
        bool digitAfter = std::any_of(t.begin() + i + 1, t.begin() + l.point,
                                      [](const Token& k) { return k.isDigit(); });
        if (digitAfter)
            l.grouping = true;
        else
            ++l.thousandsScale;
    }
    return l;
}

// Writes the integer digits over the placeholders: the leftmost takes any surplus,
// literals between placeholders stay in place, thousands separators are inserted.
class IntegerWriter {
public:
    IntegerWriter(std::string digits, const Layout& l)
        : m_digits(std::move(digits))
        , m_layout(l) {
        if (int(m_digits.size()) < l.minimumDigits)
            m_digits.insert(0, l.minimumDigits - m_digits.size(), '0');
        m_extra = int(m_digits.size()) - l.integerPlaceholders;
    }
    void placeholder(std::string& out) {
        int take = 1 + (m_seen++ == 0 ? std::max(m_extra, 0) : 0);
        if (m_seen <= -m_extra) take = 0; // more placeholders than digits: leading '#'s stay empty
        for (int k = 0; k < take; ++k) {
            out += m_digits[m_next++];
            std::size_t left = m_digits.size() - m_next;
            if (m_layout.grouping && left > 0 && left % 3 == 0) out += '.';
        }
    }

private:
    std::string m_digits;
    const Layout& m_layout;
    int m_extra = 0, m_seen = 0;
    std::size_t m_next = 0;
};

std::string formatSection(Decimal n, std::string_view section, bool negative) {
    std::vector<Token> tokens = numberTokens(section);
    Layout l = layoutOf(tokens);
    n.exponent += (l.percent ? 2 : 0) - 3 * l.thousandsScale;
    n.round(l.fractionPlaceholders, false);
    IntegerWriter integer(n.integerDigits(), l);
    std::string fraction = n.fractionDigits(l.fractionPlaceholders);
    std::size_t lastNonZero = fraction.find_last_not_of('0');
    int lastShown =
        std::max(lastNonZero == std::string::npos ? -1 : int(lastNonZero), l.lastFractionZero);
    std::string out = negative ? "-" : "";
    int f = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.isDigit() && i < l.point)
            integer.placeholder(out);
        else if (t.isDigit() && f <= lastShown)
            out += fraction[f++];
        else if (t.kind == Token::Point)
            out += ',';
        else if (t.kind == Token::Percent)
            out += '%';
        else if (t.kind == Token::Literal)
            out += t.text;
    }
    return out;
}

std::vector<std::string_view> sections(std::string_view p) {
    std::vector<std::string_view> out;
    std::string ignored;
    std::size_t start = 0;
    for (std::size_t i = 0; i < p.size();) {
        if (copyLiteral(p, i, ignored)) continue;
        if (p[i] == ';') {
            out.push_back(p.substr(start, i - start));
            start = i + 1;
        }
        ++i;
    }
    out.push_back(p.substr(start));
    return out;
}

std::string formatNumber(Decimal n, std::string_view p) {
    auto parts = sections(p);
    bool negative = n.negative;
    n.negative = false;
    if (n.isZero() && parts.size() >= 3) return formatSection(n, parts[2], false);
    if (negative && parts.size() >= 2 && !parts[1].empty())
        return formatSection(n, parts[1], false);
    return formatSection(n, parts[0], negative);
}

// --- Values --------------------------------------------------------------------------

std::optional<Decimal> numberOf(const Value& v) {
    switch (v.type()) {
    case Type::Currency:
        return Decimal::fromInteger(v.rawCurrency().units, -4);
    case Type::Date:
        return Decimal::fromDouble(v.rawDate().toSerial());
    case Type::Single:
    case Type::Double:
        return Decimal::fromDouble(v.rawDouble());
    case Type::Binary:
    case Type::LongBinary:
        return std::nullopt;
    default:
        break;
    }
    if (v.isText()) return parseNumber(v.rawText());
    return Decimal::fromInteger(v.rawInt());
}

std::optional<DateTime> dateOf(const Value& v) {
    if (v.type() == Type::Date) return v.rawDate();
    if (v.isText()) return parseDateText(v.rawText());
    if (auto n = numberOf(v)) return DateTime::fromSerial(n->toDouble());
    return std::nullopt;
}

std::optional<std::string> namedFormat(const Value& v, std::string_view name) {
    auto is = [&](std::string_view n) { return equalsIgnoreCase(name, n); };
    if (is("General Date")) {
        auto d = dateOf(v);
        return d ? d->toDisplay() : v.toText();
    }
    if (!is("General Number") && !is("Yes/No") && !is("True/False") && !is("On/Off"))
        return std::nullopt;
    auto n = numberOf(v);
    if (!n) return v.toText();
    if (is("General Number"))
        return v.type() == Type::Currency ? n->toPlain(',') : formatGeneral(n->toDouble(), 15, ',');
    bool yes = !n->isZero();
    if (is("Yes/No")) return yes ? "Sí" : "No";
    if (is("True/False")) return yes ? "Verdadero" : "Falso";
    return yes ? "Activado" : "Desactivado";
}

std::string_view expandNamed(std::string_view p) {
    static constexpr std::pair<std::string_view, std::string_view> kNamed[] = {
        {"Currency", "\"$ \"#,##0.00;-\"$ \"#,##0.00"},
        {"Fixed", "0.00"},
        {"Standard", "#,##0.00"},
        {"Percent", "0.00%"},
        {"Short Date", "dd/mm/yyyy"},
        {"Medium Date", "dd-mmm-yy"},
        {"Long Date", kLongDate},
        {"Short Time", "hh:nn"},
        {"Medium Time", "hh:nn"},
        {"Long Time", "hh:nn:ss"},
    };
    for (const auto& [name, pattern] : kNamed)
        if (equalsIgnoreCase(p, name)) return pattern;
    return p;
}

} // namespace

std::string formatValue(const Value& v, std::string_view pattern) {
    if (auto named = namedFormat(v, pattern)) return *named;
    std::string_view p = expandNamed(pattern);
    if (p.empty()) return v.toText();
    if (isDatePattern(p)) {
        auto date = dateOf(v);
        return date ? formatDate(*date, p) : v.toText();
    }
    auto n = numberOf(v);
    return n ? formatNumber(*n, p) : v.toText();
}

} // namespace jet
