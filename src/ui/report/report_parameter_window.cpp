// The report-window pattern: buttons, running state, progress, fields and their checks.
#include "ui/report/report_parameter_window.h"

#include "ui/shell/qt_interaction.h"
#include "ui/widgets/account_field.h"
#include "ui/widgets/date_field.h"
#include "ui/widgets/field_helpers.h"
#include "ui/widgets/retry_outcome.h"
#include "ui/widgets/standard_buttons.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorv::ui {

namespace {
const char* const kDefaultDate = "zorvDefaultDate";
}

void ReportProgress::start(qint64 total, const QString&) {
    if (!m_bar) return;
    m_bar->setRange(0, int(std::max<qint64>(total, 1)));
    m_bar->setValue(0);
    m_bar->show();
}

bool ReportProgress::step(qint64 done) {
    if (m_bar && !m_cancelled) m_bar->setValue(int(std::min<qint64>(done, m_bar->maximum())));
    QCoreApplication::processEvents();
    return !m_cancelled;
}

void ReportProgress::finish() {
    if (!m_bar) return;
    m_bar->hide();
    m_bar->setValue(0);
}

void ReportProgress::cancel() {
    finish();
    m_cancelled = true;
}

ReportParameterWindow::ReportParameterWindow(ReportWindowLayout layout, Interaction& ui,
                                             QWidget* parent)
    : QWidget(parent)
    , m_ui(ui)
    , m_body(new QVBoxLayout) {
    setObjectName(layout.objectName);
    setWindowTitle(layout.caption);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(m_body);
    m_grouping = new QCheckBox(QStringLiteral("Asientos Agrupados"), this);
    outer->addWidget(m_grouping);
    outer->addWidget(buildButtons());
    // The main window's bar when the program has one; else a bar of this window.
    auto* shared = dynamic_cast<BarProgress*>(&ui.progress());
    if (shared && shared->bar()) {
        m_progress.setBar(shared->bar());
    } else {
        m_ownBar = new QProgressBar(this);
        m_ownBar->hide();
        outer->addWidget(m_ownBar);
        m_progress.setBar(m_ownBar);
    }
}

QWidget* ReportParameterWindow::buildButtons() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_runFrame = new QWidget(row);
    auto* frameLayout = new QHBoxLayout(m_runFrame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    m_run = new QPushButton(QStringLiteral("&Aceptar"), m_runFrame);
    m_exit = new QPushButton(QStringLiteral("&Salir"), m_runFrame);
    setStandardButton(m_run, StandardButton::Accept);
    setStandardButton(m_exit, StandardButton::Exit);
    frameLayout->addWidget(m_run);
    frameLayout->addWidget(m_exit);
    m_interrupt = new QPushButton(QStringLiteral("Interrumpir Proceso"), row);
    m_interrupt->hide();
    layout->addWidget(m_interrupt);
    layout->addStretch();
    layout->addWidget(m_runFrame);
    connect(m_run, &QPushButton::clicked, this, &ReportParameterWindow::run);
    connect(m_exit, &QPushButton::clicked, this, &ReportParameterWindow::closeWindow);
    connect(m_interrupt, &QPushButton::clicked, this, [this] { m_progress.cancel(); });
    return row;
}

bool ReportParameterWindow::groupingEntries() const {
    return m_grouping->isChecked();
}

void ReportParameterWindow::run() {
    if (m_running || !validate()) return;
    setRunning(true);
    buildReport();
    setRunning(false);
}

void ReportParameterWindow::setRunning(bool running) {
    m_running = running;
    m_runFrame->setEnabled(!running);
    m_interrupt->setVisible(running);
    m_ui.setBusy(running);
    m_progress.clearCancel();
    if (running) m_interrupt->setFocus(Qt::OtherFocusReason);
}

void ReportParameterWindow::closeWindow() {
    closeWindowOf(this);
}

bool ReportParameterWindow::withRetry(const std::function<void()>& step) {
    if (completed([&] { RetryRule(m_ui).run(step); })) return true;
    m_ui.setBusy(false);
    m_progress.finish();
    return false;
}

DateField* ReportParameterWindow::addDateField(const QString& defaultText) {
    auto* field = new DateField(m_ui, this);
    field->setText(defaultText);
    field->setProperty(kDefaultDate, defaultText);
    field->lineEdit()->installEventFilter(this);
    return field;
}

AccountField* ReportParameterWindow::addAccountField(ChartOfAccounts& chart, PickerTexts* texts) {
    auto* field = new AccountField(chart, texts, this);
    field->setLeaveCheck(
        [this, field] { checkAccount(field, QStringLiteral("La Cuenta no existe")); });
    field->setEnterCheck([this, field] {
        return checkAccount(field, QStringLiteral("El código no existe en el plan de cuentas"));
    });
    return field;
}

bool ReportParameterWindow::checkAccount(AccountField* field, const QString& refusal) {
    field->setText(field->text().trimmed().toUpper());
    if (field->text().isEmpty()) {
        field->setName({});
        return true;
    }
    if (field->showName()) return true;
    m_ui.message(refusal, Icon::Warning);
    field->setText({});
    field->setName({});
    field->lineEdit()->setFocus(Qt::OtherFocusReason);
    return false;
}

bool ReportParameterWindow::eventFilter(QObject* watched, QEvent* event) {
    // A date field left with an invalid date takes back its default; not when only a
    // message box or a popup took the focus away.
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        auto* field = qobject_cast<DateField*>(static_cast<QWidget*>(watched)->parentWidget());
        if (field && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            !field->date())
            field->setText(field->property(kDefaultDate).toString());
    }
    return QWidget::eventFilter(watched, event);
}

void ReportParameterWindow::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_Escape) {
        closeWindow();
        return;
    }
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_F1) {
        focusNextChild(); // F1 outside the account fields moves on, as Tab
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace zorv::ui
