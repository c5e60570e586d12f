// Argentine amounts and dates, read and written on the exact types of the SQL layer:
// amounts are counted in ten-thousandths from the typed digits, never through a double.
#include "core/common/formats.h"

#include "jet/error.h"

#include <QList>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zorv {

namespace {

constexpr std::uint64_t kPow10[] = {1, 10, 100, 1000, 10000};
constexpr int kMaxPlaces = 4; // what jet::Currency holds

int placesWithin(int decimals) {
    return std::clamp(decimals, 0, kMaxPlaces);
}

// |units| as unsigned, so that the most negative amount has a magnitude too.
std::uint64_t magnitudeOf(std::int64_t units) {
    return units < 0 ? 0 - std::uint64_t(units) : std::uint64_t(units);
}

// Rounds a magnitude in ten-thousandths to `places` decimals, half to even; the result
// is still in ten-thousandths. Rounding the magnitude is symmetric, so the sign follows.
std::uint64_t roundMagnitude(std::uint64_t magnitude, int places) {
    const std::uint64_t step = kPow10[kMaxPlaces - places];
    std::uint64_t whole = magnitude / step;
    const std::uint64_t rest = magnitude % step;
    if (rest * 2 > step || (rest * 2 == step && whole % 2 == 1)) ++whole;
    return whole * step;
}

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool allDigits(QStringView s) {
    return std::all_of(s.begin(), s.end(), isAsciiDigit);
}

// "1234567" -> "1.234.567" with the given separator.
QString groupThousands(const QString& digits, const QString& separator) {
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

// The digits of an integer part, without its thousands points. With points, every
// group but the first has three digits and the first has one to three and does not
// start with 0 ("0.500" is refused: nobody writes five hundred that way).
std::optional<QString> integerDigits(QStringView text) {
    if (!text.contains(u'.')) {
        if (!allDigits(text)) return std::nullopt;
        return text.toString();
    }
    const auto groups = text.split(u'.');
    const QStringView first = groups.front();
    if (first.isEmpty() || first.size() > 3 || first.front() == u'0' || !allDigits(first))
        return std::nullopt;
    QString digits = first.toString();
    for (qsizetype i = 1; i < groups.size(); ++i) {
        if (groups[i].size() != 3 || !allDigits(groups[i])) return std::nullopt;
        digits += groups[i];
    }
    return digits;
}

struct AmountParts {
    QStringView integer;
    QStringView fraction;
    bool hasDecimalSign = false;
};

// Splits at the decimal sign: the comma, or a single point followed by one or two
// digits (the grid's "." key). Any other point is a thousands separator.
std::optional<AmountParts> splitAtDecimalSign(QStringView body) {
    const qsizetype comma = body.indexOf(u',');
    if (comma >= 0) {
        if (body.indexOf(u',', comma + 1) >= 0) return std::nullopt;
        return AmountParts{body.left(comma), body.mid(comma + 1), true};
    }
    const qsizetype point = body.indexOf(u'.');
    const qsizetype after = body.size() - point - 1;
    if (point >= 0 && body.count(u'.') == 1 && (after == 1 || after == 2))
        return AmountParts{body.left(point), body.mid(point + 1), true};
    return AmountParts{body, {}, false};
}

// Accumulates decimal digits into ten-thousandths without passing `limit`.
std::optional<std::uint64_t> unitsOf(const QString& digits, std::uint64_t limit) {
    std::uint64_t value = 0;
    for (QChar c : digits) {
        const std::uint64_t digit = c.unicode() - u'0';
        if (value > (limit - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

} // namespace

QString formatNumber(jet::Currency amount, int decimals, const QString& decimalSign,
                     const QString& thousandsSeparator) {
    const int places = placesWithin(decimals);
    const std::uint64_t magnitude = roundMagnitude(magnitudeOf(amount.units), places);
    const auto scale = std::uint64_t(jet::Currency::kScale);
    // A negative amount that rounds to zero is shown as zero: "-0,00" in a ledger reads
    // as a fault.
    QString text = amount.units < 0 && magnitude != 0 ? QStringLiteral("-") : QString();
    text += groupThousands(QString::number(magnitude / scale), thousandsSeparator);
    if (places > 0) {
        const std::uint64_t fraction = magnitude % scale / kPow10[kMaxPlaces - places];
        text += decimalSign + QString::number(fraction).rightJustified(places, u'0');
    }
    return text;
}

QString formatAmount(jet::Currency amount, int decimals) {
    return formatNumber(amount, decimals, QStringLiteral(","), QStringLiteral("."));
}

// Surrounding spaces are not trimmed here: a caller that allows them trims first.
// More than four decimals are refused whatever `maxDecimals` says, since the currency
// type could not hold them exactly.
std::optional<jet::Currency> parseAmount(const QString& text, int maxDecimals) {
    QStringView body = text;
    const bool negative = body.startsWith(u'-');
    if (negative) body = body.mid(1);
    const auto parts = splitAtDecimalSign(body);
    if (!parts) return std::nullopt;
    const qsizetype allowed = std::clamp(maxDecimals, 0, kMaxPlaces);
    if (parts->hasDecimalSign && (parts->fraction.isEmpty() || parts->fraction.size() > allowed ||
                                  !allDigits(parts->fraction)))
        return std::nullopt;
    const auto integer = integerDigits(parts->integer);
    if (!integer || (integer->isEmpty() && parts->fraction.isEmpty())) return std::nullopt;
    const QString digits = *integer + parts->fraction.toString().leftJustified(kMaxPlaces, u'0');
    const auto maxPositive = std::uint64_t(std::numeric_limits<std::int64_t>::max());
    const auto units = unitsOf(digits, negative ? maxPositive + 1 : maxPositive);
    if (!units) return std::nullopt;
    return jet::Currency{negative ? std::int64_t(0 - *units) : std::int64_t(*units)};
}

jet::Currency roundAmount(jet::Currency amount, int decimals) {
    const std::uint64_t magnitude =
        roundMagnitude(magnitudeOf(amount.units), placesWithin(decimals));
    const auto maxPositive = std::uint64_t(std::numeric_limits<std::int64_t>::max());
    if (magnitude > maxPositive + (amount.units < 0 ? 1 : 0)) jet::raise(jet::kErrOverflow);
    return jet::Currency{amount.units < 0 ? std::int64_t(0 - magnitude) : std::int64_t(magnitude)};
}

QString entryNumberText(qint64 number) {
    return QStringLiteral("%1").arg(number, 7, 10, QLatin1Char('0'));
}

QString formatDate(const jet::DateTime& date) {
    int y, m, d, hh, mi, ss;
    date.toParts(y, m, d, hh, mi, ss);
    const QChar zero = u'0';
    return QStringLiteral("%1/%2/%3").arg(d, 2, 10, zero).arg(m, 2, 10, zero).arg(y, 4, 10, zero);
}

std::optional<jet::DateTime> parseDate(const QString& text) {
    const auto fields = QStringView(text).split(u'/');
    if (fields.size() != 3) return std::nullopt;
    const QStringView day = fields[0], month = fields[1], year = fields[2];
    const bool shaped = day.size() >= 1 && day.size() <= 2 && month.size() >= 1 &&
                        month.size() <= 2 && year.size() == 4;
    if (!shaped || !allDigits(day) || !allDigits(month) || !allDigits(year)) return std::nullopt;
    return jet::DateTime::fromParts(year.toInt(), month.toInt(), day.toInt());
}

jet::DateTime lastDayOfMonth(const jet::DateTime& date) {
    int y, m, d, hh, mi, ss;
    date.toParts(y, m, d, hh, mi, ss);
    for (int last = 31; last > 28; --last) {
        if (auto end = jet::DateTime::fromParts(y, m, last)) return *end;
    }
    return *jet::DateTime::fromParts(y, m, 28);
}

QString monthName(int month) {
    static const char* const kNames[] = {"Enero",      "Febrero", "Marzo",     "Abril",
                                         "Mayo",       "Junio",   "Julio",     "Agosto",
                                         "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    return month >= 1 && month <= 12 ? QString::fromLatin1(kNames[month - 1]) : QString();
}

} // namespace zorv
