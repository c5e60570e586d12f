// Jet DDL on SQLite: the exercise database's tables made and upgraded through the same
// statements the start-up runs, checked through the catalog and by the rules the file
// must keep enforcing afterwards (cascades, text lengths, numbering); the errors of
// refused statements; rebuilds that fail leaving the file as it was.
#include "schema_fixture.h"

namespace jet::test {
namespace {

using Action = ast::AlterTable::Action;

// The exercise tables in the layout before the upgrade, with a few entries.
class ExerciseDdl : public SchemaTest {
protected:
    ExerciseDdl() {
        run(createTable("Asientos", {primaryKeyColumn(column("Asiento", Type::Long), "PrimaryKey"),
                                     column("Fecha", Type::Date), textColumn("TComp", 2),
                                     textColumn("Detalle", 30), column("Carga", Type::Date)}));
        run(createIndex("Asiento", "Asientos", {"Asiento"}));
        run(createTable(
            "Asientos_Items",
            {column("Asiento", Type::Long), column("Fecha", Type::Date), textColumn("Cuenta", 8),
             textColumn("CuenDesc", 30), column("Debe", Type::Currency),
             column("Haber", Type::Currency)},
            {foreignKey("AsientosAsientos_Items", {"Asiento"}, "Asientos", {"Asiento"}, true)}));
        run(createIndex("Asiento", "Asientos_Items", {"Asiento"}));
        run(createIndex("cuenta", "Asientos_Items", {"Cuenta", "Fecha", "Asiento"}));
        run(createTable("PlanCuentas",
                        {primaryKeyColumn(textColumn("Numero", 8)), textColumn("Nombre", 40),
                         column("IMPUTABLE", Type::Integer), textColumn("Sumariza", 8)}));
        execOk(m_db, R"(
            INSERT INTO Asientos VALUES (2, '2024-01-02 00:00:00', 'AS', 'Segundo', NULL);
            INSERT INTO Asientos VALUES (1, '2024-01-01 00:00:00', 'AS', 'Apertura', NULL);
            INSERT INTO Asientos_Items (Asiento, Cuenta, CuenDesc, Debe, Haber)
                VALUES (2, '1101', 'caja', 10000, 0), (1, '1101', 'apertura caja', 50000, 0),
                       (2, '4101', 'ventas', 0, 10000), (1, '3101', 'capital', 0, 50000);
            INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('1101', 'Caja', 0);
        )");
    }

    // The statements of the start-up's widening steps, as they are written there.
    void widen(const std::string& table, const std::string& column, const std::string& temp,
               int size) {
        run(addColumn(table, textColumn(temp, size)));
        execOk(m_db, "UPDATE " + table + " SET " + temp + " = " + column);
        run(dropColumn(table == "Asientos_Items" ? "Asientos_ITems" : table, column));
        run(addColumn(table, textColumn(column, size)));
        execOk(m_db, "UPDATE " + table + " SET " + column + " = " + temp);
        run(dropColumn(table, temp));
    }

    void upgrade() {
        widen("Asientos_Items", "CuenDesc", "CuenDescX", 50);
        run(addColumn("PlanCuentas", column("Tipo", Type::Integer)));
        execOk(m_db, "UPDATE PlanCuentas SET Tipo = 0");
        widen("Asientos", "Detalle", "Detalle2", 100);
        run(addColumn("ASIENTOS_ITEMS", counterColumn("ID")));
        run(createTable("EstadoResultados",
                        {primaryKeyColumn(column("CodConcepto", Type::Long), "PrimaryKey"),
                         textColumn("NombreConcepto", 100), column("TipoConcepto", Type::Integer),
                         textColumn("Operacion", 1), column("Posicion", Type::Long)}));
        run(addColumn("EstadoResultados", column("Nivel", Type::Integer)));
        run(addColumn("Asientos", textColumn("Agrupado", 1)));
        run(addColumn("Asientos", column("IdAgrupado", Type::Long)));
    }

    std::vector<std::string> columnNames(const std::string& table) {
        std::vector<std::string> names;
        for (const ColumnInfo& c : m_catalog.table(table)->columns)
            names.push_back(c.name);
        return names;
    }
};

TEST_F(ExerciseDdl, UpgradeLeavesTheCurrentLayout) {
    upgrade();
    EXPECT_EQ(columnNames("Asientos_Items"),
              (std::vector<std::string>{"Asiento", "Fecha", "Cuenta", "Debe", "Haber", "CuenDesc",
                                        "ID"}));
    const TableInfo* items = m_catalog.table("Asientos_Items");
    EXPECT_EQ(items->column("CuenDesc")->size, 50);
    const ColumnInfo* id = items->column("id");
    EXPECT_EQ(id->type, Type::Long);
    EXPECT_EQ(id->size, 4);
    EXPECT_TRUE(id->counter);
    ASSERT_EQ(items->indexes.size(), 2u);
    EXPECT_EQ(items->indexes[0].name, "Asiento");
    EXPECT_EQ(items->indexes[1].name, "cuenta");
    EXPECT_EQ(items->indexes[1].columns.size(), 3u);
    ASSERT_EQ(items->foreignKeys.size(), 1u);
    EXPECT_EQ(items->foreignKeys[0].name, "AsientosAsientos_Items");
    EXPECT_TRUE(items->foreignKeys[0].cascadeUpdate && items->foreignKeys[0].cascadeDelete);

    const TableInfo* headers = m_catalog.table("Asientos");
    EXPECT_EQ(headers->column("Detalle")->size, 100);
    EXPECT_EQ(headers->column("IdAgrupado")->type, Type::Long);
    EXPECT_TRUE(headers->index("PrimaryKey")->primary);
    EXPECT_EQ(m_catalog.table("PlanCuentas")->column("tipo")->type, Type::Integer);

    const TableInfo* design = m_catalog.table("EstadoResultados");
    EXPECT_TRUE(design->column("CodConcepto")->notNull);
    EXPECT_TRUE(design->index("PrimaryKey")->primary);
    EXPECT_EQ(design->column("Posicion")->type, Type::Long);
    EXPECT_EQ(design->column("Nivel")->type, Type::Integer);
    EXPECT_EQ(rowsOf(m_db, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(m_catalog.tableNames().size(), 4u); // nothing left behind by the rebuilds
}

TEST_F(ExerciseDdl, UpgradeKeepsDataAndNumbersLinesInTheirOrder) {
    upgrade();
    EXPECT_EQ(rowsOf(m_db, "SELECT ID || ':' || CuenDesc FROM Asientos_Items ORDER BY ID"),
              "1:caja|2:apertura caja|3:ventas|4:capital");
    EXPECT_EQ(rowsOf(m_db, "SELECT Detalle FROM Asientos ORDER BY Asiento"), "Apertura|Segundo");
    execOk(m_db, "INSERT INTO Asientos_Items (Asiento, CuenDesc) VALUES (1, 'nueva')");
    EXPECT_EQ(rowsOf(m_db, "SELECT ID FROM Asientos_Items WHERE CuenDesc = 'NUEVA'"), "5");
}

TEST_F(ExerciseDdl, RulesStillHoldAfterTheRebuild) {
    upgrade();
    execOk(m_db, "UPDATE Asientos SET Asiento = 7 WHERE Asiento = 2");
    EXPECT_EQ(rowsOf(m_db, "SELECT count(*) FROM Asientos_Items WHERE Asiento = 7"), "2");
    execOk(m_db, "DELETE FROM Asientos WHERE Asiento = 1");
    EXPECT_EQ(rowsOf(m_db, "SELECT count(*) FROM Asientos_Items"), "2");

    auto [orphan, orphanMessage] =
        execFailing(m_db, "INSERT INTO Asientos_Items (Asiento) VALUES (99)");
    EXPECT_EQ(orphan, SQLITE_CONSTRAINT_FOREIGNKEY) << orphanMessage;
    auto [tooLong, message] = execFailing(m_db, "UPDATE Asientos_Items SET CuenDesc = '" +
                                                    std::string(51, 'x') + "' WHERE ID = 1");
    EXPECT_EQ(tooLong, SQLITE_CONSTRAINT_CHECK);
    EXPECT_NE(message.find("jetlen_CuenDesc"), std::string::npos) << message;
    execOk(m_db, "UPDATE Asientos_Items SET CuenDesc = '" + std::string(50, 'x') + "'");
    // JETTEXT still compares without case on the widened column
    EXPECT_EQ(rowsOf(m_db, "SELECT count(*) FROM Asientos_Items WHERE Cuenta = '4101' AND "
                           "CuenDesc = '" +
                               std::string(50, 'X') + "'"),
              "1");
}

TEST_F(ExerciseDdl, CounterOnAReferencedTableKeepsItsLines) {
    run(addColumn("Asientos", counterColumn("Orden")));
    EXPECT_EQ(rowsOf(m_db, "SELECT Orden || ':' || Asiento FROM Asientos ORDER BY Orden"),
              "1:2|2:1");
    EXPECT_EQ(rowsOf(m_db, "SELECT count(*) FROM Asientos_Items"), "4");
    EXPECT_EQ(rowsOf(m_db, "PRAGMA foreign_keys"), "1"); // switched back on
    execOk(m_db, "DELETE FROM Asientos WHERE Asiento = 2");
    EXPECT_EQ(rowsOf(m_db, "SELECT count(*) FROM Asientos_Items"), "2");
}

TEST_F(ExerciseDdl, RebuildInsideATransactionRefusesAReferencedTable) {
    std::string before = schemaText();
    execOk(m_db, "BEGIN");
    EXPECT_EQ(failure(addColumn("Asientos", counterColumn("Orden"))), 3211);
    run(addColumn("Asientos_Items", counterColumn("ID"))); // a table nobody references
    execOk(m_db, "ROLLBACK");
    EXPECT_EQ(schemaText(), before);
    EXPECT_EQ(rowsOf(m_db, "SELECT count(*) FROM Asientos_Items"), "4");
}

TEST_F(ExerciseDdl, NamesResolveWithoutCaseBeyondAscii) {
    run(createTable("DiseñoAsientos", {textColumn("TipoAsiento", 20)}));
    EXPECT_EQ(failure(createTable("DISEÑOASIENTOS", {textColumn("x", 1)})), kErrTableExists);
    run(addColumn("DISEÑOASIENTOS", textColumn("NumeroCuenta", 10)));
    run(createIndex("Tipo", "diseñoasientos", {"TIPOASIENTO"}));
    const TableInfo* t = m_catalog.table("DiseñoAsientos");
    ASSERT_EQ(t->columns.size(), 2u);
    EXPECT_EQ(t->columns[1].name, "NumeroCuenta");
    ASSERT_NE(t->index("tipo"), nullptr);
    EXPECT_EQ(t->index("tipo")->sqliteName, "DiseñoAsientos$Tipo");
    EXPECT_EQ(t->index("tipo")->columns[0].name, "TipoAsiento");
    run(dropTable("DISEÑOASIENTOS"));
    EXPECT_EQ(m_catalog.table("DiseñoAsientos"), nullptr);
}

struct FailureCase {
    const char* name;
    ast::Statement (*statement)();
    int number;
    const char* detail; // expected in the description; empty for none
};

class DdlFailure : public ExerciseDdl, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DdlFailure, RaisesTheJetErrorAndChangesNothing) {
    std::string before = schemaText();
    EXPECT_EQ(failure(GetParam().statement()), GetParam().number);
    EXPECT_NE(m_lastMessage.find(GetParam().detail), std::string::npos) << m_lastMessage;
    EXPECT_EQ(schemaText(), before);
    EXPECT_EQ(rowsOf(m_db, "PRAGMA foreign_keys"), "1");
}

INSTANTIATE_TEST_SUITE_P(
    Errors, DdlFailure,
    ::testing::Values(
        FailureCase{"TableExists",
                    [] { return createTable("ASIENTOS", {column("a", Type::Long)}); }, 3010,
                    "ASIENTOS"},
        FailureCase{"DropMissingTable", [] { return dropTable("Nada"); }, 3078, "Nada"},
        FailureCase{"AlterMissingTable", [] { return addColumn("Nada", column("a", Type::Long)); },
                    3078, ""},
        FailureCase{"IndexOnMissingTable", [] { return createIndex("i", "Nada", {"a"}); }, 3078,
                    ""},
        FailureCase{"AddExistingField",
                    [] { return addColumn("Asientos_Items", textColumn("CUENDESC", 50)); }, 3380,
                    "CUENDESC"},
        FailureCase{"DropMissingField", [] { return dropColumn("Asientos_Items", "Nada"); }, 3265,
                    "Nada"},
        FailureCase{"DropIndexedField", [] { return dropColumn("Asientos_Items", "cuenta"); }, 3280,
                    "Cuenta"},
        FailureCase{"IndexExists",
                    [] { return createIndex("ASIENTO", "Asientos_Items", {"Fecha"}); }, 3375,
                    "ASIENTO"},
        FailureCase{"DropMissingIndex", [] { return dropIndex("Nada", "Asientos"); }, 3371, "Nada"},
        FailureCase{"DropMissingConstraint",
                    [] { return dropConstraint("Asientos_Items", "Nada"); }, 3371, "Nada"},
        FailureCase{"DropReferencedTable", [] { return dropTable("Asientos"); }, 3303, ""},
        FailureCase{"DropIndexARelationNeeds", [] { return dropIndex("PrimaryKey", "Asientos"); },
                    3303, ""},
        FailureCase{"SecondPrimaryKey",
                    [] { return createIndex("Otra", "Asientos", {"Fecha"}, true, true); }, 3283,
                    ""},
        FailureCase{"TwoCounters",
                    [] {
                        return createTable("T", {counterColumn("a"), counterColumn("b")});
                    },
                    kErrSyntaxDdl, ""},
        FailureCase{"RelationToMissingTable",
                    [] {
                        return addConstraint("Asientos_Items",
                                             foreignKey("r", {"Cuenta"}, "Nada", {"x"}, false));
                    },
                    3078, ""},
        FailureCase{"RelationBrokenByRows",
                    [] {
                        return addConstraint(
                            "Asientos_Items",
                            foreignKey("ItemsPlan", {"Cuenta"}, "PlanCuentas", {"Numero"}, false));
                    },
                    kErrRelatedRecordRequired, ""},
        FailureCase{"PrimaryKeyOverNulls",
                    [] { return addConstraint("Asientos_Items", primaryKey("PK", {"Fecha"})); },
                    3058, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExerciseDdl, CreateTableWritesTheStorageLayout) {
    ast::ColumnDef memo = column("Nota", Type::Memo);
    run(createTable(
        "Prueba",
        {counterColumn("N"), textColumn("Codigo", 4), memo, column("Importe", Type::Currency)},
        {primaryKey("", {"Codigo"})}));
    std::string sql = rowsOf(m_db, "SELECT sql FROM sqlite_schema WHERE name = 'Prueba'");
    EXPECT_NE(sql.find("\"N\" INTEGER PRIMARY KEY AUTOINCREMENT"), std::string::npos) << sql;
    EXPECT_NE(sql.find("\"Codigo\" TEXT(4) COLLATE JETTEXT NOT NULL CONSTRAINT \"jetlen_Codigo\" "
                       "CHECK(length(\"Codigo\") <= 4)"),
              std::string::npos)
        << sql;
    const TableInfo* t = m_catalog.table("Prueba");
    EXPECT_TRUE(t->index("PrimaryKey")->primary);
    EXPECT_EQ(t->column("Nota")->type, Type::Memo);
    // Text keeps its digits in a Memo and compares without case in both text types.
    execOk(m_db, "INSERT INTO Prueba (Codigo, Nota) VALUES ('ab', '0011')");
    EXPECT_EQ(rowsOf(m_db, "SELECT typeof(Nota) || Nota FROM Prueba WHERE Codigo = 'AB'"),
              "text0011");
    EXPECT_EQ(execFailing(m_db, "INSERT INTO Prueba (Codigo) VALUES ('AB')").first,
              SQLITE_CONSTRAINT_UNIQUE);
    EXPECT_EQ(rowsOf(m_db, "SELECT N FROM Prueba"), "1");
}

TEST_F(ExerciseDdl, RelationsAddedAndDroppedByName) {
    execOk(m_db, "INSERT INTO PlanCuentas (Numero) VALUES ('3101'), ('4101')");
    run(addConstraint("asientos_items",
                      foreignKey("PlanItems", {"CUENTA"}, "plancuentas", {"numero"}, false)));
    const TableInfo* items = m_catalog.table("Asientos_Items");
    ASSERT_EQ(items->foreignKeys.size(), 2u);
    EXPECT_EQ(items->foreignKeys[1].name, "PlanItems");
    EXPECT_EQ(items->foreignKeys[1].referencedTable, "PlanCuentas");
    EXPECT_EQ(
        execFailing(m_db, "INSERT INTO Asientos_Items (Asiento, Cuenta) VALUES (1, '9')").first,
        SQLITE_CONSTRAINT_FOREIGNKEY);

    run(dropConstraint("Asientos_Items", "ASIENTOSASIENTOS_ITEMS"));
    items = m_catalog.table("Asientos_Items");
    ASSERT_EQ(items->foreignKeys.size(), 1u);
    EXPECT_EQ(items->foreignKeys[0].name, "PlanItems");
    execOk(m_db, "DELETE FROM Asientos WHERE Asiento = 1"); // no cascade any more
    EXPECT_EQ(rowsOf(m_db, "SELECT count(*) FROM Asientos_Items"), "4");
    EXPECT_EQ(items->indexes.size(), 2u);
}

TEST_F(ExerciseDdl, KeysAddedAndDroppedAsIndexes) {
    run(addConstraint("Asientos_Items", primaryKey("Clave", {"Asiento", "Cuenta"})));
    const TableInfo* items = m_catalog.table("Asientos_Items");
    EXPECT_TRUE(items->index("clave")->primary);
    EXPECT_TRUE(items->column("Cuenta")->notNull); // made NOT NULL by the rebuild
    EXPECT_EQ(rowsOf(m_db, "SELECT count(*) FROM Asientos_Items"), "4");
    EXPECT_EQ(
        execFailing(m_db, "INSERT INTO Asientos_Items (Asiento, Cuenta) VALUES (1, '1101')").first,
        SQLITE_CONSTRAINT_UNIQUE);
    run(dropConstraint("Asientos_Items", "CLAVE"));
    EXPECT_EQ(m_catalog.table("Asientos_Items")->index("Clave"), nullptr);
    run(dropIndex("cuenta", "ASIENTOS_ITEMS"));
    run(dropColumn("Asientos_Items", "Cuenta")); // no index needs it now
    EXPECT_EQ(m_catalog.table("Asientos_Items")->column("Cuenta"), nullptr);
}

TEST_F(ExerciseDdl, CounterDroppedAndItsSequenceKeptAcrossRebuilds) {
    run(addColumn("Asientos_Items", counterColumn("ID")));
    execOk(m_db, "DELETE FROM Asientos_Items WHERE ID = 4");
    run(addConstraint("Asientos_Items", primaryKey("Clave", {"Cuenta", "Asiento"})));
    execOk(m_db, "INSERT INTO Asientos_Items (Asiento, Cuenta) VALUES (1, '9')");
    EXPECT_EQ(rowsOf(m_db, "SELECT max(ID) FROM Asientos_Items"), "5"); // 4 is not handed out again
    run(dropColumn("Asientos_Items", "id"));
    EXPECT_FALSE(m_catalog.table("Asientos_Items")->hasCounter);
    EXPECT_EQ(rowsOf(m_db, "SELECT rowid FROM Asientos_Items ORDER BY rowid"), "1|2|3|5");
}

TEST_F(ExerciseDdl, WorksOnAnAttachedSchema) {
    execOk(m_db, "ATTACH DATABASE '" + m_dir.file("temporal.mdb") + "' AS tmp");
    Catalog scratch(m_db, "tmp");
    runDdl(m_db, scratch,
           createTable("Mayor", {textColumn("Cuenta", 8), column("Saldo", Type::Currency)}));
    runDdl(m_db, scratch, createIndex("cuenta", "Mayor", {"Cuenta"}));
    execOk(m_db, "INSERT INTO tmp.Mayor VALUES ('1101', 5), ('1102', 6)");
    runDdl(m_db, scratch, addColumn("MAYOR", counterColumn("Orden")));
    const TableInfo* t = scratch.table("Mayor");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->hasCounter);
    ASSERT_NE(t->index("cuenta"), nullptr);
    EXPECT_EQ(rowsOf(m_db, "SELECT Orden FROM tmp.Mayor ORDER BY Orden"), "1|2");
    EXPECT_EQ(m_catalog.table("Mayor"), nullptr);
    EXPECT_EQ(rowsOf(m_db, "SELECT count(*) FROM main.sqlite_schema WHERE name LIKE 'Mayor%'"),
              "0");
}

} // namespace
} // namespace jet::test
