// The factories of the report windows and the one viewer they share.
#include "ui/reports/report_windows.h"

#include "core/exercise/exercise_context.h"
#include "core/exercise/exercise_services.h"
#include "ui/reports/adjusted_balance_window.h"
#include "ui/reports/balance_window.h"
#include "ui/reports/balancing_control_window.h"
#include "ui/reports/chart_listing_window.h"
#include "ui/reports/converted_balance_window.h"
#include "ui/reports/journal_book_window.h"
#include "ui/reports/ledger_window.h"
#include "ui/reports/rate_listing_window.h"
#include "ui/reports/trial_balance_window.h"
#include "ui/yearend/yearend_windows.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <memory>

namespace zorv::ui {

namespace {

// The viewer, made the first time a report needs it, over the main window.
class SharedViewer {
public:
    SharedViewer(ExerciseContext& context, Interaction& ui, ReportViewer::MailOpener mail)
        : m_context(context)
        , m_ui(ui)
        , m_mail(std::move(mail)) {}

    ReportViewer& get(QWidget* mainWindow) {
        if (!m_viewer) {
            m_viewer = new ReportViewer(m_ui, m_context.paths().programDirectory(), mainWindow);
            if (m_mail) m_viewer->setMailOpener(m_mail);
        }
        return *m_viewer;
    }

private:
    ExerciseContext& m_context;
    Interaction& m_ui;
    ReportViewer::MailOpener m_mail;
    QPointer<ReportViewer> m_viewer;
};

void bringToFront(QWidget* window) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
        return;
    }
    window->raise();
    window->activateWindow();
}

// A report window of which one is open at a time: its menu entry, while it is open,
// brings it forward instead of opening another.
template <typename Window>
WindowRegistry::Factory singleWindow(ExerciseContext& context, Interaction& ui,
                                     std::shared_ptr<SharedViewer> viewer) {
    auto open = std::make_shared<QPointer<Window>>();
    return [&context, &ui, viewer, open](QWidget* parent) -> QWidget* {
        if (!open->isNull()) {
            bringToFront(*open);
            return nullptr;
        }
        if (!ExerciseServices::of(context, true)) return nullptr;
        *open = new Window(context, ui, viewer->get(parent), parent);
        return open->data();
    };
}

} // namespace

ReportViewer::MailOpener mailWindowOpener(MailWindowServices services) {
    return [services](QWidget* parent, const QString& attachments, const QString& to) {
        openMailWindow(services, parent, attachments, to);
    };
}

void registerReportWindows(WindowRegistry& registry, ExerciseContext& context, Interaction& ui,
                           ReportViewer::MailOpener mail) {
    auto viewer = std::make_shared<SharedViewer>(context, ui, std::move(mail));
    auto ledger = std::make_shared<QPointer<LedgerWindow>>();
    // Either entry while the ledger is open brings it forward as it is; the grouped one
    // still switches the next run to the grouped template.
    auto ledgerFactory = [&context, &ui, viewer, ledger](bool grouping) {
        return [&context, &ui, viewer, ledger, grouping](QWidget* parent) -> QWidget* {
            if (!ledger->isNull()) {
                if (grouping) (*ledger)->setGroupingMode(true);
                bringToFront(*ledger);
                return nullptr;
            }
            if (!ExerciseServices::of(context, true)) return nullptr;
            *ledger = new LedgerWindow(context, ui, viewer->get(parent), grouping, parent);
            return ledger->data();
        };
    };
    registry.add(QStringLiteral("ledger"), ledgerFactory(false));
    registry.add(QStringLiteral("groupedEntriesLedger"), ledgerFactory(true));
    registry.add(QStringLiteral("balance"), singleWindow<BalanceWindow>(context, ui, viewer));
    registry.add(QStringLiteral("journalBook"),
                 singleWindow<JournalBookWindow>(context, ui, viewer));
    registry.add(QStringLiteral("trialBalance"),
                 singleWindow<TrialBalanceWindow>(context, ui, viewer));
    registry.add(QStringLiteral("entryBalancingControl"),
                 singleWindow<BalancingControlWindow>(context, ui, viewer));
    registry.add(QStringLiteral("inflationAdjustedBalance"),
                 singleWindow<AdjustedBalanceWindow>(context, ui, viewer));
    registry.add(QStringLiteral("convertedBalance"),
                 singleWindow<ConvertedBalanceWindow>(context, ui, viewer));
    registry.add(QStringLiteral("exchangeRateListing"),
                 singleWindow<RateListingWindow>(context, ui, viewer));
    // The chart listing is modal (the menu says so): a new window each time.
    registry.add(QStringLiteral("chartListing"),
                 [&context, &ui, viewer](QWidget* parent) -> QWidget* {
                     if (!ExerciseServices::of(context, true)) return nullptr;
                     return new ChartListingWindow(context, ui, viewer->get(parent), parent);
                 });
    registerYearEndWindows(registry, context, ui, [viewer](QWidget* parent) -> ReportViewer& {
        return viewer->get(parent);
    });
}

} // namespace zorv::ui
