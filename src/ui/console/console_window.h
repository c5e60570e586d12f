// frmMiniAccess ("Mini Access"): support staff's SQL console on the open exercise, or on
// another database file chosen with "&Examinar". The window gathers the statement and the
// choices; SqlConsoleSession runs them and checks the book before an action is kept.
#pragma once

#include "core/db/sql_console_session.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace zorv::ui {

class ConsoleWindow : public QDialog {
    Q_OBJECT
public:
    // `accessCode` guards "Eliminar Asiento" as it guarded the opening.
    ConsoleWindow(const QString& exercisePath, const QString& password, QString accessCode,
                  Interaction& ui, QWidget* parent = nullptr);

    QPlainTextEdit* statement() const { return m_statement; }
    QTableWidget* grid() const { return m_grid; }
    const SqlConsoleSession& session() const { return m_session; }

    // "&Examinar" with the path already chosen (the dialog's answer, or a test's).
    void chooseTarget(const QString& path);

private:
    QPushButton* button(const QString& name, const QString& caption);
    void execute();
    void browse();
    void deleteEntry();
    void showGrid(const ConsoleGrid& grid);

    SqlConsoleSession m_session;
    QString m_accessCode;
    Interaction& m_ui;
    QPlainTextEdit* m_statement;
    QTableWidget* m_grid;
};

// The access code asked in a box that shows "*" for what is typed (title "Contraseña").
// True when it matches `accessCode`; a wrong one is told "La contraseña es incorrecta".
bool askAccessCode(const QString& accessCode, Interaction& ui, QWidget* parent);

} // namespace zorv::ui
