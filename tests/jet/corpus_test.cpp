// The statements the program runs (tests/data/jet/corpus.sql): every one parses, the
// exercise schema builds with its keys and relation, the start-up's preparation and
// upgrade bring an older exercise database to that schema, and every statement runs on
// the exercise or scratch database, or fails with the Jet error its entry names.
#include "jet/database.h"
#include "jet/error.h"
#include "jet/parser.h"
#include "jet/text.h"
#include "support/sql_script.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace jet;

const std::string kDataDir = ZORV_SOURCE_DIR "/tests/data/jet/";
const std::string kScratchMark = "{SCRATCH}";

// One corpus entry with the markers of its comment line (the last one before it).
struct Entry {
    std::string feature;
    std::string sql;
    int line = 0;
    std::string on = "exercise"; // "exercise", "scratch" or "old-exercise"
    int expectedError = 0;
};

std::string markerValue(const std::string& comment, const std::string& marker) {
    auto at = comment.find("-- " + marker + ":");
    if (at == std::string::npos) return {};
    std::istringstream rest(comment.substr(at + marker.size() + 4));
    std::string value;
    rest >> value;
    return value;
}

std::vector<Entry> readCorpus() {
    std::vector<Entry> entries;
    for (const auto& script : zorv::test::readScript(kDataDir + "corpus.sql")) {
        Entry e;
        e.feature = script.comments.empty() ? "" : script.comments.back();
        e.sql = script.sql;
        e.line = script.line;
        if (auto on = markerValue(e.feature, "on"); !on.empty()) e.on = on;
        if (auto n = markerValue(e.feature, "expect-error"); !n.empty())
            e.expectedError = std::stoi(n);
        entries.push_back(std::move(e));
    }
    return entries;
}

std::string withScratch(std::string sql, const std::string& scratchPath) {
    for (auto at = sql.find(kScratchMark); at != std::string::npos; at = sql.find(kScratchMark))
        sql.replace(at, kScratchMark.size(), scratchPath);
    return sql;
}

std::string describe(const Entry& e, const std::string& problem) {
    return "corpus.sql:" + std::to_string(e.line) + " (" + e.feature + "): " + problem;
}

// Runs a statement to its end, reading every value of every row. Declared parameters get
// Null; names that resolve to nothing stay unbound, as the program leaves them.
void runToEnd(Database& db, const std::string& sql) {
    Params params;
    for (const auto& declared : parseStatement(sql).parameters)
        params.set(declared.name, Value());
    if (!Database::returnsRows(sql)) {
        db.execute(sql, params);
        return;
    }
    Cursor cursor = db.query(sql, params);
    while (cursor.next())
        for (int c = 0; c < int(cursor.columns().size()); ++c)
            cursor.value(c);
}

// The Jet error number a statement fails with; 0 when it runs.
int errorOf(Database& db, const std::string& sql) {
    try {
        runToEnd(db, sql);
    } catch (const Error& e) {
        return e.number();
    }
    return 0;
}

std::string checkOutcome(const Entry& e, int error) {
    if (error == e.expectedError) return {};
    if (e.expectedError == 0) return describe(e, "failed with Jet error " + std::to_string(error));
    return describe(e, "expected error " + std::to_string(e.expectedError) + ", got " +
                           std::to_string(error));
}

std::unique_ptr<Database> createDatabase(const std::string& path) {
    return Database::open(path, {.password = "clave-del-corpus", .create = true});
}

void runScriptFile(Database& db, const std::string& file) {
    for (const auto& entry : zorv::test::readScript(kDataDir + file))
        db.execute(entry.sql);
}

std::unique_ptr<Database> buildDatabase(const std::string& path, const std::string& schemaFile) {
    auto db = createDatabase(path);
    runScriptFile(*db, schemaFile);
    return db;
}

// A few rows in most exercise tables, so that statements meet data of every kind.
const char* const kExerciseRows[] = {
    "INSERT INTO Opciones (EjerFecha1, EjerFecha2, AsiAper, CuentaAper, REI, Provincia) "
    "VALUES (#01/01/2024#, #12/31/2024#, 1, '3101', '5301', 'CB')",
    "INSERT INTO Numeros (Asiento) VALUES (20)",
    "INSERT INTO Monedas (Moneda1, Moneda2) VALUES ('Pesos', 'Dólares')",
    "INSERT INTO Cotizaciones (Fecha, Moneda1, Moneda2) VALUES (#03/01/2024#, 1, 850.5)",
    "INSERT INTO Indices ([Year], Enero, febrero, marzo) VALUES (2024, 100, 120.5, 135.25)",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES "
    "('1', 'ACTIVO', 1, '', 0, '0')",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES "
    "('11', 'CAJA Y BANCOS', 1, '1', 0, '0')",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES "
    "('1101', 'Caja', 0, '11', 0, '1')",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES "
    "('2101', 'Proveedores', 0, '', 0, '0')",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES "
    "('3101', 'Resultados acumulados', 0, '', 0, '0')",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES "
    "('4101', 'Ventas', 0, '', 1, '0')",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES "
    "('5101', 'Compras', 0, '', 1, '1')",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES "
    "('5301', 'R.E.I.', 0, '', 1, Null)",
    "INSERT INTO TipoComp (Codigo, Nombre, Agrupa, TipoAgrupa, AsientoAgrupa) VALUES "
    "('VT', 'VENTAS', 'N', '1', '')",
    "INSERT INTO TipoComp (Codigo, Nombre, Agrupa, TipoAgrupa, AsientoAgrupa) VALUES "
    "('AC', 'AGRUPADO COMPRAS', 'S', '1', 'XC')",
    "INSERT INTO Modelos (Codigo, Cuenta, DH) VALUES ('VT', '1101', 0)",
    "INSERT INTO Modelos (Codigo, Cuenta, DH) VALUES ('VT', '4101', 1)",
    "INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle, Carga, Modificado, Agrupado, "
    "IdAgrupado) VALUES (1, #01/01/2024#, 'VT', 'ASIENTO DE APERTURA', #01/02/2024#, "
    "#01/02/2024#, 'N', 0)",
    "INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle, Carga, Agrupado, IdAgrupado) "
    "VALUES (15, #03/05/2024#, '', 'FC 0001-00000015 Proveedor', #03/05/2024#, 'N', 20)",
    "INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle, Carga, Agrupado) "
    "VALUES (16, #03/20/2024#, Null, 'FC 0001-00000016 Proveedor', #03/20/2024#, Null)",
    "INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle, Carga, Agrupado, IdAgrupado) "
    "VALUES (20, #03/31/2024#, 'AC', 'AGRUPADO COMPRAS Marzo', #04/01/2024#, 'S', 0)",
    "INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber, Unidad, PreUni) "
    "VALUES (1, #01/01/2024#, '1101', 'Saldo inicial', 1000, 0, 0, 0)",
    "INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) "
    "VALUES (1, #01/01/2024#, '3101', '', 0, 1000)",
    "INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber, Unidad, PreUni) "
    "VALUES (15, #03/05/2024#, '5101', 500.25, 0, 2, 250.125)",
    "INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber) "
    "VALUES (15, #03/05/2024#, '2101', 0, 500.25)",
    "INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber) "
    "VALUES (16, #03/20/2024#, '5101', 99.99, Null)",
    "INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber) "
    "VALUES (16, #03/20/2024#, '2101', Null, 100)",
    "INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber) "
    "VALUES (20, #03/31/2024#, '5101', 500.25, 0)",
    "INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber) "
    "VALUES (20, #03/31/2024#, '2101', 0, 500.25)",
    "INSERT INTO EstadoResultados (CodConcepto, NombreConcepto, Operacion, Posicion, Nivel) "
    "VALUES (1, 'Ventas netas', '+', 10, 1)",
    "INSERT INTO EstadoResultados (CodConcepto, NombreConcepto, Operacion, Posicion, Nivel) "
    "VALUES (2, 'Resultado bruto', '+', 20, 2)",
    "INSERT INTO EstadoResultados_Items (CodConcepto, Subcuenta) VALUES (1, '4101')",
    "INSERT INTO EstadoResultados_Items (CodConcepto, Subcuenta) VALUES (2, '1')",
    "INSERT INTO DiseñoAsientos (TipoAsiento, TipoCuenta, NumeroCuenta, DebeHaber) "
    "VALUES ('FC', 'Compras', '1101', 'D')",
};

std::string failures(const std::vector<std::string>& problems) {
    std::string text;
    for (const auto& p : problems)
        text += p + "\n";
    return text;
}

TEST(SqlCorpus, EveryEntryNamesItsFeatureAndParses) {
    std::vector<Entry> entries = readCorpus();
    ASSERT_GT(entries.size(), 250u) << "the corpus reader lost entries";
    std::vector<std::string> problems;
    for (const Entry& e : entries) {
        if (e.feature.empty()) problems.push_back(describe(e, "no comment line"));
        try {
            parseStatement(withScratch(e.sql, "/tmp/Temporal.mdb"));
        } catch (const Error& error) {
            if (error.number() != e.expectedError)
                problems.push_back(describe(e, "does not parse: " + std::to_string(error.number()) +
                                                   " " + error.description()));
        }
    }
    EXPECT_TRUE(problems.empty()) << failures(problems);
}

// Index names and their columns, "PrimaryKey*(Asiento)" for a primary unique index.
std::set<std::string> indexesOf(const TableInfo& t) {
    std::set<std::string> out;
    for (const auto& i : t.indexes) {
        std::string s = foldCase(i.name) + (i.primary ? "*" : i.unique ? "!" : "") + "(";
        for (const auto& c : i.columns)
            s += foldCase(c.name) + (c.descending ? " desc," : ",");
        out.insert(s + ")");
    }
    return out;
}

class ExerciseSchema : public testing::Test {
protected:
    zorv::test::TempDir dir;
    std::unique_ptr<Database> db =
        buildDatabase(dir.file("Empresa2024.mdb"), "exercise_schema.sql");
};

TEST_F(ExerciseSchema, HoldsEveryTableWithItsKeys) {
    std::vector<std::string> expected = {"Asientos",         "Asientos_Items",
                                         "Cotizaciones",     "DiseñoAsientos",
                                         "EstadoResultados", "EstadoResultados_Items",
                                         "Indices",          "LogGeneracionAsientos",
                                         "Modelos",          "Monedas",
                                         "Numeros",          "Opciones",
                                         "PlanCuentas",      "Provincias",
                                         "TipoComp"};
    std::vector<std::string> names = db->catalog().tableNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, expected);

    Catalog& c = db->catalog();
    EXPECT_EQ(indexesOf(*c.table("Asientos")),
              (std::set<std::string>{"asiento(asiento,)", "primarykey*(asiento,)"}));
    EXPECT_EQ(
        indexesOf(*c.table("Asientos_Items")),
        (std::set<std::string>{"asiento(asiento,)", "cuenta(cuenta,fecha,asiento,debe,haber,)"}));
    EXPECT_EQ(indexesOf(*c.table("PlanCuentas")),
              (std::set<std::string>{"numero(numero,)", "primarykey*(numero,)"}));
    EXPECT_EQ(indexesOf(*c.table("TipoComp")), (std::set<std::string>{"primarykey*(codigo,)"}));
    EXPECT_EQ(indexesOf(*c.table("Cotizaciones")), (std::set<std::string>{"primarykey*(fecha,)"}));
    EXPECT_EQ(indexesOf(*c.table("Indices")), (std::set<std::string>{"primarykey*(year,)"}));
    EXPECT_EQ(indexesOf(*c.table("EstadoResultados")),
              (std::set<std::string>{"primarykey*(codconcepto,)"}));

    const ColumnInfo* id = c.table("Asientos_Items")->column("ID");
    ASSERT_NE(id, nullptr);
    EXPECT_TRUE(id->counter);
    EXPECT_EQ(c.table("Asientos_Items")->column("Debe")->type, Type::Currency);
    EXPECT_EQ(c.table("Asientos")->column("Detalle")->size, 100);
    EXPECT_EQ(c.table("Asientos_Items")->column("CuenDesc")->size, 50);

    const auto& keys = c.table("Asientos_Items")->foreignKeys;
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].columns, std::vector<std::string>{"Asiento"});
    EXPECT_TRUE(equalsIgnoreCase(keys[0].referencedTable, "Asientos"));
    EXPECT_TRUE(keys[0].cascadeUpdate);
    EXPECT_TRUE(keys[0].cascadeDelete);
}

TEST_F(ExerciseSchema, LinesFollowTheirHeaderThroughTheRelation) {
    db->execute("INSERT INTO Asientos (Asiento, Fecha) VALUES (7, #03/15/2024#)");
    db->execute(
        "INSERT INTO Asientos_Items (Asiento, Cuenta, Debe, Haber) VALUES (7, '1101', 10, 0)");
    db->execute(
        "INSERT INTO Asientos_Items (Asiento, Cuenta, Debe, Haber) VALUES (7, '4101', 0, 10)");
    auto linesOf = [&](int entry) {
        Cursor c = db->query("SELECT Count(*) AS n FROM Asientos_Items WHERE Asiento = ?",
                             {Value::integer(entry)});
        return c.next() ? c.value(0).toInt() : -1;
    };
    db->execute("UPDATE Asientos SET Asiento = 8 WHERE Asiento = 7");
    EXPECT_EQ(linesOf(7), 0);
    EXPECT_EQ(linesOf(8), 2);
    db->execute("DELETE * FROM Asientos WHERE Asiento = 8");
    EXPECT_EQ(linesOf(8), 0);
    try {
        db->execute("INSERT INTO Asientos_Items (Asiento, Cuenta) VALUES (99, '1101')");
        ADD_FAILURE() << "a line without its header was accepted";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), kErrRelatedRecordRequired);
    }
}

TEST_F(ExerciseSchema, ProvincesAreTheTwentyFourJurisdictions) {
    Cursor c = db->query("SELECT Codigo, Nombre FROM Provincias ORDER BY Codigo");
    std::set<std::string> codes;
    while (c.next()) {
        std::string code = c.value(0).rawText();
        EXPECT_EQ(code.size(), 2u) << code;
        EXPECT_EQ(toUpper(code), code);
        EXPECT_FALSE(c.value(1).rawText().empty()) << code;
        codes.insert(code);
    }
    EXPECT_EQ(codes.size(), 24u);
    EXPECT_EQ(codes.count("CF"), 1u);
    EXPECT_EQ(codes.count("TF"), 1u);
}

// What makes two tables the same: columns with types and sizes, indexes, relations.
std::string structureOf(const TableInfo& t) {
    std::set<std::string> columns;
    for (const auto& c : t.columns)
        columns.insert(foldCase(c.name) + " " + typeName(c.type) + "(" + std::to_string(c.size) +
                       ")" + (c.counter ? " counter" : "") + (c.notNull ? " not null" : ""));
    std::string s;
    for (const auto& c : columns)
        s += c + "\n";
    for (const auto& i : indexesOf(t))
        s += "index " + i + "\n";
    for (const auto& k : t.foreignKeys)
        s += "relation " + foldCase(k.columns.front()) + " -> " + foldCase(k.referencedTable) +
             (k.cascadeUpdate ? " update" : "") + (k.cascadeDelete ? " delete" : "") + "\n";
    return s;
}

std::vector<Entry> entriesOn(const std::string& database) {
    std::vector<Entry> out;
    for (Entry& e : readCorpus())
        if (e.on == database) out.push_back(std::move(e));
    return out;
}

TEST(SqlCorpusUpgrade, BringsAnOlderExerciseDatabaseToTheCurrentSchema) {
    zorv::test::TempDir dir;
    auto old = buildDatabase(dir.file("Empresa2019.mdb"), "exercise_schema_older.sql");
    old->execute("INSERT INTO Opciones (EjerFecha1, EjerFecha2, AsiAper) VALUES (#1/1/2019#, "
                 "#12/31/2019#, 1)");
    old->execute("INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('1101', 'Caja', 0)");
    old->execute("INSERT INTO Asientos (Asiento, Fecha, Detalle, Carga) "
                 "VALUES (3, #3/15/2019#, 'FC 0001-00000123 Proveedor SA', #3/16/2019 9:30:00#)");
    old->execute("INSERT INTO Asientos_Items (Asiento, Cuenta, CuenDesc, Debe, Haber) "
                 "VALUES (3, '5101', 'Compra de mercaderías', 121.5, 0)");
    old->execute("INSERT INTO Asientos_Items (Asiento, Cuenta, CuenDesc, Debe, Haber) "
                 "VALUES (3, '2101', 'Proveedor SA', 0, 121.5)");

    std::vector<Entry> steps = entriesOn("old-exercise");
    ASSERT_GT(steps.size(), 50u);
    std::vector<std::string> problems;
    for (const Entry& e : steps)
        if (auto p = checkOutcome(e, errorOf(*old, e.sql)); !p.empty()) problems.push_back(p);
    ASSERT_TRUE(problems.empty()) << failures(problems);

    auto current = buildDatabase(dir.file("Actual.mdb"), "exercise_schema.sql");
    for (const std::string& name : current->catalog().tableNames()) {
        const TableInfo* upgraded = old->catalog().table(name);
        ASSERT_NE(upgraded, nullptr) << name << " missing after the upgrade";
        EXPECT_EQ(structureOf(*upgraded), structureOf(*current->catalog().table(name))) << name;
    }

    Cursor header = old->query("SELECT Detalle, Modificado, Carga, Agrupado FROM Asientos");
    ASSERT_TRUE(header.next());
    EXPECT_EQ(header.value(0).rawText(), "FC 0001-00000123 Proveedor SA");
    EXPECT_EQ(header.value(1), header.value(2));
    EXPECT_TRUE(header.value(3).isNull());
    Cursor lines = old->query("SELECT ID, CuenDesc FROM Asientos_Items ORDER BY ID");
    std::vector<std::pair<std::int64_t, std::string>> read;
    while (lines.next())
        read.emplace_back(lines.value(0).toInt(), lines.value(1).rawText());
    EXPECT_EQ(read, (std::vector<std::pair<std::int64_t, std::string>>{{1, "Compra de mercaderías"},
                                                                       {2, "Proveedor SA"}}));
    Cursor options =
        old->query("SELECT ZorvPath, Empresa, Sucursal, CtaCaja, CtaMonedaExt FROM Opciones");
    ASSERT_TRUE(options.next());
    EXPECT_EQ(options.value(0), Value::text(""));
    EXPECT_EQ(options.value(1).toInt(), 0);
    EXPECT_EQ(options.value(2).toInt(), 0);
    EXPECT_EQ(options.value(3), Value::text(""));
    EXPECT_EQ(options.value(4), Value::text(""));
    Cursor chart = old->query("SELECT Tipo FROM PlanCuentas");
    ASSERT_TRUE(chart.next());
    EXPECT_EQ(chart.value(0).toInt(), 0);
}

// Every other entry, in file order: exercise statements each in a transaction that is
// rolled back (so each meets the same rows), except those reaching the scratch database
// through IN, which cannot attach it inside a transaction; scratch statements in sequence,
// since each report drops and creates its own work table.
TEST(SqlCorpusRun, EveryStatementRunsOnItsDatabase) {
    zorv::test::TempDir dir;
    std::string scratchPath = dir.file("Temporal.mdb");
    auto scratch = buildDatabase(scratchPath, "scratch_schema.sql");
    auto exercise = buildDatabase(dir.file("Empresa2024.mdb"), "exercise_schema.sql");
    for (const char* row : kExerciseRows)
        exercise->execute(row);

    std::vector<std::string> problems;
    int run = 0;
    for (const Entry& e : readCorpus()) {
        if (e.on == "old-exercise") continue;
        std::string sql = withScratch(e.sql, scratchPath);
        int error = 0;
        if (e.on == "scratch") {
            error = errorOf(*scratch, sql);
        } else if (sql != e.sql) {
            error = errorOf(*exercise, sql);
        } else {
            exercise->beginTransaction();
            error = errorOf(*exercise, sql);
            exercise->rollback();
        }
        ++run;
        if (auto p = checkOutcome(e, error); !p.empty()) problems.push_back(p);
    }
    EXPECT_GT(run, 180);
    EXPECT_TRUE(problems.empty()) << failures(problems);
}

} // namespace
