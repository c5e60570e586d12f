// The inflation-adjusted balance window ("Balance Ajustado por Inflacion"): account range
// and period, the closing month and year with the index they name, the spreadsheet columns
// and the options to generate the R.E.I. entry or print the working paper instead of the
// report, and to restate the opening entry from the previous December.
#pragma once

#include "ui/reports/exercise_report_window.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace zorv::ui {

class DateField;

class AdjustedBalanceWindow : public ExerciseReportWindow {
    Q_OBJECT
public:
    // The exercise and scratch databases of `context` must be open; `viewer` shows the
    // report. Everything passed must outlive the window.
    AdjustedBalanceWindow(ExerciseContext& context, Interaction& ui, ReportViewer& viewer,
                          QWidget* parent = nullptr);

    AccountField* fromAccount() const { return m_fromAccount; }
    AccountField* toAccount() const { return m_toAccount; }
    DateField* fromDate() const { return m_fromDate; }
    DateField* toDate() const { return m_toDate; }
    QComboBox* month() const { return m_month; }
    QLineEdit* year() const { return m_year; }
    QLabel* indexLabel() const { return m_index; }
    QCheckBox* excelColumns() const { return m_excelColumns; }
    QCheckBox* generateRei() const { return m_rei; }
    QCheckBox* openingFromDecember() const { return m_opening; }
    QCheckBox* workingPaper() const { return m_paper; }

protected:
    // Both dates valid ("La fecha es incorrecta"), a year ("Debe ingresar algún índice").
    bool validate() override;
    // The report, or the R.E.I. entry when asked. The closing index is looked up now, so
    // the label and the run always name the month and year on screen.
    void buildReport() override;

private:
    bool refuse(const QString& message, QWidget* focus);
    // The year box rewritten as four digits and the closing index of the month shown.
    void showClosingIndex();

    AccountField* m_fromAccount = nullptr;
    AccountField* m_toAccount = nullptr;
    DateField* m_fromDate = nullptr;
    DateField* m_toDate = nullptr;
    QComboBox* m_month = nullptr;
    QLineEdit* m_year = nullptr;
    QLabel* m_index = nullptr;
    QCheckBox* m_excelColumns = nullptr;
    QCheckBox* m_rei = nullptr;
    QCheckBox* m_opening = nullptr;
    QCheckBox* m_paper = nullptr;
};

} // namespace zorv::ui
