// Recordsets read: navigation at the edges for every recordset type, counts and
// positions, fields and their Jet types, finds on criteria and seeks on indexes.
#include "jet/recordset.h"
#include "ledger_fixture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace jet;
using jet::test::day;
using jet::test::errorOf;
using jet::test::money;
using jet::test::stateOf;

// Opens the chart in Numero order as a recordset of `type`.
Recordset openChart(Database& db, RecordsetType type) {
    if (type != RecordsetType::Table)
        return Recordset::open(db, "SELECT * FROM PlanCuentas ORDER BY Numero", type);
    Recordset rs = Recordset::open(db, "PlanCuentas", type);
    rs.setIndex("PrimaryKey");
    return rs;
}

// Runs moves (F first, L last, N next, P previous) and writes where the recordset
// stands after each one, or "!<error>".
std::string walk(Recordset& rs, const std::string& moves) {
    std::string trace = stateOf(rs, "Numero");
    for (char m : moves) {
        int error = errorOf([&] {
            switch (m) {
            case 'F':
                rs.moveFirst();
                break;
            case 'L':
                rs.moveLast();
                break;
            case 'N':
                rs.moveNext();
                break;
            default:
                rs.movePrevious();
                break;
            }
        });
        trace += " " + (error ? "!" + std::to_string(error) : stateOf(rs, "Numero"));
    }
    return trace;
}

struct NavigationCase {
    const char* name;
    int rows; // the first `rows` of 1101, 1102, 2101
    const char* moves;
    const char* expected;
};

void PrintTo(const NavigationCase& c, std::ostream* os) {
    *os << c.name;
}

const NavigationCase kNavigation[] = {
    {"EmptyIsAtBothEnds", 0, "FLNP", "BE !3021 !3021 !3021 !3021"},
    {"OneRowBothWays", 1, "NPPNN", "1101 E 1101 B 1101 E"},
    {"PastTheEndAndBack", 3, "NNNPP", "1101 1102 2101 E 2101 1102"},
    {"LastThenFirst", 3, "LNNFPN", "1101 2101 E !3021 1101 B 1101"},
    {"BackwardsFromTheLast", 3, "LPPPP", "1101 2101 1102 1101 B !3021"},
};

class NavigationTest
    : public jet::test::LedgerTest,
      public testing::WithParamInterface<std::tuple<NavigationCase, RecordsetType>> {};

TEST_P(NavigationTest, MovesAsDao) {
    auto [c, type] = GetParam();
    const char* numbers[] = {"1101", "1102", "2101"};
    for (int i = 0; i < c.rows; ++i)
        account(numbers[i]);
    Recordset rs = openChart(*db, type);
    EXPECT_EQ(walk(rs, c.moves), c.expected);
}

std::string
navigationName(const testing::TestParamInfo<std::tuple<NavigationCase, RecordsetType>>& info) {
    RecordsetType type = std::get<1>(info.param);
    return std::string(std::get<0>(info.param).name) + (type == RecordsetType::Table ? "Table"
                                                        : type == RecordsetType::Dynaset
                                                            ? "Dynaset"
                                                            : "Snapshot");
}

INSTANTIATE_TEST_SUITE_P(Recordset, NavigationTest,
                         testing::Combine(testing::ValuesIn(kNavigation),
                                          testing::Values(RecordsetType::Dynaset,
                                                          RecordsetType::Snapshot,
                                                          RecordsetType::Table)),
                         navigationName);

class RecordsetTest : public jet::test::LedgerTest {
protected:
    void fiveAccounts() {
        for (const char* n : {"1101", "1102", "2101", "4101", "5101"})
            account(n);
    }
};

TEST_F(RecordsetTest, DynasetCountsTheRowsVisitedUntilMoveLast) {
    fiveAccounts();
    Recordset rs = openChart(*db, RecordsetType::Dynaset);
    EXPECT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.absolutePosition(), 0);
    rs.moveNext();
    rs.moveNext();
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.absolutePosition(), 2);
    rs.moveLast();
    EXPECT_EQ(rs.recordCount(), 5);
    EXPECT_EQ(rs.absolutePosition(), 4);
    rs.moveNext();
    EXPECT_EQ(rs.absolutePosition(), -1);
    rs.movePrevious();
    rs.movePrevious();
    EXPECT_EQ(stateOf(rs, "Numero"), "4101");
    EXPECT_EQ(rs.absolutePosition(), 3);
}

TEST_F(RecordsetTest, TableCountsAllRowsAndPlacesTheSeekedOne) {
    fiveAccounts();
    Recordset rs = openChart(*db, RecordsetType::Table);
    EXPECT_EQ(rs.recordCount(), 5);
    ASSERT_TRUE(rs.seek("=", {Value::text("4101")}));
    EXPECT_EQ(rs.absolutePosition(), 3);
    rs.moveLast();
    EXPECT_EQ(rs.absolutePosition(), 4);
}

TEST_F(RecordsetTest, RequeryReadsRowsAddedSince) {
    fiveAccounts();
    Recordset rs = openChart(*db, RecordsetType::Snapshot);
    rs.moveLast();
    account("0001");
    EXPECT_EQ(rs.recordCount(), 5);
    rs.requery();
    EXPECT_EQ(stateOf(rs, "Numero"), "0001");
    rs.moveLast();
    EXPECT_EQ(rs.recordCount(), 6);
}

TEST_F(RecordsetTest, OrdinalOrderOfAnUpdatableDynasetKeepsItsField) {
    line(1, day(2024, 3, 15), "1101", 30000, 0);
    line(1, day(2024, 3, 15), "4101", 90000, 0);
    line(1, day(2024, 3, 15), "2101", 60000, 0);
    Recordset rs = Recordset::open(*db, "SELECT Cuenta, Debe FROM Asientos_Items ORDER BY 2 DESC");
    EXPECT_TRUE(rs.updatable());
    ASSERT_EQ(rs.fieldCount(), 2);
    std::string order;
    for (; !rs.eof(); rs.moveNext())
        order += rs.field("cuenta").rawText() + " ";
    EXPECT_EQ(order, "4101 2101 1101 ");
}

// Every Jet type comes back as written, from every kind of recordset.
class FieldTypesTest : public jet::test::LedgerTest,
                       public testing::WithParamInterface<RecordsetType> {};

TEST_P(FieldTypesTest, ValuesKeepTheirJetTypes) {
    db->execute("CREATE TABLE Tipos (Id LONG, Importe CURRENCY, Fecha DATETIME, Nombre TEXT(20), "
                "Activo BIT, "
                "Tasa DOUBLE, Nota MEMO, Chico BYTE, Entero INTEGER)");
    db->execute("INSERT INTO Tipos VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {Value::integer(70000), money(-12345678901),
                 Value::date(*DateTime::fromParts(2024, 2, 29, 13, 5, 9)),
                 Value::text("Caja y Bancos"), Value::boolean(true), Value::dbl(0.1), Value::null(),
                 Value::integer(200, Type::Byte), Value::integer(-300, Type::Integer)});
    Recordset rs = GetParam() == RecordsetType::Table
                       ? Recordset::open(*db, "Tipos")
                       : Recordset::open(*db, "SELECT * FROM Tipos", GetParam());
    struct Expected {
        const char* name;
        Type type;
        int size;
        Value value;
    };
    const Expected expected[] = {
        {"Id", Type::Long, 4, Value::integer(70000)},
        {"IMPORTE", Type::Currency, 8, money(-12345678901)},
        {"fecha", Type::Date, 8, Value::date(*DateTime::fromParts(2024, 2, 29, 13, 5, 9))},
        {"Nombre", Type::Text, 20, Value::text("Caja y Bancos")},
        {"Activo", Type::Boolean, 1, Value::boolean(true)},
        {"Tasa", Type::Double, 8, Value::dbl(0.1)},
        {"Nota", Type::Memo, 0, Value::null()},
        {"Chico", Type::Byte, 1, Value::integer(200, Type::Byte)},
        {"Entero", Type::Integer, 2, Value::integer(-300, Type::Integer)},
    };
    ASSERT_EQ(rs.fieldCount(), 9);
    for (int i = 0; i < 9; ++i) {
        const Expected& e = expected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(rs.fieldIndex(e.name), i);
        EXPECT_EQ(rs.fieldType(i), e.type);
        EXPECT_EQ(rs.fieldSize(i), e.size);
        EXPECT_EQ(rs.field(e.name), e.value);
        EXPECT_EQ(rs.field(i), e.value);
    }
    EXPECT_EQ(errorOf([&] { rs.field("Saldo"); }), kErrNoSuchField);
    rs.moveNext();
    EXPECT_EQ(errorOf([&] { rs.field("Id"); }), kErrNoCurrentRecord);
}

INSTANTIATE_TEST_SUITE_P(Recordset, FieldTypesTest,
                         testing::Values(RecordsetType::Dynaset, RecordsetType::Snapshot,
                                         RecordsetType::Table));

// One ledger, read only, for the finds and seeks. Entry lines in ID order:
//   ID Cuenta   Fecha        ID Cuenta   Fecha
//   1  1101     15/03/2024   5  1102     20/03/2024
//   2  4101     15/03/2024   6  1101     20/03/2024
//   3  "1101 "  16/03/2024   7  1101     10/03/2024
//   4  2101     16/03/2024
// The chart holds 1 11 1101 1102 2 21 2101 4101.
class FindTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = std::make_unique<zorv::test::TempDir>();
        s_db = jet::test::openLedger(s_dir->file("e.mdb"), true);
        Database& d = *s_db;
        using jet::test::addLine;
        addLine(d, 1, day(2024, 3, 15), "1101", 1000000, 0);
        addLine(d, 1, day(2024, 3, 15), "4101", 0, 1000000);
        addLine(d, 2, day(2024, 3, 16), "1101 ", 500000, 0);
        addLine(d, 2, day(2024, 3, 16), "2101", 0, 500000);
        addLine(d, 3, day(2024, 3, 20), "1102", 200000, 0);
        addLine(d, 3, day(2024, 3, 20), "1101", 0, 200000);
        addLine(d, 4, day(2024, 3, 10), "1101", 50000, 0);
        jet::test::addEntry(d, 1, day(2024, 3, 15), "Pago en caja");
        jet::test::addEntry(d, 2, day(2024, 3, 16), "Venta de contado");
        jet::test::addEntry(d, 3, day(2024, 3, 20), "Reposición CAJA chica");
        for (const char* n : {"1", "11", "1101", "1102", "2", "21", "2101", "4101"})
            jet::test::addAccount(d, n);
    }
    static void TearDownTestSuite() {
        s_db.reset();
        s_dir.reset();
    }

    Database* db = s_db.get();
    static inline std::unique_ptr<zorv::test::TempDir> s_dir;
    static inline std::unique_ptr<Database> s_db;
};

struct FindCase {
    const char* criteria;
    const char* finds;    // F first, N next, P previous, L last
    const char* expected; // the ID after each find; "-" when nothing matched
};

void PrintTo(const FindCase& c, std::ostream* os) {
    *os << c.criteria << " / " << c.finds;
}

const FindCase kFinds[] = {
    {"Trim(Cuenta) = '1101'", "FNNNN", "1 3 6 7 -"},
    {"Trim(Cuenta) = '1101'", "LPPPP", "7 6 3 1 -"},
    {"Left(Cuenta,2) = '11'", "FNNPP", "1 3 5 3 1"},
    {"Cuenta >= '2'", "FNN", "2 4 -"},
    {"Fecha = #03/16/2024#", "FNNP", "3 4 - 3"},
    {"Cuenta = 'zzz'", "FL", "- -"},
    {"Debe > 40 And Debe < 60", "FNF", "3 - 3"},
};

class FindCaseTest : public FindTest, public testing::WithParamInterface<FindCase> {};

TEST_P(FindCaseTest, FindsInIdOrderAndStaysWhenNothingMatches) {
    const FindCase& c = GetParam();
    Recordset rs =
        Recordset::open(*db, "SELECT * FROM Asientos_Items ORDER BY ID", RecordsetType::Snapshot);
    std::string trace, at = stateOf(rs, "ID");
    for (char f : std::string(c.finds)) {
        bool found = f == 'F'   ? rs.findFirst(c.criteria)
                     : f == 'N' ? rs.findNext(c.criteria)
                     : f == 'P' ? rs.findPrevious(c.criteria)
                                : rs.findLast(c.criteria);
        EXPECT_EQ(found, !rs.noMatch());
        if (!found) {
            EXPECT_EQ(stateOf(rs, "ID"), at) << "a failed find moved the recordset";
        }
        at = stateOf(rs, "ID");
        trace += (trace.empty() ? "" : " ") + (found ? at : std::string("-"));
    }
    EXPECT_EQ(trace, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Recordset, FindCaseTest, testing::ValuesIn(kFinds));

TEST_F(FindTest, CriteriaUsesTheFunctionsOfTheDialect) {
    Recordset rs = Recordset::open(*db, "SELECT Asiento, Detalle FROM Asientos ORDER BY Asiento");
    const char* criteria = "InStr(IIf(0,[Asiento],Detalle), 'caja') <> 0";
    ASSERT_TRUE(rs.findFirst(criteria));
    EXPECT_EQ(rs.field("Asiento"), Value::integer(1));
    ASSERT_TRUE(rs.findNext(criteria));
    EXPECT_EQ(rs.field("Asiento"), Value::integer(3));
    EXPECT_FALSE(rs.findNext(criteria));
    EXPECT_EQ(rs.field("Asiento"), Value::integer(3));
}

TEST_F(FindTest, QualifiedNamesFindTheFieldsOfAJoin) {
    Recordset rs =
        Recordset::open(*db,
                        "SELECT * FROM Asientos INNER JOIN Asientos_Items ON Asientos.Asiento = "
                        "Asientos_Items.Asiento ORDER BY Asientos_Items.ID",
                        RecordsetType::Snapshot);
    ASSERT_TRUE(
        rs.findFirst("Asientos_Items.Fecha = #03/20/2024# And Asientos_Items.Cuenta = '1101'"));
    EXPECT_EQ(rs.field("ID"), Value::integer(6));
    EXPECT_EQ(rs.field("Asientos.Asiento"), Value::integer(3));
    ASSERT_TRUE(
        rs.findPrevious("[Asientos.Fecha] < Asientos_Items.Fecha Or Detalle Like 'Venta*'"));
    EXPECT_EQ(rs.field("ID"), Value::integer(4));
}

TEST_F(FindTest, BadCriteriaAndTableTypeAreRefused) {
    Recordset rs = Recordset::open(*db, "SELECT * FROM Asientos_Items", RecordsetType::Dynaset);
    EXPECT_EQ(errorOf([&] { rs.findFirst("Cuenta = = 1"); }), kErrMissingOperator);
    EXPECT_EQ(errorOf([&] { rs.findFirst("Saldo > 0"); }), 3070);
    Recordset table = Recordset::open(*db, "Asientos_Items");
    EXPECT_EQ(errorOf([&] { table.findFirst("Cuenta = '1101'"); }), 3251);
}

// Seeks over the same ledger. Index "cuenta" (Cuenta, Fecha, Asiento, Debe, Haber)
// orders the lines 7 1 6 3 5 4 2; the chart's PrimaryKey orders its text codes.
struct SeekCase {
    const char* table;
    const char* index;
    const char* op;
    std::vector<Value> key;
    const char* moves;    // after the seek: N next, P previous
    const char* expected; // the field after the seek and after each move; "-" no match
};

void PrintTo(const SeekCase& c, std::ostream* os) {
    *os << c.index << " " << c.op << " -> " << c.expected;
}

const SeekCase kSeeks[] = {
    {"Asientos_Items", "cuenta", "=", {Value::text("1101")}, "NNNP", "7 1 6 3 6"},
    {"Asientos_Items", "cuenta", "=", {Value::text("1101"), day(2024, 3, 15)}, "NPP", "1 6 1 7"},
    {"Asientos_Items",
     "CUENTA",
     "=",
     {Value::text("1101"), Value::text("20/03/2024"), Value::integer(3)},
     "P",
     "6 1"},
    {"Asientos_Items", "cuenta", "=", {Value::text("1103")}, "", "-"},
    {"Asientos_Items", "cuenta", ">=", {Value::text("1101 ")}, "NP", "3 5 3"},
    {"Asientos_Items", "cuenta", ">=", {Value::text("1103")}, "NNN", "4 2 E E"},
    {"Asientos_Items", "cuenta", ">", {Value::text("1101")}, "PP", "3 6 1"},
    {"Asientos_Items", "cuenta", "<=", {Value::text("1101")}, "NP", "6 3 6"},
    {"Asientos_Items", "cuenta", "<", {Value::text("1102")}, "PNN", "3 6 3 5"},
    {"Asientos_Items", "cuenta", "<", {Value::text("1101")}, "", "-"},
    {"Asientos_Items", "cuenta", ">", {Value::text("4101")}, "", "-"},
    {"Asientos_Items", "Asiento", "=", {Value::text("3")}, "N", "5 6"},
    {"PlanCuentas", "PrimaryKey", "=", {Value::text("1102")}, "N", "1102 2"},
    {"PlanCuentas", "primarykey", ">=", {Value::text("12")}, "PN", "2 1102 2"},
    {"PlanCuentas", "PrimaryKey", ">", {Value::text("1102")}, "", "2"},
    {"PlanCuentas", "PrimaryKey", "<=", {Value::text("12")}, "N", "1102 2"},
    {"PlanCuentas", "PrimaryKey", "<", {Value::text("1")}, "", "-"},
    {"PlanCuentas", "PrimaryKey", "=", {Value::text("9")}, "", "-"},
};

class SeekTest : public FindTest, public testing::WithParamInterface<SeekCase> {};

TEST_P(SeekTest, PositionsInIndexOrder) {
    const SeekCase& c = GetParam();
    std::string field = std::string(c.table) == "PlanCuentas" ? "Numero" : "ID";
    Recordset rs = Recordset::open(*db, c.table);
    rs.setIndex(c.index);
    bool found = rs.seek(c.op, c.key);
    EXPECT_EQ(found, !rs.noMatch());
    std::string trace = found ? stateOf(rs, field) : "-";
    if (!found) {
        EXPECT_EQ(errorOf([&] { rs.field(field); }), kErrNoCurrentRecord);
    }
    for (char m : std::string(c.moves)) {
        if (m == 'N' && rs.eof()) {
            trace += " E";
            continue;
        }
        m == 'N' ? rs.moveNext() : rs.movePrevious();
        trace += " " + stateOf(rs, field);
    }
    EXPECT_EQ(trace, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Recordset, SeekTest, testing::ValuesIn(kSeeks));

TEST_F(FindTest, SeekNeedsAKnownIndex) {
    Recordset rs = Recordset::open(*db, "Asientos_Items");
    EXPECT_EQ(errorOf([&] { rs.seek("=", {Value::text("1101")}); }), 3019);
    EXPECT_EQ(errorOf([&] { rs.setIndex("Fecha"); }), 3015);
    rs.setIndex("cuenta");
    EXPECT_EQ(rs.index(), "cuenta");
    EXPECT_EQ(stateOf(rs, "ID"), "7");
    EXPECT_EQ(errorOf([&] { rs.seek("=>", {Value::text("1101")}); }), kErrInvalidArgument);
    Recordset dynaset = Recordset::open(*db, "SELECT * FROM Asientos_Items");
    EXPECT_EQ(errorOf([&] { dynaset.setIndex("cuenta"); }), 3251);
}

TEST_F(FindTest, OpeningRefusesWhatIsNoRowSource) {
    EXPECT_EQ(errorOf([&] { Recordset::open(*db, "Cuentas"); }), kErrNoSuchTable);
    EXPECT_EQ(errorOf([&] { Recordset::open(*db, "DELETE FROM Asientos"); }), 3219);
    EXPECT_EQ(errorOf([&] { Recordset::open(*db, "SELECT * FROM Asientos WHERE Asiento = [pA]"); }),
              kErrTooFewParameters);
    Params p;
    p.set("pA", Value::integer(2));
    Recordset rs = Recordset::open(*db, "SELECT * FROM Asientos WHERE Asiento = [pA]",
                                   RecordsetType::Dynaset, p);
    EXPECT_EQ(rs.field("Detalle"), Value::text("Venta de contado"));
    EXPECT_EQ(Recordset::open(*db, "[Asientos]").type(), RecordsetType::Table);
}

} // namespace
