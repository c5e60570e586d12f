// The account renumbering window: three account fields and two buttons.
#include "ui/accounts/renumber_window.h"

#include "ui/widgets/account_field.h"
#include "ui/widgets/refusal.h"
#include "ui/widgets/retry_outcome.h"

#include <QFormLayout>
#include <QLineEdit>

namespace zorv::ui {

RenumberWindow::RenumberWindow(const ExerciseServices& services, Interaction& ui,
                               PickerTexts* texts, QWidget* parent)
    : OperationWindow(ui, QStringLiteral("frmReenumerarCuentas"),
                      QStringLiteral("Reenumerar Cuentas"), QStringLiteral("&Comenzar"), parent)
    , m_chart(services.onExercise<ChartOfAccounts>(ui))
    , m_renumbering(services.onExercise<AccountRenumbering>(ui))
    , m_from(new AccountField(m_chart, texts, this))
    , m_to(new AccountField(m_chart, texts, this))
    , m_destination(new AccountField(m_chart, texts, this)) {
    // Progress is wired up in the constructor, before any start can run.
    m_renumbering.reportProgressTo(progress());
    form()->addRow(QStringLiteral("Desde &Cuenta:"), m_from);
    form()->addRow(QStringLiteral("Hasta C&uenta:"), m_to);
    form()->addRow(QStringLiteral("Cuenta Destino:"), m_destination);
    fillRange();
    m_from->lineEdit()->setFocus();
}

void RenumberWindow::fillRange() {
    // A cancelled listing gives an empty vector and leaves both fields blank; otherwise the first
    // and last accounts of the list fill the range.
    const auto accounts = unlessCancelled([&] { return m_chart.list(); }, std::vector<Account>{});
    if (accounts.empty()) return;
    m_from->setText(accounts.front().code);
    m_to->setText(accounts.back().code);
    m_from->showName();
    m_to->showName();
}

void RenumberWindow::start() {
    // The three codes are upper-cased before they reach the service, so codes typed in lower case
    // are accepted.
    const RenumberResult r = m_renumbering.renumber(
        {m_from->text().toUpper(), m_to->text().toUpper(), m_destination->text().toUpper()});
    // The array order must follow the values of the outcome's field enum, since the field is found
    // by indexing with int(r.outcome.field).
    AccountField* fields[] = {m_from, m_to, m_destination};
    // The focus field is looked up and showRefusal is called on every outcome, including success.
    showRefusal(m_ui, r.outcome, fields[int(r.outcome.field)]->lineEdit());
    if (r.outcome.ok()) m_ui.message(RenumberResult::doneMessage(), Icon::Information);
    // A cancelled run gets its own message.
    if (r.outcome.status == MaintenanceStatus::Cancelled)
        m_ui.message(RenumberResult::stoppedMessage(), Icon::Information);
}

} // namespace zorv::ui
