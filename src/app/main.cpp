// zorv-contable: puts the desktop program together (settings, paths, the exercise context,
// the Qt interaction, the start-up sequence, the window registry) and starts it.
#include "core/common/user_settings.h"
#include "core/exercise/app_paths.h"
#include "core/exercise/exercise_context.h"
#include "core/exercise/startup_sequence.h"
#include "ui/accounts/account_windows.h"
#include "ui/console/console_windows.h"
#include "ui/currency/currency_windows.h"
#include "ui/journal/editor_windows.h"
#include "ui/mail/mail_account_dialog.h"
#include "ui/mail/mail_window.h"
#include "ui/options/options_windows.h"
#include "ui/reports/report_windows.h"
#include "ui/shell/desktop_start.h"
#include "ui/shell/icons.h"
#include "ui/shell/main_window.h"
#include "ui/shell/qt_interaction.h"
#include "ui/shell/qt_translations.h"
#include "ui/shell/window_registry.h"
#include "ui/templates/templates_windows.h"

#include <QApplication>
#include <QLocale>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zorv-contable"));
    QApplication::setWindowIcon(zorv::ui::icon(QStringLiteral("logo")));
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    if (!zorv::ui::installQtSpanish(app))
        QTextStream(stderr) << "No se encontró " << zorv::ui::qtSpanishCatalogue()
                            << ": los diálogos de Qt se verán en inglés.\n";

    const auto settings = zorv::UserSettings::forUser();
    zorv::ui::QtInteraction interaction(zorv::ui::MainWindow::programTitle());
    zorv::ExerciseContext context(zorv::AppPaths::locate());
    zorv::StartupSequence startup(context, interaction, {settings->databasePassword()});
    // Each area adds its windows here as they are written.
    zorv::ui::WindowRegistry windows;
    zorv::ui::registerAccountWindows(windows, context, interaction);
    zorv::ui::registerOptionsWindows(windows, context, interaction);
    zorv::ui::registerEntryEditorWindows(windows, context, interaction);
    zorv::ui::registerEntryTemplateWindows(windows, context, interaction);
    zorv::ui::registerCurrencyWindows(windows, context, interaction);
    // The mail password lives in this process only, asked once per run.
    zorv::ui::MailPasswordKeeper mailPasswords;
    zorv::ui::registerMailWindows(windows, *settings, interaction);
    zorv::ui::registerConsoleWindows(windows, context, *settings, interaction);
    zorv::ui::registerReportWindows(
        windows, context, interaction,
        zorv::ui::mailWindowOpener({*settings, interaction, mailPasswords}));

    return zorv::ui::runDesktop({*settings, context, interaction, startup, windows});
}
