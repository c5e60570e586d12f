// The windows of the year end and of the income statement, registered under the commands of
// the menus: "closingEntry", "openingEntry", "incomeStatementDesign",
// "incomeStatementImport", "incomeStatementReport" and "yearEndWalk".
#pragma once

#include "core/common/interaction.h"

#include <functional>

class QString;
class QWidget;

namespace zorv {
class ExerciseContext;
}

namespace zorv::ui {

class ReportViewer;
class WindowRegistry;

// "Importar diseño de otro ejercicio..." once the file at `path` is chosen: refused while a
// design window is adding or editing a concept (its save would land on the imported design);
// otherwise the whole design or nothing, the outcome said, and every open design window
// shows the design as it now is.
void importIncomeStatementDesign(ExerciseContext& context, Interaction& ui, const QString& path);

// `viewer` gives the shared report viewer over the main window.
void registerYearEndWindows(WindowRegistry& registry, ExerciseContext& context, Interaction& ui,
                            std::function<ReportViewer&(QWidget* parent)> viewer);

} // namespace zorv::ui
