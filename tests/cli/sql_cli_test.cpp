// zorv-cli sql end to end: the built program run on temporary databases, its output,
// error messages and exit statuses, and what a failed statement or script leaves behind.
#include "cli_run.h"
#include "jet/database.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using RunResult = zorv::test::CliRun;

// Binary mode keeps the CRLF line ends of a script as written, which
// ScriptRunsEveryStatementAndCommits relies on.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class SqlCli : public testing::Test {
protected:
    RunResult run(const std::vector<std::string>& args,
                  const std::map<std::string, std::string>& env = {}) {
        // The env map goes to the run with empty standard input.
        return zorv::test::runCli(dir, args, {env, {}});
    }

    RunResult sql(const std::string& statement) { return run({"sql", "--db", db, statement}); }
    // Each call overwrites the same script.sql.
    RunResult script(const std::string& text) {
        writeFile(dir.file("script.sql"), text);
        return run({"sql", "--db", db, "--script", dir.file("script.sql")});
    }
    void createDatabase() {
        // --create refuses an existing file, so this must come before any other statement. It
        // leaves the table Vacia for queries that need one with no rows.
        ASSERT_EQ(run({"sql", "--db", db, "--create", "CREATE TABLE Vacia (x LONG)"}).status, 0);
    }

    zorv::test::TempDir dir;
    std::string db = dir.file("Prueba.mdb");
};

void expectFailure(const RunResult& r, int number) {
    // A failure exits 2, prints nothing on standard output and starts its error with "Error N: ".
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("Error " + std::to_string(number) + ": ", 0), 0u) << r.err;
    // "Error 3000: \n" is 13 characters, so anything longer holds a description after the number.
    EXPECT_GT(r.err.size(), std::string("Error 3000: \n").size()) << "no description: " << r.err;
}

TEST_F(SqlCli, HelpListsTheCommands) {
    RunResult r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("  sql\t"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
}

TEST_F(SqlCli, CreateMakesAnEmptyDatabaseAndRefusesAnExistingFile) {
    // Nada does not exist, so the query fails with 3078.
    RunResult first = run({"sql", "--db", db, "--create", "SELECT Count(*) AS n FROM Nada"});
    expectFailure(first, 3078);
    EXPECT_FALSE(std::filesystem::exists(db)) << "a database made for a failed run stays";

    RunResult made = run({"sql", "--db", db, "--create", "CREATE TABLE T (x LONG)"});
    EXPECT_EQ(made.status, 0) << made.err;
    // A CREATE TABLE affects no rows and prints 0.
    EXPECT_EQ(made.out, "0\n");
    EXPECT_TRUE(std::filesystem::exists(db));

    // The existing file is refused with 3204 and left alone: U is never made, as the next line
    // checks.
    expectFailure(run({"sql", "--db", db, "--create", "CREATE TABLE U (x LONG)"}), 3204);
    expectFailure(sql("SELECT * FROM U"), 3078);
}

TEST_F(SqlCli, MissingFileIsError3024) {
    // Without --create the file is never made.
    expectFailure(sql("SELECT 1 AS x"), 3024);
    EXPECT_FALSE(std::filesystem::exists(db));
}

TEST_F(SqlCli, ActionStatementsPrintTheRowsAffected) {
    createDatabase();
    EXPECT_EQ(sql("CREATE TABLE Cuentas (Numero TEXT(8), Nombre TEXT(40))").out, "0\n");
    EXPECT_EQ(sql("INSERT INTO Cuentas (Numero, Nombre) VALUES ('1101', 'Caja')").out, "1\n");
    EXPECT_EQ(sql("INSERT INTO Cuentas (Numero, Nombre) VALUES ('1102', 'Banco')").out, "1\n");
    // Like '11*' matches both accounts, so 2 rows are counted.
    EXPECT_EQ(sql("UPDATE Cuentas SET Nombre = UCase(Nombre) WHERE Numero Like '11*'").out, "2\n");
    // No row matches, and 0 is still printed.
    EXPECT_EQ(sql("DELETE * FROM Cuentas WHERE Numero = '9999'").out, "0\n");
    RunResult rows = sql("SELECT Numero, Nombre FROM Cuentas ORDER BY Numero");
    EXPECT_EQ(rows.status, 0);
    // Rows are separated by tabs under a header of column names.
    EXPECT_EQ(rows.out, "Numero\tNombre\n1101\tCAJA\n1102\tBANCO\n");
    EXPECT_EQ(rows.err, "");
}

TEST_F(SqlCli, QueryWithoutRowsPrintsOnlyTheHeader) {
    createDatabase();
    RunResult r = sql("SELECT x, x * 2 AS doble FROM Vacia");
    EXPECT_EQ(r.status, 0);
    // Only the header line is printed, with no rows.
    EXPECT_EQ(r.out, "x\tdoble\n");
}

// One column of a type, one value stored in it, and how the program prints it back.
struct ValueCase {
    const char* name;
    const char* columns; // the column v, and others it needs
    const char* insert;
    const char* printed;
};

class SqlCliValues : public SqlCli, public testing::WithParamInterface<ValueCase> {};

TEST_P(SqlCliValues, PrintsTheStoredValue) {
    const ValueCase& c = GetParam();
    createDatabase();
    // The script prints 0 for the CREATE, 1 for the INSERT, then the header v and the value.
    RunResult r = script(std::string("CREATE TABLE C (") + c.columns + ")\n;\n" + c.insert +
                         "\n;\nSELECT v FROM C\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    // For example, the Counter case inserts only x, and v gets 1.
    EXPECT_EQ(r.out, std::string("0\n1\nv\n") + c.printed + "\n");
}

// Currency prints with four decimals, a doubled value such as 3 prints without decimals, and True
// prints as -1. Tab, newline, carriage return and backslash print as \t, \n, \r and \\, so each
// value stays on one line.
const ValueCase kValueCases[] = {
    {"Null", "v LONG", "INSERT INTO C (v) VALUES (Null)", "NULL"},
    {"NullText", "v TEXT(5)", "INSERT INTO C (v) VALUES (Null)", "NULL"},
    {"Long", "v LONG", "INSERT INTO C (v) VALUES (-2147483648)", "-2147483648"},
    {"Integer", "v INTEGER", "INSERT INTO C (v) VALUES (-32768)", "-32768"},
    {"Byte", "v BYTE", "INSERT INTO C (v) VALUES (255)", "255"},
    {"Counter", "v COUNTER, x LONG", "INSERT INTO C (x) VALUES (7)", "1"},
    {"Currency", "v CURRENCY", "INSERT INTO C (v) VALUES (1234.5)", "1234.5000"},
    {"NegativeCent", "v CURRENCY", "INSERT INTO C (v) VALUES (-0.01)", "-0.0100"},
    {"CurrencyZero", "v CURRENCY", "INSERT INTO C (v) VALUES (0)", "0.0000"},
    {"CurrencyLarge", "v CURRENCY", "INSERT INTO C (v) VALUES (123456789012.3456)",
     "123456789012.3456"},
    {"DoubleTenth", "v DOUBLE", "INSERT INTO C (v) VALUES (0.1)", "0.1"},
    {"DoubleWhole", "v DOUBLE", "INSERT INTO C (v) VALUES (3)", "3"},
    {"DoubleLarge", "v DOUBLE", "INSERT INTO C (v) VALUES (1E+20)", "1e+20"},
    {"DoubleNegative", "v DOUBLE", "INSERT INTO C (v) VALUES (-2.5)", "-2.5"},
    {"DoubleThird", "v DOUBLE", "INSERT INTO C (v) VALUES (1/3)", "0.3333333333333333"},
    {"SingleTenth", "v SINGLE", "INSERT INTO C (v) VALUES (0.1)", "0.1"},
    {"DateMidnight", "v DATETIME", "INSERT INTO C (v) VALUES (#03/15/2024#)", "15/03/2024"},
    {"DateWithTime", "v DATETIME", "INSERT INTO C (v) VALUES (#2024-03-15 10:20:30#)",
     "15/03/2024 10:20:30"},
    {"Yes", "v BIT", "INSERT INTO C (v) VALUES (True)", "-1"},
    {"No", "v BIT", "INSERT INTO C (v) VALUES (False)", "0"},
    {"Text", "v TEXT(40)", "INSERT INTO C (v) VALUES ('Año contable ñandú')", "Año contable ñandú"},
    {"EmptyText", "v TEXT(5)", "INSERT INTO C (v) VALUES ('')", ""},
    {"Memo", "v MEMO", "INSERT INTO C (v) VALUES ('Detalle largo')", "Detalle largo"},
    {"TabAndNewline", "v TEXT(20)", "INSERT INTO C (v) VALUES ('a' & Chr(9) & 'b' & Chr(10) & 'c')",
     "a\\tb\\nc"},
    {"CarriageReturnAndBackslash", "v TEXT(20)",
     "INSERT INTO C (v) VALUES ('x' & Chr(13) & 'C:\\Datos\\')", "x\\rC:\\\\Datos\\\\"},
};

INSTANTIATE_TEST_SUITE_P(Kinds, SqlCliValues, testing::ValuesIn(kValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqlCli, BinaryPrintsAsHex) {
    createDatabase();
    ASSERT_EQ(sql("CREATE TABLE B (v LONGBINARY)").status, 0);
    {
        // The row goes in through the library with a bound parameter, and the handle is destroyed
        // at the end of the scope, before the program reads the file.
        auto handle = jet::Database::open(db, {.password = zorv::test::defaultPassword()});
        handle->execute("INSERT INTO B (v) VALUES (?)",
                        {jet::Value::binary(std::string("\x00\x01\xab\xff", 4))});
    }
    RunResult r = sql("SELECT v FROM B");
    EXPECT_EQ(r.status, 0) << r.err;
    // Four bytes print as eight lowercase hex digits.
    EXPECT_EQ(r.out, "v\n0001abff\n");
}

TEST_F(SqlCli, ColumnNamesAreEscapedAndExpressionsNamedAsJetNamesThem) {
    createDatabase();
    RunResult r = sql("SELECT 1 + 1, 'a' AS [con\\barra] FROM Vacia");
    EXPECT_EQ(r.status, 0) << r.err;
    // The unnamed expression is named Expr1000, and the backslash in the alias prints doubled.
    EXPECT_EQ(r.out, "Expr1000\tcon\\\\barra\n");
}

TEST_F(SqlCli, ScriptRunsEveryStatementAndCommits) {
    createDatabase();
    // CRLF line ends, a comment line, spaces around ';' and empty statements between separators
    // are all accepted. The ';' inside the quoted text of the last statement does not end it.
    RunResult r = script("-- plan de cuentas\r\n"
                         "CREATE TABLE PlanCuentas (Numero TEXT(8), Nombre TEXT(40))\r\n"
                         "  ;  \r\n"
                         "INSERT INTO PlanCuentas VALUES ('1101', 'Caja')\n"
                         ";\n"
                         "\n"
                         ";\n"
                         "INSERT INTO PlanCuentas\n  VALUES ('1102', 'Banco')\n"
                         ";\n"
                         "SELECT Count(*) AS n FROM PlanCuentas\n"
                         ";\n"
                         "UPDATE PlanCuentas SET Nombre = Nombre & ';'\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    // Prints 0 for the CREATE, 1 and 1 for the inserts, the query's header and 2, then 2 rows
    // updated; the empty statements print nothing.
    EXPECT_EQ(r.out, "0\n1\n1\nn\n2\n2\n");
    EXPECT_EQ(sql("SELECT Nombre FROM PlanCuentas ORDER BY Numero").out, "Nombre\nCaja;\nBanco;\n");
}

TEST_F(SqlCli, ScriptErrorUndoesTheEarlierStatements) {
    createDatabase();
    ASSERT_EQ(
        sql("CREATE TABLE T (k LONG NOT NULL, t TEXT(3), CONSTRAINT PrimaryKey PRIMARY KEY (k))")
            .status,
        0);
    ASSERT_EQ(sql("INSERT INTO T VALUES (1, 'uno')").status, 0);
    // The fourth statement repeats key 1 and fails with 3022, so the fifth never runs.
    RunResult r = script("INSERT INTO T VALUES (2, 'dos')\n;\n"
                         "CREATE TABLE Nueva (x LONG)\n;\n"
                         "SELECT Count(*) AS n FROM T\n;\n"
                         "INSERT INTO T VALUES (1, 'uno')\n;\n"
                         "INSERT INTO T VALUES (3, 'tres')\n");
    EXPECT_EQ(r.status, 2);
    // Output printed before the failure stays, but the data is rolled back: T holds only row 1,
    // and Nueva does not exist.
    EXPECT_EQ(r.out, "1\n0\nn\n2\n") << "the output before the failure is kept";
    EXPECT_EQ(r.err.rfind("Error 3022: ", 0), 0u) << r.err;
    EXPECT_EQ(sql("SELECT k, t FROM T ORDER BY k").out, "k\tt\n1\tuno\n");
    expectFailure(sql("SELECT * FROM Nueva"), 3078);
}

TEST_F(SqlCli, MissingScriptFileIsAnError) {
    createDatabase();
    RunResult r = run({"sql", "--db", db, "--script", dir.file("no-existe.sql")});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // The message names the missing file.
    EXPECT_NE(r.err.find("no-existe.sql"), std::string::npos) << r.err;
}

// A statement that fails, the Jet error it gives, and nothing changed by it.
struct ErrorCase {
    const char* name;
    const char* statement;
    int number;
};

class SqlCliErrors : public SqlCli, public testing::WithParamInterface<ErrorCase> {
protected:
    void SetUp() override {
        createDatabase();
        // Row 2's 'abcd' fills TEXT(4), so appending to it overflows, while row 1 still fits.
        ASSERT_EQ(script("CREATE TABLE T (k LONG NOT NULL, t TEXT(4), CONSTRAINT PrimaryKey "
                         "PRIMARY KEY (k))\n;\n"
                         "INSERT INTO T VALUES (1, 'a')\n;\n"
                         "INSERT INTO T VALUES (2, 'abcd')\n")
                      .status,
                  0);
    }
};

TEST_P(SqlCliErrors, ExitTwoWithNumberAndDescription) {
    expectFailure(sql(GetParam().statement), GetParam().number);
    // No failure changes either row, not even the update that would fit row 1.
    EXPECT_EQ(sql("SELECT k, t FROM T ORDER BY k").out, "k\tt\n1\ta\n2\tabcd\n");
}

// An empty statement is refused like a misspelled one, with 3129.
const ErrorCase kErrorCases[] = {
    {"NotAStatement", "SELEC * FROM T", 3129},
    {"SyntaxInExpression", "SELECT k FROM T WHERE k = ", 3075},
    {"NoSuchTable", "SELECT * FROM Nada", 3078},
    {"DuplicateKey", "INSERT INTO T VALUES (1, 'x')", 3022},
    {"TextTooLongOnSomeRows", "UPDATE T SET t = t & 'zz'", 3163},
    {"TooFewParameters", "SELECT k FROM T WHERE k = desconocido", 3061},
    {"TableExists", "CREATE TABLE T (x LONG)", 3010},
    {"Empty", "", 3129},
};

INSTANTIATE_TEST_SUITE_P(Statements, SqlCliErrors, testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqlCli, PasswordComesFromTheOptionTheEnvironmentOrTheDefault) {
    // Made without a password option or environment, so with the default password.
    RunResult made = run({"sql", "--db", db, "--create", "CREATE TABLE T (x LONG)"});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(
        run({"sql", "--db", db, "--password", zorv::test::defaultPassword(), "SELECT x FROM T"})
            .out,
        "x\n");
    expectFailure(run({"sql", "--db", db, "--password", "otra", "SELECT x FROM T"}), 3031);
    // ZORV_DB_PASSWORD replaces the default when no option is given.
    expectFailure(run({"sql", "--db", db, "SELECT x FROM T"}, {{"ZORV_DB_PASSWORD", "otra"}}),
                  3031);

    std::string other = dir.file("Otra.mdb");
    // The password in the environment at creation becomes the file's password.
    ASSERT_EQ(run({"sql", "--db", other, "--create", "CREATE TABLE T (x LONG)"},
                  {{"ZORV_DB_PASSWORD", "secreta"}})
                  .status,
              0);
    EXPECT_EQ(run({"sql", "--db", other, "SELECT x FROM T"}, {{"ZORV_DB_PASSWORD", "secreta"}}).out,
              "x\n");
    // Without that environment value, the default password does not open Otra.
    expectFailure(run({"sql", "--db", other, "SELECT x FROM T"}), 3031);
    // --password wins over a wrong value in the environment.
    EXPECT_EQ(run({"sql", "--db", other, "--password", "secreta", "SELECT x FROM T"},
                  {{"ZORV_DB_PASSWORD", "otra"}})
                  .status,
              0);
}

// Arguments zorv-cli cannot use: exit 2 and the Spanish usage text, nothing run.
struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    const char* says;
};

class SqlCliUsage : public SqlCli, public testing::WithParamInterface<UsageCase> {};

TEST_P(SqlCliUsage, ExitTwoWithUsage) {
    std::vector<std::string> args = GetParam().args;
    // DB becomes the test's database path, which no case may create.
    for (std::string& a : args)
        if (a == "DB") a = db;
    RunResult r = run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(GetParam().says), std::string::npos) << r.err;
    // Every refusal also prints the usage text.
    EXPECT_NE(r.err.find("Uso: zorv-cli"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(db));
}

// StatementAndScript gives both a statement and --script, and is refused with the same message as
// giving neither.
const UsageCase kUsageCases[] = {
    {"NoCommand", {}, "Comandos:"},
    {"UnknownCommand", {"reparar"}, "Comando desconocido: reparar"},
    {"NoDatabase", {"sql", "SELECT 1"}, "Falta --exercise NOMBRE o --db ARCHIVO"},
    {"ExerciseAndDatabase",
     {"sql", "--db", "DB", "--exercise", "Empresa", "--create", "SELECT 1"},
     "Indique --exercise o --db, no los dos"},
    {"TwoPasswords",
     {"sql", "--db", "DB", "--password", "a", "--password-file", "-", "--create", "SELECT 1"},
     "Indique --password o --password-file, no los dos"},
    {"DatabaseWithoutValue", {"sql", "--db"}, "Falta el valor de --db"},
    {"NoStatement", {"sql", "--db", "DB", "--create"}, "Indique una sentencia"},
    {"StatementAndScript",
     {"sql", "--db", "DB", "--script", "x.sql", "SELECT 1"},
     "Indique una sentencia"},
    {"TwoStatements",
     {"sql", "--db", "DB", "--create", "SELECT 1", "SELECT 2"},
     "Sobra un argumento"},
    {"UnknownOption", {"sql", "--db", "DB", "--crear", "SELECT 1"}, "Argumento no válido: --crear"},
};

INSTANTIATE_TEST_SUITE_P(Arguments, SqlCliUsage, testing::ValuesIn(kUsageCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
