// The adjusted balance's request from the command line.
#include "cli/adjusted_request.h"

#include "cli/report_run.h"
#include "core/currency/inflation_indices.h"

#include <ostream>

namespace zorv::cli {

std::optional<AdjustedRequest> adjustedRequestOf(const AdjustedArgs& a, jet::Database& exercise,
                                                 std::ostream& err) {
    const auto from = periodDate(a.from, exercise, "EjerFecha1");
    const auto to = periodDate(a.to, exercise, "EjerFecha2");
    if (!from || !to) {
        err << "La fecha es incorrecta\n";
        return std::nullopt;
    }
    bool number = false;
    const int month = a.month.isEmpty() ? 12 : a.month.toInt(&number);
    if (!a.month.isEmpty() && (!number || month < 1 || month > 12)) {
        err << "El mes de cierre debe ser de 1 a 12\n";
        return std::nullopt;
    }
    const auto year = normalizeYear(a.year);
    if (!year) {
        err << "Debe ingresar algún índice\n";
        return std::nullopt;
    }
    AdjustedRequest r;
    r.from = *from;
    r.to = *to;
    r.fromAccount = a.fromAccount.trimmed().toUpper();
    r.toAccount = a.toAccount.trimmed().toUpper();
    r.closingMonth = month;
    r.closingYear = *year;
    r.openingFromDecember = a.openingFromDecember;
    return r;
}

} // namespace zorv::cli
