// The balancing control window: its fields, their Enter and F1 keys, and the run.
#include "ui/reports/balancing_control_window.h"

#include "core/exercise/exercise_context.h"
#include "core/exercise/exercise_services.h"
#include "ui/journal/entry_search_dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zorv::ui {

namespace {

// Parses the trimmed text as a qint64 and gives nullopt for a blank field or any text toLongLong
// rejects, so " 42 " gives 42 and "" gives nullopt; request() passes nullopt on as an open end of
// the range.
std::optional<qint64> typedNumber(const QLineEdit* field) {
    bool ok = false;
    const qint64 n = field->text().trimmed().toLongLong(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

} // namespace

BalancingControlWindow::BalancingControlWindow(ExerciseContext& context, Interaction& ui,
                                               ReportViewer& viewer, QWidget* parent)
    : ExerciseReportWindow({QStringLiteral("frmInfControlBalanceo"),
                            QStringLiteral("Control de Balanceo de Asientos")},
                           context, ui, viewer, parent) {
    // Each caption's & mnemonic focuses its field through the label's buddy, so Alt+D and Alt+H
    // jump to the from and to entries.
    auto* form = new QFormLayout;
    m_fromEntry = addEntryField();
    m_toEntry = addEntryField();
    for (auto [caption, field] : {std::pair{QStringLiteral("Nro: Asiento &Desde:"), m_fromEntry},
                                  std::pair{QStringLiteral("Nro. Asiento &Hasta:"), m_toEntry}}) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(field);
        form->addRow(label, field);
    }
    body()->addLayout(form);
    body()->addWidget(buildOptions());
    // Every entry header is judged, grouping entries included: no grouping filter here.
    groupingCheck()->hide();
    m_fromEntry->setFocus(Qt::OtherFocusReason);
}

QLineEdit* BalancingControlWindow::addEntryField() {
    auto* field = new QLineEdit(this);
    // The seven-character limit and the validator's 0..9999999 range agree, so a complete entry is
    // at most seven digits.
    field->setMaxLength(7);
    field->setValidator(new QIntValidator(0, 9999999, field));
    // The filter routes this field's Enter and F1 presses to eventFilter(), which checks or
    // searches the entry.
    field->installEventFilter(this);
    return field;
}

QWidget* BalancingControlWindow::buildOptions() {
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* order = new QGroupBox(QStringLiteral("Ordenar"), box);
    auto* orderLayout = new QVBoxLayout(order);
    m_byDate = new QRadioButton(QStringLiteral("Ordenar por &Fecha"), order);
    m_byVoucher = new QRadioButton(QStringLiteral("Ordenar por &Comprobante"), order);
    m_byEntry = new QRadioButton(QStringLiteral("Ordenar por &Asiento"), order);
    // Entry order is the starting choice; request() also falls back to it when neither of the
    // other two buttons is checked.
    m_byEntry->setChecked(true);
    for (QRadioButton* b : {m_byDate, m_byVoucher, m_byEntry})
        orderLayout->addWidget(b);
    m_onlyProblems = new QCheckBox(QStringLiteral("&Ver asientos con inconvenientes"), box);
    layout->addWidget(order);
    layout->addWidget(m_onlyProblems);
    return box;
}

// A blank or unparsable field moves on without a lookup. Otherwise the lookup runs inside
// withRetry: a known number moves the focus on, an unknown one is warned about, cleared and keeps
// the focus.
void BalancingControlWindow::checkEntry(QLineEdit* field) {
    const std::optional<qint64> number = typedNumber(field);
    if (!number) {
        focusNextChild();
        return;
    }
    bool found = false;
    // If the user gives up on the retry, the method returns with the text as typed and the focus
    // left where it was.
    if (!withRetry([&] {
            found = ExerciseServices::openIn(context()).onBoth<BalancingControl>(ui()).entryExists(
                *number);
        }))
        return;
    if (found) {
        focusNextChild();
        return;
    }
    ui().message(QStringLiteral("Número de Asiento Inexistente"), Icon::Warning);
    field->clear();
    field->setFocus(Qt::OtherFocusReason);
}

// An empty result means nothing was picked, and the field keeps its text; in either case the focus
// goes back to the field.
void BalancingControlWindow::searchEntry(QLineEdit* field) {
    const QString chosen =
        runEntrySearch(ExerciseServices::openIn(context()), ui(), this, &context().pickerTexts());
    if (!chosen.isEmpty()) field->setText(chosen);
    field->setFocus(Qt::OtherFocusReason);
}

// Only Enter and F1 on the two entry fields are consumed, returning true so the line edit never
// sees them; every other event goes to the base filter.
bool BalancingControlWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    if ((field == m_fromEntry || field == m_toEntry) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            checkEntry(field);
            return true;
        }
        if (key == Qt::Key_F1) {
            searchEntry(field);
            return true;
        }
    }
    return ExerciseReportWindow::eventFilter(watched, event);
}

// Each blank bound becomes nullopt, so an empty from and to together cover every entry.
BalancingControlRequest BalancingControlWindow::request() const {
    BalancingControlRequest r;
    r.fromEntry = typedNumber(m_fromEntry);
    r.toEntry = typedNumber(m_toEntry);
    r.onlyProblems = m_onlyProblems->isChecked();
    r.order = m_byDate->isChecked()      ? ControlOrder::Date
              : m_byVoucher->isChecked() ? ControlOrder::Voucher
                                         : ControlOrder::Entry;
    return r;
}

void BalancingControlWindow::buildReport() {
    BalancingControl control = ExerciseServices::openIn(context()).onBoth<BalancingControl>(ui());
    // Any outcome other than Built returns without opening the viewer.
    if (control.build(request(), progress()) != ReportOutcome::Built) return;
    showReport(balancingControlHandOff(context().exerciseName()));
}

} // namespace zorv::ui
