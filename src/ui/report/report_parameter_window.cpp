// The report-window pattern: buttons, running state, progress, fields and their checks.
#include "ui/report/report_parameter_window.h"

#include "ui/widgets/account_field.h"
#include "ui/widgets/date_field.h"
#include "ui/widgets/field_helpers.h"
#include "ui/widgets/retry_outcome.h"
#include "ui/widgets/standard_buttons.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorv::ui {

namespace {
// The dynamic property on each date field that keeps the text it was created with; eventFilter
// reads it back to restore the default.
const char* const kDefaultDate = "zorvDefaultDate";
}

// Members are initialised in declaration order, so m_run and m_exit already exist when RunControls
// is handed them; m_body starts without a parent and is adopted by the outer layout below.
ReportParameterWindow::ReportParameterWindow(ReportWindowLayout layout, Interaction& ui,
                                             QWidget* parent)
    : QWidget(parent)
    , m_ui(ui)
    , m_body(new QVBoxLayout)
    , m_run(new QPushButton(QStringLiteral("&Aceptar")))
    , m_exit(new QPushButton(QStringLiteral("&Salir")))
    , m_grouping(new QCheckBox(QStringLiteral("Asientos Agrupados"), this))
    , m_controls(new RunControls(ui, m_run, m_exit, RunControls::Bar::Shared, this)) {
    setObjectName(layout.objectName);
    setWindowTitle(layout.caption);
    setStandardButton(m_run, StandardButton::Accept);
    setStandardButton(m_exit, StandardButton::Exit);
    // Top to bottom: the derived window's body, the grouping check, then the run controls bar with
    // its buttons and progress.
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(m_body);
    outer->addWidget(m_grouping);
    outer->addWidget(m_controls);
    connect(m_run, &QPushButton::clicked, this, &ReportParameterWindow::run);
    connect(m_exit, &QPushButton::clicked, this, &ReportParameterWindow::closeWindow);
}

bool ReportParameterWindow::groupingEntries() const {
    return m_grouping->isChecked();
}

void ReportParameterWindow::run() {
    // A click while a report is still being built is ignored, and a refusing validate() stops
    // before RunControls starts anything.
    if (running() || !validate()) return;
    m_controls->run([this] { buildReport(); });
}

void ReportParameterWindow::closeWindow() {
    closeWindowOf(this);
}

bool ReportParameterWindow::withRetry(const std::function<void()>& step) {
    // On cancellation the busy pointer and progress bar are put back here, because the caller is
    // expected to abandon the build on false and will not do it itself.
    if (completed([&] { RetryRule(m_ui).run(step); })) return true;
    m_ui.setBusy(false);
    progress().finish();
    return false;
}

DateField* ReportParameterWindow::addDateField(const QString& defaultText) {
    auto* field = new DateField(m_ui, this);
    field->setText(defaultText);
    // Keeping the default on the widget itself lets eventFilter restore it without a side table of
    // fields.
    field->setProperty(kDefaultDate, defaultText);
    // The filter goes on the inner line edit because that is the widget that receives and loses
    // focus; eventFilter climbs back to the DateField through parentWidget.
    field->lineEdit()->installEventFilter(this);
    return field;
}

AccountField* ReportParameterWindow::addAccountField(ChartOfAccounts& chart, PickerTexts* texts) {
    auto* field = new AccountField(chart, texts, this);
    // The leave check ignores the result, while the Enter check returns it so Enter can be
    // refused.
    field->setLeaveCheck(
        [this, field] { checkAccount(field, QStringLiteral("La Cuenta no existe")); });
    field->setEnterCheck([this, field] {
        return checkAccount(field, QStringLiteral("El código no existe en el plan de cuentas"));
    });
    return field;
}

// The code is normalised before the lookup, e.g. " ab12 " becomes "AB12"; an empty code is
// accepted and only blanks the name, and a known code is accepted once showName finds it.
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
    // The focus goes back to the line edit so the user must correct the code before moving on.
    field->lineEdit()->setFocus(Qt::OtherFocusReason);
    return false;
}

bool ReportParameterWindow::eventFilter(QObject* watched, QEvent* event) {
    // A date field left with an invalid date takes back its default; not when only a
    // message box or a popup took the focus away.
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // qobject_cast gives null for any watched widget whose parent is not a DateField, so other
        // filtered widgets pass through unchanged.
        auto* field = qobject_cast<DateField*>(static_cast<QWidget*>(watched)->parentWidget());
        if (field && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            !field->date())
            field->setText(field->property(kDefaultDate).toString());
    }
    // The event is never consumed; the line edit still handles its own focus loss.
    return QWidget::eventFilter(watched, event);
}

void ReportParameterWindow::keyPressEvent(QKeyEvent* event) {
    // Escape closes exactly as the exit button does, with no modifiers allowed.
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
