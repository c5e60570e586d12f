// The input box.
#include "ui/widgets/input_box_dialog.h"

#include "ui/widgets/field_helpers.h"
#include "ui/widgets/standard_buttons.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorv::ui {

InputBoxDialog::InputBoxDialog(const QString& prompt, const QString& title, const QString& initial,
                               const QString& passwordChar, int maxLength, QWidget* parent)
    : QDialog(parent)
    , m_prompt(new QLabel(prompt, this))
    , m_field(new QLineEdit(initial, this)) {
    setObjectName(QStringLiteral("frmInputBox"));
    setWindowTitle(title);
    m_prompt->setObjectName(QStringLiteral("lblPrompt"));
    m_prompt->setWordWrap(true);
    // Plain text makes any markup in the prompt show literally instead of being interpreted as
    // rich text.
    m_prompt->setTextFormat(Qt::PlainText);
    m_field->setObjectName(QStringLiteral("txtInput"));
    if (!passwordChar.isEmpty()) m_field->setEchoMode(QLineEdit::Password);
    // A zero or negative maxLength keeps QLineEdit's default limit.
    if (maxLength > 0) m_field->setMaxLength(maxLength);
    m_field->setMinimumWidth(320);
    selectOnEntry(m_field);

    auto* accept = new QPushButton(QStringLiteral("Aceptar"), this);
    accept->setObjectName(QStringLiteral("cmdAceptar"));
    setStandardButton(accept, StandardButton::Accept);
    // As the default button, "Aceptar" receives Enter pressed in the field; auto-default is turned
    // off for "Cancelar", so focusing it never makes it take Enter. QDialog's own Esc handling
    // calls reject().
    accept->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    cancel->setObjectName(QStringLiteral("cmdCancelar"));
    setStandardButton(cancel, StandardButton::Exit);
    cancel->setAutoDefault(false);
    connect(accept, &QPushButton::clicked, this, &InputBoxDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &InputBoxDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_prompt);
    layout->addWidget(m_field);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    // A fixed size follows the layout's size hint, with the wrapped prompt and the field's
    // 320-pixel minimum width, so the user cannot resize the box.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_field->setFocus();
}

void InputBoxDialog::accept() {
    // The answer is stored before QDialog::accept() closes the box, so answer() holds it once
    // exec() returns.
    m_answer = m_field->text();
    QDialog::accept();
}

void InputBoxDialog::reject() {
    // Esc, "Cancelar" and closing the window all end here, so each of them leaves an empty answer.
    m_answer.clear();
    QDialog::reject();
}

QString inputBox(const QString& prompt, const QString& title, const QString& initial,
                 const QString& passwordChar, int maxLength, QWidget* parent) {
    // Because a cancelled box and an accepted empty field both answer "", the caller cannot tell
    // them apart.
    InputBoxDialog box(prompt, title, initial, passwordChar, maxLength, parent);
    box.exec();
    return box.answer();
}

} // namespace zorv::ui
