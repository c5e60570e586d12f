// The converted balance window ("Balance Convertido a otra Moneda"): account range, period,
// the currency to convert to, the spreadsheet columns and the grouping filter.
#pragma once

#include "ui/reports/exercise_report_window.h"

class QComboBox;

namespace zorv::ui {

class DateField;

class ConvertedBalanceWindow : public ExerciseReportWindow {
    Q_OBJECT
public:
    // The exercise and scratch databases of `context` must be open; `viewer` shows the
    // report. Everything passed must outlive the window.
    ConvertedBalanceWindow(ExerciseContext& context, Interaction& ui, ReportViewer& viewer,
                           QWidget* parent = nullptr);

    DateField* fromDate() const { return m_fromDate; }
    DateField* toDate() const { return m_toDate; }
    QComboBox* currency() const { return m_currency; }
    QCheckBox* excelColumns() const { return m_excelColumns; }

protected:
    // A currency chosen ("Elegir la moneda a utilizar"), both dates valid.
    bool validate() override;
    void buildReport() override;

private:
    bool refuse(const QString& message, QWidget* focus);

    AccountField* m_fromAccount = nullptr;
    AccountField* m_toAccount = nullptr;
    DateField* m_fromDate = nullptr;
    DateField* m_toDate = nullptr;
    QComboBox* m_currency = nullptr;
    QCheckBox* m_excelColumns = nullptr;
};

} // namespace zorv::ui
