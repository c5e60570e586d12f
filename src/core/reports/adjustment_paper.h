// The working paper of the inflation adjustment (Planilla de ajuste): for each adjustable
// account of the range, each month with its movements as recorded, the index of the month,
// the coefficient, the restated amount and the difference, and the account's totals as
// the adjusted balance and the R.E.I. entry take them (rounded once from the exact sum, so
// they may differ by a cent from the sum of the rounded months).
#pragma once

#include "core/reports/adjusted_balance.h"

namespace zorv {

class AdjustmentPaper {
public:
    // Everything must outlive the object.
    AdjustmentPaper(jet::Database& exercise, jet::Database& scratch, Interaction& ui);

    // Nothing with the adjusted balance's refusals or "No hay cuentas ajustables con
    // movimientos"; Cancelled when stopped.
    ReportOutcome build(const AdjustedRequest& request, Progress& progress);
    jet::Currency closingIndex() const { return m_closingIndex; }

private:
    ReportOutcome fill(const AdjustedRequest& request, WorkTableBuild& build);

    jet::Database& m_exercise;
    jet::Database& m_scratch;
    Interaction& m_ui;
    jet::Currency m_closingIndex;
};

// PlanillaAjuste.Rpt of the program directory with the company, the period and the index.
ReportHandOff adjustmentPaperHandOff(const QString& exerciseName, const AdjustedRequest& request,
                                     jet::Currency closingIndex);

} // namespace zorv
