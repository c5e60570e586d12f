// Table, field, index and query definitions: what the services test before they touch a
// table or column, and stored queries with parameters that outlive the handle.
#include "jet/definitions.h"
#include "ledger_fixture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace jet;
using jet::test::day;
using jet::test::errorOf;
using jet::test::money;

class DefinitionsTest : public jet::test::LedgerTest {};

struct ColumnCase {
    const char* table;
    const char* column;
    bool exists;
    int size; // or the error of columnSize
};

void PrintTo(const ColumnCase& c, std::ostream* os) {
    *os << c.table << "." << c.column;
}

const ColumnCase kColumns[] = {
    {"PlanCuentas", "Numero", true, 8},
    {"plancuentas", "NOMBRE", true, 40},
    {"PlanCuentas", "IMPUTABLE", true, 2},
    {"Asientos_Items", "Debe", true, 8},
    {"Asientos_Items", "ID", true, 4},
    {"Asientos", "Fecha", true, 8},
    {"PlanCuentas", "Saldo", false, kErrNoSuchField},
    {"Cuentas", "Numero", false, kErrNoSuchTable},
};

class ColumnTest : public DefinitionsTest, public testing::WithParamInterface<ColumnCase> {};

TEST_P(ColumnTest, ExistsAndSizeAsDaoFields) {
    const ColumnCase& c = GetParam();
    EXPECT_EQ(columnExists(*db, c.table, c.column), c.exists);
    int size = 0;
    int error = errorOf([&] { size = columnSize(*db, c.table, c.column); });
    EXPECT_EQ(c.exists ? size : error, c.size);
}

INSTANTIATE_TEST_SUITE_P(Definitions, ColumnTest, testing::ValuesIn(kColumns));

TEST_F(DefinitionsTest, FieldsAndIndexesOfATable) {
    EXPECT_TRUE(tableExists(*db, "ASIENTOS_ITEMS"));
    EXPECT_FALSE(tableExists(*db, "Items"));
    std::vector<FieldDef> fields = tableFields(*db, "Asientos_Items");
    std::string list;
    for (const auto& f : fields)
        list += f.name + ":" + typeName(f.type) + ":" + std::to_string(f.size) +
                (f.counter ? "+" : "") + " ";
    EXPECT_EQ(list, "Asiento:Long:4 Fecha:Date:8 Cuenta:Text:8 CuenDesc:Text:50 Debe:Currency:8 "
                    "Haber:Currency:8 ID:Long:4+ ");
    std::vector<IndexDef> indexes = tableIndexes(*db, "Asientos_Items");
    ASSERT_EQ(indexes.size(), 2u);
    const IndexDef& cuenta = indexes[0].name == "cuenta" ? indexes[0] : indexes[1];
    EXPECT_FALSE(cuenta.unique);
    EXPECT_EQ(cuenta.columns,
              (std::vector<std::string>{"Cuenta", "Fecha", "Asiento", "Debe", "Haber"}));
    std::vector<IndexDef> chart = tableIndexes(*db, "PlanCuentas");
    ASSERT_EQ(chart.size(), 2u);
    const IndexDef& primary = chart[0].name == "PrimaryKey" ? chart[0] : chart[1];
    EXPECT_TRUE(primary.primary);
    EXPECT_TRUE(primary.unique);
    EXPECT_EQ(errorOf([&] { tableFields(*db, "Items"); }), kErrNoSuchTable);
}

TEST_F(DefinitionsTest, AColumnAddedThroughAnotherHandleIsSeen) {
    EXPECT_FALSE(columnExists(*db, "PlanCuentas", "Reflejo"));
    std::unique_ptr<Database> other = openDatabase();
    other->execute("ALTER TABLE PlanCuentas ADD COLUMN Reflejo TEXT(8)");
    EXPECT_TRUE(columnExists(*db, "PlanCuentas", "Reflejo"));
    EXPECT_EQ(columnSize(*db, "PlanCuentas", "Reflejo"), 8);
}

TEST_F(DefinitionsTest, StoredQueryIsNoTableAndSurvivesReopening) {
    line(1, day(2024, 3, 15), "1101", 1000000, 0);
    line(2, day(2024, 3, 16), "1101", 250000, 0);
    line(3, day(2024, 4, 1), "1101", 50000, 0);
    saveQueryDef(
        *db, "qryMovimientos",
        "PARAMETERS [pCuenta] Text, [pHasta] DateTime; "
        "SELECT Asiento, Debe FROM Asientos_Items WHERE Cuenta = [pCuenta] AND Fecha <= [pHasta] "
        "ORDER BY Asiento");
    EXPECT_EQ(tableNames(*db),
              (std::vector<std::string>{"Asientos", "Asientos_Items", "PlanCuentas"}));
    EXPECT_FALSE(tableExists(*db, "qryMovimientos"));
    db.reset();
    db = openDatabase();
    std::optional<QueryDef> q = queryDef(*db, "QRYMOVIMIENTOS");
    ASSERT_TRUE(q);
    ASSERT_EQ(q->parameters.size(), 2u);
    EXPECT_EQ(q->parameters[1].name, "pHasta");
    EXPECT_EQ(q->parameters[1].type, Type::Date);
    Params p;
    p.set("pCuenta", Value::text("1101"))
        .set("pHasta", Value::text("16/03/2024")); // converted to a date
    Recordset rs = openQueryDef(*db, "qryMovimientos", p);
    EXPECT_TRUE(rs.updatable());
    rs.moveLast();
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.field("Debe"), money(250000));
    EXPECT_EQ(errorOf([&] { openQueryDef(*db, "qryMovimientos"); }), kErrTooFewParameters);
    EXPECT_EQ(errorOf([&] { openQueryDef(*db, "qryMovimientos", p, RecordsetType::Table); }), 3219);
}

TEST_F(DefinitionsTest, QueryDefsAreListedReplacedAndDeleted) {
    account("1101", "Caja");
    saveQueryDef(*db, "qryB", "SELECT Numero FROM PlanCuentas");
    saveQueryDef(*db, "qryA", "UPDATE PlanCuentas SET Nombre = [pNombre] WHERE Numero = [pNumero]");
    saveQueryDef(*db, "QRYB", "SELECT Nombre FROM PlanCuentas");
    std::vector<QueryDef> all = queryDefs(*db);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].name, "qryA");
    EXPECT_EQ(all[1].sql, "SELECT Nombre FROM PlanCuentas");
    Params p;
    p.set("pNombre", Value::text("Caja y Bancos")).set("pNumero", Value::text("1101"));
    EXPECT_EQ(executeQueryDef(*db, "qryA", p), 1);
    EXPECT_EQ(openQueryDef(*db, "qryB").field("Nombre"), Value::text("Caja y Bancos"));
    EXPECT_EQ(errorOf([&] { openQueryDef(*db, "qryA"); }), 3219);
    EXPECT_EQ(errorOf([&] { saveQueryDef(*db, "PlanCuentas", "SELECT 1"); }), 3012);
    EXPECT_NE(errorOf([&] { saveQueryDef(*db, "qryC", "SELEC Numero FROM PlanCuentas"); }), 0);
    deleteQueryDef(*db, "QRYA");
    EXPECT_FALSE(queryDef(*db, "qryA"));
    EXPECT_EQ(errorOf([&] { deleteQueryDef(*db, "qryA"); }), kErrNoSuchField);
    EXPECT_EQ(errorOf([&] { openQueryDef(*db, "qryA"); }), kErrNoSuchField);
}

} // namespace
