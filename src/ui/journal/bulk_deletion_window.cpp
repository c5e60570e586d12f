// The bulk deletion window: two number fields, two date fields and two buttons.
#include "ui/journal/bulk_deletion_window.h"

#include "core/common/formats.h"
#include "ui/journal/entry_search_dialog.h"
#include "ui/reports/report_form.h"
#include "ui/widgets/date_field.h"
#include "ui/widgets/retry_outcome.h"

#include <QEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace zorv::ui {

namespace {

// Parses the trimmed text as an integer. For example, " 42 " gives 42, while empty or non-numeric
// text gives nothing.
std::optional<qint64> numberIn(const QLineEdit* field) {
    bool ok = false;
    const qint64 n = field->text().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

} // namespace

// If reading the period is given up at the retry question, a default ExercisePeriod is used, and
// the date fields start from its first and last values.
BulkDeletionWindow::BulkDeletionWindow(const ExerciseServices& services, Interaction& ui,
                                       PickerTexts* texts, QWidget* parent)
    : OperationWindow(ui, QStringLiteral("frmEliminarAsientos"),
                      QStringLiteral("Eliminar Asientos"), QStringLiteral("&Comenzar"), parent)
    , m_services(services)
    , m_texts(texts)
    , m_deletion(services.onExercise<BulkDeletion>(ui))
    , m_period(unlessCancelled([&] { return services.fromExercise(&ExercisePeriod::fromOptions); },
                               ExercisePeriod{}))
    , m_fromNumber(numberField())
    , m_toNumber(numberField())
    , m_fromDate(new DateField(ui, this))
    , m_toDate(new DateField(ui, this)) {
    // The deletion reports into the window's progress() while run executes.
    m_deletion.reportProgressTo(progress());
    m_fromDate->setPickerTexts(texts);
    m_toDate->setPickerTexts(texts);
    m_fromDate->setText(m_period.first);
    m_toDate->setText(m_period.last);
    form()->addRow(QStringLiteral("&Desde Asiento:"), m_fromNumber);
    form()->addRow(QStringLiteral("&Hasta Asiento:"), m_toNumber);
    form()->addRow(QStringLiteral("Desde &Fecha:"), m_fromDate);
    form()->addRow(QStringLiteral("Hasta F&echa:"), m_toDate);
    m_fromNumber->setFocus();
}

// Seven digits at most; Enter writes them as seven ("0000042") and moves on.
QLineEdit* BulkDeletionWindow::numberField() {
    auto* field = new QLineEdit(this);
    field->setMaxLength(7);
    // The length limit and the validator both cap the field at seven digits. The validator is
    // owned by the field.
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,7}")), field));
    // The filter is what routes Esc, F1, Enter and focus-out from this field to eventFilter.
    field->installEventFilter(this);
    return field;
}

// A number field left without a number, while the other holds one, reads 0.
void BulkDeletionWindow::padNumbers() {
    // Both fields are rewritten every time, whichever one triggered it.
    for (QLineEdit* field : {m_fromNumber, m_toNumber})
        field->setText(entryNumberText(numberIn(field).value_or(0)));
}

// Only key presses and focus-outs on the two number fields are handled here. Every other event
// goes to QWidget::eventFilter.
bool BulkDeletionWindow::eventFilter(QObject* watched, QEvent* event) {
    const bool numberField = watched == m_fromNumber || watched == m_toNumber;
    if (numberField && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Esc in a number field closes the window. Returning true means the field never sees the
        // key.
        if (key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        // F1 opens the entry search. A chosen number is written in padded form, an empty choice
        // leaves the text unchanged, and focus goes back to the same field.
        if (key->key() == Qt::Key_F1) {
            auto* field = static_cast<QLineEdit*>(watched);
            const QString chosen = runEntrySearch(m_services, m_ui, this, m_texts);
            if (!chosen.isEmpty()) field->setText(entryNumberText(chosen.toLongLong()));
            field->setFocus();
            return true;
        }
        // Enter pads both fields and moves focus on. Consuming the key keeps it from the field.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            padNumbers();
            focusNextChild();
            return true;
        }
    }
    // Leaving a field pads the numbers too, but the event still reaches the field.
    if (numberField && event->type() == QEvent::FocusOut) padNumbers();
    return QWidget::eventFilter(watched, event);
}

void BulkDeletionWindow::start() {
    const auto from = checkedDate(m_fromDate, Icon::Information);
    // Hasta is checked only when Desde passed, so at most one date message is shown.
    const auto to = from ? checkedDate(m_toDate, Icon::Information) : std::nullopt;
    if (!to) return;
    BulkDeletionRange range{serviceDate(*from), serviceDate(*to), {}, {}};
    // The number bounds stay unset when both fields are empty. Otherwise an unreadable side counts
    // as 0; for example, "0000010" and "0000020" give 10 to 20.
    if (!m_fromNumber->text().isEmpty() || !m_toNumber->text().isEmpty()) {
        range.firstNumber = numberIn(m_fromNumber).value_or(0);
        range.lastNumber = numberIn(m_toNumber).value_or(0);
    }
    const BulkDeletionResult r = m_deletion.run(range);
    // A Declined result shows nothing. Every other status shows the result's message.
    if (r.status != BulkDeletionResult::Status::Declined)
        m_ui.message(r.message(), Icon::Information);
}

} // namespace zorv::ui
