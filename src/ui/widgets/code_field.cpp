// The code field: its keys, its lookup and its checks.
#include "ui/widgets/code_field.h"

#include "ui/widgets/field_helpers.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace zorv::ui {

CodeField::CodeField(QWidget* parent, int maxLength)
    : QWidget(parent)
    , m_edit(new QLineEdit(this))
    , m_button(new QToolButton(this))
    , m_name(new QLabel(this)) {
    if (maxLength > 0) {
        m_edit->setMaxLength(maxLength);
        // Measured as one character more than the limit in 'W' widths, then taken at three
        // quarters plus 14: a limit of 8 measures nine W's.
        const int width = m_edit->fontMetrics().horizontalAdvance(QString(maxLength + 1, u'W'));
        m_edit->setFixedWidth(width * 3 / 4 + 14);
    }
    QHBoxLayout* row = composeField(this, m_edit, m_button, QStringLiteral("search"),
                                    QStringLiteral("Buscar (F1)"));
    // setLookup shows it once a lookup is given.
    m_button->setVisible(false); // until there is a lookup
    m_name->setMinimumWidth(180);
    m_name->setTextFormat(Qt::PlainText);
    row->addSpacing(6);
    row->addWidget(m_name, 1);
    // Without its name (hidden) the field keeps the code and the button at its left edge.
    row->addStretch(0);

    connect(m_button, &QToolButton::clicked, this, [this] {
        m_edit->setFocus(Qt::OtherFocusReason);
        runLookup();
    });
}

QString CodeField::text() const {
    return m_edit->text();
}

void CodeField::setText(const QString& code) {
    m_edit->setText(code);
}

QString CodeField::name() const {
    return m_name->text();
}

void CodeField::setName(const QString& name) {
    m_name->setText(name);
}

void CodeField::setNameVisible(bool visible) {
    m_name->setVisible(visible);
}

void CodeField::setLookup(Lookup lookup) {
    m_lookup = std::move(lookup);
    m_button->setVisible(bool(m_lookup));
}

void CodeField::runLookup() {
    // m_lookupOpen refuses a second lookup while one is open and keeps the leave check from
    // running while the lookup holds the focus.
    if (!m_lookup || m_lookupOpen) return;
    m_lookupOpen = true;
    const QString code = m_lookup();
    m_lookupOpen = false;
    m_edit->setFocus(Qt::OtherFocusReason);
    // An empty result means nothing was chosen: the text stays as it was.
    if (code.isEmpty()) return;
    m_edit->setText(code);
    emit codeChosen(code);
    // Only with m_checkAfterLookup set does a chosen code get the leave check at once.
    if (m_checkAfterLookup && m_leaveCheck) m_leaveCheck();
}

bool CodeField::handleKey(QKeyEvent* key) {
    const auto mods = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_F1 && mods == Qt::NoModifier) {
        runLookup();
        return true;
    }
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
        // Focus moves on only with no enter check or when it accepts; Enter is consumed either
        // way, so a refusal keeps the focus here.
        if (!m_enterCheck || m_enterCheck()) moveFocusNext(m_edit);
        return true;
    }
    return false;
}

bool CodeField::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_edit) return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return handleKey(static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonDblClick:
        // Consumed, so the double click opens the lookup without also selecting a word.
        runLookup();
        return true;
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus lost to another window or to a popup does not count as leaving the field.
        const bool leaving =
            reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        // A field that is hidden meanwhile (its window being put into the work area) is
        // not left by the user.
        if (leaving && !m_lookupOpen && m_leaveCheck && m_edit->isVisible()) m_leaveCheck();
        // False so the line edit still handles its own FocusOut.
        return false;
    }
    default:
        return false;
    }
}

} // namespace zorv::ui
