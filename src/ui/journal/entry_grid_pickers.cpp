// The editor's pickers over the accounts services and windows.
#include "ui/journal/entry_grid_pickers.h"

#include "core/accounts/chart_of_accounts.h"
#include "core/accounts/entry_types.h"
#include "core/common/retry.h"
#include "ui/accounts/account_tree_dialog.h"
#include "ui/accounts/chart_window.h"
#include "ui/widgets/lookup_dialog.h"
#include "ui/widgets/retry_outcome.h"

#include <QEventLoop>

namespace zorv::ui {

// The chart is read through onExercise with the caller's Interaction, then handed to
// runAccountLookup, whose result is returned unchanged.
QString pickAccountCode(const ExerciseServices& exercise, Interaction& ui, QWidget* parent,
                        PickerTexts* texts) {
    ChartOfAccounts chart = exercise.onExercise<ChartOfAccounts>(ui);
    return runAccountLookup(chart, parent, texts);
}

void openChartOfAccounts(const ExerciseServices& exercise, Interaction& ui, QWidget* parent,
                         PickerTexts* texts) {
    // The window lives on this function's stack, so WA_DeleteOnClose is turned off to keep closing
    // it from deleting it.
    ChartWindow window(exercise, ui, texts, parent);
    window.setWindowFlag(Qt::Window);
    window.setWindowModality(Qt::ApplicationModal);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    // A local event loop keeps events flowing while the window is visible, so the function returns
    // only once the user has closed it.
    QEventLoop loop;
    QObject::connect(&window, &QObject::destroyed, &loop, &QEventLoop::quit);
    while (window.isVisible())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
}

QString pickEntryType(const ExerciseServices& exercise, Interaction& ui, QWidget* parent,
                      PickerTexts* texts) {
    // The empty QString is the value passed to unlessCancelled next to the lookup.
    return unlessCancelled(
        [&] {
            return runLookup(exercise.onExercise<EntryTypes>(ui).typeRows(), ui, parent, texts);
        },
        QString());
}

} // namespace zorv::ui
