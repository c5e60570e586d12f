// Opening an exercise on real folders: what the user sees and in which order, the scratch
// database made afresh at start (or shared with a copy already running) and kept on a
// change of exercise, the period loaded, a missing file that ends the program, a wrong
// password that asks Retry/Cancel, and the schema upgrade run at start only.
#include "core/common/scripted_interaction.h"
#include "core/db/structural_tests.h"
#include "core/exercise/startup_sequence.h"
#include "manager_fixtures.h"
#include "printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

using Kind = ScriptedInteraction::Kind;
using test::ExerciseSeed;

const QString kOpening = u"Abriendo Base de Datos..."_s;

// A program directory whose Bases.ini points at the data directory "datos" beside it.
class StartupTest : public testing::Test {
protected:
    StartupTest() {
        QDir().mkpath(dataDirectory() + u"/Archivos"_s);
        QDir().mkpath(programDirectory());
        QFile ini(programDirectory() + u"/Bases.ini"_s);
        ini.open(QIODevice::WriteOnly);
        ini.write((u"RUTA_DB="_s + dataDirectory() + u"\r\n"_s).toUtf8());
    }

    QString programDirectory() const { return test::qPath(m_dir.file("programa")); }
    QString dataDirectory() const { return test::qPath(m_dir.file("datos")); }
    QString exerciseFile(const QString& name) const {
        return dataDirectory() + u"/Archivos/"_s + name + u".mdb"_s;
    }

    StartupSequence sequence() {
        return StartupSequence(m_context, m_ui, {test::qPassword(), test::hastyClock()});
    }
    StartupResult start(const QString& name) {
        StartupSequence s = sequence();
        s.locateDataDirectory();
        return s.openAtStart(name);
    }
    std::vector<Kind> kinds() const {
        std::vector<Kind> out;
        for (const auto& e : m_ui.events())
            if (e.kind != Kind::Busy) out.push_back(e.kind);
        return out;
    }

    test::TempDir m_dir;
    ExerciseContext m_context{AppPaths(test::qPath(m_dir.file("programa")))};
    ScriptedInteraction m_ui;
};

TEST_F(StartupTest, OpensTheExerciseBehindTheWaitWindow) {
    ExerciseSeed{}.period("01/04/2024", "31/03/2025").writeTo(exerciseFile(u"Empresa"_s));
    const StartupResult result = start(u" Empresa "_s);

    ASSERT_FALSE(result.endProgram);
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::ShowWait, Kind::HideWait}));
    EXPECT_EQ(m_ui.events().front().text, kOpening);
    EXPECT_FALSE(m_ui.waitText().has_value());
    EXPECT_TRUE(result.ignoredErrors.isEmpty()) << result.ignoredErrors.join(u'\n').toStdString();

    EXPECT_EQ(m_context.dataDirectory(), dataDirectory());
    EXPECT_EQ(m_context.exerciseName(), u"Empresa"_s);
    EXPECT_EQ(m_context.exercisePath(), exerciseFile(u"Empresa"_s));
    ASSERT_NE(m_context.exercise(), nullptr);
    ASSERT_NE(m_context.scratch(), nullptr);
    EXPECT_EQ(m_context.firstDate(), u"01/04/2024"_s);
    EXPECT_EQ(m_context.lastDate(), u"31/03/2025"_s);
    EXPECT_TRUE(result.preparation && result.preparation->completed());
    EXPECT_TRUE(result.upgrade && result.upgrade->ok() && result.upgrade->executed.empty());
    for (const char* folder : {"Temporal", "Archivos"})
        EXPECT_TRUE(QDir(programDirectory() + u'/' + QString::fromUtf8(folder)).exists()) << folder;
}

TEST_F(StartupTest, MissingExerciseFileEndsTheProgram) {
    const StartupResult result = start(u"Falta"_s);
    EXPECT_TRUE(result.endProgram);
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::ShowWait, Kind::HideWait, Kind::Message}));
    const auto& message = m_ui.events().back();
    EXPECT_EQ(message.text, u"No se pudo ubicar la base de datos "_s + exerciseFile(u"Falta"_s));
    EXPECT_EQ(message.icon, Icon::Error);
    EXPECT_EQ(m_context.exercise(), nullptr);
}

// No retry can make a wrong password right: it is refused at once, without the question.
TEST_F(StartupTest, WrongPasswordIsRefusedAtOnceAndOpensTheMainWindowWithoutTheExercise) {
    auto db = jet::Database::open(QFile::encodeName(exerciseFile(u"Ajena"_s)).toStdString(),
                                  {.password = "otra", .create = true});
    db.reset();
    const StartupResult result = start(u"Ajena"_s);

    EXPECT_FALSE(result.endProgram);
    ASSERT_TRUE(result.openError.has_value());
    EXPECT_EQ(result.openError->number(), jet::kErrWrongPassword);
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::ShowWait, Kind::HideWait, Kind::Message}));
    EXPECT_EQ(m_ui.events().back().icon, Icon::Warning);
    EXPECT_EQ(m_ui.events().back().text, QString::fromStdString(result.openError->description()));
    EXPECT_EQ(m_context.exercise(), nullptr);
    EXPECT_NE(m_context.scratch(), nullptr);
    EXPECT_FALSE(result.preparation.has_value());
}

TEST_F(StartupTest, EmptyPeriodOpensAndTheEntryEditorCheckRefusesIt) {
    ExerciseSeed{}.period("", "31/12/2024").writeTo(exerciseFile(u"SinFechas"_s));
    ASSERT_FALSE(start(u"SinFechas"_s).endProgram);
    ASSERT_NE(m_context.exercise(), nullptr);
    EXPECT_EQ(m_context.firstDate(), QString());
    EXPECT_EQ(m_context.lastDate(), u"31/12/2024"_s);
    EXPECT_FALSE(checkExercisePeriod(m_context, m_ui));
}

TEST_F(StartupTest, ScratchDatabaseIsMadeAfreshAtStart) {
    ExerciseSeed{}.writeTo(exerciseFile(u"Empresa"_s));
    ASSERT_FALSE(start(u"Empresa"_s).endProgram);
    m_context.scratch()->execute("CREATE TABLE TmpMayor (Cuenta TEXT(8))");
    m_context.setScratch(nullptr);
    m_context.setExercise(nullptr);

    ASSERT_FALSE(start(u"Empresa"_s).endProgram);
    ASSERT_NE(m_context.scratch(), nullptr);
    EXPECT_FALSE(hasTable(*m_context.scratch(), "TmpMayor"));
}

TEST_F(StartupTest, ScratchDatabaseOfACopyStillRunningIsSharedNotDeleted) {
    ExerciseSeed{}.writeTo(exerciseFile(u"Empresa"_s));
    QDir().mkpath(programDirectory() + u"/Temporal"_s);
    const std::string scratch = QFile::encodeName(m_context.scratchPath()).toStdString();
    auto running = jet::Database::open(scratch, {.create = true});
    running->execute("CREATE TABLE TmpMayor (Cuenta TEXT(8))");

    const StartupResult result = start(u"Empresa"_s);
    ASSERT_FALSE(result.endProgram);
    EXPECT_TRUE(result.ignoredErrors.isEmpty()) << result.ignoredErrors.join(u'\n').toStdString();
    ASSERT_NE(m_context.scratch(), nullptr);
    EXPECT_TRUE(hasTable(*m_context.scratch(), "TmpMayor"));
}

TEST_F(StartupTest, ChangeOfExerciseKeepsTheScratchTablesAndDoesNotUpgrade) {
    ExerciseSeed{}.writeTo(exerciseFile(u"Empresa"_s));
    ASSERT_FALSE(start(u"Empresa"_s).endProgram);
    m_context.scratch()->execute("CREATE TABLE TmpMayor (Cuenta TEXT(8))");
    // An exercise of an older structure: without Modificado (the preparation adds it) and
    // without LogGeneracionAsientos (the upgrade makes it).
    {
        ExerciseSeed{}.period("01/01/2023", "31/12/2023").writeTo(exerciseFile(u"Anterior"_s));
        auto db = test::openExercise(exerciseFile(u"Anterior"_s));
        db->execute("ALTER TABLE Asientos DROP COLUMN Modificado");
        db->execute("DROP TABLE LogGeneracionAsientos");
    }

    StartupSequence s = sequence();
    const StartupResult result = s.changeExercise(u"Anterior"_s);
    ASSERT_FALSE(result.endProgram);
    EXPECT_FALSE(result.upgrade.has_value());
    EXPECT_TRUE(result.preparation && result.preparation->completed());
    EXPECT_EQ(m_context.exerciseName(), u"Anterior"_s);
    EXPECT_EQ(m_context.firstDate(), u"01/01/2023"_s);
    ASSERT_NE(m_context.exercise(), nullptr);
    EXPECT_TRUE(hasColumn(*m_context.exercise(), "Asientos", "Modificado")); // prepared
    EXPECT_FALSE(hasTable(*m_context.exercise(), "LogGeneracionAsientos"));  // not upgraded
    ASSERT_NE(m_context.scratch(), nullptr);
    EXPECT_TRUE(hasTable(*m_context.scratch(), "TmpMayor"));

    m_context.setExercise(nullptr);
    m_context.setScratch(nullptr);
    ASSERT_FALSE(start(u"Anterior"_s).endProgram);
    ASSERT_NE(m_context.exercise(), nullptr);
    EXPECT_TRUE(hasTable(*m_context.exercise(), "LogGeneracionAsientos")); // the next start
}

// An older structure (no LogGeneracionAsientos) holding a line on an account the chart does
// not have: the upgrade at start is followed by the book check, which names that line. A
// start that upgrades nothing checks nothing.
TEST_F(StartupTest, AnUpgradeAtStartIsFollowedByTheBookCheck) {
    ExerciseSeed{}
        .account("1101", "Caja")
        .entry(2, "1101", "9999", 100)
        .lastEntry(2)
        .writeTo(exerciseFile(u"Anterior"_s));
    test::openExercise(exerciseFile(u"Anterior"_s))->execute("DROP TABLE LogGeneracionAsientos");

    const StartupResult upgraded = start(u"Anterior"_s);
    ASSERT_TRUE(upgraded.upgrade && upgraded.upgrade->ok());
    ASSERT_TRUE(upgraded.bookReview.has_value());
    EXPECT_EQ(upgraded.bookReview->after, u"la actualización de la estructura de Anterior"_s);
    ASSERT_EQ(upgraded.bookReview->problems.size(), 1u);
    EXPECT_EQ(problemText(upgraded.bookReview->problems[0]),
              u"Asiento 0000002, renglón 2: El código no existe en el plan de cuentas (cuenta "
              u"9999)"_s);

    m_context.setExercise(nullptr);
    m_context.setScratch(nullptr);
    EXPECT_FALSE(start(u"Anterior"_s).bookReview.has_value()) << "nothing was upgraded";
}

} // namespace
} // namespace zorv
