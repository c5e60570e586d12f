// The empty exercise database: the same structure as the reference script of the exercise
// schema, the stored queries with their exact texts, the first rows, the relation at work,
// and the Template.mdb the build writes.
#include "core/common/scripted_interaction.h"
#include "core/db/exercise_schema.h"
#include "core/db/schema_upgrade.h"
#include "db_fixtures.h"
#include "jet/definitions.h"
#include "jet/error.h"
#include "jet/text.h"
#include "support/sql_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace zorv {
namespace {

using test::column;
using test::structureOf;

TEST(ExerciseTemplate, HasTheStructureOfTheReferenceScript) {
    test::TempDir dir;
    auto fresh = test::freshExercise(dir);
    auto reference = jet::Database::open(dir.file("Referencia.mdb"),
                                         {.password = test::fixturePassword(), .create = true});
    for (const auto& entry :
         test::readScript(ZORV_SOURCE_DIR "/tests/data/jet/exercise_schema.sql"))
        reference->execute(entry.sql);

    EXPECT_EQ(structureOf(*fresh), structureOf(*reference));
    EXPECT_EQ(column(*fresh, "SELECT Codigo & ' ' & Nombre FROM Provincias ORDER BY Codigo"),
              column(*reference, "SELECT Codigo & ' ' & Nombre FROM Provincias ORDER BY Codigo"));
}

TEST(ExerciseTemplate, NamesTheKeysAndIndexesTheProgramOpens) {
    test::TempDir dir;
    auto db = test::freshExercise(dir);
    auto tables = structureOf(*db);
    EXPECT_NE(tables["asientos_items"].find("index cuenta (cuenta fecha asiento debe haber )"),
              std::string::npos);
    EXPECT_NE(tables["asientos_items"].find("id Long(4) counter"), std::string::npos);
    EXPECT_NE(tables["asientos_items"].find("relation asiento -> asientos.asiento update delete"),
              std::string::npos);
    EXPECT_NE(tables["asientos"].find("index primarykey unique primary (asiento )"),
              std::string::npos);
    EXPECT_NE(tables["indices"].find("index primarykey unique primary (year )"), std::string::npos);
    EXPECT_NE(tables["estadoresultados"].find("index primarykey unique primary (codconcepto )"),
              std::string::npos);
    EXPECT_EQ(jet::columnSize(*db, "DISEÑOASIENTOS", "NumeroCuenta"), 10);
}

TEST(ExerciseTemplate, KeepsTheStoredQueriesWithTheirExactTexts) {
    test::TempDir dir;
    auto db = test::freshExercise(dir);
    const std::map<std::string, std::string> expected = {
        {"qrySaldoCuenta",
         "PARAMETERS [pCuentaD] Text, [pCuentaH] Text, [pFechaD] DateTime, [pFechaH] DateTime;"
         "SELECT Cuenta, Sum(Debe-Haber) AS Saldo FROM Asientos_Items WHERE Cuenta BETWEEN "
         "[pCuentaD] AND [pCuentaH] AND Fecha BETWEEN [pFechaD] AND [pFechaH] GROUP BY Cuenta;"},
        {"qryTotalDebeHaberByAsiento",
         "PARAMETERS [pAsientoD] Long, [pAsientoH] Long; SELECT Asiento, Sum(Debe) AS TotalDebe, "
         "Sum(Haber) AS TotalHaber, Sum(Debe-Haber) AS Diferencia FROM Asientos_Items WHERE "
         "Asiento BETWEEN [pAsientoD] AND [pAsientoH] GROUP BY Asiento;"},
    };
    EXPECT_EQ(test::storedQueriesOf(*db), expected);

    // The balance query runs on entries written into the fresh file.
    db->execute("INSERT INTO Asientos (Asiento, Fecha) VALUES (1, #3/1/2024#)");
    db->execute("INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber) "
                "VALUES (1, #3/1/2024#, '1101', 100, 0)");
    jet::Params p;
    p.set("pCuentaD", jet::Value::text("1")).set("pCuentaH", jet::Value::text("9"));
    p.set("pFechaD", jet::Value::text("01/01/2024")).set("pFechaH", jet::Value::text("31/12/2024"));
    jet::Recordset rs = jet::openQueryDef(*db, "qrySaldoCuenta", p);
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.field("Saldo").toCurrency(), jet::Currency::fromUnits(1000000));
}

TEST(ExerciseTemplate, HoldsTheFirstRowsAndNoEntries) {
    test::TempDir dir;
    auto db = test::freshExercise(dir);
    const std::vector<std::string> one = {"1"};
    EXPECT_EQ(column(*db, "SELECT Count(*) FROM Opciones"), one);
    EXPECT_EQ(column(*db, "SELECT Count(*) FROM Monedas"), one);
    EXPECT_EQ(column(*db, "SELECT Asiento FROM Numeros"), std::vector<std::string>{"0"});
    EXPECT_EQ(column(*db, "SELECT ZorvPath & '|' & Empresa & '|' & CtaCaja FROM Opciones"),
              std::vector<std::string>{"|0|"});
    EXPECT_EQ(column(*db, "SELECT Moneda1 & '|' & Moneda2 FROM Monedas"),
              std::vector<std::string>{"Pesos|"});
    for (const char* table : {"Asientos", "Asientos_Items", "PlanCuentas", "TipoComp"})
        EXPECT_EQ(column(*db, std::string("SELECT Count(*) FROM ") + table),
                  std::vector<std::string>{"0"})
            << table;

    std::set<std::string> codes;
    for (const std::string& code : column(*db, "SELECT Codigo FROM Provincias")) {
        EXPECT_EQ(code.size(), 2u) << code;
        EXPECT_EQ(jet::toUpper(code), code);
        codes.insert(code);
    }
    EXPECT_EQ(codes.size(), 24u);
}

TEST(ExerciseTemplate, HeadersCarryTheirLinesWhenRenumberedOrDeleted) {
    test::TempDir dir;
    auto db = test::freshExercise(dir);
    db->execute("INSERT INTO Asientos (Asiento, Fecha) VALUES (7, #3/1/2024#)");
    db->execute(
        "INSERT INTO Asientos_Items (Asiento, Cuenta, Debe, Haber) VALUES (7, '1101', 5, 0)");
    db->execute(
        "INSERT INTO Asientos_Items (Asiento, Cuenta, Debe, Haber) VALUES (7, '2101', 0, 5)");
    db->execute("UPDATE Asientos SET Asiento = 8 WHERE Asiento = 7");
    EXPECT_EQ(column(*db, "SELECT Asiento FROM Asientos_Items ORDER BY ID"),
              (std::vector<std::string>{"8", "8"}));
    db->execute("DELETE * FROM Asientos WHERE Asiento = 8");
    EXPECT_EQ(column(*db, "SELECT Count(*) FROM Asientos_Items"), std::vector<std::string>{"0"});
}

TEST(ExerciseTemplate, IsNeverWrittenOverAnExistingFile) {
    test::TempDir dir;
    auto first = test::freshExercise(dir, "Empresa.mdb");
    first->execute("INSERT INTO PlanCuentas (Numero, Nombre) VALUES ('1', 'ACTIVO')");
    first.reset();
    try {
        test::freshExercise(dir, "Empresa.mdb");
        ADD_FAILURE() << "an existing file was accepted";
    } catch (const jet::Error& e) {
        EXPECT_EQ(e.number(), jet::kErrDatabaseExists);
    }
    auto again =
        jet::Database::open(dir.file("Empresa.mdb"), {.password = test::fixturePassword()});
    EXPECT_EQ(column(*again, "SELECT Nombre FROM PlanCuentas"), std::vector<std::string>{"ACTIVO"});
}

#ifdef ZORV_TEMPLATE_PATH
// The file the build writes opens with the default password and is up to date.
TEST(ExerciseTemplate, TheBuiltTemplateIsCurrent) {
    ASSERT_TRUE(std::filesystem::exists(ZORV_TEMPLATE_PATH));
    test::TempDir dir;
    const std::string copy = dir.file("Template.mdb");
    std::filesystem::copy_file(ZORV_TEMPLATE_PATH, copy);
    auto built = jet::Database::open(copy, {.password = test::fixturePassword()});
    auto fresh = test::freshExercise(dir);
    EXPECT_EQ(structureOf(*built), structureOf(*fresh));
    EXPECT_EQ(test::storedQueriesOf(*built), test::storedQueriesOf(*fresh));
    ScriptedInteraction ui;
    EXPECT_TRUE(upgradeSchema(*built, ui).executed.empty());
}
#endif

} // namespace
} // namespace zorv
