// Decimal digit-string arithmetic for exact rounding and the regional number reader.
#include "jet/decimal.h"

#include "jet/error.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace jet {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool allDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), isDigit);
}

// Adds one unit in the last place of a digit string ("199" -> "200", "99" -> "100").
void increment(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

// "1.234.567" -> "1234567": the first group has one to three digits, the rest three.
std::optional<std::string> ungroup(std::string_view s) {
    std::string out;
    std::size_t start = 0;
    for (bool first = true;; first = false) {
        std::size_t dot = s.find('.', start);
        std::string_view group =
            s.substr(start, dot == std::string_view::npos ? s.npos : dot - start);
        bool sizeOk = first ? !group.empty() && group.size() <= 3 : group.size() == 3;
        if (!sizeOk || !allDigits(group)) return std::nullopt;
        out += group;
        if (dot == std::string_view::npos) return out;
        start = dot + 1;
    }
}

struct Parts {
    std::string integer, fraction;
    bool grouped = false;
};

// Splits the mantissa of a number into integer and fraction digits by the rules of
// parseNumber().
std::optional<Parts> splitMantissa(std::string_view body) {
    Parts p;
    std::size_t comma = body.find(',');
    std::size_t points = std::count(body.begin(), body.end(), '.');
    std::string_view left = body, right;
    if (comma != std::string_view::npos) {
        left = body.substr(0, comma);
        right = body.substr(comma + 1);
        if (right.empty() || !allDigits(right)) return std::nullopt;
        p.grouped = left.find('.') != std::string_view::npos;
    } else if (points == 1) {
        std::size_t dot = body.find('.');
        left = body.substr(0, dot);
        right = body.substr(dot + 1);
        if (!allDigits(right)) return std::nullopt;
    } else {
        p.grouped = points > 1;
    }
    if (p.grouped) {
        auto digits = ungroup(left);
        if (!digits) return std::nullopt;
        p.integer = *digits;
    } else {
        if (!allDigits(left)) return std::nullopt;
        p.integer = left;
    }
    p.fraction = right;
    if (p.integer.empty() && p.fraction.empty()) return std::nullopt;
    return p;
}

// Reads "[+-]digits" of an exponent; refuses absurd magnitudes.
std::optional<int> readExponent(std::string_view s) {
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.empty() || s.size() > 4 || !allDigits(s)) return std::nullopt;
    int value = 0;
    std::from_chars(s.data(), s.data() + s.size(), value);
    return negative ? -value : value;
}

std::string_view trimSpaces(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

} // namespace

Decimal Decimal::make(bool negative, std::string digits, int exponent) {
    std::size_t lead = digits.find_first_not_of('0');
    if (lead == std::string::npos) return Decimal{};
    digits.erase(0, lead);
    std::size_t last = digits.find_last_not_of('0');
    exponent += int(digits.size() - last - 1);
    digits.resize(last + 1);
    return Decimal{negative, std::move(digits), exponent};
}

Decimal Decimal::fromDouble(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    std::string_view text(buf, r.ptr - buf);
    std::size_t e = text.find('e');
    std::string mantissa;
    for (char c : text.substr(0, e))
        if (isDigit(c)) mantissa += c;
    int exp10 = 0;
    std::string_view ex = text.substr(e + 1);
    if (ex.front() == '+') ex.remove_prefix(1);
    std::from_chars(ex.data(), ex.data() + ex.size(), exp10);
    int fractionDigits = int(mantissa.size()) - 1;
    return make(std::signbit(v), std::move(mantissa), exp10 - fractionDigits);
}

Decimal Decimal::fromInteger(std::int64_t v, int exponent) {
    std::uint64_t magnitude = v < 0 ? 0 - std::uint64_t(v) : std::uint64_t(v);
    return make(v < 0, std::to_string(magnitude), exponent);
}

void Decimal::round(int places, bool halfEven) {
    int fractionLength = -exponent;
    if (fractionLength <= places) return;
    int drop = fractionLength - places;
    int n = int(digits.size());
    std::string kept = drop < n ? digits.substr(0, n - drop) : std::string();
    bool up = false;
    if (drop <= n) {
        char first = digits[n - drop];
        bool restNonZero = digits.find_first_not_of('0', n - drop + 1) != std::string::npos;
        if (first != '5')
            up = first > '5';
        else if (restNonZero || !halfEven)
            up = true;
        else
            up = !kept.empty() && (kept.back() - '0') % 2 == 1;
    }
    if (up) increment(kept);
    *this = make(negative, std::move(kept), -places);
}

std::optional<std::int64_t> Decimal::scaled(int places) const {
    Decimal d = *this;
    d.round(places, true);
    if (d.isZero()) return 0;
    int zeros = d.exponent + places;
    if (int(d.digits.size()) + zeros > 19) return std::nullopt;
    std::uint64_t magnitude = 0;
    for (char c : d.digits)
        magnitude = magnitude * 10 + std::uint64_t(c - '0');
    for (int i = 0; i < zeros; ++i)
        magnitude *= 10;
    constexpr std::uint64_t kMax = 9223372036854775807ULL;
    if (magnitude > kMax + (d.negative ? 1 : 0)) return std::nullopt;
    return d.negative ? std::int64_t(0 - magnitude) : std::int64_t(magnitude);
}

double Decimal::toDouble() const {
    if (isZero()) return 0.0;
    std::string text = digits + "e" + std::to_string(exponent);
    double v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec == std::errc::result_out_of_range) v = exponent > 0 ? HUGE_VAL : 0.0;
    return negative ? -v : v;
}

std::string Decimal::integerDigits() const {
    if (isZero()) return {};
    if (exponent >= 0) return digits + std::string(exponent, '0');
    int length = int(digits.size()) + exponent;
    return length <= 0 ? std::string() : digits.substr(0, length);
}

std::string Decimal::fractionDigits(int places) const {
    std::string fraction;
    if (exponent < 0) {
        int length = -exponent, n = int(digits.size());
        fraction = length > n ? std::string(length - n, '0') + digits : digits.substr(n - length);
    }
    fraction.resize(std::max(places, 0), '0');
    return fraction;
}

std::string Decimal::toPlain(char decimalSign) const {
    if (isZero()) return "0";
    std::string integer = integerDigits();
    std::string out = negative ? "-" : "";
    out += integer.empty() ? "0" : integer;
    if (exponent < 0) out += decimalSign + fractionDigits(-exponent);
    return out;
}

std::optional<Decimal> parseNumber(std::string_view text) {
    std::string_view s = trimSpaces(text);
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    std::size_t e = s.find_first_of("eE");
    auto parts = splitMantissa(s.substr(0, e));
    if (!parts) return std::nullopt;
    int exponent = 0;
    if (e != std::string_view::npos) {
        auto value = readExponent(s.substr(e + 1));
        if (!value || parts->grouped) return std::nullopt;
        exponent = *value;
    }
    int fractionLength = int(parts->fraction.size());
    return Decimal::make(negative, parts->integer + parts->fraction, exponent - fractionLength);
}

std::string formatGeneral(double v, int precision, char decimalSign) {
    if (!std::isfinite(v)) raise(kErrOverflow);
    if (v == 0) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, std::fabs(v));
    std::string_view text(buf);
    std::size_t e = text.find('e');
    std::string mantissa;
    for (char c : text.substr(0, e))
        if (isDigit(c)) mantissa += c;
    int exp10 = std::atoi(buf + e + 1);
    Decimal d = Decimal::make(v < 0, mantissa, exp10 - (precision - 1));
    if (exp10 >= -4 && exp10 < precision) return d.toPlain(decimalSign);
    std::string out = v < 0 ? "-" : "";
    out += d.digits[0];
    if (d.digits.size() > 1) out += decimalSign + d.digits.substr(1);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "E%c%02d", exp10 < 0 ? '-' : '+', std::abs(exp10));
    return out + exponent;
}

} // namespace jet
