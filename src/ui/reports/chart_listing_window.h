// frmInfPlanDeCuentasGlobal, the chart-of-accounts listing window ("Plan de Cuentas"): a
// from and a to account code, each with the account tree on F1, and the run that builds
// Informe in the shared scratch database and previews it with PlanCuentas.Rpt.
#pragma once

#include "ui/reports/exercise_report_window.h"

namespace zorv::ui {

class AccountField;

class ChartListingWindow : public ExerciseReportWindow {
    Q_OBJECT
public:
    // The exercise and scratch databases of `context` must be open; `viewer` shows the
    // report. Everything passed must outlive the window.
    ChartListingWindow(ExerciseContext& context, Interaction& ui, ReportViewer& viewer,
                       QWidget* parent = nullptr);

    AccountField* fromAccount() const { return m_fromAccount; }
    AccountField* toAccount() const { return m_toAccount; }

protected:
    void buildReport() override;

private:
    AccountField* addCodeField();
    // Enter in a field: a code that is not in the chart is refused (3180), blanked and
    // keeps the focus; a blank one or a known one moves on.
    bool checkCode(AccountField* field);

    AccountField* m_fromAccount = nullptr;
    AccountField* m_toAccount = nullptr;
};

} // namespace zorv::ui
