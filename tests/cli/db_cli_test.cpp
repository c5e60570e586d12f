// zorv-cli template and upgrade end to end: the built program writes a fresh exercise,
// upgrades an older one statement by statement, and reports a failed upgrade on the error
// stream with exit status 2.
#include "cli_run.h"
#include "jet/database.h"
#include "jet/definitions.h"
#include "support/sql_script.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

using CliRun = zorv::test::CliLinesRun;
using zorv::test::runCliLines;

// Creates a new file with the default password, runs each statement of the older schema script,
// and returns the open handle.
std::unique_ptr<jet::Database> olderExercise(const std::string& path) {
    auto db =
        jet::Database::open(path, {.password = zorv::test::defaultPassword(), .create = true});
    for (const auto& e :
         zorv::test::readScript(ZORV_SOURCE_DIR "/tests/data/jet/exercise_schema_older.sql"))
        db->execute(e.sql);
    return db;
}

TEST(CliTemplate, WritesAFreshExerciseThatNeedsNoUpgrade) {
    zorv::test::TempDir dir;
    const std::string file = dir.file("Nueva.mdb");
    CliRun made = runCliLines(dir, "template '" + file + "'");
    ASSERT_EQ(made.status, 0) << made.err;
    {
        auto db = jet::Database::open(file, {.password = zorv::test::defaultPassword()});
        EXPECT_TRUE(jet::columnExists(*db, "Asientos_Items", "ID"));
        // A fresh template already has the ID column on Asientos_Items and two stored queries.
        EXPECT_EQ(jet::queryDefs(*db).size(), 2u);
    }
    CliRun upgraded = runCliLines(dir, "upgrade --db '" + file + "'");
    EXPECT_EQ(upgraded.status, 0) << upgraded.err;
    EXPECT_TRUE(upgraded.out.empty());
    EXPECT_EQ(upgraded.err, "");

    CliRun again = runCliLines(dir, "template '" + file + "'");
    EXPECT_EQ(again.status, 2);
    // Writing the template over an existing file is refused with Jet error 3204.
    EXPECT_NE(again.err.find("Error 3204"), std::string::npos) << again.err;
}

TEST(CliUpgrade, PrintsEveryStatementOnAnOlderExercise) {
    zorv::test::TempDir dir;
    const std::string file = dir.file("Empresa2019.mdb");
    // The handle is destroyed at once, before zorv-cli opens the same file.
    olderExercise(file).reset();
    CliRun run = runCliLines(dir, "upgrade --db '" + file + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    // Upgrade prints one line per statement it runs: 54 in all, the first adding CuenDescX and the
    // last adding RazonSocial.
    ASSERT_EQ(run.out.size(), 54u);
    EXPECT_EQ(run.out[0], "ALTER TABLE Asientos_Items ADD COLUMN CuenDescX TEXT(50)");
    EXPECT_EQ(run.out.back(), "ALTER TABLE Opciones ADD COLUMN RazonSocial TEXT(100)");
    // A second upgrade prints nothing, because every step is already applied.
    EXPECT_TRUE(runCliLines(dir, "upgrade --db '" + file + "'").out.empty());
}

TEST(CliUpgrade, ReportsTheFailureOnTheErrorStream) {
    zorv::test::TempDir dir;
    const std::string file = dir.file("Empresa2019.mdb");
    // An index on the column keeps step 1 from dropping it (a leftover copy column no
    // longer fails: the step resumes from it).
    olderExercise(file)->execute("CREATE INDEX Descripcion ON Asientos_Items (CuenDesc)");
    CliRun run = runCliLines(dir, "upgrade --db '" + file + "'");
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.empty());
    // The failure goes to standard error, starting with 'Aviso: ' and naming step 1, while
    // standard output stays empty.
    EXPECT_EQ(run.err.rfind("Aviso: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("paso 1 (error "), std::string::npos) << run.err;

    CliRun wrongPassword = runCliLines(dir, "upgrade --db '" + file + "' --password otra");
    EXPECT_EQ(wrongPassword.status, 2);
    // A wrong --password fails with Jet error 3031.
    EXPECT_NE(wrongPassword.err.find("Error 3031"), std::string::npos) << wrongPassword.err;
    // Without --db, upgrade exits with status 2.
    EXPECT_EQ(runCliLines(dir, "upgrade").status, 2);
}

} // namespace
