// frmInfControlBalanceo, the entry balancing control window ("Control de Balanceo de
// Asientos"): an entry number range (both blank: every entry), the order, "only entries
// with problems", and the run that builds the verdicts and previews them with ContBala.Rpt.
#pragma once

#include "core/reports/balancing_control.h"
#include "ui/reports/exercise_report_window.h"

class QLineEdit;
class QRadioButton;

namespace zorv::ui {

class BalancingControlWindow : public ExerciseReportWindow {
    Q_OBJECT
public:
    // The exercise and scratch databases of `context` must be open; `viewer` shows the
    // report. Everything passed must outlive the window.
    BalancingControlWindow(ExerciseContext& context, Interaction& ui, ReportViewer& viewer,
                           QWidget* parent = nullptr);

    QLineEdit* fromEntry() const { return m_fromEntry; }
    QLineEdit* toEntry() const { return m_toEntry; }
    QRadioButton* byDate() const { return m_byDate; }
    QRadioButton* byVoucher() const { return m_byVoucher; }
    QRadioButton* byEntry() const { return m_byEntry; }
    QCheckBox* onlyProblems() const { return m_onlyProblems; }

    BalancingControlRequest request() const;

protected:
    void buildReport() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* addEntryField();
    QWidget* buildOptions();
    // Enter in a field: a number no entry has is refused (3169), blanked and keeps the
    // focus; a blank or known one moves on.
    void checkEntry(QLineEdit* field);
    // F1: the entry search; the chosen number replaces the field's.
    void searchEntry(QLineEdit* field);

    QLineEdit* m_fromEntry = nullptr;
    QLineEdit* m_toEntry = nullptr;
    QRadioButton* m_byDate = nullptr;
    QRadioButton* m_byVoucher = nullptr;
    QRadioButton* m_byEntry = nullptr;
    QCheckBox* m_onlyProblems = nullptr;
};

} // namespace zorv::ui
