// frmInfBalance, the balance window ("Balance"): account range (empty at first, names
// shown beside), dates, the spreadsheet-columns switch that picks Balance2.Rpt, and the
// run that builds the tree in Informe and previews it.
#pragma once

#include "core/reports/balance_report.h"
#include "ui/reports/exercise_report_window.h"

namespace zorv::ui {

class DateField;

class BalanceWindow : public ExerciseReportWindow {
    Q_OBJECT
public:
    // The exercise and scratch databases of `context` must be open; `viewer` shows the
    // report. Everything passed must outlive the window.
    BalanceWindow(ExerciseContext& context, Interaction& ui, ReportViewer& viewer,
                  QWidget* parent = nullptr);

    AccountField* fromAccount() const { return m_fromAccount; }
    AccountField* toAccount() const { return m_toAccount; }
    DateField* fromDate() const { return m_fromDate; }
    DateField* toDate() const { return m_toDate; }
    QCheckBox* excelColumns() const { return m_excelColumns; }

protected:
    // Opciones has its row (3250), both accounts are given, both dates are valid; the
    // first failure is told with a warning and takes the focus.
    bool validate() override;
    void buildReport() override;

private:
    bool refuse(const QString& message, QWidget* focus);

    AccountField* m_fromAccount = nullptr;
    AccountField* m_toAccount = nullptr;
    DateField* m_fromDate = nullptr;
    DateField* m_toDate = nullptr;
    QCheckBox* m_excelColumns = nullptr;
};

} // namespace zorv::ui
