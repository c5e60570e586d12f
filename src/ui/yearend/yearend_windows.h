// The windows of the year end and of the income statement, registered under the commands of
// the menus: "closingEntry", "openingEntry", "incomeStatementDesign",
// "incomeStatementImport", "incomeStatementReport" and "yearEndWalk".
#pragma once

#include "core/common/interaction.h"

#include <functional>

class QWidget;

namespace zorv {
class ExerciseContext;
}

namespace zorv::ui {

class ReportViewer;
class WindowRegistry;

// `viewer` gives the shared report viewer over the main window.
void registerYearEndWindows(WindowRegistry& registry, ExerciseContext& context, Interaction& ui,
                            std::function<ReportViewer&(QWidget* parent)> viewer);

} // namespace zorv::ui
