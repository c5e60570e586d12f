// Backup and restore of an exercise through the services: a backup brings the book back as
// it was; a second backup never replaces the first unless asked, and a cancel or a full
// disk leaves the first whole; every refused restore leaves the exercise byte for byte, and
// a restore keeps the file it replaced.
#include "core/backup/exercise_backup.h"
#include "core/backup/exercise_restore.h"
#include "core/backup/replaced_exercise.h"
#include "core/common/scripted_interaction.h"
#include "core/db/database_file.h"
#include "core/manager/exercise_manager.h"
#include "manager_fixtures.h"
#include "platform/zip/zip_archive.h"
#include "support/small_filesystem.h"
#include "support/sql_script.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

using Kind = ScriptedInteraction::Kind;
using test::column;

class BackupTest : public testing::Test {
protected:
    BackupTest() {
        QDir().mkpath(folder());
        QDir().mkpath(drive());
        test::ExerciseSeed{}
            .account("1101", "Caja")
            .account("4101", "Ventas")
            .entry(1, "1101", "4101", 100)
            .entry(2, "1101", "4101", 200)
            .lastEntry(2)
            .writeTo(exercise());
    }

    QString folder() const { return test::qPath(m_dir.file("Archivos")); }
    QString drive() const { return test::qPath(m_dir.file("pendrive")); }
    QString exercise() const { return folder() + u"/Empresa.mdb"_s; }
    QString archive() const { return drive() + u"/Empresa.zip"_s; }
    std::string bytes(const QString& path) const { return test::readFile(path.toStdString()); }

    BackupOutcome backup(const QString& to, bool overwrite = false, Progress* progress = nullptr) {
        return ExerciseBackup(m_ui).backup(
            {u"Empresa"_s, exercise(), test::qPassword(), to, overwrite},
            progress ? *progress : m_ui.progress());
    }
    BackupResult restore(Answer answer = Answer::Yes) {
        m_ui.queueAnswer(answer);
        return ExerciseRestore(m_ui).restore({u"Empresa"_s, exercise(), test::qPassword(), drive()},
                                             m_ui.progress());
    }
    std::vector<std::string> entries() const {
        return column(exercise(), "SELECT Asiento FROM Asientos ORDER BY Asiento");
    }
    void addEntry(int number) {
        auto db = test::openExercise(exercise());
        test::ExerciseSeed{}.entry(number, "1101", "4101", 50).lastEntry(number).addTo(*db);
    }
    QString lastMessage() const { return m_ui.eventsOf(Kind::Message).back().text; }
    // Hidden files and folders the services left in `dir` (their temporaries).
    QStringList leftovers(const QString& dir) const {
        return QDir(dir)
            .entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot)
            .filter(QRegularExpression(u"^\\."_s));
    }

    test::TempDir m_dir;
    ScriptedInteraction m_ui;
};

TEST_F(BackupTest, RestoreBringsBackTheBookOfTheBackup) {
    ASSERT_EQ(backup(drive()), BackupOutcome::Done);
    EXPECT_EQ(lastMessage(), ExerciseBackup::finishedText());
    EXPECT_EQ(m_ui.progress().lastStep(), 100);
    EXPECT_EQ(platform::archiveMembers(archive().toStdString()),
              std::vector<std::string>{"Empresa.mdb"});
    const int unzip =
        std::system(("unzip -tq '" + archive().toStdString() + "' >/dev/null").c_str());
    EXPECT_TRUE(WIFEXITED(unzip) && WEXITSTATUS(unzip) == 0);

    addEntry(3);
    ASSERT_EQ(entries(), (std::vector<std::string>{"1", "2", "3"}));
    const std::string replaced = bytes(exercise());
    const BackupResult result = restore();
    ASSERT_EQ(result.outcome, BackupOutcome::Done) << lastMessage().toStdString();
    EXPECT_EQ(lastMessage(), ExerciseRestore::finishedText() +
                                 u"\nEl ejercicio reemplazado se "
                                 u"conservó en:\n"_s +
                                 result.keptFile);
    EXPECT_EQ(replacedFiles(exercise()), QStringList{result.keptFile});
    EXPECT_TRUE(bytes(result.keptFile) == replaced);
    ASSERT_TRUE(result.review);
    EXPECT_TRUE(result.review->clean());
    EXPECT_EQ(entries(), (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(leftovers(folder()).isEmpty()) << leftovers(folder()).join(u' ').toStdString();
    EXPECT_TRUE(leftovers(drive()).isEmpty());
}

TEST_F(BackupTest, AnOlderBackupGivesWayOnlyToAWholeNewOneAndOnlyWhenAsked) {
    ASSERT_EQ(backup(drive()), BackupOutcome::Done);
    const std::string first = bytes(archive());
    addEntry(3);

    EXPECT_EQ(backup(drive()), BackupOutcome::Refused);
    EXPECT_EQ(lastMessage(), u"Existe un backup realizado en \n"_s + archive() +
                                 u"\nNo se ha podido realizar el Backup."_s);
    ScriptedProgress stopping;
    stopping.cancelAt(50);
    EXPECT_EQ(backup(drive(), true, &stopping), BackupOutcome::Cancelled);
    EXPECT_TRUE(bytes(archive()) == first);
    EXPECT_TRUE(leftovers(drive()).isEmpty());
    EXPECT_TRUE(leftovers(folder()).isEmpty());

    ASSERT_EQ(backup(drive(), true), BackupOutcome::Done);
    EXPECT_FALSE(bytes(archive()) == first);
    ASSERT_EQ(restore().outcome, BackupOutcome::Done) << lastMessage().toStdString();
    EXPECT_EQ(entries(), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(BackupTest, AFullOrMissingDestinationLeavesNoPartialArchive) {
    EXPECT_EQ(backup(drive() + u"/no-existe"_s), BackupOutcome::Refused);
    EXPECT_TRUE(lastMessage().startsWith(u"No existe la carpeta "_s));

    test::SmallFilesystem small(m_dir.file("lleno"), 4 * 1024);
    if (!small.available()) GTEST_SKIP() << small.reason();
    const QString full = test::qPath(small.folder());
    std::ofstream(small.file("Empresa.zip")) << "backup anterior";
    EXPECT_EQ(backup(full, true), BackupOutcome::Failed);
    EXPECT_EQ(lastMessage(),
              u"Error: El disco puede estar lleno.\nNo se ha podido realizar el Backup."_s);
    EXPECT_EQ(test::readFile(small.file("Empresa.zip")), "backup anterior");
    EXPECT_EQ(leftovers(full), QStringList{u".relleno"_s});
}

// Every refusal, each with an archive made for it: told why, and the exercise untouched.
TEST_F(BackupTest, ARefusedRestoreLeavesTheExerciseByteForByte) {
    ASSERT_EQ(backup(drive()), BackupOutcome::Done);
    const std::string good = bytes(archive());
    const std::string scratch = m_dir.file("otra.mdb");
    auto zipOf = [&](const std::string& file) {
        std::filesystem::remove(archive().toStdString());
        platform::writeArchive(archive().toStdString(), "Empresa.mdb", file, true, {});
    };

    struct Case {
        const char* name;
        std::function<void()> prepare;
        const char* message; // the start of what the user is told
        BackupOutcome outcome = BackupOutcome::Refused;
        std::function<void()> undo = {};
    };
    const QString journal = exercise() + u"-journal"_s;
    std::unique_ptr<test::HolderProcess> holder;
    const Case cases[] = {
        {"archivo inexistente", [&] { QFile::remove(archive()); },
         "No existe un backup realizado en \n"},
        {"un byte cambiado",
         [&] {
             std::string damaged = good;
             damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x01);
             std::ofstream(archive().toStdString(), std::ios::binary) << damaged;
         },
         "Error: El archivo ZIP está dañado."},
        {"no es una base de datos",
         [&] {
             std::ofstream(scratch) << "no soy una base de datos";
             zipOf(scratch);
         },
         "Error: El backup no contiene una base de datos de ejercicio."},
        {"otra contraseña",
         [&] {
             std::filesystem::remove(scratch);
             openDatabaseFile(scratch, "otra clave", true).reset();
             zipOf(scratch);
         },
         "Error: La base de datos del backup tiene otra contraseña."},
        {"libro que no balancea",
         [&] {
             std::filesystem::remove(scratch);
             QFile::copy(exercise(), test::qPath(scratch));
             test::openExercise(test::qPath(scratch))
                 ->execute("UPDATE Asientos_Items SET Debe = Debe + 1 WHERE Asiento = 2");
             zipOf(scratch);
         },
         "Error: La revisión del libro encontró problemas en el backup."},
        // The old file cannot be kept whole: a journal beside it that no link or copy takes.
        {"el anterior no se puede conservar",
         [&] {
             std::ofstream(archive().toStdString(), std::ios::binary) << good;
             QDir().mkdir(journal);
         },
         "Error: No se pudo reemplazar el ejercicio: No se pudo conservar", BackupOutcome::Failed,
         [&] { QDir().rmdir(journal); }},
        {"ejercicio abierto en otro proceso",
         [&] {
             std::ofstream(archive().toStdString(), std::ios::binary) << good;
             holder = std::make_unique<test::HolderProcess>(exercise());
             ASSERT_TRUE(holder->holding());
         },
         "Error: No se ha podido recuperar el backup debido a que el ejercicio se encuentra "
         "abierto por algún usuario."},
    };
    addEntry(3); // so that a restore that went through would show
    const std::string before = bytes(exercise());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        const BackupResult result = restore();
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_TRUE(lastMessage().startsWith(QString::fromUtf8(c.message)))
            << lastMessage().toStdString();
        EXPECT_TRUE(bytes(exercise()) == before);
        EXPECT_TRUE(leftovers(folder()).isEmpty()) << leftovers(folder()).join(u' ').toStdString();
        // No kept copy, whole or in part, beside the exercise.
        EXPECT_EQ(QDir(folder()).entryList({u"Empresa.mdb.*"_s}, QDir::Files | QDir::Hidden),
                  QStringList{});
        if (c.undo) c.undo();
    }
    holder.reset();
    EXPECT_EQ(entries(), (std::vector<std::string>{"1", "2", "3"}));
}

// Each restore keeps the file it replaced, byte for byte, under a new name; only the
// newest few stay.
TEST_F(BackupTest, EveryRestoreKeepsTheFileItReplacedAndOnlyTheNewestStay) {
    ASSERT_EQ(backup(drive()), BackupOutcome::Done);
    QStringList kept;
    std::vector<std::string> replaced;
    for (int run = 0; run < kKeptReplacedFiles + 2; ++run) {
        SCOPED_TRACE(run);
        addEntry(10 + run);
        replaced.push_back(bytes(exercise()));
        const BackupResult result = restore();
        ASSERT_EQ(result.outcome, BackupOutcome::Done) << lastMessage().toStdString();
        EXPECT_FALSE(kept.contains(result.keptFile)); // never one kept before
        EXPECT_TRUE(bytes(result.keptFile) == replaced.back());
        kept << result.keptFile;
    }
    EXPECT_EQ(replacedFiles(exercise()), kept.mid(kept.size() - kKeptReplacedFiles));
    // No kept copy passes for an exercise of its own.
    const ExerciseManager manager({QFileInfo(folder()).path(), test::qPassword(), {}, {}}, m_ui);
    EXPECT_EQ(manager.list(), QStringList{u"Empresa"_s});
    for (qsizetype i = 0; i < kKeptReplacedFiles; ++i)
        EXPECT_TRUE(bytes(kept[kept.size() - 1 - i]) == replaced[replaced.size() - 1 - i]);
    EXPECT_EQ(entries(), (std::vector<std::string>{"1", "2"}));
}

TEST_F(BackupTest, AnsweringNoChangesNothing) {
    ASSERT_EQ(backup(drive()), BackupOutcome::Done);
    addEntry(3);
    const std::string before = bytes(exercise());
    EXPECT_EQ(restore(Answer::No).outcome, BackupOutcome::Declined);
    EXPECT_TRUE(bytes(exercise()) == before);
}

} // namespace
} // namespace zorv
