// Currency arithmetic and the Jet conversions of a Value (CLng, CDbl, CCur, CDate,
// CStr, CBool) in the regional forms the system runs under.
#include "jet/value.h"

#include "jet/date_util.h"
#include "jet/decimal.h"
#include "jet/error.h"
#include "jet/text.h"

#include <cmath>
#include <limits>

namespace jet {
namespace {

enum Kind { kNull, kInt, kDouble, kCurrency, kDate, kText, kBlob }; // Value::Data's order

// CLng's range check on a value already rounded to a whole number.
std::int64_t checkLong(double whole) {
    if (!(whole >= std::numeric_limits<std::int32_t>::min() &&
          whole <= std::numeric_limits<std::int32_t>::max()))
        raise(kErrOverflow);
    return std::int64_t(whole);
}

// Currency units to whole units, ties to the even neighbour.
std::int64_t roundUnits(std::int64_t units) {
    std::int64_t whole = units / Currency::kScale, rest = units % Currency::kScale;
    std::int64_t half = Currency::kScale / 2, magnitude = rest < 0 ? -rest : rest;
    if (magnitude > half || (magnitude == half && whole % 2 != 0)) whole += rest < 0 ? -1 : 1;
    return whole;
}

Decimal numberOf(const std::string& text) {
    auto d = parseNumber(text);
    if (!d) raise(kErrTypeMismatch);
    return *d;
}

std::string currencyText(Currency c, char decimalSign) {
    return Decimal::fromInteger(c.units, -4).toPlain(decimalSign);
}

} // namespace

const char* typeName(Type t) {
    switch (t) {
    case Type::Empty:
        return "Empty";
    case Type::Boolean:
        return "Boolean";
    case Type::Byte:
        return "Byte";
    case Type::Integer:
        return "Integer";
    case Type::Long:
        return "Long";
    case Type::Currency:
        return "Currency";
    case Type::Single:
        return "Single";
    case Type::Double:
        return "Double";
    case Type::Date:
        return "Date";
    case Type::Binary:
        return "Binary";
    case Type::Text:
        return "Text";
    case Type::LongBinary:
        return "LongBinary";
    case Type::Memo:
        return "Memo";
    }
    return "Unknown";
}

// The double's shortest round-trip text is rounded, not its binary value: 0.00015 is
// "0.00015", a tie, and goes to 0.0002; 0.00005 goes to 0.
Currency operator+(Currency a, Currency b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a.units, b.units, &sum)) raise(kErrOverflow);
    return Currency{sum};
}

Currency operator-(Currency a, Currency b) {
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(a.units, b.units, &difference)) raise(kErrOverflow);
    return Currency{difference};
}

Currency Currency::fromDouble(double v) {
    if (!std::isfinite(v)) raise(kErrOverflow);
    auto units = Decimal::fromDouble(v).scaled(4);
    if (!units) raise(kErrOverflow);
    return Currency{*units};
}

// Only the plain form: optional sign, digits, optional point and digits. Throws
// Error(6) when the number is outside the currency range.
std::optional<Currency> Currency::fromDecimal(std::string_view text) {
    std::string_view body = text;
    if (!body.empty() && (body[0] == '-' || body[0] == '+')) body.remove_prefix(1);
    std::size_t point = body.find('.');
    std::string_view integer = body.substr(0, point);
    std::string_view fraction = point == body.npos ? "" : body.substr(point + 1);
    auto digitsOnly = [](std::string_view s) {
        return s.find_first_not_of("0123456789") == s.npos;
    };
    if (integer.empty() || !digitsOnly(integer) || !digitsOnly(fraction) ||
        (point != body.npos && fraction.empty()))
        return std::nullopt;
    auto d = Decimal::make(text[0] == '-', std::string(integer) + std::string(fraction),
                           -int(fraction.size()));
    auto units = d.scaled(4);
    if (!units) raise(kErrOverflow);
    return Currency{*units};
}

std::string Currency::toString() const {
    std::uint64_t magnitude = units < 0 ? 0 - std::uint64_t(units) : std::uint64_t(units);
    std::string fraction = std::to_string(magnitude % kScale);
    return (units < 0 ? "-" : "") + std::to_string(magnitude / kScale) + "." +
           std::string(4 - fraction.size(), '0') + fraction;
}

bool Value::isNumeric() const {
    return !isNull() && m_type >= Type::Boolean && m_type <= Type::Date;
}

// Integer payloads (Boolean .. Long, counters) come back as they are; every other
// value is rounded half to even and must fit CLng's 32 bits.
std::int64_t Value::toInt() const {
    switch (m_data.index()) {
    case kNull:
        raise(kErrInvalidUseOfNull);
    case kInt:
        return rawInt();
    case kDouble:
        return checkLong(std::nearbyint(rawDouble()));
    case kCurrency:
        return checkLong(double(roundUnits(rawCurrency().units)));
    case kDate:
        return checkLong(std::nearbyint(rawDate().toSerial()));
    case kText: {
        auto whole = numberOf(rawText()).scaled(0);
        if (!whole) raise(kErrOverflow);
        return checkLong(double(*whole));
    }
    default:
        raise(kErrTypeMismatch);
    }
}

double Value::toDouble() const {
    switch (m_data.index()) {
    case kNull:
        raise(kErrInvalidUseOfNull);
    case kInt:
        return double(rawInt());
    case kDouble:
        return rawDouble();
    case kCurrency:
        return rawCurrency().toDouble();
    case kDate:
        return rawDate().toSerial();
    case kText: {
        double v = numberOf(rawText()).toDouble();
        if (!std::isfinite(v)) raise(kErrOverflow);
        return v;
    }
    default:
        raise(kErrTypeMismatch);
    }
}

Currency Value::toCurrency() const {
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / Currency::kScale;
    switch (m_data.index()) {
    case kNull:
        raise(kErrInvalidUseOfNull);
    case kInt:
        if (rawInt() > kLimit || rawInt() < -kLimit) raise(kErrOverflow);
        return Currency{rawInt() * Currency::kScale};
    case kDouble:
        return Currency::fromDouble(rawDouble());
    case kCurrency:
        return rawCurrency();
    case kDate:
        return Currency::fromDouble(rawDate().toSerial());
    case kText: {
        auto units = numberOf(rawText()).scaled(4);
        if (!units) raise(kErrOverflow);
        return Currency{*units};
    }
    default:
        raise(kErrTypeMismatch);
    }
}

DateTime Value::toDate() const {
    switch (m_data.index()) {
    case kNull:
        raise(kErrInvalidUseOfNull);
    case kDate:
        return rawDate();
    case kText: {
        auto date = parseDateText(rawText());
        if (!date) raise(kErrTypeMismatch);
        return *date;
    }
    case kBlob:
        raise(kErrTypeMismatch);
    default:
        return DateTime::fromSerial(toDouble());
    }
}

std::string Value::toText() const {
    switch (m_data.index()) {
    case kNull:
        raise(kErrInvalidUseOfNull);
    case kInt:
        if (m_type == Type::Boolean) return rawInt() ? "Verdadero" : "Falso";
        return std::to_string(rawInt());
    case kDouble:
        return formatGeneral(rawDouble(), m_type == Type::Single ? 7 : 15, ',');
    case kCurrency:
        return currencyText(rawCurrency(), ',');
    case kDate:
        return rawDate().toDisplay();
    case kText:
        return rawText();
    default:
        return rawBinary();
    }
}

// Text converts when it is "Verdadero"/"Falso" (or "True"/"False") or a number.
bool Value::toBool() const {
    switch (m_data.index()) {
    case kNull:
        raise(kErrInvalidUseOfNull);
    case kText: {
        const std::string& t = rawText();
        if (equalsIgnoreCase(t, "Verdadero") || equalsIgnoreCase(t, "True")) return true;
        if (equalsIgnoreCase(t, "Falso") || equalsIgnoreCase(t, "False")) return false;
        return !numberOf(t).isZero();
    }
    case kBlob:
        raise(kErrTypeMismatch);
    default:
        return toDouble() != 0;
    }
}

} // namespace jet
