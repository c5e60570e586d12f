// zorv-contable: puts the desktop program together (settings, paths, the exercise context,
// the Qt interaction, the start-up sequence, the window registry) and starts it.
#include "core/common/user_settings.h"
#include "core/exercise/app_paths.h"
#include "core/exercise/exercise_context.h"
#include "core/exercise/startup_sequence.h"
#include "ui/shell/desktop_start.h"
#include "ui/shell/icons.h"
#include "ui/shell/main_window.h"
#include "ui/shell/qt_interaction.h"
#include "ui/shell/window_registry.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zorv-contable"));
    QApplication::setWindowIcon(zorv::ui::icon(QStringLiteral("logo")));
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));

    const auto settings = zorv::UserSettings::forUser();
    zorv::ui::QtInteraction interaction(zorv::ui::MainWindow::programTitle());
    zorv::ExerciseContext context(zorv::AppPaths::locate());
    zorv::StartupSequence startup(context, interaction, {settings->databasePassword()});
    // Each area adds its windows here as they are written.
    zorv::ui::WindowRegistry windows;

    return zorv::ui::runDesktop({*settings, context, interaction, startup, windows});
}
