// Recordsets written: what refuses edits, AddNew through the layer's INSERT (counters,
// conversions, lengths, keys), Edit checked against another user's changes on a second
// handle of the same file, Delete, and reading on after a write.
#include "jet/functions.h"
#include "jet/recordset.h"
#include "ledger_fixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sqlite3.h>

namespace {

using namespace jet;
using jet::test::day;
using jet::test::errorOf;
using jet::test::money;
using jet::test::stateOf;

class EditTest : public jet::test::LedgerTest {
protected:
    std::int64_t count(const std::string& sql) {
        Cursor c = db->query(sql);
        c.next();
        return c.value(0).toInt();
    }
    Value nombreOf(Database& handle, const std::string& numero) {
        Cursor c =
            handle.query("SELECT Nombre FROM PlanCuentas WHERE Numero = ?", {Value::text(numero)});
        return c.next() ? c.value(0) : Value::text("(no existe)");
    }
};

struct ReadOnlyCase {
    const char* name;
    const char* source;
    RecordsetType type;
};

void PrintTo(const ReadOnlyCase& c, std::ostream* os) {
    *os << c.name;
}

const ReadOnlyCase kReadOnly[] = {
    {"Snapshot", "SELECT * FROM PlanCuentas", RecordsetType::Snapshot},
    {"Join",
     "SELECT * FROM PlanCuentas INNER JOIN Asientos_Items ON PlanCuentas.Numero = "
     "Asientos_Items.Cuenta",
     RecordsetType::Dynaset},
    {"Grouped", "SELECT Cuenta, Sum(Debe) AS D FROM Asientos_Items GROUP BY Cuenta",
     RecordsetType::Dynaset},
    {"Aggregate", "SELECT Count(*) AS N FROM PlanCuentas", RecordsetType::Dynaset},
    {"Distinct", "SELECT DISTINCT Numero FROM PlanCuentas", RecordsetType::Dynaset},
};

class ReadOnlyTest : public EditTest, public testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyTest, RefusesEveryEdit) {
    account("1101", "Caja");
    line(1, day(2024, 3, 15), "1101", 10000, 0);
    Recordset rs = Recordset::open(*db, GetParam().source, GetParam().type);
    ASSERT_FALSE(rs.eof());
    EXPECT_FALSE(rs.updatable());
    EXPECT_EQ(errorOf([&] { rs.edit(); }), kErrNotUpdatable);
    EXPECT_EQ(errorOf([&] { rs.addNew(); }), kErrNotUpdatable);
    EXPECT_EQ(errorOf([&] { rs.deleteRow(); }), kErrNotUpdatable);
    EXPECT_EQ(rs.editMode(), EditMode::None);
    EXPECT_EQ(count("SELECT Count(*) FROM PlanCuentas"), 1);
}

INSTANTIATE_TEST_SUITE_P(Recordset, ReadOnlyTest, testing::ValuesIn(kReadOnly),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditTest, FieldsAreSetOnlyWhileEditingAndOnlyWhenWritable) {
    account("1101", "Caja");
    Recordset rs = Recordset::open(*db, "SELECT Numero, Nombre & '!' AS Titulo FROM PlanCuentas");
    EXPECT_TRUE(rs.updatable());
    EXPECT_EQ(errorOf([&] { rs.setField("Numero", Value::text("1")); }), 3020);
    EXPECT_EQ(errorOf([&] { rs.update(); }), 3020);
    EXPECT_EQ(errorOf([&] { rs.cancelUpdate(); }), 3020);
    rs.edit();
    EXPECT_EQ(errorOf([&] { rs.setField("Titulo", Value::text("x")); }), 3164);
    EXPECT_EQ(errorOf([&] { rs.setField("Saldo", Value::text("x")); }), kErrNoSuchField);
    Recordset lines = Recordset::open(*db, "Asientos_Items");
    lines.addNew();
    EXPECT_EQ(errorOf([&] { lines.setField("ID", Value::integer(99)); }), 3164);
}

TEST_F(EditTest, EditConvertsThroughTheLayerAndReadsTheRowBack) {
    line(1, day(2024, 3, 15), "1101", 10000, 0);
    line(1, day(2024, 3, 15), "4101", 0, 10000);
    Recordset rs = Recordset::open(
        *db, "SELECT ID, Cuenta, Debe, Debe * 2 AS Doble FROM Asientos_Items ORDER BY ID");
    rs.moveNext();
    rs.edit();
    rs.setField("Debe", Value::integer(7));
    EXPECT_EQ(rs.field("Debe"), Value::integer(7)); // the value being edited
    rs.setField("cuenta", Value::text("5101"));
    rs.update();
    EXPECT_EQ(rs.editMode(), EditMode::None);
    EXPECT_EQ(rs.field("ID"), Value::integer(2));
    EXPECT_EQ(rs.field("Debe"), money(70000));
    EXPECT_EQ(rs.field("Doble"), money(0)); // computed fields keep what was read
    EXPECT_EQ(rs.lastModified(), rs.bookmark());
    Cursor c = db->query("SELECT Cuenta, Debe FROM Asientos_Items WHERE ID = 2");
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.value(0), Value::text("5101"));
    EXPECT_EQ(c.value(1), money(70000));
}

// Handle A reads the account 1101 "Caja"; handle B, on the same file, then runs
// `other`; A then edits the row (E) or deletes it (D).
struct ConflictCase {
    const char* name;
    const char* other;
    char action;
    int error;
    const char* nombreAfter; // as B reads it afterwards
};

void PrintTo(const ConflictCase& c, std::ostream* os) {
    *os << c.name;
}

const ConflictCase kConflicts[] = {
    {"NobodyElse", "", 'E', 0, "Caja A"},
    {"OtherChangedTheRow", "UPDATE PlanCuentas SET Nombre = 'Caja B' WHERE Numero = '1101'", 'E',
     3197, "Caja B"},
    {"OtherChangedOnlyTheCase", "UPDATE PlanCuentas SET Nombre = 'CAJA' WHERE Numero = '1101'", 'E',
     3197, "CAJA"},
    {"OtherChangedAnotherField", "UPDATE PlanCuentas SET IMPUTABLE = 0 WHERE Numero = '1101'", 'E',
     3197, "Caja"},
    {"OtherChangedAnotherRow", "UPDATE PlanCuentas SET Nombre = 'X' WHERE Numero = '1102'", 'E', 0,
     "Caja A"},
    {"OtherDeletedTheRow", "DELETE FROM PlanCuentas WHERE Numero = '1101'", 'E', 3197,
     "(no existe)"},
    {"DeleteOfADeletedRow", "DELETE FROM PlanCuentas WHERE Numero = '1101'", 'D', 3197,
     "(no existe)"},
    {"DeleteOfAChangedRow", "UPDATE PlanCuentas SET Nombre = 'Caja B' WHERE Numero = '1101'", 'D',
     0, "(no existe)"},
};

class ConflictTest : public EditTest,
                     public testing::WithParamInterface<std::tuple<ConflictCase, RecordsetType>> {};

TEST_P(ConflictTest, SecondHandleChangesAreNeverOverwritten) {
    auto [c, type] = GetParam();
    account("1101", "Caja");
    account("1102", "Bancos");
    Recordset a = type == RecordsetType::Table
                      ? Recordset::open(*db, "PlanCuentas")
                      : Recordset::open(*db, "SELECT * FROM PlanCuentas ORDER BY Numero");
    if (type == RecordsetType::Table) a.setIndex("PrimaryKey");
    ASSERT_EQ(a.field("Nombre"), Value::text("Caja"));
    std::unique_ptr<Database> b = openDatabase();
    if (*c.other) {
        EXPECT_EQ(b->execute(c.other), 1);
    }
    int error = errorOf([&] {
        if (c.action == 'D') {
            a.deleteRow();
            return;
        }
        a.edit();
        a.setField("Nombre", Value::text("Caja A"));
        a.update();
    });
    EXPECT_EQ(error, c.error);
    if (error) {
        EXPECT_EQ(a.editMode(), c.action == 'E' ? EditMode::Edit : EditMode::None);
    }
    EXPECT_EQ(nombreOf(*b, "1101"), Value::text(c.nombreAfter));
    EXPECT_EQ(nombreOf(*db, "1101"), Value::text(c.nombreAfter));
}

std::string
conflictName(const testing::TestParamInfo<std::tuple<ConflictCase, RecordsetType>>& info) {
    return std::string(std::get<0>(info.param).name) +
           (std::get<1>(info.param) == RecordsetType::Table ? "Table" : "Dynaset");
}

INSTANTIATE_TEST_SUITE_P(Recordset, ConflictTest,
                         testing::Combine(testing::ValuesIn(kConflicts),
                                          testing::Values(RecordsetType::Dynaset,
                                                          RecordsetType::Table)),
                         conflictName);

TEST_F(EditTest, AddNewToADynasetAppendsTheRowWithItsCounter) {
    line(1, day(2024, 3, 15), "1101", 10000, 0);
    line(1, day(2024, 3, 15), "4101", 0, 10000);
    line(2, day(2024, 3, 16), "1101", 5000, 0);
    Recordset rs =
        Recordset::open(*db, "SELECT * FROM Asientos_Items WHERE Asiento = 1 ORDER BY ID");
    rs.addNew();
    EXPECT_TRUE(rs.field("ID").isNull());
    rs.setField("Asiento", Value::integer(1));
    rs.setField("Fecha", Value::text("15/03/2024"));
    rs.setField("Cuenta", Value::text("1102"));
    rs.setField("Debe", Value::dbl(12.5));
    rs.update();
    EXPECT_EQ(rs.editMode(), EditMode::None);
    EXPECT_EQ(rs.field("ID"), Value::integer(1)); // the row current before addNew
    EXPECT_EQ(rs.recordCount(), 3);
    rs.moveToLastModified();
    EXPECT_EQ(rs.field("ID"), Value::integer(4));
    EXPECT_EQ(rs.field("Fecha"), day(2024, 3, 15));
    EXPECT_EQ(rs.field("Debe"), money(125000));
    EXPECT_TRUE(rs.field("Haber").isNull());
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    rs.moveFirst();
    rs.moveLast();
    EXPECT_EQ(rs.field("ID"), Value::integer(4));
    EXPECT_EQ(count("SELECT Count(*) FROM Asientos_Items"), 4);
}

TEST_F(EditTest, AddNewToATableTakesItsPlaceInTheIndex) {
    line(1, day(2024, 3, 15), "1101", 10000, 0);
    line(1, day(2024, 3, 15), "4101", 0, 10000);
    Recordset rs = Recordset::open(*db, "Asientos_Items");
    rs.setIndex("cuenta");
    rs.moveLast();
    rs.addNew();
    rs.setField("Cuenta", Value::text("0001"));
    rs.setField("Haber", Value::text("3"));
    rs.update();
    EXPECT_EQ(rs.field("Cuenta"), Value::text("4101"));
    EXPECT_EQ(rs.recordCount(), 3);
    rs.moveToLastModified();
    EXPECT_EQ(rs.field("ID"), Value::integer(3));
    EXPECT_EQ(rs.field("Haber"), money(30000));
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    ASSERT_TRUE(rs.seek("=", {Value::text("0001")}));
    EXPECT_EQ(rs.field("ID"), Value::integer(3));
}

TEST_F(EditTest, AddNewFailuresKeepTheNewRowOpen) {
    account("1101", "Caja");
    Recordset rs = Recordset::open(*db, "PlanCuentas");
    rs.addNew();
    rs.setField("Numero", Value::text("123456789"));
    EXPECT_EQ(errorOf([&] { rs.update(); }), kErrFieldTooSmall);
    EXPECT_EQ(rs.editMode(), EditMode::AddNew);
    rs.setField("Numero", Value::text("1101"));
    EXPECT_EQ(errorOf([&] { rs.update(); }), kErrDuplicateKey);
    rs.cancelUpdate();
    EXPECT_EQ(rs.editMode(), EditMode::None);
    EXPECT_EQ(rs.field("Numero"), Value::text("1101"));
    EXPECT_EQ(count("SELECT Count(*) FROM PlanCuentas"), 1);
}

TEST_F(EditTest, DeletedRowStaysCurrentUntilAMoveAndIsPassedOver) {
    for (const char* n : {"1101", "1102", "2101"})
        account(n);
    Recordset rs = Recordset::open(*db, "SELECT * FROM PlanCuentas ORDER BY Numero");
    rs.moveNext();
    rs.deleteRow();
    EXPECT_EQ(errorOf([&] { rs.field("Numero"); }), 3167);
    EXPECT_EQ(errorOf([&] { rs.edit(); }), 3167);
    EXPECT_EQ(rs.recordCount(), 2);
    rs.moveNext();
    EXPECT_EQ(stateOf(rs, "Numero"), "2101");
    EXPECT_EQ(rs.absolutePosition(), 1);
    rs.movePrevious();
    EXPECT_EQ(stateOf(rs, "Numero"), "1101");
    rs.moveNext();
    EXPECT_EQ(stateOf(rs, "Numero"), "2101");
    EXPECT_EQ(count("SELECT Count(*) FROM PlanCuentas"), 2);
}

// A write closes the reads in progress (SQLite's read transaction would otherwise keep
// the handle on an old snapshot); reading goes on where it was, both ways.
TEST_F(EditTest, TableReadsResumeAfterAWrite) {
    for (int i = 0; i < 40; ++i)
        account(std::to_string(5000 + i * 7 % 40 * 10)); // 5000..5390, shuffled
    Recordset rs = Recordset::open(*db, "PlanCuentas");
    rs.setIndex("PrimaryKey");
    ASSERT_TRUE(rs.seek(">=", {Value::text("5200")}));
    rs.movePrevious();
    rs.movePrevious();
    EXPECT_EQ(stateOf(rs, "Numero"), "5180");
    rs.edit();
    rs.setField("Nombre", Value::text("cambiada"));
    rs.update();
    std::vector<std::int64_t> back, forward, expectedBack, expectedForward;
    for (rs.movePrevious(); !rs.bof(); rs.movePrevious())
        back.push_back(rs.field("Numero").toInt());
    for (int n = 5170; n >= 5000; n -= 10)
        expectedBack.push_back(n);
    EXPECT_EQ(back, expectedBack);
    ASSERT_TRUE(rs.seek("=", {Value::text("5180")}));
    EXPECT_EQ(rs.field("Nombre"), Value::text("cambiada"));
    rs.moveNext();
    rs.edit();
    rs.setField("Nombre", Value::text("otra"));
    rs.update();
    for (rs.moveNext(); !rs.eof(); rs.moveNext())
        forward.push_back(rs.field("Numero").toInt());
    for (int n = 5200; n <= 5390; n += 10)
        expectedForward.push_back(n);
    EXPECT_EQ(forward, expectedForward);
}

TEST_F(EditTest, DynasetReadsOnAfterAWrite) {
    for (int i = 0; i < 30; ++i)
        account(std::to_string(1000 + i));
    Recordset rs = Recordset::open(*db, "SELECT * FROM PlanCuentas ORDER BY Numero");
    rs.moveNext();
    rs.edit();
    rs.setField("Nombre", Value::text("cambiada"));
    rs.update();
    int seen = 1;
    for (rs.moveNext(); !rs.eof(); rs.moveNext())
        ++seen;
    EXPECT_EQ(seen, 29);
    rs.moveFirst();
    rs.moveNext();
    EXPECT_EQ(rs.field("Nombre"), Value::text("cambiada"));
}

// With the rollback journal (a database on a network share) a reader holds a lock that
// keeps every other connection from saving, so recordsets must not keep one open
// between moves.
TEST_F(EditTest, OnARollbackJournalOpenRecordsetsLetOthersSave) {
    for (int i = 0; i < 200; ++i)
        account(std::to_string(1000 + i));
    ASSERT_EQ(sqlite3_exec(db->handle(), "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr),
              SQLITE_OK);
    Recordset table = Recordset::open(*db, "PlanCuentas");
    table.setIndex("PrimaryKey");
    table.moveNext();
    Recordset dynaset = Recordset::open(*db, "SELECT * FROM PlanCuentas ORDER BY Numero");
    dynaset.moveNext();
    ASSERT_TRUE(table.seek(">=", {Value::text("1100")}));
    table.movePrevious();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file("e.mdb").c_str(), &other), SQLITE_OK);
    registerFunctions(other);
    EXPECT_EQ(sqlite3_exec(other, "UPDATE PlanCuentas SET Nombre = 'B'", nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(other);
    sqlite3_close(other);
    std::int64_t expected = 1099, walked = 0;
    for (; !table.eof(); table.moveNext(), ++expected, ++walked)
        EXPECT_EQ(table.field("Numero").toInt(), expected);
    EXPECT_EQ(walked, 101);
    dynaset.moveLast();
    EXPECT_EQ(dynaset.recordCount(), 200);
    EXPECT_EQ(dynaset.field("Nombre"), Value::text("Cuenta 1199")); // read at open
}

} // namespace
