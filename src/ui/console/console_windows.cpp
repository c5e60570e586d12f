// The SQL console's factory: nothing opens without the access code.
#include "ui/console/console_windows.h"

#include "core/db/sql_console_session.h"
#include "ui/console/console_window.h"

namespace zorv::ui {

void registerConsoleWindows(WindowRegistry& windows, ExerciseContext& context,
                            const UserSettings& settings, Interaction& ui) {
    // The factory returns nullptr when no exercise is open, or when the code was refused, in which
    // case askAccessCode has already told the user. The window then opens the exercise with the
    // settings' database password.
    windows.add(QStringLiteral("sqlConsole"),
                [&context, &settings, &ui](QWidget* parent) -> QWidget* {
                    if (context.exerciseName().isEmpty()) return nullptr;
                    const QString code = consoleAccessCode(settings);
                    if (!askAccessCode(code, ui, parent)) return nullptr;
                    return new ConsoleWindow(context.exercisePath(), settings.databasePassword(),
                                             code, ui, parent);
                });
}

} // namespace zorv::ui
