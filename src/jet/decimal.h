// Exact decimal numbers kept as digit strings: the bridge between doubles, currency
// and text, so that rounding works on the decimal value a person sees, never on binary.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace jet {

// sign × digits × 10^exponent. Kept canonical: no leading or trailing zeros in
// `digits`, and zero is the empty digit string (never negative).
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;

    // The shortest decimal that reads back as `v` (std::to_chars); `v` must be finite.
    static Decimal fromDouble(double v);
    static Decimal fromInteger(std::int64_t v, int exponent = 0);
    // Builds from raw parts and canonicalises them.
    static Decimal make(bool negative, std::string digits, int exponent);

    bool isZero() const { return digits.empty(); }
    // Rounds to `places` digits after the point (negative: to tens, hundreds ...);
    // ties go to the even digit or away from zero.
    void round(int places, bool halfEven);
    // The value times 10^places, rounded half to even; empty when outside int64.
    std::optional<std::int64_t> scaled(int places) const;
    // Nearest double; ±infinity when the magnitude is too large.
    double toDouble() const;
    // Digits left of the point ("" when the value is below one) and the first `places`
    // digits right of it, padded with zeros.
    std::string integerDigits() const;
    std::string fractionDigits(int places) const;
    // Positional text without exponent or trailing zeros: "-1234.5", "0.0001", "0".
    std::string toPlain(char decimalSign) const;
};

// Reads a number written in the regional form ("1.234,56", "-0,5") or the plain one
// ("1234.56", "1E-05"); spaces around it are ignored. The rules:
// 1. A comma is the decimal sign; points before it are thousands separators, in
//    groups of three ("1.234,5"; "1.23,5" is refused).
// 2. Without a comma, a single point is a decimal point ("1.5" is one and a half,
//    "1.234" is 1.234), as the text SQLite and other programs write; two or more
//    points are thousands separators in groups of three ("1.234.567").
// 3. An exponent (E or e) is allowed only without thousands separators.
// Anything else (letters, "$", empty text) is not a number.
std::optional<Decimal> parseNumber(std::string_view text);

// CStr and Str of a double: `precision` significant digits (15 for Double, 7 for
// Single), trailing zeros dropped, exponent form "1,5E+20" / "1E-05" below 1E-4 and
// from 10^precision on, as the runtime prints them.
std::string formatGeneral(double v, int precision, char decimalSign);

} // namespace jet
