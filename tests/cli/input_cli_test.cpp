// What zorv-cli refuses in the files and statements it is given, with a message and nothing
// stored: a line of an entry file that is not UTF-8 (read as Latin-1 only when asked), an
// unknown function in SQL, another database named with IN that keeps another password.
#include "cli_run.h"
#include "jet/database.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using zorv::test::CliRun;

// Each test starts from a fresh exercise written by the CLI's template command in its own
// temporary directory, with the period set to 2024 and the two accounts, 1101 and 2101, that the
// entry file posts to.
class InputCli : public testing::Test {
protected:
    void SetUp() override {
        // ASSERT stops SetUp before the file is opened if template failed; the path is
        // single-quoted inside the argument string.
        ASSERT_EQ(cli("template '" + file + "'").status, 0);
        auto db = jet::Database::open(file, {.password = zorv::test::defaultPassword()});
        // Jet date literals are month/day/year, so the period runs over calendar 2024 and the
        // entry dated 15/03/2024 falls inside it.
        db->execute("UPDATE Opciones SET EjerFecha1 = #1/1/2024#, EjerFecha2 = #12/31/2024#");
        db->execute(
            "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('1101', 'Caja', 0)");
        db->execute(
            "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('2101', 'Prov', 0)");
    }
    CliRun cli(const std::string& args) { return zorv::test::runCli(dir, args); }
    // Binary mode writes the bytes unchanged, with no newline translation; each call overwrites
    // the same in.txt, and the temporary stream is flushed and closed at the end of the statement.
    std::string entryFile(const std::string& bytes) {
        std::ofstream(dir.file("in.txt"), std::ios::binary) << bytes;
        return dir.file("in.txt");
    }
    // Opens a new connection on each call, so it reads what the CLI stored. It returns the first
    // column of the first row as text, and an empty string when there is no row or the value is
    // null.
    std::string scalar(const std::string& sql) {
        auto db = jet::Database::open(file, {.password = zorv::test::defaultPassword()});
        jet::Cursor c = db->query(sql);
        return c.next() && !c.value(0).isNull() ? c.value(0).toText() : "";
    }

    zorv::test::TempDir dir;
    // Members initialise in declaration order, so dir exists before dir.file is called here.
    const std::string file = dir.file("Empresa.mdb");
};

// "Año" written in Latin-1: the ñ is the byte F1.
const std::string kLatin1Entry = "fecha: 15/03/2024\ndetalle: A\xF1o\n1101 | 10\n2101 | | 10\n";

TEST_F(InputCli, ALatin1FileIsRefusedWithItsLineUnlessAsked) {
    const CliRun refused = cli("entry add '" + entryFile(kLatin1Entry) + "' --db '" + file + "'");
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("Línea 2: el texto no es UTF-8 válido"), std::string::npos)
        << refused.err;
    // A count of zero shows that nothing of the refused entry was stored, not even its header.
    EXPECT_EQ(scalar("SELECT Count(*) FROM Asientos"), "0");

    const CliRun read =
        cli("entry add '" + entryFile(kLatin1Entry) + "' --encoding latin1 --db '" + file + "'");
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(scalar("SELECT Detalle FROM Asientos"), "Año");
}

TEST_F(InputCli, AnUnknownFunctionIsNamedInSpanish) {
    // The statement must be refused with exit 2 and the function named in the message, not run.
    const CliRun r = cli("sql --db '" + file + "' \"SELECT load_extension('x')\"");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("Función 'load_extension' no definida en la expresión."),
              std::string::npos)
        << r.err;
}

TEST_F(InputCli, UpdateInAnotherDatabaseNeedsItsPassword) {
    const std::string other = dir.file("otra.mdb");
    {
        // The other file keeps a password of its own, which the command below does not supply. The
        // block closes this handle before the CLI runs.
        auto db = jet::Database::open(other, {.password = "distinta", .create = true});
        db->execute("CREATE TABLE Numeros (Asiento LONG)");
        db->execute("INSERT INTO Numeros (Asiento) VALUES (7)");
    }
    const CliRun r =
        cli("sql --db '" + file + "' \"UPDATE Numeros IN '" + other + "' SET Asiento = 1\"");
    EXPECT_EQ(r.status, 2);
    // The refusal must carry code 3031 and name the other file; the value still reading 7 below
    // shows the UPDATE changed nothing.
    EXPECT_NE(r.err.find("3031"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("otra.mdb"), std::string::npos) << r.err;
    auto db = jet::Database::open(other, {.password = "distinta"});
    jet::Cursor c = db->query("SELECT Asiento FROM Numeros");
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.value(0).toInt(), 7);
}

} // namespace
