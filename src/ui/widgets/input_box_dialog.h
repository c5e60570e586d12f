// frmInputBox: a prompt above one text field. Enter (or "Aceptar") answers the field's
// text, Esc (or "Cancelar") answers "".
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace zorv::ui {

class InputBoxDialog : public QDialog {
    Q_OBJECT
public:
    // `passwordChar` non-empty masks the typing; `maxLength` 0 means no limit.
    InputBoxDialog(const QString& prompt, const QString& title, const QString& initial,
                   const QString& passwordChar, int maxLength, QWidget* parent = nullptr);

    // The answer after the window closed: the text on Enter, "" on Esc.
    const QString& answer() const { return m_answer; }
    QLineEdit* field() const { return m_field; }

    void accept() override;
    void reject() override;

private:
    QLabel* m_prompt;
    QLineEdit* m_field;
    QString m_answer;
};

// Shows the input box modally and returns the typed text, or "" when the user pressed Esc.
QString inputBox(const QString& prompt, const QString& title, const QString& initial = {},
                 const QString& passwordChar = {}, int maxLength = 0, QWidget* parent = nullptr);

} // namespace zorv::ui
