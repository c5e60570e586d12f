// The backup, restore and console windows on real files: the manager's buttons open them for
// the selected exercise; restoring the exercise open in the main window lets go of it only
// after the user confirmed, replaces it and takes it up again; an interrupted backup leaves
// the older archive; the console's statement reaches the grid.
#include "core/common/scripted_interaction.h"
#include "core/manager/exercise_manager.h"
#include "jet/database.h"
#include "ui/backup/backup_window.h"
#include "ui/backup/restore_window.h"
#include "ui/console/console_window.h"
#include "ui/manager/exercise_manager_window.h"
#include "ui/ui_fixtures.h"
#include "ui/widgets/input_box_dialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace zorv::ui {
namespace {

using Kind = ScriptedInteraction::Kind;
using namespace Qt::StringLiterals;

// Each test gets a data folder with the exercise "Empresa" and a "pendrive" folder inside it as
// the archive folder. Each helper builds its own window.
class BackupWindowTest : public ::testing::Test {
protected:
    // The archive folder must exist before a window is pointed at it with setFolder.
    BackupWindowTest() {
        data.addExercise(u"Empresa"_s);
        QDir().mkpath(drive());
    }

    QString exercise() const { return data.exerciseFile(u"Empresa"_s); }
    QString drive() const { return data.path() + u"/pendrive"_s; }
    // A separate handle on the exercise file, used to stand in for the main window's connection or
    // to change the data between steps.
    std::unique_ptr<jet::Database> open() const {
        return jet::Database::open(exercise().toStdString(),
                                   {.password = test::databasePassword().toStdString()});
    }
    // Counting the chart's rows tells the state saved in the archive apart from later changes.
    static qint64 accounts(jet::Database& db) {
        jet::Cursor rows = db.query("SELECT Count(*) FROM PlanCuentas");
        rows.next();
        return rows.value(0).toInt();
    }
    // The last message's text is streamed into the failure, so a failed backup says why. The
    // ASSERT leaves only this helper.
    void backup() {
        BackupWindow window({u"Empresa"_s, exercise(), test::databasePassword(), {}, false}, ui);
        window.setFolder(drive());
        ui.queueAnswer(Answer::Ok); // "Pulsar [Aceptar] para comenzar"
        QTest::mouseClick(window.startButton(), Qt::LeftButton);
        ASSERT_EQ(window.lastOutcome(), BackupOutcome::Done)
            << ui.eventsOf(Kind::Message).back().text.toStdString();
    }
    // `openExercise` is null when no window holds the exercise. `answer` is queued for the
    // restore's confirmation question, and the result of that one run is returned.
    BackupResult restore(const OpenExercise* openExercise, Answer answer) {
        RestoreWindow window({u"Empresa"_s, exercise(), test::databasePassword(), {}, {}},
                             openExercise, ui);
        window.setFolder(drive());
        ui.queueAnswer(answer);
        QTest::mouseClick(window.startButton(), Qt::LeftButton);
        return window.lastResult();
    }

    test::DataDirectory data;
    ScriptedInteraction ui;
};

TEST_F(BackupWindowTest, RestoringTheOpenExerciseLetsGoOfItAndTakesItUpAgain) {
    // The archive is made first, then an account is added to the live file. A real restore must
    // therefore bring the count down by one.
    backup();
    std::unique_ptr<jet::Database> handle = open(); // the main window's
    handle->execute("INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('9', 'X', 0)");
    const qint64 withNewAccount = accounts(*handle);
    int closed = 0, reopened = 0;
    // File, close callback and reopen callback. The close callback counts, drops the handle so the
    // file is free, and returns true. The reopen callback opens the file again.
    const OpenExercise mainWindow{exercise(),
                                  [&] {
                                      ++closed;
                                      handle.reset();
                                      return true;
                                  },
                                  [&] {
                                      ++reopened;
                                      handle = open();
                                  }};

    // The question comes before anything is closed, so declining calls neither callback.
    EXPECT_EQ(restore(&mainWindow, Answer::No).outcome, BackupOutcome::Declined);
    EXPECT_EQ(closed, 0); // a No leaves the open exercise alone
    // Without letting go, the program's own handle keeps the file: refused.
    EXPECT_EQ(restore(nullptr, Answer::Yes).outcome, BackupOutcome::Refused);

    // On Yes the close callback runs once, the file is replaced and kept aside, and the reopen
    // callback runs once. `handle` then sees the restored data.
    const BackupResult restored = restore(&mainWindow, Answer::Yes);
    EXPECT_EQ(restored.outcome, BackupOutcome::Done);
    // The user is told where the replaced file was kept.
    EXPECT_TRUE(QFileInfo::exists(restored.keptFile));
    EXPECT_TRUE(ui.eventsOf(Kind::Message)
                    .back()
                    .text.endsWith(u"se conservó en:\n"_s + restored.keptFile));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(reopened, 1);
    ASSERT_TRUE(handle);
    EXPECT_EQ(accounts(*handle), withNewAccount - 1);
}

// "Interrumpir Proceso" (Space on it, or Esc) while a backup is written: without an older
// archive none is left; with one, the older stays byte for byte. Nothing half written stays
// in the folder.
TEST_F(BackupWindowTest, InterruptingABackupLeavesNoArchiveAndTheOlderOneWhole) {
    const QString archive = drive() + u"/Empresa.zip"_s;
    // The overwrite box lets the backup start when an archive already exists. PressWhenShown
    // presses `key` on the interrupt button once it appears while the click runs the backup, which
    // is how the work gets stopped mid-way.
    auto interruptedBackup = [&](Qt::Key key) {
        BackupWindow window({u"Empresa"_s, exercise(), test::databasePassword(), {}, false}, ui);
        window.setFolder(drive());
        window.overwriteBox()->setChecked(true);
        test::showActive(window);
        test::PressWhenShown interrupt(window.interruptButton(), key);
        ui.queueAnswer(Answer::Ok); // "Pulsar [Aceptar] para comenzar"
        QTest::mouseClick(window.startButton(), Qt::LeftButton);
        EXPECT_EQ(interrupt.presses(), 1);
        EXPECT_EQ(window.lastOutcome(), BackupOutcome::Cancelled);
        EXPECT_TRUE(window.isVisible()); // Esc stopped the work, not the window
        EXPECT_FALSE(window.interruptButton()->isVisible());
        EXPECT_TRUE(window.startButton()->isEnabled());
    };
    // First run, with no archive in the folder yet.
    interruptedBackup(Qt::Key_Space);
    EXPECT_FALSE(QFileInfo::exists(archive));

    // A finished archive is kept as bytes. Changing the exercise afterwards means any archive
    // written later would differ from it.
    backup();
    QFile older(archive);
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    const QByteArray olderBytes = older.readAll();
    older.close();
    open()->execute("INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('9', 'X', 0)");
    interruptedBackup(Qt::Key_Escape);
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), olderBytes);
    // Hidden entries are listed too, so a leftover temporary file in the archive folder would show
    // up here.
    EXPECT_EQ(QDir(drive()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{u"Empresa.zip"_s});
}

// A restore interrupted while it extracts leaves the exercise as it was, keeps no copy and
// leaves nothing beside it.
TEST_F(BackupWindowTest, InterruptingARestoreLeavesTheExerciseAsItWas) {
    backup();
    // After this change a completed restore would alter the file. `before` holds the changed
    // content that must survive the interruption.
    open()->execute("INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('9', 'X', 0)");
    QFile file(exercise());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    // Null means no window holds the exercise. The queued Yes confirms the restore before the
    // interrupt is pressed.
    RestoreWindow window({u"Empresa"_s, exercise(), test::databasePassword(), {}, {}}, nullptr, ui);
    window.setFolder(drive());
    test::showActive(window);
    test::PressWhenShown interrupt(window.interruptButton(), Qt::Key_Space);
    ui.queueAnswer(Answer::Yes);
    QTest::mouseClick(window.startButton(), Qt::LeftButton);
    EXPECT_EQ(interrupt.presses(), 1);
    EXPECT_EQ(window.lastResult().outcome, BackupOutcome::Cancelled);
    EXPECT_EQ(ui.eventsOf(Kind::Message).back().text,
              u"Proceso interrumpido.\nEl ejercicio no se modificó."_s);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    // The two patterns catch copies named after the exercise and hidden files beside it. Only the
    // exercise itself may remain.
    EXPECT_EQ(QFileInfo(exercise())
                  .dir()
                  .entryList({u"Empresa.mdb*"_s, u".*"_s},
                             QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{u"Empresa.mdb"_s});
}

TEST_F(BackupWindowTest, TheManagersButtonsOpenTheWindowsForTheSelectedExercise) {
    // The manager reads the data folder, so the window lists "Empresa" and its buttons are
    // enabled.
    ExerciseManager manager({data.path(), test::databasePassword(), {}}, ui);
    ExerciseManagerWindow window(manager, ui);
    test::showActive(window);
    for (const char* name : {"cmdBackUp", "cmdRestore"}) {
        SCOPED_TRACE(name);
        auto* button = window.findChild<QToolButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(button && button->isEnabled());
        QString shown;
        // Reads the exercise name the dialog shows, then rejects the dialog so the click returns
        // and the loop can try the next button.
        test::WhenDialogOpens<BackupDialog> driver([&](BackupDialog* dialog) {
            shown = dialog->findChild<QLabel*>(u"lblNombre"_s)->text();
            dialog->reject();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(shown, u"Empresa"_s);
    }
}

TEST_F(BackupWindowTest, TheConsoleShowsAQueryInItsGrid) {
    ConsoleWindow window(exercise(), test::databasePassword(), u"1"_s, ui);
    test::showActive(window);
    QTest::keyClicks(window.statement(), u"SELECT Numero FROM PlanCuentas"_s);
    // Confirming the question runs the statement. The grid then takes its column from the result,
    // and an empty message list means no error was reported.
    ui.queueAnswer(Answer::Yes); // "¿Confirma la consulta?"
    QTest::mouseClick(window.findChild<QPushButton*>(u"cmdEjecutar"_s), Qt::LeftButton);
    EXPECT_EQ(window.grid()->columnCount(), 1);
    EXPECT_EQ(window.grid()->horizontalHeaderItem(0)->text(), u"Numero"_s);
    EXPECT_TRUE(ui.eventsOf(Kind::Message).empty());
}

TEST_F(BackupWindowTest, TheConsoleOpensOnlyWithTheAccessCodeTypedMasked) {
    // Each typed code comes with whether the console should open. Only the case that doesn't open
    // produces a message, hence exactly one message overall.
    const std::pair<QString, bool> cases[] = {{u"4061427"_s, false}, {u"4061426"_s, true}};
    for (const auto& [typed, opens] : cases) {
        SCOPED_TRACE(typed.toStdString());
        // Checks the field masks its input, types the code and accepts it with Enter.
        test::WhenDialogOpens<InputBoxDialog> driver([&](InputBoxDialog* box) {
            EXPECT_EQ(box->field()->echoMode(), QLineEdit::Password);
            QTest::keyClicks(box->field(), typed);
            QTest::keyClick(box->field(), Qt::Key_Return);
        });
        EXPECT_EQ(askAccessCode(defaultConsoleAccessCode(), ui, nullptr), opens);
    }
    ASSERT_EQ(ui.eventsOf(Kind::Message).size(), 1u);
    EXPECT_EQ(ui.eventsOf(Kind::Message).front().text, u"La contraseña es incorrecta"_s);
}

} // namespace
} // namespace zorv::ui
