// A code field: the code's line edit, the small search button beside it and a label that
// shows the name of the code (an account's name, a province's name ...). Every account,
// type and province field of the program is one of these.
//
// The lookup is a callback, so the field knows nothing about what it looks up:
//     field->setLookup([this] { return pickAccount(); });   // "" when nothing was chosen
//     field->setLeaveCheck([this] { showParentName(); });
// F1, a double click in the field and the search button run the lookup; a code that comes
// back replaces the text and is checked as if the user had left the field.
#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace zorv::ui {

class CodeField : public QWidget {
    Q_OBJECT
public:
    // `maxLength` limits the code (0: no limit) and sizes the line edit.
    explicit CodeField(QWidget* parent = nullptr, int maxLength = 8);

    QLineEdit* lineEdit() const { return m_edit; }
    QToolButton* searchButton() const { return m_button; }
    QLabel* nameLabel() const { return m_name; }

    QString text() const;
    void setText(const QString& code);
    // The name shown beside the code.
    QString name() const;
    void setName(const QString& name);
    // Whether the name label takes part in the layout (shown by default).
    void setNameVisible(bool visible);

    // The lookup: shows a picker modally and returns the chosen code, or "" when the user
    // chose nothing. Without one, F1 and double clicks do nothing and the search button is
    // hidden.
    using Lookup = std::function<QString()>;
    void setLookup(Lookup lookup);
    // Runs the lookup as F1 does. A non-empty code replaces the text and codeChosen() is
    // emitted; then, unless setCheckAfterLookup(false), the leave check runs as if the
    // user had left the field. The line edit has the focus afterwards.
    void runLookup();
    bool lookupOpen() const { return m_lookupOpen; }
    void setCheckAfterLookup(bool check) { m_checkAfterLookup = check; }

    // Enter in the field: runs the enter check and, when it returns true (or none is
    // set), moves the focus to the next field of the window. A check that refuses the
    // code keeps the focus by returning false.
    void setEnterCheck(std::function<bool()> check) { m_enterCheck = std::move(check); }
    // Leaving the field (Tab, Enter moving on, a click elsewhere) runs the leave check;
    // not while the field's own lookup is open, and not when only the window lost the
    // activation (a message box opened).
    void setLeaveCheck(std::function<void()> check) { m_leaveCheck = std::move(check); }

signals:
    // A code came back from the lookup and is now the field's text.
    void codeChosen(const QString& code);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleKey(QKeyEvent* key);

    QLineEdit* m_edit;
    QToolButton* m_button;
    QLabel* m_name;
    Lookup m_lookup;
    std::function<bool()> m_enterCheck;
    std::function<void()> m_leaveCheck;
    bool m_lookupOpen = false;
    bool m_checkAfterLookup = true;
};

} // namespace zorv::ui
