// zorv-cli backup and restore end to end: the archives are standard ZIP files, taken whole
// while two other processes keep saving entries, and a restore asks before it replaces.
#include "cli_run.h"
#include "core/journal/book_check.h"
#include "jet/database.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace zorv::test {
namespace {

namespace fs = std::filesystem;

// Runs zorv-cli backup and restore against a fresh book in a temporary folder. SetUp builds that
// book once per test: a template file in Archivos, the 2024 exercise and two accounts, 1101 and
// 2101. The helpers wrap the paths, add one balanced entry through stdin and read every entry's
// detail back from any database file. The second test also runs two shell loops that add entries
// while backups are taken, and a local guard stops them when the test exits.
class BackupCli : public testing::Test {
protected:
    // Both folders must exist before the template is written into Archivos and before any backup
    // targets copias.
    void SetUp() override {
        fs::create_directories(dir.path() / "Archivos");
        fs::create_directories(dir.path() / "copias");
        ASSERT_EQ(cli("template '" + db() + "'").status, 0);
        // The SQL goes through the vector form of runCli, one argument per element, so the quotes
        // inside each statement need no escaping. An ASSERT here ends SetUp and skips the test
        // body.
        for (const char* sql :
             {"UPDATE Opciones SET EjerFecha1 = #1/1/2024#, EjerFecha2 = #12/31/2024#",
              "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('1101', 'Caja', 0)",
              "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('2101', 'Deudas', 0)"})
            ASSERT_EQ(runCli(dir, std::vector<std::string>{"sql", "--db", db(), sql}).status, 0);
    }

    std::string db() const { return dir.file("Archivos/Empresa.mdb"); }
    std::string copies() const { return dir.file("copias"); }
    CliRun cli(const std::string& args) { return runCli(dir, args); }
    // The "-" makes the entry be read from the stdin text given as the third argument. That text
    // is one balanced entry: 10,00 debited to 1101 and 10,00 credited to 2101, whose debit column
    // is left empty. It is dated inside the 2024 exercise that SetUp sets.
    CliRun addEntry(const std::string& detail) {
        return runCli(
            dir, {"entry", "add", "-", "--db", db()},
            {{}, "fecha: 02/03/2024\ndetalle: " + detail + "\n1101 | 10,00\n2101 | | 10,00\n"});
    }
    // The result is a set, so two entries with the same detail count once. The function is static
    // because it also reads the kept file and the extracted copy, not only db().
    static std::set<std::string> details(const std::string& path) {
        auto db = jet::Database::open(path, {.password = defaultPassword()});
        std::set<std::string> found;
        jet::Cursor rows = db->query("SELECT Detalle FROM Asientos");
        while (rows.next())
            found.insert(rows.value(0).toText());
        return found;
    }

    TempDir dir;
};

TEST_F(BackupCli, RestoreAsksAndReplacesOnlyWithYes) {
    ASSERT_EQ(addEntry("antes del backup").status, 0);
    const std::string backup = "backup --db '" + db() + "' --to '" + copies() + "'";
    ASSERT_EQ(cli(backup).status, 0);
    // The archive takes the database file's stem, Empresa.mdb giving Empresa.zip.
    EXPECT_TRUE(fs::exists(copies() + "/Empresa.zip"));
    // A second backup to the same folder is refused with exit 2 unless --overwrite is passed.
    const CliRun again = cli(backup);
    EXPECT_EQ(again.status, 2);
    EXPECT_NE(again.err.find("Existe un backup realizado en"), std::string::npos) << again.err;
    EXPECT_EQ(cli(backup + " --overwrite").status, 0);

    ASSERT_EQ(addEntry("después del backup").status, 0);
    const std::string restore = "restore --db '" + db() + "' --from '" + copies() + "'";
    EXPECT_EQ(cli(restore).status, 2); // no --yes: the question's answer is No
    // The refused restore must leave the file as it was, with the later entry still in it.
    EXPECT_EQ(details(db()).count("después del backup"), 1u);
    const CliRun restored = cli(restore + " --yes");
    EXPECT_EQ(restored.status, 0) << restored.err;
    EXPECT_EQ(details(db()), std::set<std::string>{"antes del backup"});
    // The replaced file is kept beside it, as told, with the entry the restore took away.
    const std::string told = "se conservó en:\n";
    const std::size_t at = restored.err.find(told);
    ASSERT_NE(at, std::string::npos) << restored.err;
    // The kept path runs from just after the message to the next newline. If there is no newline,
    // find returns npos and substr takes the rest of the text.
    const std::string kept = restored.err.substr(
        at + told.size(), restored.err.find('\n', at + told.size()) - (at + told.size()));
    EXPECT_EQ(fs::path(kept).parent_path(), fs::path(db()).parent_path());
    EXPECT_EQ(details(kept), (std::set<std::string>{"antes del backup", "después del backup"}));
}

// Two writers save entries in a loop, each noting an entry only once zorv-cli acknowledged
// it; meanwhile 50 backups are taken. Every archive passes `unzip -t`, its database opens
// and checks clean, and holds every entry acknowledged before its backup started.
TEST_F(BackupCli, BackupsTakenWhileTwoProcessesSaveHoldEveryAcknowledgedEntry) {
    // The writers stop when the test ends, however it ends.
    struct Writers {
        // Creating this file ends both writer loops, which test for it before each entry.
        std::string stop;
        std::vector<CliProcess> running;
        // Runs even when an ASSERT leaves the test early. The stop file is written first, so the
        // wait on each writer in finishCli can end.
        ~Writers() {
            std::ofstream(stop) << "";
            for (const CliProcess& writer : running)
                finishCli(writer);
        }
    } writers{dir.file("stop"), {}};
    for (const std::string who : {"w1", "w2"}) {
        // Created empty up front so that the first round's readFile finds both files even before
        // any entry is acknowledged.
        std::ofstream(dir.file(who + ".ack")) << "";
        // The day is 1 + i % 28, always a valid March date; for example i = 29 gives 2/03/2024
        // with detail w1-29. The detail is unique per writer and iteration. Thanks to &&, the ack
        // line is appended only when zorv-cli exits 0, and its stderr piles up in the .err file.
        const std::string script = "i=0; while [ ! -e '" + writers.stop +
                                   "' ]; do i=$((i+1)); "
                                   "printf 'fecha: %d/03/2024\\ndetalle: " +
                                   who +
                                   "-%d\\n1101 | 1,00\\n2101 | | 1,00\\n' "
                                   "$((1 + i % 28)) $i | '" ZORV_CLI_PATH "' entry add - --db '" +
                                   db() + "' >/dev/null 2>>'" + dir.file(who + ".err") +
                                   "' && echo " + who + "-$i >>'" + dir.file(who + ".ack") +
                                   "'; done";
        writers.running.push_back(startProgram(dir, "/bin/sh", {"sh", "-c", script}, {}, who));
    }
    const std::string archive = copies() + "/Empresa.zip";
    const std::string extracted = dir.file("extraido/Empresa.mdb");
    int checked = 0;
    for (int round = 0; round < 50; ++round) {
        // Read before the backup starts, so only entries acknowledged by then must be in the
        // archive; later ones may or may not be.
        std::set<std::string> acknowledged;
        for (const std::string who : {"w1", "w2"}) {
            std::istringstream lines(readFile(dir.file(who + ".ack")));
            for (std::string line; std::getline(lines, line);)
                acknowledged.insert(line);
        }
        // --overwrite is needed from the second round on, because the previous round's archive is
        // still there.
        const CliRun backup =
            runCli(dir, {"backup", "--db", db(), "--to", copies(), "--overwrite"});
        ASSERT_EQ(backup.status, 0) << backup.err;
        // Clears the last round's extraction so that a stale Empresa.mdb cannot stand in for this
        // round's.
        fs::remove_all(dir.file("extraido"));
        // unzip -tq tests every member of the archive, and only if that passes does the && let it
        // extract into extraido.
        const std::string command = "unzip -tq '" + archive + "' >/dev/null && unzip -q '" +
                                    archive + "' -d '" + dir.file("extraido") + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << "round " << round;
        {
            auto copy = jet::Database::open(extracted, {.password = defaultPassword()});
            const auto problems = checkBook(*copy);
            // problems.front() is evaluated only when the assertion fails, that is, when the list
            // is not empty.
            ASSERT_TRUE(problems.empty()) << problemText(problems.front()).toStdString();
        }
        const std::set<std::string> saved = details(extracted);
        for (const std::string& entry : acknowledged)
            ASSERT_EQ(saved.count(entry), 1u) << entry << " missing in round " << round;
        // Counts the same entry again in every round in which it is checked, so it only shows that
        // some check happened.
        checked += int(acknowledged.size());
    }
    EXPECT_GT(checked, 0) << "the writers saved nothing while the backups ran";
}

} // namespace
} // namespace zorv::test
