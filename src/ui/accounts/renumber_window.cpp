// The account renumbering window: three account fields and two buttons.
#include "ui/accounts/renumber_window.h"

#include "ui/widgets/account_field.h"
#include "ui/widgets/refusal.h"
#include "ui/widgets/retry_outcome.h"
#include "ui/widgets/standard_buttons.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorv::ui {

RenumberWindow::RenumberWindow(const ExerciseServices& services, Interaction& ui,
                               PickerTexts* texts, QWidget* parent)
    : QWidget(parent)
    , m_ui(ui)
    , m_chart(services.onExercise<ChartOfAccounts>(ui))
    , m_renumbering(services.onExercise<AccountRenumbering>(ui))
    , m_from(new AccountField(m_chart, texts, this))
    , m_to(new AccountField(m_chart, texts, this))
    , m_destination(new AccountField(m_chart, texts, this))
    , m_start(new QPushButton(QStringLiteral("&Comenzar"), this)) {
    setObjectName(QStringLiteral("frmReenumerarCuentas"));
    setWindowTitle(QStringLiteral("Reenumerar Cuentas"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Desde &Cuenta:"), m_from);
    form->addRow(QStringLiteral("Hasta C&uenta:"), m_to);
    form->addRow(QStringLiteral("Cuenta Destino:"), m_destination);
    auto* exit = new QPushButton(QStringLiteral("&Salir"), this);
    setStandardButton(m_start, StandardButton::Accept);
    setStandardButton(exit, StandardButton::Exit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_start);
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(m_start, &QPushButton::clicked, this, &RenumberWindow::start);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    fillRange();
    m_from->lineEdit()->setFocus();
}

void RenumberWindow::fillRange() {
    const auto accounts = unlessCancelled([&] { return m_chart.list(); }, std::vector<Account>{});
    if (accounts.empty()) return;
    m_from->setText(accounts.front().code);
    m_to->setText(accounts.back().code);
    m_from->showName();
    m_to->showName();
}

void RenumberWindow::start() {
    m_start->setEnabled(false);
    const RenumberResult r = m_renumbering.renumber(
        {m_from->text().toUpper(), m_to->text().toUpper(), m_destination->text().toUpper()});
    m_start->setEnabled(true);
    AccountField* fields[] = {m_from, m_to, m_destination};
    showRefusal(m_ui, r.outcome, fields[int(r.outcome.field)]->lineEdit());
    if (r.outcome.ok()) m_ui.message(RenumberResult::doneMessage(), Icon::Information);
}

// Esc closes the window, as in every field of it.
void RenumberWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace zorv::ui
