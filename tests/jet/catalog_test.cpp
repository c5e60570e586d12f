// The catalog read from SQLite files: Jet types from declarations, counters, indexes under
// their Jet names, relations, case-insensitive names, cache refresh and stored queries.
#include "schema_fixture.h"

#include "jet/text.h"

namespace jet::test {
namespace {

struct DeclarationCase {
    const char* declared;
    Type type;
    int size;
};

class TypeFromDeclaration : public ::testing::TestWithParam<DeclarationCase> {};

TEST_P(TypeFromDeclaration, GivesJetTypeAndDaoSize) {
    Type type = Type::Empty;
    int size = -1;
    typeFromDeclaration(GetParam().declared, type, size);
    EXPECT_EQ(type, GetParam().type) << GetParam().declared;
    EXPECT_EQ(size, GetParam().size) << GetParam().declared;
}

INSTANTIATE_TEST_SUITE_P(
    Declarations, TypeFromDeclaration,
    ::testing::Values(
        DeclarationCase{"TEXT(8)", Type::Text, 8}, DeclarationCase{"text (50)", Type::Text, 50},
        DeclarationCase{"TEXT", Type::Text, 255}, DeclarationCase{"MEMO", Type::Memo, 0},
        DeclarationCase{"LONGTEXT", Type::Memo, 0}, DeclarationCase{"BYTE", Type::Byte, 1},
        DeclarationCase{"INTEGER", Type::Integer, 2}, DeclarationCase{"LONG", Type::Long, 4},
        DeclarationCase{"SINGLE", Type::Single, 4}, DeclarationCase{"DOUBLE", Type::Double, 8},
        DeclarationCase{"CURRENCY", Type::Currency, 8}, DeclarationCase{"DATETIME", Type::Date, 8},
        DeclarationCase{"BIT", Type::Boolean, 1}, DeclarationCase{"BINARY(16)", Type::Binary, 16},
        DeclarationCase{"LONGBINARY", Type::LongBinary, 0},
        // Declarations of other tools, by SQLite's affinity rules.
        DeclarationCase{"VARCHAR(20)", Type::Text, 20},
        DeclarationCase{"NVARCHAR(12)", Type::Text, 12}, DeclarationCase{"BIGINT", Type::Long, 4},
        DeclarationCase{"REAL", Type::Double, 8}, DeclarationCase{"NUMERIC(10,2)", Type::Double, 8},
        DeclarationCase{"BLOB", Type::LongBinary, 0}, DeclarationCase{"", Type::LongBinary, 0}));

TEST(Declaration, ReadsBackAsTheTypeWritten) {
    const std::pair<Type, int> written[] = {
        {Type::Text, 8}, {Type::Memo, 0},    {Type::Byte, 1},    {Type::Integer, 2},
        {Type::Long, 4}, {Type::Single, 4},  {Type::Double, 8},  {Type::Currency, 8},
        {Type::Date, 8}, {Type::Boolean, 1}, {Type::Binary, 32}, {Type::LongBinary, 0}};
    for (auto [type, size] : written) {
        Type read = Type::Empty;
        int readSize = -1;
        typeFromDeclaration(declarationOf(type, size), read, readSize);
        EXPECT_EQ(read, type) << declarationOf(type, size);
        EXPECT_EQ(readSize, size) << declarationOf(type, size);
    }
}

TEST(Declaration, QuotesIdentifiersAndNamesIndexes) {
    EXPECT_EQ(quoteIdentifier("na\"me"), "\"na\"\"me\"");
    EXPECT_EQ(quoteIdentifier("DiseñoAsientos"), "\"DiseñoAsientos\"");
    EXPECT_EQ(sqliteIndexName("Asientos_Items", "cuenta"), "Asientos_Items$cuenta");
}

// A file laid out by plain SQL, as another writer of the format would leave it.
class CatalogRead : public SchemaTest {
protected:
    CatalogRead() {
        execOk(m_db, R"(
            CREATE TABLE "Asientos" ("Asiento" LONG NOT NULL, "Detalle" TEXT(100) COLLATE JETTEXT);
            CREATE UNIQUE INDEX "Asientos$PrimaryKey" ON "Asientos" ("Asiento");
            CREATE TABLE "Asientos_Items" (
                "Asiento" LONG, "Fecha" DATETIME, "Cuenta" TEXT(8) COLLATE JETTEXT,
                "Debe" CURRENCY, "IMPUTABLE" INTEGER, "Marca" BIT, "Nota" LONGTEXT,
                "ID" INTEGER PRIMARY KEY AUTOINCREMENT, "Codigo" TEXT(4) UNIQUE,
                CONSTRAINT "AsientosAsientos_Items" FOREIGN KEY ("Asiento")
                    REFERENCES "asientos" ("Asiento") ON UPDATE CASCADE ON DELETE CASCADE);
            CREATE INDEX "Asientos_Items$cuenta" ON "Asientos_Items" ("Cuenta", "Fecha" DESC);
            CREATE UNIQUE INDEX "Asientos_Items$Clave" /*jet:primary*/ ON "Asientos_Items" ("ID");
            CREATE TABLE "zorv_meta" (k TEXT);
            CREATE TABLE "DiseñoAsientos" ("TipoAsiento" TEXT(20));
            CREATE TABLE "Álvarez" (a LONG);
            CREATE TABLE "Bravo" (a LONG);
        )");
    }
};

TEST_F(CatalogRead, ColumnsCarryJetTypesSizesAndTheCounter) {
    const TableInfo* t = m_catalog.table("asientos_items");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name, "Asientos_Items");
    struct Expected {
        const char* name;
        Type type;
        int size;
        bool counter;
    };
    const Expected expected[] = {
        {"Asiento", Type::Long, 4, false},      {"Fecha", Type::Date, 8, false},
        {"Cuenta", Type::Text, 8, false},       {"Debe", Type::Currency, 8, false},
        {"IMPUTABLE", Type::Integer, 2, false}, {"Marca", Type::Boolean, 1, false},
        {"Nota", Type::Memo, 0, false},         {"ID", Type::Long, 4, true},
        {"Codigo", Type::Text, 4, false}};
    ASSERT_EQ(t->columns.size(), std::size(expected));
    for (std::size_t i = 0; i < t->columns.size(); ++i) {
        const ColumnInfo& c = t->columns[i];
        EXPECT_EQ(c.name, expected[i].name);
        EXPECT_EQ(c.type, expected[i].type) << c.name;
        EXPECT_EQ(c.size, expected[i].size) << c.name;
        EXPECT_EQ(c.counter, expected[i].counter) << c.name;
        EXPECT_EQ(c.ordinal, int(i));
    }
    EXPECT_TRUE(t->hasCounter);
    EXPECT_TRUE(m_catalog.table("Asientos")->column("ASIENTO")->notNull);
    EXPECT_FALSE(m_catalog.table("Asientos")->hasCounter);
}

TEST_F(CatalogRead, IndexesUnderJetNamesWithoutAutoindexes) {
    const TableInfo* items = m_catalog.table("Asientos_Items");
    ASSERT_EQ(items->indexes.size(), 2u); // the UNIQUE column's autoindex is not Jet's
    const IndexInfo* cuenta = items->index("CUENTA");
    ASSERT_NE(cuenta, nullptr);
    EXPECT_EQ(cuenta->sqliteName, "Asientos_Items$cuenta");
    EXPECT_FALSE(cuenta->unique);
    EXPECT_FALSE(cuenta->primary);
    ASSERT_EQ(cuenta->columns.size(), 2u);
    EXPECT_EQ(cuenta->columns[0].name, "Cuenta");
    EXPECT_FALSE(cuenta->columns[0].descending);
    EXPECT_EQ(cuenta->columns[1].name, "Fecha");
    EXPECT_TRUE(cuenta->columns[1].descending);
    EXPECT_TRUE(items->index("Clave")->primary); // by its marker
    const IndexInfo* pk = m_catalog.table("Asientos")->index("primarykey");
    ASSERT_NE(pk, nullptr);
    EXPECT_TRUE(pk->unique);
    EXPECT_TRUE(pk->primary); // by its name
}

TEST_F(CatalogRead, RelationsWithNameAndCascades) {
    const TableInfo* items = m_catalog.table("Asientos_Items");
    ASSERT_EQ(items->foreignKeys.size(), 1u);
    const ForeignKeyInfo& fk = items->foreignKeys[0];
    EXPECT_EQ(fk.name, "AsientosAsientos_Items");
    EXPECT_EQ(fk.columns, std::vector<std::string>{"Asiento"});
    EXPECT_EQ(fk.referencedTable, "Asientos"); // as stored, not as the clause spells it
    EXPECT_EQ(fk.referencedColumns, std::vector<std::string>{"Asiento"});
    EXPECT_TRUE(fk.cascadeUpdate);
    EXPECT_TRUE(fk.cascadeDelete);
}

TEST_F(CatalogRead, ListsUserTablesInJetOrderAndFindsThemWithoutCase) {
    execOk(m_db, "CREATE TABLE t (a INTEGER PRIMARY KEY AUTOINCREMENT)"); // makes sqlite_sequence
    EXPECT_EQ(m_catalog.tableNames(),
              (std::vector<std::string>{"Álvarez", "Asientos", "Asientos_Items", "Bravo",
                                        "DiseñoAsientos", "t"}));
    const TableInfo* d = m_catalog.table("DISEÑOASIENTOS");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->name, "DiseñoAsientos");
    EXPECT_EQ(m_catalog.table("zorv_meta"), nullptr);
    EXPECT_EQ(m_catalog.table("sqlite_sequence"), nullptr);
    EXPECT_EQ(m_catalog.table("Nada"), nullptr);
}

TEST_F(CatalogRead, SeesChangesMadeThroughAnotherConnection) {
    ASSERT_EQ(m_catalog.table("Bravo")->columns.size(), 1u);
    sqlite3* other = openConnection(m_path);
    execOk(other, "ALTER TABLE Bravo ADD COLUMN b TEXT(5); CREATE TABLE Charlie (x LONG)");
    sqlite3_close(other);
    const TableInfo* bravo = m_catalog.table("Bravo");
    ASSERT_EQ(bravo->columns.size(), 2u);
    EXPECT_EQ(bravo->columns[1].size, 5);
    EXPECT_NE(m_catalog.table("charlie"), nullptr);
}

TEST_F(CatalogRead, ReadsAnAttachedSchema) {
    std::string other = m_dir.file("otra.mdb");
    execOk(m_db, "ATTACH DATABASE '" + other + "' AS ext");
    execOk(m_db, "CREATE TABLE ext.Cotizaciones (Fecha DATETIME NOT NULL, Moneda1 DOUBLE);"
                 "CREATE UNIQUE INDEX ext.\"Cotizaciones$PrimaryKey\" ON Cotizaciones (Fecha)");
    Catalog ext(m_db, "ext");
    EXPECT_EQ(ext.tableNames(), std::vector<std::string>{"Cotizaciones"});
    const TableInfo* t = ext.table("COTIZACIONES");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->columns[0].type, Type::Date);
    ASSERT_NE(t->index("PrimaryKey"), nullptr);
    EXPECT_TRUE(t->index("PrimaryKey")->primary);
    EXPECT_EQ(m_catalog.table("Cotizaciones"), nullptr);
}

using QueryDefs = SchemaTest;

TEST_F(QueryDefs, SaveReplaceDeleteAndSurviveReopen) {
    EXPECT_TRUE(m_catalog.queryDefs().empty());
    m_catalog.saveQueryDef("qryTotalDebeHaberByAsiento", "SELECT 1");
    m_catalog.saveQueryDef("qrySaldoCuenta", "SELECT 2");
    m_catalog.saveQueryDef("QRYSALDOCUENTA", "SELECT 3"); // replaces, whatever the case
    m_catalog.saveQueryDef("Diseño", "SELECT 4");
    m_catalog.saveQueryDef("DISEÑO", "SELECT 5"); // a case SQLite's NOCASE would not fold
    reopen();
    auto all = m_catalog.queryDefs();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].name, "DISEÑO");
    EXPECT_EQ(all[0].sql, "SELECT 5");
    EXPECT_EQ(all[1].name, "QRYSALDOCUENTA");
    EXPECT_EQ(all[1].sql, "SELECT 3");
    EXPECT_EQ(all[2].name, "qryTotalDebeHaberByAsiento");
    ASSERT_TRUE(m_catalog.queryDef("qrysaldocuenta").has_value());
    EXPECT_EQ(m_catalog.queryDef("qrysaldocuenta")->sql, "SELECT 3");
    EXPECT_TRUE(m_catalog.tableNames().empty()); // zorv_querydefs is the layer's own
    EXPECT_TRUE(m_catalog.deleteQueryDef("diseño"));
    EXPECT_FALSE(m_catalog.deleteQueryDef("diseño"));
    EXPECT_FALSE(m_catalog.queryDef("Diseño").has_value());
    EXPECT_EQ(m_catalog.queryDefs().size(), 2u);
}

} // namespace
} // namespace jet::test
