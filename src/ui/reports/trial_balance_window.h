// frmInfSumas, the trial balance window ("Sumas y Saldos"): dates, account range (the
// first and last account of the chart by default), the options, the opening entry to
// separate, and the run that builds Informe and previews it with Sumas.Rpt.
#pragma once

#include "core/reports/trial_balance.h"
#include "ui/reports/exercise_report_window.h"

class QLabel;
class QLineEdit;

namespace zorv::ui {

class DateField;

class TrialBalanceWindow : public ExerciseReportWindow {
    Q_OBJECT
public:
    // The exercise and scratch databases of `context` must be open; `viewer` shows the
    // report. Everything passed must outlive the window.
    TrialBalanceWindow(ExerciseContext& context, Interaction& ui, ReportViewer& viewer,
                       QWidget* parent = nullptr);

    DateField* fromDate() const { return m_fromDate; }
    DateField* toDate() const { return m_toDate; }
    AccountField* fromAccount() const { return m_fromAccount; }
    AccountField* toAccount() const { return m_toAccount; }
    QCheckBox* onlyWithMovements() const { return m_onlyWithMovements; }
    QCheckBox* excludeZeroBalances() const { return m_excludeZero; }
    QCheckBox* separateOpening() const { return m_separateOpening; }
    QLineEdit* openingEntry() const { return m_openingEntry; }

    // The request the fields make (valid dates assumed).
    TrialBalanceRequest request() const;

protected:
    bool validate() override;
    void buildReport() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildOptions();
    void fillDefaults();
    // A code that is not in the chart: the message, the focus, false.
    bool accountKnown(AccountField* field);
    void normaliseOpeningEntry();

    DateField* m_fromDate = nullptr;
    DateField* m_toDate = nullptr;
    AccountField* m_fromAccount = nullptr;
    AccountField* m_toAccount = nullptr;
    QCheckBox* m_onlyWithMovements = nullptr;
    QCheckBox* m_excludeZero = nullptr;
    QCheckBox* m_separateOpening = nullptr;
    QLabel* m_openingLabel = nullptr;
    QLineEdit* m_openingEntry = nullptr;
};

} // namespace zorv::ui
