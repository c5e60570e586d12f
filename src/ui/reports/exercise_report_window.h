// The part every report window of an exercise shares over the report-parameter pattern:
// the exercise's context, the one viewer the reports show in, the chart its account fields
// look codes up in, and the hand-off of a built report to that viewer.
#pragma once

#include "ui/report/report_parameter_window.h"

#include <memory>

namespace zorv {
class ChartOfAccounts;
class ExerciseContext;
struct ReportHandOff;
} // namespace zorv

namespace zorv::ui {

class AccountField;
class ReportViewer;

class ExerciseReportWindow : public ReportParameterWindow {
    Q_OBJECT
public:
    // The exercise and scratch databases of `context` must be open; `viewer` shows the
    // report. Everything passed must outlive the window.
    ExerciseReportWindow(ReportWindowLayout layout, ExerciseContext& context, Interaction& ui,
                         ReportViewer& viewer, QWidget* parent = nullptr);
    ~ExerciseReportWindow() override;

protected:
    ExerciseContext& context() const { return m_context; }
    // The exercise's chart, made on first use.
    ChartOfAccounts& chart();
    // An account field checked against chart() (addAccountField).
    AccountField* addChartAccountField();
    // A built report: the busy pointer off, then the viewer with what the build handed over.
    void showReport(const ReportHandOff& handOff);

private:
    ExerciseContext& m_context;
    ReportViewer& m_viewer;
    std::unique_ptr<ChartOfAccounts> m_chart;
};

} // namespace zorv::ui
