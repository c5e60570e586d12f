// The factories of the year-end and income statement windows.
#include "ui/yearend/yearend_windows.h"

#include "core/common/user_settings.h"
#include "core/exercise/exercise_context.h"
#include "core/exercise/exercise_services.h"
#include "core/income_statement/income_statement_design.h"
#include "ui/accounts/entry_types_window.h"
#include "ui/html/html_window.h"
#include "ui/income_statement/income_statement_design_window.h"
#include "ui/income_statement/income_statement_window.h"
#include "ui/shell/window_registry.h"
#include "ui/yearend/closing_window.h"
#include "ui/yearend/opening_window.h"
#include "ui/yearend/year_end_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>

namespace zorv::ui {

namespace {

// Read from the current user's settings on every call, so each window gets the password as it is
// when that window is opened.
QString databasePassword() {
    return UserSettings::forUser()->databasePassword();
}

// Only visible top-level design windows are returned, so hidden ones are neither checked nor
// refreshed on import.
std::vector<IncomeStatementDesignWindow*> openDesignWindows() {
    std::vector<IncomeStatementDesignWindow*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* design = qobject_cast<IncomeStatementDesignWindow*>(w);
            design && design->isVisible())
            out.push_back(design);
    return out;
}

// "Importar diseño de otro ejercicio...": a file, then the whole design or nothing.
void importDesign(ExerciseContext& context, Interaction& ui, QWidget* parent) {
    // The dialog starts in the exercise folder and filters .mdb databases; cancelling gives an
    // empty path and nothing else happens.
    const QString path = QFileDialog::getOpenFileName(
        parent, QStringLiteral("Seleccione la base de datos del ejercicio a importar su diseño"),
        context.exerciseFolder(), QStringLiteral("Base de Datos (*.mdb)"));
    if (!path.isEmpty()) importIncomeStatementDesign(context, ui, path);
}

} // namespace

void importIncomeStatementDesign(ExerciseContext& context, Interaction& ui, const QString& path) {
    // The open windows are collected once and used both for the editing check and for the refresh
    // afterwards.
    const auto windows = openDesignWindows();
    // A single window that is not in Browsing mode stops the import before the service is reached.
    for (IncomeStatementDesignWindow* w : windows)
        if (w->mode() != IncomeStatementDesignWindow::Mode::Browsing) {
            ui.message(QStringLiteral("Guarde o cancele el concepto que está editando en el "
                                      "diseño del Estado de Resultados antes de importar otro."),
                       Icon::Information);
            return;
        }
    const ConceptResult r =
        ExerciseServices::openIn(context).onExercise<IncomeStatementDesign>(ui).importFrom(
            path, databasePassword().toStdString());
    if (!r.message.isEmpty()) ui.message(r.message, r.icon);
    // Windows are refreshed only when the import saved; a failed import leaves them showing what
    // they showed before.
    if (r.saved())
        for (IncomeStatementDesignWindow* w : windows)
            w->refresh();
}

// Every window factory returns nullptr, so nothing opens, when ExerciseServices::of(context, true)
// fails. context and ui are captured by reference, so they must outlive the registry's factories.
void registerYearEndWindows(WindowRegistry& registry, ExerciseContext& context, Interaction& ui,
                            std::function<ReportViewer&(QWidget*)> viewer) {
    registry.add(QStringLiteral("closingEntry"), [&context, &ui](QWidget* parent) -> QWidget* {
        if (!ExerciseServices::of(context, true)) return nullptr;
        // Shows the entry types window application-modal and spins the event loop until it is
        // hidden. The call therefore returns only once the user closes it, and the window lives on
        // this stack frame.
        auto openTypes = [&context, &ui](QWidget* over) {
            EntryTypesWindow types(ExerciseServices::openIn(context), ui, &context.pickerTexts(),
                                   over);
            types.setWindowModality(Qt::ApplicationModal);
            types.show();
            while (types.isVisible())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        };
        return new ClosingWindow(context, ui, openTypes, parent);
    });
    registry.add(
        QStringLiteral("openingEntry"), [&context, &ui, viewer](QWidget* parent) -> QWidget* {
            if (!ExerciseServices::of(context, true)) return nullptr;
            return new OpeningWindow(context, ui, databasePassword(), viewer(parent), parent);
        });
    registry.add(QStringLiteral("yearEndWalk"), [&context, &ui](QWidget* parent) -> QWidget* {
        if (!ExerciseServices::of(context, true)) return nullptr;
        return new YearEndWindow(context, ui, databasePassword(), parent);
    });
    // Both income statement windows show their pages in the HTML window.
    auto showPageOver = [&context, &ui](QWidget* parent) {
        return [&context, &ui, parent](const QString& path) {
            HtmlWindow page(context.paths().historyFolder(), ui, parent);
            page.showReport(path);
        };
    };
    registry.add(QStringLiteral("incomeStatementReport"),
                 [&context, &ui, showPageOver](QWidget* parent) -> QWidget* {
                     if (!ExerciseServices::of(context, true)) return nullptr;
                     return new IncomeStatementWindow(context, ui, showPageOver(parent), parent);
                 });
    registry.add(QStringLiteral("incomeStatementDesign"),
                 [&context, &ui, showPageOver](QWidget* parent) -> QWidget* {
                     if (!ExerciseServices::of(context, true)) return nullptr;
                     return new IncomeStatementDesignWindow(context, ui, showPageOver(parent),
                                                            parent);
                 });
    // Not a window: the import runs at once, after the plain ExerciseServices::of check, and
    // nullptr is always returned.
    registry.add(QStringLiteral("incomeStatementImport"),
                 [&context, &ui](QWidget* parent) -> QWidget* {
                     if (ExerciseServices::of(context)) importDesign(context, ui, parent);
                     return nullptr;
                 });
}

} // namespace zorv::ui
