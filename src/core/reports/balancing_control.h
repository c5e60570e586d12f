// The entry balancing control (Control de Balanceo de Asientos): every entry of a number
// range with its verdict (OK, or why its debits and credits do not agree), or only those
// with problems, written into the work tables `Informe2` (number order) and `Informe` (the
// order asked for) of the scratch database for ContBala.Rpt.
#pragma once

#include "core/common/interaction.h"
#include "core/reports/report_build.h"

#include <QString>

#include <optional>

namespace jet {
class Database;
}

namespace zorv {

enum class ControlOrder {
    Date,    // "Ordenar por Fecha": date, then number
    Voucher, // "Ordenar por Comprobante": type, letter, branch and number (as numbers), date
    Entry,   // "Ordenar por Asiento"
};

struct BalancingControlRequest {
    // The typed numbers; nothing for a blank field. With both blank every entry is read and
    // a side whose sum is Null cannot be judged; with a range (one bound may be blank: it is
    // then open) Null amounts count as 0.
    std::optional<qint64> fromEntry;
    std::optional<qint64> toEntry;
    bool onlyProblems = false; // "Ver asientos con inconvenientes"
    ControlOrder order = ControlOrder::Entry;
};

// The verdicts, as the report prints them.
namespace verdict {
inline const QString kOk = QStringLiteral("OK");
inline const QString kNoLines = QStringLiteral("Error: no se encontró el cuerpo del asiento");
inline const QString kNoSum = QStringLiteral("Error: no se puede obtener el saldo");
inline const QString kUnbalanced = QStringLiteral("Error: el asiento NO BALANCEA");
} // namespace verdict

class BalancingControl {
public:
    // Everything must outlive the object.
    BalancingControl(jet::Database& exercise, jet::Database& scratch, Interaction& ui);

    // Drops and fills Informe2 and Informe, one row per entry header of the range: date,
    // number, voucher, description (cut to 30) and the verdict. A difference of debits and
    // credits that shows as 0,00 at two decimals is balanced. Nothing with "No hay
    // movimientos" when the range holds no entry. Failures go through the retry rule.
    ReportOutcome build(const BalancingControlRequest& request, Progress& progress);

    // Whether entry `number` has a header (the typed numbers must exist). Throws jet::Error.
    bool entryExists(qint64 number);

private:
    ReportOutcome fill(const BalancingControlRequest& request, WorkTableBuild& build);

    jet::Database& m_exercise;
    jet::Database& m_scratch;
    Interaction& m_ui;
};

// The viewer's title, ContBala.Rpt of the program directory, and the company formula.
ReportHandOff balancingControlHandOff(const QString& exerciseName);

} // namespace zorv
