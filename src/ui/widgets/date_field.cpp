// The date field: its mask, its check on Enter and its calendar button.
#include "ui/widgets/date_field.h"

#include "core/common/field_rules.h"
#include "ui/widgets/calendar_dialog.h"
#include "ui/widgets/field_helpers.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace zorv::ui {

// kBlank is what text() returns for an empty field: the "00/00/0000" mask with every digit left as
// a space.
const QString DateField::kBlank = QStringLiteral("  /  /    ");

std::optional<QDate> dateFromFieldText(const QString& text) {
    return parseFieldDate(text);
}

QString fieldTextOf(const QDate& date) {
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

DateField::DateField(Interaction& ui, QWidget* parent)
    : QWidget(parent)
    , m_ui(ui)
    , m_edit(new QLineEdit(this))
    , m_button(new QToolButton(this)) {
    // Each '0' in the mask allows a digit but does not require one, so partly typed dates such as
    // "1 /3 /2024" can be entered and are parsed later.
    m_edit->setInputMask(QStringLiteral("00/00/0000"));
    fitWidthTo(m_edit, QStringLiteral("00/00/00000"));
    composeField(this, m_edit, m_button, QStringLiteral("calendar"), QStringLiteral("Calendario"))
        ->addStretch();

    connect(m_button, &QToolButton::clicked, this, &DateField::pickFromCalendar);
}

QString DateField::text() const {
    // displayText() keeps the mask's blank spaces, so an empty field reads exactly as kBlank, and
    // each part stays in its fixed position.
    return m_edit->displayText();
}

void DateField::setText(const QString& text) {
    m_edit->setText(text);
}

bool DateField::isBlank() const {
    // The slashes are removed and the rest trimmed: "  /  /    " becomes "" and counts as blank,
    // while "1 /  /    " does not.
    return QString(text()).remove(u'/').trimmed().isEmpty();
}

std::optional<QDate> DateField::date() const {
    return dateFromFieldText(text());
}

void DateField::setDate(const QDate& date) {
    setText(fieldTextOf(date));
}

bool DateField::check() {
    if (m_blankAllowed && isBlank()) return true;
    if (const auto valid = date()) {
        // Writing the parsed date back normalises the text, for example "1 /3 /2024" becomes
        // "01/03/2024".
        setDate(*valid);
        return true;
    }
    m_ui.message(QStringLiteral("La fecha es incorrecta"), Icon::Warning);
    // The message is shown first and the field is blanked afterwards, so the refused text is gone
    // when the user returns to the field.
    clear();
    m_edit->setFocus(Qt::OtherFocusReason);
    return false;
}

void DateField::pickFromCalendar() {
    const std::optional<QDate> chosen = pickDate(window(), m_texts);
    if (!chosen) return;
    setDate(*chosen);
    m_edit->setFocus(Qt::OtherFocusReason);
}

bool DateField::eventFilter(QObject* watched, QEvent* event) {
    // composeField installed this object as the line edit's filter, so only the edit's key presses
    // reach this point.
    if (watched != m_edit || event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const auto mods = key->modifiers() & ~Qt::KeypadModifier;
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || mods != Qt::NoModifier)
        return false;
    // The key is consumed whether the check passes or not, so the line edit itself never handles
    // it; accepted() is emitted only after the focus has moved.
    if (check()) {
        moveFocusNext(m_edit);
        emit accepted();
    }
    return true;
}

} // namespace zorv::ui
