// Formatting of field values and totals for printing.
#include "report/field_format.h"

#include "core/common/formats.h"
#include "core/common/values.h"

namespace zorv::report {

std::optional<jet::Currency> amountOf(const jet::Value& value) {
    // Null and text are never amounts; a conversion that throws also yields no amount instead of
    // propagating.
    if (value.isNull() || value.isText()) return std::nullopt;
    try {
        if (value.type() == jet::Type::Currency) return value.rawCurrency();
        return jet::Currency::fromDouble(value.toDouble());
    } catch (const jet::Error&) {
        return std::nullopt;
    }
}

FormattedValue formatTotal(jet::Currency total, const FieldFormat& format) {
    // A blanked zero has neither text nor number, so a spreadsheet cell stays empty too.
    if (format.blankZero && total.units == 0) return {};
    if (format.kind == FieldFormat::Integer) {
        // Integer division truncates toward zero: an amount of -2.7 gives -2, not -3.
        const std::int64_t whole = total.units / jet::Currency::kScale;
        return {formatAmount(jet::Currency::fromUnits(whole * jet::Currency::kScale), 0),
                double(whole)};
    }
    const jet::Currency rounded = roundAmount(total, format.decimals);
    // The number is the rounded amount, so a spreadsheet holds exactly what the text shows.
    return {formatAmount(rounded, format.decimals), rounded.toDouble()};
}

namespace {

FieldFormat::Kind kindFor(const jet::Value& value) {
    // Currency and floating types print as amounts, the integer types as integers, dates as dates,
    // and everything else as text.
    switch (value.type()) {
    case jet::Type::Currency:
    case jet::Type::Double:
    case jet::Type::Single:
        return FieldFormat::Amount;
    case jet::Type::Byte:
    case jet::Type::Integer:
    case jet::Type::Long:
        return FieldFormat::Integer;
    case jet::Type::Date:
        return FieldFormat::Date;
    default:
        return FieldFormat::Text;
    }
}

QString plainText(const jet::Value& value) {
    try {
        return QString::fromStdString(value.toText());
    } catch (const jet::Error&) {
        return {};
    }
}

} // namespace

FormattedValue formatValue(const jet::Value& value, const FieldFormat& format) {
    if (value.isNull()) return {};
    const FieldFormat::Kind kind =
        format.kind == FieldFormat::Default ? kindFor(value) : format.kind;
    if (kind == FieldFormat::Amount || kind == FieldFormat::Integer) {
        const std::optional<jet::Currency> amount = amountOf(value);
        // When no amount can be taken, this falls through and prints the value as text.
        if (amount) return formatTotal(*amount, {kind, format.decimals, format.blankZero});
    }
    // A Date format on a value that is not a Date prints that value as plain text.
    if (kind == FieldFormat::Date && value.type() == jet::Type::Date)
        return {formatDate(value.rawDate()), std::nullopt};
    return {plainText(value), std::nullopt};
}

} // namespace zorv::report
