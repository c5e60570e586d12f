// What `report ajustado` and `rei generate` share: the closing month and year, the period
// and the account range read into the adjusted balance's request, with the refusals the
// window gives for the same mistakes.
#pragma once

#include "core/reports/adjusted_balance.h"

#include <QString>

#include <iosfwd>
#include <optional>

namespace zorv::cli {

struct AdjustedArgs {
    QString from, to, fromAccount, toAccount, month, year;
    bool openingFromDecember = false;
};

// The request, or nothing with the reason on `err`: a date that is not "dd/mm/aaaa" ("La
// fecha es incorrecta"), a month outside 1..12, a missing or invalid year ("Debe ingresar
// algún índice"). Blank dates are the exercise period; blank accounts the whole chart.
std::optional<AdjustedRequest> adjustedRequestOf(const AdjustedArgs& args, jet::Database& exercise,
                                                 std::ostream& err);

} // namespace zorv::cli
