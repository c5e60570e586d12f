// A newcomer's first minutes, in the desktop program on an empty data folder: the shipped
// files reach the folder, "Ayuda › Crear empresa de demostración" makes the demo company
// and opens it, and "Informes › Mayor" previews its Libro Mayor with real rows.
#include "core/common/scripted_interaction.h"
#include "core/common/user_settings.h"
#include "core/demo/demo_company.h"
#include "core/exercise/exercise_context.h"
#include "core/exercise/startup_sequence.h"
#include "support/temp_dir.h"
#include "ui/report/report_viewer.h"
#include "ui/reports/ledger_window.h"
#include "ui/reports/report_windows.h"
#include "ui/shell/main_window.h"
#include "ui/shell/window_registry.h"
#include "ui/ui_fixtures.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zorv::ui {
namespace {

TEST(FirstRun, TheDemoCompanyFromTheHelpMenuShowsItsLedger) {
    test::TempDir dir;
    const QString folder = QString::fromStdString(dir.path().string());
    // Points startup at the built share folder for the shipped files; it is unset right after so
    // later tests don't inherit it.
    qputenv("ZORV_SHARE_DIR", QByteArray(ZORV_SHARE_PATH));
    const auto settings = UserSettings::fromFile(folder + u"/settings.ini"_s);
    ExerciseContext context{AppPaths(folder)};
    ScriptedInteraction ui;
    StartupSequence startup(context, ui, {settings->databasePassword()});
    startup.locateDataDirectory();
    qunsetenv("ZORV_SHARE_DIR");
    ASSERT_TRUE(QFile::exists(folder + u"/Template.mdb"_s));
    ASSERT_TRUE(QFile::exists(folder + u"/Mayor.Rpt"_s));

    WindowRegistry windows;
    registerReportWindows(windows, context, ui);
    // The folder picker always answers with no choice, and an exercise change counts as done
    // unless startup.changeExercise reports that the program must end.
    MainWindow window(ShellServices{
        context, ui, *settings, windows, [](QWidget*) { return std::optional<QString>(); },
        [&](const QString& name) { return !startup.changeExercise(name).endProgram; }});
    window.show();

    // Queued before the trigger because the demo command asks its question while the trigger runs.
    ui.queueAnswer(Answer::Yes); // open it now
    window.menuAction(u"demoCompany"_s)->trigger();
    ASSERT_EQ(context.exerciseName(), kDemoExerciseName);
    ASSERT_NE(context.exercise(), nullptr);
    EXPECT_EQ(context.firstDate(), u"01/01/2024"_s);

    window.menuAction(u"ledger"_s)->trigger();
    auto* ledger = window.findChild<LedgerWindow*>();
    ASSERT_NE(ledger, nullptr);
    QString records;
    int pages = 0;
    // Installed before the click because the report viewer opens during it; the handler reads the
    // viewer, then accepts it so the click returns.
    test::WhenDialogOpens<ReportViewer> driver([&](ReportViewer* viewer) {
        records = viewer->recordCountLabel()->text();
        pages = viewer->pageCount();
        viewer->accept();
    });
    QTest::mouseClick(ledger->runButton(), Qt::LeftButton);
    ASSERT_TRUE(records.startsWith(u"Total de Registros: "_s)) << records.toStdString();
    // mid(20) skips the 20 characters of "Total de Registros: ", so "Total de Registros: 412"
    // gives 412.
    EXPECT_GT(records.mid(20).toInt(), 300) << records.toStdString();
    EXPECT_GT(pages, 5);
    const auto messages = ui.eventsOf(ScriptedInteraction::Kind::Message);
    // The streamed text is built only when the check fails, so front() runs only when there is at
    // least one message.
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
}

} // namespace
} // namespace zorv::ui
