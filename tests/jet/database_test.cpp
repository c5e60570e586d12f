// The Database object end to end: values bound as parameters, stored queries,
// another file through IN, transactions, and the errors of opening.
#include "jet/database.h"
#include "jet/error.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

namespace {

using namespace jet;

class DatabaseTest : public testing::Test {
protected:
    void SetUp() override {
        db = Database::open(dir.file("e.mdb"), {.password = "clave", .create = true});
        db->execute("CREATE TABLE Asientos_Items (Asiento LONG, Fecha DATETIME, Cuenta TEXT(8), "
                    "Debe CURRENCY, Haber CURRENCY)");
        const char* rows[] = {"1, #1/5/2024#, '1101', 100.25, 0", "1, #1/5/2024#, '4101', 0, 100.25",
                              "2, #2/7/2024#, '1101', 50, 0", "2, #2/7/2024#, '2101', 0, 50",
                              "3, #3/9/2024#, '1101', 0, 20.5", "3, #3/9/2024#, '5101', 20.5, 0"};
        for (const char* r : rows)
            db->execute(std::string("INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber) VALUES (") + r + ")");
    }
    int errorOf(const std::function<void()>& f) {
        try {
            f();
        } catch (const Error& e) {
            return e.number();
        }
        return 0;
    }
    zorv::test::TempDir dir;
    std::unique_ptr<Database> db;
};

TEST_F(DatabaseTest, PositionalParametersTakeTheTypeOfWhatTheyMeet) {
    Cursor c = db->query("SELECT Sum(Debe) AS D FROM Asientos_Items WHERE Cuenta = ? AND Fecha >= ? AND Debe > ?",
                         {Value::text("1101"), Value::text("01/02/2024"), Value::dbl(0.001)});
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.columns()[0].type, Type::Currency);
    EXPECT_EQ(c.value(0).rawCurrency(), Currency::fromUnits(500000));
}

TEST_F(DatabaseTest, StoredQueryWithDeclaredParametersRunsAsATable) {
    db->catalog().saveQueryDef("qrySaldoCuenta",
                               "PARAMETERS [pCuentaD] Text, [pCuentaH] Text, [pFechaD] DateTime, [pFechaH] DateTime;"
                               "SELECT Cuenta, Sum(Debe-Haber) AS Saldo FROM Asientos_Items "
                               "WHERE Cuenta BETWEEN [pCuentaD] AND [pCuentaH] "
                               "AND Fecha BETWEEN [pFechaD] AND [pFechaH] GROUP BY Cuenta;");
    Params p;
    p.set("pCuentaD", Value::text("1101")).set("PCUENTAH", Value::text("4999"));
    p.set("pFechaD", Value::date(*DateTime::fromParts(2024, 1, 1)));
    p.set("pFechaH", Value::text("29/02/2024"));
    Cursor c = db->query("SELECT Cuenta, Saldo FROM qrySaldoCuenta ORDER BY Cuenta", p);
    std::vector<std::pair<std::string, std::int64_t>> rows;
    while (c.next()) rows.emplace_back(c.value("cuenta").rawText(), c.value("SALDO").rawCurrency().units);
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::int64_t>>{
                        {"1101", 1502500}, {"2101", -500000}, {"4101", -1002500}}));
}

TEST_F(DatabaseTest, MissingParametersAreCounted) {
    Params p;
    p.set("a", Value::integer(1));
    try {
        db->query("SELECT * FROM Asientos_Items WHERE Asiento = [a] OR Asiento = [b] OR Asiento = [c]", p);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), kErrTooFewParameters);
        EXPECT_NE(std::string(e.what()).find('2'), std::string::npos) << e.what();
    }
}

TEST_F(DatabaseTest, PreparedInsertRunsManyTimesAndConvertsValues) {
    Prepared ins = db->prepare("INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber) VALUES (?, ?, ?, ?, ?)");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ins.execute({Value::integer(10 + i), Value::text("15/03/2024"), Value::text("1101"),
                               Value::text("1.234,56565"), Value::integer(0)}),
                  1);
    Cursor c = db->query("SELECT Count(*) AS n, Sum(Debe) AS d, Min(Fecha) AS f FROM Asientos_Items WHERE Asiento >= 10");
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.value(0).toInt(), 3);
    EXPECT_EQ(c.value(1).rawCurrency().toString(), "3703.6968"); // 1234.5656 three times: half to even
    EXPECT_EQ(c.value(2).rawDate().toDisplay(), "15/03/2024");
}

TEST_F(DatabaseTest, ExecuteRefusesRowsAndQueryRefusesActions) {
    EXPECT_EQ(errorOf([&] { db->execute("SELECT * FROM Asientos_Items"); }), 3065);
    EXPECT_EQ(errorOf([&] { db->query("DELETE FROM Asientos_Items"); }), kErrSyntaxStatement);
}

TEST_F(DatabaseTest, RolledBackTransactionLeavesNoTrace) {
    db->beginTransaction();
    db->execute("DELETE FROM Asientos_Items WHERE Asiento = 1");
    db->beginTransaction();
    db->execute("CREATE TABLE Tmp (x LONG)");
    db->rollback();
    EXPECT_FALSE(db->catalog().table("Tmp"));
    db->rollback();
    Cursor c = db->query("SELECT Count(*) AS n FROM Asientos_Items");
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.value(0).toInt(), 6);
    EXPECT_EQ(errorOf([&] { db->commit(); }), kErrNotInTransaction);
}

TEST_F(DatabaseTest, InFileReachesAnotherDatabase) {
    {
        auto other = Database::open(dir.file("Temporal.mdb"), {.password = "", .create = true});
        other->execute("CREATE TABLE Mayor_CuenTmp (Marca TEXT(1), Numero TEXT(8), Nombre TEXT(40))");
    }
    std::string scratch = dir.file("Temporal.mdb");
    EXPECT_EQ(db->execute("Insert Into Mayor_CuenTmp In '" + scratch +
                          "' 'Access' Select DISTINCT '' AS Marca, Cuenta AS Numero, 'x' AS Nombre From Asientos_Items"),
              4);
    Cursor c = db->query("SELECT Count(*) AS n FROM Mayor_CuenTmp IN '" + scratch + "'");
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.value(0).toInt(), 4);
    EXPECT_EQ(errorOf([&] { db->query("SELECT * FROM T IN '" + dir.file("nada.mdb") + "'"); }), kErrCannotOpen);
}

// Another database named with IN is opened as any: it must be ours and take its password
// (the connect string's PWD=, else this database's own; a file without one takes any).
// A refusal names that file and leaves it as it was.
TEST_F(DatabaseTest, InFileChecksTheOtherDatabaseLikeAnOpen) {
    const auto make = [&](const std::string& name, const std::string& password) {
        auto other = Database::open(dir.file(name), {.password = password, .create = true});
        other->execute("CREATE TABLE Numeros (Asiento LONG)");
        other->execute("INSERT INTO Numeros (Asiento) VALUES (7)");
        return dir.file(name);
    };
    const std::string foreign = dir.file("ajena.mdb");
    FILE* f = std::fopen(foreign.c_str(), "w");
    std::fputs(std::string(2048, 'x').c_str(), f);
    std::fclose(f);
    struct Case {
        const char* name;
        std::string path;
        std::string connect; // after the file, as typed
        int error;
    } cases[] = {
        {"OtherPassword", make("otra.mdb", "distinta"), "", kErrWrongPassword},
        {"OtherPasswordGiven", dir.file("otra.mdb"), " ';PWD=distinta'", 0},
        {"WrongPasswordGiven", dir.file("otra.mdb"), " 'MS Access;PWD=clave'", kErrWrongPassword},
        {"SamePassword", make("misma.mdb", "clave"), "", 0},
        {"NoPassword", make("libre.mdb", ""), " 'Access'", 0},
        {"NotOurs", foreign, "", kErrNotDatabase},
    };
    const auto otherValue = [&] {
        auto other = Database::open(dir.file("otra.mdb"), {.password = "distinta"});
        Cursor c = other->query("SELECT Asiento FROM Numeros");
        return c.next() ? c.value(0).toInt() : -1;
    };
    int next = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = otherValue();
        std::optional<Error> failure;
        try {
            db->execute("UPDATE Numeros IN '" + c.path + "'" + c.connect +
                        " SET Asiento = " + std::to_string(next++));
        } catch (const Error& e) {
            failure = e;
        }
        EXPECT_EQ(failure ? failure->number() : 0, c.error);
        if (failure) {
            EXPECT_NE(failure->description().find(c.path), std::string::npos)
                << failure->description();
            EXPECT_EQ(otherValue(), before); // refused: the other file is as it was
        }
    }
    EXPECT_EQ(otherValue(), 2); // written only by the case that gave its password
}

// A file another handle holds exclusively is refused by name, as at an open.
TEST_F(DatabaseTest, InFileRespectsTheOtherDatabasesPresenceLock) {
    const std::string path = dir.file("ocupada.mdb");
    Database::open(path, {.password = "clave", .create = true})->execute("CREATE TABLE T (x LONG)");
    auto holder = Database::open(path, {.password = "clave", .exclusive = true});
    try {
        db->query("SELECT Count(*) FROM T IN '" + path + "'");
        FAIL() << "the exclusive holder was ignored";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), kErrFileInUse);
        EXPECT_NE(e.description().find(path), std::string::npos) << e.description();
    }
}

TEST_F(DatabaseTest, OpeningChecksPasswordAndFormat) {
    std::string path = db->path();
    db.reset();
    EXPECT_EQ(errorOf([&] { Database::open(path, {.password = "otra"}); }), kErrWrongPassword);
    EXPECT_EQ(errorOf([&] { Database::open(path, {.password = "clave", .create = true}); }), 3204);
    EXPECT_EQ(errorOf([&] { Database::open(dir.file("no.mdb"), {.password = "clave"}); }), kErrCannotOpen);
    EXPECT_NO_THROW(Database::open(path, {.password = "clave"}));
}

} // namespace

// A prepared query keeps its compiled statement between runs: each run must see only its
// own values, a run while another's cursor is still open must not disturb it, and a cursor
// may outlive the prepared query it came from.
TEST_F(DatabaseTest, PreparedQueryRunsAgainWithFreshValues) {
    Prepared perAccount =
        db->prepare("SELECT Sum(Debe) - Sum(Haber) AS S, Count(*) AS N FROM Asientos_Items "
                    "WHERE Cuenta = ?");
    struct Case {
        const char* account;
        double balance;
        int lines;
    };
    for (const Case& c : {Case{"1101", 129.75, 3}, Case{"4101", -100.25, 1}, Case{"9999", 0, 0},
                          Case{"1101", 129.75, 3}}) {
        Cursor r = perAccount.query({Value::text(c.account)});
        ASSERT_TRUE(r.next()) << c.account;
        EXPECT_DOUBLE_EQ(r.value(0).isNull() ? 0 : r.value(0).toDouble(), c.balance) << c.account;
        EXPECT_EQ(r.value(1).toInt(), c.lines) << c.account;
    }

    Prepared lines =
        db->prepare("SELECT Asiento FROM Asientos_Items WHERE Cuenta = ? ORDER BY Asiento");
    Cursor first = lines.query({Value::text("1101")});
    ASSERT_TRUE(first.next());
    EXPECT_EQ(first.value(0).toInt(), 1);
    {
        Cursor second = lines.query({Value::text("5101")});
        ASSERT_TRUE(second.next());
        EXPECT_EQ(second.value(0).toInt(), 3);
        EXPECT_FALSE(second.next());
    }
    ASSERT_TRUE(first.next()); // untouched by the run that started and ended meanwhile
    EXPECT_EQ(first.value(0).toInt(), 2);

    std::optional<Cursor> outliving;
    {
        Prepared once = db->prepare("SELECT Cuenta FROM Asientos_Items WHERE Asiento = ?");
        outliving.emplace(once.query({Value::integer(2)}));
    }
    ASSERT_TRUE(outliving->next());
    EXPECT_EQ(outliving->value(0).rawText(), "1101");
}
