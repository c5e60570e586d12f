// The exercise context's paths (the split of the selected database, the program directory
// and what lies under it, the file of an exercise whose extension is in capitals) and the
// exercise period check.
#include "core/common/scripted_interaction.h"
#include "core/exercise/exercise_context.h"
#include "printers.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

struct SplitCase {
    const char* name;
    QString path;
    QString directory; // "." stands for the current folder
    QString fileName;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class DatabasePathSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(DatabasePathSplit, AtTheLastSeparator) {
    const SplitCase& c = GetParam();
    const SplitPath split = splitDatabasePath(c.path);
    EXPECT_EQ(split.directory, c.directory == u"."_s ? QDir::currentPath() : c.directory);
    EXPECT_EQ(split.fileName, c.fileName);
}

const SplitCase kSplitCases[] = {
    {"slash", u"/srv/zorv/Archivos/Empresa.mdb"_s, u"/srv/zorv/Archivos"_s, u"Empresa.mdb"_s},
    {"backslash", u"C:\\Zorv\\Archivos\\Empresa.mdb"_s, u"C:\\Zorv\\Archivos"_s, u"Empresa.mdb"_s},
    {"mixed_last_wins", u"/srv\\zorv/Empresa.mdb"_s, u"/srv\\zorv"_s, u"Empresa.mdb"_s},
    {"root", u"/Empresa.mdb"_s, QString(), u"Empresa.mdb"_s},
    {"no_separator", u"Empresa.mdb"_s, u"."_s, u"Empresa.mdb"_s},
    {"trailing_separator", u"/srv/zorv/"_s, u"/srv/zorv"_s, QString()},
};

INSTANTIATE_TEST_SUITE_P(Cases, DatabasePathSplit, testing::ValuesIn(kSplitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExerciseContextPaths, SelectingAnExerciseSetsItsFileAndName) {
    ExerciseContext context(AppPaths(u"/opt/zorv/"_s));
    context.setDataDirectory(u"/srv/datos"_s);
    context.selectExercise(u"  Empresa2024 "_s);
    EXPECT_EQ(context.exerciseFolder(), u"/srv/datos/Archivos"_s);
    EXPECT_EQ(context.selectedDatabase(), u"/srv/datos/Archivos/Empresa2024.mdb"_s);
    EXPECT_EQ(context.exerciseDirectory(), u"/srv/datos/Archivos"_s);
    EXPECT_EQ(context.exerciseFileName(), u"Empresa2024.mdb"_s);
    EXPECT_EQ(context.exercisePath(), context.selectedDatabase());
    EXPECT_EQ(context.exerciseName(), u"Empresa2024"_s);
    EXPECT_EQ(context.scratchPath(), u"/opt/zorv/Temporal/Temporal.mdb"_s);
}

TEST(ExerciseContextPaths, ProgramDirectoryHoldsTheProgramsFiles) {
    const AppPaths paths(u"/opt/zorv"_s);
    EXPECT_EQ(paths.basesIni(), u"/opt/zorv/Bases.ini"_s);
    EXPECT_EQ(paths.scratchFolder(), u"/opt/zorv/Temporal"_s);
    EXPECT_EQ(paths.archiveFolder(), u"/opt/zorv/Archivos"_s);
    EXPECT_EQ(paths.exportFolder(), u"/opt/zorv/ExportRPT"_s);
    EXPECT_EQ(paths.historyFolder(), u"/opt/zorv/Historico"_s);
    EXPECT_EQ(AppPaths(u"/"_s).basesIni(), u"/Bases.ini"_s);
}

TEST(ExerciseContextPaths, ProgramDirectoryComesFromZorvHomeThenTheExecutableThenTheUser) {
    test::TempDir dir;
    const QString root = QString::fromStdString(dir.path().string());
    const QString executable = root + u"/bin"_s, user = root + u"/user/zorv-contable"_s;
    QDir().mkpath(executable);

    const QString home = root + u"/nueva/casa"_s;
    EXPECT_EQ(AppPaths::locate({home, executable, user}).programDirectory(), home);
    EXPECT_TRUE(QDir(home).exists());
    EXPECT_EQ(AppPaths::locate({QString(), executable, user}).programDirectory(), executable);
    EXPECT_FALSE(QDir(user).exists());
    EXPECT_EQ(AppPaths::locate({QString(), root + u"/missing"_s, user}).programDirectory(), user);
    EXPECT_TRUE(QDir(user).exists());
}

// Runs `check` as a user the folder's permissions apply to: root may write in any folder,
// so when the tests run as root the check runs in a child process that has dropped to the
// unprivileged user "nobody" (65534). True when the check held.
bool holdsForAnOrdinaryUser(const std::function<bool()>& check) {
    if (geteuid() != 0) return check();
    const pid_t child = fork();
    if (child == 0) {
        const bool dropped = setgid(65534) == 0 && setuid(65534) == 0;
        _exit(dropped && check() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(ExerciseContextPaths, ExecutableFolderTheUserMayNotWriteInIsPassedOver) {
    test::TempDir dir;
    const QString root = QString::fromStdString(dir.path().string());
    const QString executable = root + u"/bin"_s, user = root + u"/user"_s;
    QDir().mkpath(executable);
    chmod(QFile::encodeName(root).constData(), 0777); // the other user makes `user` in it
    chmod(QFile::encodeName(executable).constData(), 0555);
    EXPECT_TRUE(holdsForAnOrdinaryUser([&] {
        return AppPaths::locate({QString(), executable, user}).programDirectory() == user;
    }));
    chmod(QFile::encodeName(executable).constData(), 0755);
}

TEST(ExerciseContextPaths, AnExtensionInCapitalsIsTheExercisesFile) {
    test::TempDir dir;
    const QString folder = QString::fromStdString(dir.path().string());
    QFile(folder + u"/Viejo.MDB"_s).open(QIODevice::WriteOnly);
    QFile(folder + u"/Nuevo.mdb"_s).open(QIODevice::WriteOnly);
    EXPECT_EQ(exerciseFilePath(folder, u"Viejo"_s), folder + u"/Viejo.MDB"_s);
    EXPECT_EQ(exerciseFilePath(folder, u"Nuevo"_s), folder + u"/Nuevo.mdb"_s);
    EXPECT_EQ(exerciseFilePath(folder, u"viejo"_s), folder + u"/viejo.mdb"_s);
    EXPECT_EQ(exerciseFilePath(folder, u"Falta"_s), folder + u"/Falta.mdb"_s);
}

struct PeriodCase {
    const char* name;
    QString first, last;
    QString problem; // empty when the period is right
};

void PrintTo(const PeriodCase& c, std::ostream* os) {
    *os << c.name;
}

class ExercisePeriod : public testing::TestWithParam<PeriodCase> {};

const QString kWrongDates = u"Las fechas definidas para este ejercicio son incorrectas"_s;
const QString kReversed = u"Las fecha de finalización del ejercicio es anterior a la de inicio."_s;

TEST_P(ExercisePeriod, IsCheckedBeforeTheEntryEditor) {
    const PeriodCase& c = GetParam();
    ExerciseContext context(AppPaths(u"/opt/zorv"_s));
    context.setPeriod(c.first, c.last);
    ScriptedInteraction ui;
    EXPECT_EQ(checkExercisePeriod(context, ui), c.problem.isEmpty());
    const auto messages = ui.eventsOf(ScriptedInteraction::Kind::Message);
    if (c.problem.isEmpty()) {
        EXPECT_TRUE(messages.empty());
        return;
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, c.problem);
    EXPECT_EQ(messages[0].icon, Icon::Information);
}

const PeriodCase kPeriodCases[] = {
    {"calendar_year", u"01/01/2024"_s, u"31/12/2024"_s, QString()},
    {"one_day", u"15/03/2024"_s, u"15/03/2024"_s, QString()},
    {"across_years", u"01/07/2023"_s, u"30/06/2024"_s, QString()},
    {"first_empty", QString(), u"31/12/2024"_s, kWrongDates},
    {"last_empty", u"01/01/2024"_s, QString(), kWrongDates},
    {"impossible_day", u"01/01/2024"_s, u"31/02/2024"_s, kWrongDates},
    {"not_a_date", u"ayer"_s, u"31/12/2024"_s, kWrongDates},
    {"reversed", u"31/12/2024"_s, u"01/01/2024"_s, kReversed},
    {"reversed_by_a_day", u"02/01/2024"_s, u"01/01/2024"_s, kReversed},
};

INSTANTIATE_TEST_SUITE_P(Cases, ExercisePeriod, testing::ValuesIn(kPeriodCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zorv
