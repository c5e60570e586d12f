// frmMiniAccess's work without a screen: the console's access code, the database its
// statements go to (the open exercise's file, or another one chosen with "&Examinar"), each
// execution on a handle of its own, and "Eliminar Asiento" on the open exercise.
//
// Beyond running what support staff type:
//  1. an action statement runs in a transaction and is kept only when the book stays sound
//     or the user, told what breaks, chooses to keep it (SqlConsole::runChecked);
//  2. one statement per execution: the SQL layer refuses a second one before running any;
//  3. the handle enforces the relations (cascades) like every other connection;
//  4. "Eliminar Asiento" takes whole numbers only, binds the number, and says how many
//     entries it deleted;
//  5. "&Examinar" takes only a file that exists: a mistyped path never creates one.
#pragma once

#include "core/common/interaction.h"
#include "core/common/user_settings.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace zorv {

// The access code of the console (setting "CodigoMiniAccess"), by default "4061426".
QString consoleAccessCode(const UserSettings& settings);
QString defaultConsoleAccessCode();

// A query's result for the grid: its column names and rows as the user reads them.
struct ConsoleGrid {
    QStringList columns;
    std::vector<QStringList> rows;
    bool truncated = false; // more rows than the grid shows (kConsoleGridRows)
};

inline constexpr qsizetype kConsoleGridRows = 10000;

enum class ConsoleOutcome {
    Done,     // the statement ran (and was kept), or the entry was deleted
    Declined, // the user answered No or cancelled an input box
    Refused,  // bad input (not a whole number, a wrong code, a missing file); told why
    Failed,   // the engine refused the statement; told "Se produjo el error N: ..."
    Undone,   // the statement would have broken the book and the user undid it
};

class SqlConsoleSession {
public:
    // `exercisePath` is the open exercise's file, the first target and the one
    // "Eliminar Asiento" works on; `password` opens both.
    SqlConsoleSession(QString exercisePath, QString password, Interaction& ui);

    const QString& target() const { return m_target; }

    // "&Examinar": `path` becomes the target when it is an existing file; otherwise the
    // user is told and the target stays.
    ConsoleOutcome chooseTarget(const QString& path);

    // "E&je&cutar": asks "¿Confirma la consulta?", then runs `sql` on the target. A query
    // fills `grid`; an action is checked as the header says.
    ConsoleOutcome execute(const QString& sql, ConsoleGrid& grid);

    // "Eliminar Asiento": asks the number, then `accessGranted` (the access code, asked by
    // the front end with a masked box), then "ELIMINA el Asiento N?".
    ConsoleOutcome deleteEntry(const std::function<bool()>& accessGranted);

    // A whole entry number ("5", " 12 "); nothing for "2,5", "abc", "" or out of range.
    static std::optional<qint64> entryNumber(const QString& text);

private:
    ConsoleOutcome fail(const QString& text);

    QString m_exercisePath;
    QString m_password;
    Interaction& m_ui;
    QString m_target;
};

} // namespace zorv
