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

class RepairCli : public testing::Test {
protected:
    RepairCli() { createExercise(m_db); }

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
