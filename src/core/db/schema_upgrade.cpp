// The upgrade steps as data, and the loop that runs them. The statements are kept exactly
// as older versions of the program wrote them (letter case included): files upgraded by
// those versions and by this one must end up alike.
#include "core/db/schema_upgrade.h"

#include "core/db/structural_tests.h"
#include "core/journal/transaction_scope.h"

namespace zorv {

namespace {

using Kind = UpgradeTest::Kind;

UpgradeTest sizeIs(std::string table, std::string column, int size) {
    return {Kind::ColumnSizeIs, std::move(table), std::move(column), size};
}
UpgradeTest noColumn(std::string table, std::string column) {
    return {Kind::ColumnMissing, std::move(table), std::move(column)};
}
UpgradeTest noTable(std::string table) {
    return {Kind::TableMissing, std::move(table), {}};
}

// Steps 10 to 20: the companion program's accounts, added to Opciones one by one.
void addCompanionAccounts(std::vector<UpgradeStep>& steps) {
    static const char* const kAccounts[] = {"CtaCaja",        "CtaBancos",   "CtaValoresDep",
                                            "CtaDeudoresVen", "CtaVentas",   "CtaDebitoFis",
                                            "CtaCupones",     "CtaTickets",  "CtaMercaderias",
                                            "CtaCMV",         "CtaMonedaExt"};
    for (const std::string name : kAccounts) {
        const int number = int(steps.size()) + 1;
        steps.push_back({number,
                         noColumn("Opciones", name),
                         {"ALTER TABLE Opciones ADD COLUMN " + name + " TEXT(8)",
                          "UPDATE Opciones SET " + name + " = ''"}});
    }
}

std::vector<UpgradeStep> buildSteps() {
    std::vector<UpgradeStep> steps = {
        {1,
         sizeIs("Asientos_Items", "CuenDesc", 30),
         {"ALTER TABLE Asientos_Items ADD COLUMN CuenDescX TEXT(50)",
          "UPDATE Asientos_Items SET CuenDescX = CuenDesc",
          "ALTER TABLE Asientos_ITems DROP COLUMN CuenDesc",
          "ALTER TABLE Asientos_Items ADD COLUMN CuenDesc TEXT(50)",
          "UPDATE Asientos_Items SET CuenDesc = CuenDescX",
          "ALTER TABLE Asientos_Items DROP COLUMN CuenDescX"},
         Widening{"Asientos_Items", "CuenDesc", "CuenDescX", 50}},
        {2,
         noColumn("PlanCuentas", "Tipo"),
         {"ALTER TABLE PlanCuentas ADD COLUMN Tipo INTEGER", "UPDATE PlanCuentas SET Tipo=0"}},
        {3,
         sizeIs("Asientos", "Detalle", 30),
         {"ALTER TABLE Asientos ADD COLUMN Detalle2 TEXT(100)",
          "UPDATE Asientos SET Detalle2 = Detalle", "ALTER TABLE Asientos DROP COLUMN Detalle",
          "ALTER TABLE Asientos ADD COLUMN Detalle TEXT(100)",
          "UPDATE Asientos SET Detalle = Detalle2", "ALTER TABLE Asientos DROP COLUMN Detalle2"},
         Widening{"Asientos", "Detalle", "Detalle2", 100}},
        {4, noColumn("Asientos_Items", "ID"), {"ALTER TABLE Asientos_Items ADD COLUMN ID COUNTER"}},
        {5,
         noColumn("Opciones", "ZorvPath"),
         {"ALTER TABLE Opciones ADD COLUMN ZorvPath TEXT(255)",
          "UPDATE Opciones SET ZorvPath = ''"}},
        {6,
         noColumn("Opciones", "Empresa"),
         {"ALTER TABLE Opciones ADD COLUMN Empresa LONG", "UPDATE Opciones SET Empresa = 0"}},
        {7,
         noColumn("Opciones", "Sucursal"),
         {"ALTER TABLE Opciones ADD COLUMN Sucursal LONG", "UPDATE Opciones SET Sucursal = 0"}},
        {8,
         noTable("EstadoResultados"),
         {"CREATE TABLE EstadoResultados"
          " (CodConcepto LONG Constraint PrimaryKey PRIMARY KEY, "
          "  NombreConcepto TEXT(100), "
          "  TipoConcepto INTEGER, "
          "  Operacion TEXT(1), "
          "  Posicion LONG)"}},
        {9,
         noTable("EstadoResultados_Items"),
         {"CREATE TABLE EstadoResultados_Items"
          " (CodConcepto LONG, "
          "  Subcuenta TEXT(8))"}},
    };
    addCompanionAccounts(steps);
    std::vector<UpgradeStep> rest = {
        {21,
         noColumn("EstadoResultados", "Nivel"),
         {"ALTER TABLE EstadoResultados ADD COLUMN Nivel INTEGER",
          "UPDATE EstadoResultados SET Nivel = 0"}},
        // Only files whose design table predates step 8 lack it; step 8 makes it LONG.
        {22,
         noColumn("EstadoResultados", "Posicion"),
         {"ALTER TABLE EstadoResultados ADD COLUMN Posicion INTEGER",
          "UPDATE EstadoResultados SET Posicion = 0"}},
        {23,
         noTable("LogGeneracionAsientos"),
         {"CREATE TABLE LogGeneracionAsientos (HoraProceso DATETIME, FechaDesde DATETIME, "
          "FechaHasta DATETIME, Observaciones TEXT(255))"}},
        {24,
         noColumn("Asientos", "Agrupado"),
         {"ALTER TABLE Asientos ADD COLUMN Agrupado TEXT(1)"}},
        {25,
         noColumn("Asientos", "IdAgrupado"),
         {"ALTER TABLE Asientos ADD COLUMN IdAgrupado LONG"}},
        {26, noColumn("TipoComp", "Agrupa"), {"ALTER TABLE TipoComp ADD COLUMN Agrupa TEXT(1)"}},
        {27,
         noColumn("TipoComp", "TipoAgrupa"),
         {"ALTER TABLE TipoComp ADD COLUMN TipoAgrupa TEXT(1)"}},
        {28,
         noColumn("TipoComp", "AsientoAgrupa"),
         {"ALTER TABLE TipoComp ADD COLUMN AsientoAgrupa TEXT(2)"}},
        // The company's legal name, for the heading of the books.
        {29,
         noColumn("Opciones", "RazonSocial"),
         {"ALTER TABLE Opciones ADD COLUMN RazonSocial TEXT(100)"}},
    };
    steps.insert(steps.end(), rest.begin(), rest.end());
    return steps;
}

// Whether the step's statements are due. Throws jet::Error when the size cannot be read.
bool calledFor(jet::Database& db, const UpgradeTest& test) {
    switch (test.kind) {
    case Kind::ColumnSizeIs:
        return definedColumnSize(db, test.table, test.column) == test.size;
    case Kind::ColumnMissing:
        return !hasColumn(db, test.table, test.column);
    case Kind::TableMissing:
        return !hasTable(db, test.table);
    }
    return false;
}

// What finishes a widening an older run left half done: with the column gone, it comes
// back widened; with the column already widened, the texts were perhaps not copied back;
// with the column still narrow, the copy is simply dropped and the step runs again.
std::vector<std::string> resumeWidening(jet::Database& db, const Widening& w) {
    if (!hasColumn(db, w.table, w.temporary)) return {};
    const std::string copyBack = "UPDATE " + w.table + " SET " + w.column + " = " + w.temporary;
    const std::string dropCopy = "ALTER TABLE " + w.table + " DROP COLUMN " + w.temporary;
    if (!hasColumn(db, w.table, w.column))
        return {"ALTER TABLE " + w.table + " ADD COLUMN " + w.column + " TEXT(" +
                    std::to_string(w.size) + ")",
                copyBack, dropCopy};
    if (definedColumnSize(db, w.table, w.column) == w.size) return {copyBack, dropCopy};
    return {dropCopy};
}

// The statements the step needs now: the resumption of a widening, then the step's own
// when its test calls for them (a resumption that only dropped the copy leaves the column
// narrow). Throws jet::Error when a test cannot be answered.
std::vector<std::string> dueStatements(jet::Database& db, const UpgradeStep& step) {
    std::vector<std::string> due;
    if (step.widening) due = resumeWidening(db, *step.widening);
    if (due.size() > 1) return due;
    if (calledFor(db, step.test) || !due.empty())
        due.insert(due.end(), step.statements.begin(), step.statements.end());
    return due;
}

// Runs one step in its own transaction, adding what it did to `result`; returns the
// failure that ends it (the transaction then rolled back).
std::optional<UpgradeFailure> runStep(jet::Database& db, const UpgradeStep& step,
                                      UpgradeResult& result) {
    std::vector<std::string> due;
    try {
        due = dueStatements(db, step);
    } catch (const jet::Error& e) {
        return UpgradeFailure{step.number, {}, e};
    }
    if (due.empty()) return std::nullopt;
    std::optional<TransactionScope> transaction;
    try {
        transaction.emplace(db);
        due = dueStatements(db, step); // another user may have upgraded meanwhile
    } catch (const jet::Error& e) {
        return UpgradeFailure{step.number, due.front(), e};
    }
    if (due.empty()) return std::nullopt;
    for (const std::string& sql : due) {
        try {
            db.execute(sql);
        } catch (const jet::Error& e) {
            return UpgradeFailure{step.number, sql, e};
        }
    }
    try {
        transaction->commit();
    } catch (const jet::Error& e) {
        return UpgradeFailure{step.number, {}, e};
    }
    result.stepsApplied.push_back(step.number);
    result.executed.insert(result.executed.end(), due.begin(), due.end());
    return std::nullopt;
}

} // namespace

const std::vector<UpgradeStep>& schemaUpgradeSteps() {
    static const std::vector<UpgradeStep> steps = buildSteps();
    return steps;
}

UpgradeResult upgradeSchema(jet::Database& db, Interaction& ui) {
    UpgradeResult result;
    ui.setBusy(true);
    for (const UpgradeStep& step : schemaUpgradeSteps()) {
        result.failure = runStep(db, step, result);
        if (result.failure) break;
    }
    ui.setBusy(false);
    if (result.failure)
        ui.message(QString::fromStdString(result.failure->error.description()), Icon::Warning);
    return result;
}

} // namespace zorv
