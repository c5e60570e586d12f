// The shared part of the exercise's report windows.
#include "ui/reports/exercise_report_window.h"

#include "core/accounts/chart_of_accounts.h"
#include "core/exercise/exercise_context.h"
#include "core/exercise/exercise_services.h"
#include "ui/report/report_preview.h"

namespace zorv::ui {

ExerciseReportWindow::ExerciseReportWindow(ReportWindowLayout layout, ExerciseContext& context,
                                           Interaction& ui, ReportViewer& viewer, QWidget* parent)
    : ReportParameterWindow(std::move(layout), ui, parent)
    , m_context(context)
    , m_viewer(viewer) {}

ExerciseReportWindow::~ExerciseReportWindow() = default;

// The chart is made only on the first call and kept in m_chart for the window's lifetime, so every
// later call and every account field share that one instance.
ChartOfAccounts& ExerciseReportWindow::chart() {
    if (!m_chart)
        m_chart = ExerciseServices::openIn(m_context).makeOnExercise<ChartOfAccounts>(ui());
    return *m_chart;
}

AccountField* ExerciseReportWindow::addChartAccountField() {
    return addAccountField(chart(), &m_context.pickerTexts());
}

// The busy pointer is turned off before the viewer opens, so it does not stay busy over the
// preview.
void ExerciseReportWindow::showReport(const ReportHandOff& handOff) {
    ui().setBusy(false);
    showBuiltReport(m_viewer, m_context, handOff);
}

} // namespace zorv::ui
