// The chart listing window: two account codes, their Enter check, and the run that builds
// Informe and previews it.
#include "ui/reports/chart_listing_window.h"

#include "core/accounts/chart_of_accounts.h"
#include "core/exercise/exercise_context.h"
#include "core/exercise/exercise_services.h"
#include "core/reports/chart_listing.h"
#include "ui/report/report_preview.h"
#include "ui/widgets/account_field.h"
#include "ui/widgets/retry_outcome.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace zorv::ui {

namespace {

// The pause between building the table and opening the viewer, events still served.
constexpr int kSettleMilliseconds = 1000;

void settle() {
    QEventLoop loop;
    QTimer::singleShot(kSettleMilliseconds, &loop, &QEventLoop::quit);
    // Keys and clicks wait: the window must not close under its own run.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

ChartListingWindow::ChartListingWindow(ExerciseContext& context, Interaction& ui,
                                       ReportViewer& viewer, QWidget* parent)
    : ExerciseReportWindow(
          {QStringLiteral("frmInfPlanDeCuentasGlobal"), QStringLiteral("Plan de Cuentas")}, context,
          ui, viewer, parent) {
    auto* form = new QFormLayout;
    m_fromAccount = addCodeField();
    m_toAccount = addCodeField();
    for (auto [caption, field] : {std::pair{QStringLiteral("Desde &Cuenta:"), m_fromAccount},
                                  std::pair{QStringLiteral("Hasta C&uenta:"), m_toAccount}}) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(field->lineEdit());
        form->addRow(label, field);
    }
    body()->addLayout(form);
    // The listing reads no entries: the grouping filter has nothing to choose.
    groupingCheck()->hide();
    m_fromAccount->lineEdit()->setFocus(Qt::OtherFocusReason);
}

AccountField* ChartListingWindow::addCodeField() {
    auto* field = new AccountField(chart(), &context().pickerTexts(), this);
    field->setNameVisible(false);
    field->setLeaveCheck([] {}); // only Enter checks the code
    field->setEnterCheck([this, field] { return checkCode(field); });
    return field;
}

bool ChartListingWindow::checkCode(AccountField* field) {
    const QString code = field->text().trimmed();
    if (code.isEmpty()) return true;
    bool found = false;
    if (!completed([&] { found = chart().find(code).has_value(); })) return false;
    if (found) return true;
    ui().message(unknownAccountMessage(), Icon::Warning);
    field->setText({});
    field->lineEdit()->setFocus(Qt::OtherFocusReason);
    return false;
}

void ChartListingWindow::buildReport() {
    ChartListing listing = ExerciseServices::openIn(context()).onBoth<ChartListing>(ui());
    const ChartListingRange range{m_fromAccount->text(), m_toAccount->text()};
    if (listing.build(range, progress()) != ChartListingOutcome::Built) return;
    settle();
    showReport(chartListingHandOff(context().exerciseName()));
}

} // namespace zorv::ui
