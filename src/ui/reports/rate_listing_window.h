// The exchange-rate listing window ("Listado de Cotizaciones de Monedas"): every date, or
// those of a range of years.
#pragma once

#include "ui/reports/exercise_report_window.h"

class QLineEdit;

namespace zorv::ui {

class RateListingWindow : public ExerciseReportWindow {
    Q_OBJECT
public:
    RateListingWindow(ExerciseContext& context, Interaction& ui, ReportViewer& viewer,
                      QWidget* parent = nullptr);

    QCheckBox* chooseYears() const { return m_chooseYears; }
    QLineEdit* fromYear() const { return m_fromYear; }
    QLineEdit* toYear() const { return m_toYear; }

protected:
    void buildReport() override;

private:
    QCheckBox* m_chooseYears = nullptr;
    QWidget* m_years = nullptr;
    QLineEdit* m_fromYear = nullptr;
    QLineEdit* m_toYear = nullptr;
};

} // namespace zorv::ui
