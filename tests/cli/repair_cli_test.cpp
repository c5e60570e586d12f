// zorv-cli repair end to end: the built program repairs a sound and a damaged exercise, prints
// the Spanish summary, and reports refusals on the error stream with exit status 2.
#include "cli_run.h"
#include "jet/entry_fixture.h"
#include "support/sql_script.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace jet::test;

using zorv::test::CliRun;

// A whole exercise: every table of the structure, the accounts the entries post to and
// the counter, so that the book check after a repair judges the entries, not the fixture.
void createBook(const std::string& path) {
    auto db = jet::Database::open(path, {.password = kExercisePassword, .create = true});
    for (const auto& statement :
         zorv::test::readScript(ZORV_SOURCE_DIR "/tests/data/jet/exercise_schema.sql"))
        db->execute(statement.sql);
    for (const char* account : {"1101", "1102", "1103", "1104", "2101"})
        db->execute("INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES (?, 'Cuenta', 0)",
                    {jet::Value::text(account)});
    db->execute("INSERT INTO Numeros (Asiento) VALUES (0)");
}

class RepairCli : public testing::Test {
protected:
    RepairCli() { createBook(m_db); }

    // Runs `zorv-cli repair` with `args` (already quoted for the shell) after --db.
    CliRun repair(const std::string& args) {
        return zorv::test::runCli(m_dir, "repair --db '" + m_db + "' " + args);
    }
    void saveEntries(int count) {
        auto db = openExercise(m_db);
        for (int asiento = 1; asiento <= count; ++asiento)
            saveEntry(*db, asiento);
    }

    zorv::test::TempDir m_dir;
    std::string m_db = m_dir.file("Ejercicio.mdb");
};

TEST_F(RepairCli, ASoundFileIsRewrittenAndTheSummaryPrinted) {
    saveEntries(3);
    const CliRun run = repair("--password clave");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("no tenía daños"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(m_dir.file("Reparaciones/Ejercicio-20")), std::string::npos) << run.out;
    EXPECT_TRUE(std::filesystem::exists(m_dir.file("Reparaciones")));
    auto db = openExercise(m_db);
    EXPECT_EQ(inspectEntries(*db).entries, 3);
}

// The lines' definition made unparsable: the program takes it from the exercise's structure
// and every entry comes back.
TEST_F(RepairCli, ADamagedDefinitionComesFromTheExerciseStructure) {
    saveEntries(20);
    std::string bytes = zorv::test::readFile(m_db);
    const std::size_t at = bytes.find("CREATE TABLE \"Asientos_Items\"");
    ASSERT_NE(at, std::string::npos);
    bytes[at + 3] = 'X';
    std::ofstream(m_db, std::ios::binary | std::ios::trunc) << bytes;

    const CliRun run = repair("--password clave");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("estaba dañada"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("completos y balanceados"), std::string::npos) << run.out;
    auto db = openExercise(m_db);
    const EntryState state = inspectEntries(*db);
    EXPECT_EQ(state.entries, 20);
    EXPECT_EQ(state.torn, std::vector<std::int64_t>{});
}

// Entries 1 and 2, each balanced, add up past the currency range: no entry can be set
// aside for it, so the repair ends with the problem named and exit status 2.
TEST_F(RepairCli, ProblemsLeftAfterTheRepairExitWithTwo) {
    saveEntries(2);
    {
        auto db = openExercise(m_db);
        db->execute("UPDATE Asientos_Items SET Debe = 900000000000000 WHERE Debe <> 0 AND "
                    "Cuenta = '1101'");
        db->execute("UPDATE Asientos_Items SET Debe = 0 WHERE Debe <> 0 AND Cuenta <> '1101'");
        db->execute("UPDATE Asientos_Items SET Haber = 900000000000000 WHERE Haber <> 0");
        db->execute("UPDATE Numeros SET Asiento = 2");
    }
    const CliRun run = repair("--password clave");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find("Revisión del libro: 1 problema(s)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("la suma de los importes del ejercicio excede el rango de la moneda"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.err, "La revisión del libro encontró 1 problema(s) que la reparación no pudo "
                       "resolver.\n");
    auto db = openExercise(m_db);
    EXPECT_EQ(inspectEntries(*db).entries, 2) << "balanced entries stay in the journal";
}

// What the book check finds is set right without losing an entry when the exercise's rules
// allow it, and otherwise the entry leaves the journal; either way the book ends clean.
struct BookFault {
    const char* name;
    const char* statement;
    std::int64_t entriesLeft;
    const char* summaryHas;
};

const BookFault kBookFaults[] = {
    {"StaleGroupingLinkIsReleased", "UPDATE Asientos SET IdAgrupado = 77 WHERE Asiento = 2", 3,
     "Revisión del libro: sin problemas."},
    {"LineOnAGroupingAccountSetsItsEntryAside",
     "UPDATE PlanCuentas SET IMPUTABLE = 1 WHERE Numero = '1104'", 2,
     "rechazados por la revisión del libro): 3."},
};

class RepairCliBookFault : public RepairCli, public testing::WithParamInterface<BookFault> {};

TEST_P(RepairCliBookFault, EndsWithABookThatChecksClean) {
    saveEntries(3);
    openExercise(m_db)->execute(GetParam().statement);
    const CliRun run = repair("--password clave");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find(GetParam().summaryHas), std::string::npos) << run.out;
    auto db = openExercise(m_db);
    EXPECT_EQ(inspectEntries(*db).entries, GetParam().entriesLeft);
    EXPECT_EQ(countOf(*db, "SELECT Count(*) FROM Asientos WHERE IdAgrupado > 0"), 0);
    const CliRun check = zorv::test::runCli(m_dir, "check --db '" + m_db + "' --password clave");
    EXPECT_EQ(check.status, 0) << check.out << check.err;
}

INSTANTIATE_TEST_SUITE_P(Faults, RepairCliBookFault, testing::ValuesIn(kBookFaults),
                         [](const auto& info) { return std::string(info.param.name); });

struct Refusal {
    const char* name;
    const char* args;
    bool inUse;
    const char* errorStart; // how the error stream begins
};

const Refusal kRefusals[] = {
    {"WrongPassword", "--password otra", false, "Error 3031: "},
    {"DefaultPasswordIsNotThisOne", "", false, "Error 3031: "},
    {"InUse", "--password clave", true, "Error 3045: No se puede reparar 'Ejercicio.mdb'"},
    {"UnknownArgument", "--password clave --rapido", false, "Argumento no válido: --rapido"},
};

class RepairCliRefusal : public RepairCli, public testing::WithParamInterface<Refusal> {};

TEST_P(RepairCliRefusal, ExitsWithTwoAndLeavesTheFileAlone) {
    const std::string before = zorv::test::readFile(m_db);
    std::unique_ptr<jet::Database> holder = GetParam().inUse ? openExercise(m_db) : nullptr;
    const CliRun run = repair(GetParam().args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind(GetParam().errorStart, 0), 0u) << run.err;
    EXPECT_EQ(zorv::test::readFile(m_db), before);
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("Reparaciones")));
}

INSTANTIATE_TEST_SUITE_P(Refusals, RepairCliRefusal, testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
