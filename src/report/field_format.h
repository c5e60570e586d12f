// How the values of a report become printed text: amounts in the Argentine form
// ("1.234,56"), dates as "dd/mm/yyyy", numbers kept beside their text for spreadsheets.
#pragma once

#include "core/common/values.h"
#include "report/template_model.h"

#include <QString>

#include <optional>

namespace zorv::report {

struct FormattedValue {
    QString text;
    std::optional<double> number; // amounts and counts, as a spreadsheet should hold them
};

// A field's value in the item's format; Null prints nothing. A value the format cannot
// take (text in an amount item) prints as text.
FormattedValue formatValue(const jet::Value& value, const FieldFormat& format);
// A total in the item's format (amount unless the item asks for integer).
FormattedValue formatTotal(jet::Currency total, const FieldFormat& format);
// An amount of any numeric value, exact for currency and rounded to four decimals for the
// floating types; empty for Null or a value that is not a number.
std::optional<jet::Currency> amountOf(const jet::Value& value);

} // namespace zorv::report
