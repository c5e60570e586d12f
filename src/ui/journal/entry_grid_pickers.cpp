// The editor's pickers over the accounts services and windows.
#include "ui/journal/entry_grid_pickers.h"

#include "core/accounts/chart_of_accounts.h"
#include "core/accounts/entry_types.h"
#include "core/common/retry.h"
#include "ui/accounts/account_tree_dialog.h"
#include "ui/accounts/chart_window.h"
#include "ui/widgets/lookup_dialog.h"

#include <QEventLoop>

namespace zorv::ui {

QString pickAccountCode(jet::Database& exercise, Interaction& ui, QWidget* parent,
                        PickerTexts* texts) {
    ChartOfAccounts chart(exercise, ui);
    return runAccountLookup(chart, parent, texts);
}

void openChartOfAccounts(jet::Database& exercise, Interaction& ui, QWidget* parent,
                         PickerTexts* texts) {
    ChartWindow window(exercise, ui, texts, parent);
    window.setWindowFlag(Qt::Window);
    window.setWindowModality(Qt::ApplicationModal);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    QEventLoop loop;
    QObject::connect(&window, &QObject::destroyed, &loop, &QEventLoop::quit);
    while (window.isVisible())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
}

QString pickEntryType(jet::Database& exercise, Interaction& ui, QWidget* parent,
                      PickerTexts* texts) {
    try {
        return runLookup(EntryTypes(exercise, ui).typeRows(), ui, parent, texts);
    } catch (const RetryCancelled&) {
        return {};
    }
}

} // namespace zorv::ui
