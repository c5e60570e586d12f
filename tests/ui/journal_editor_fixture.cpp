// The entry editor tests' exercise: a small chart, the type FC with its template.
#include "ui/journal_editor_fixture.h"

#include "core/db/exercise_schema.h"
#include "ui/ui_fixtures.h"

namespace zorv::test {

namespace {

// These statements run in order on a new exercise database. The exercise dates are Jet date
// literals, month first, so #12/31/2024# is 31 December. Account 1 is the only one with IMPUTABLE
// 1, and the tests treat it as the grouping account. In Modelos, DH 0 puts a template line on the
// debit side and 1 on the credit side, and the tests find FC's lines in the order inserted.
const char* const kSeed[] = {
    "UPDATE Opciones SET EjerFecha1 = #01/01/2024#, EjerFecha2 = #12/31/2024#",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('1', 'Activo', 1)",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('1101', 'Caja', 0)",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('1102', 'Banco', 0)",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('2101', 'Proveedores', 0)",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('4101', 'Ventas', 0)",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('5101', 'Compras', 0)",
    "INSERT INTO TipoComp (Codigo, Nombre, Agrupa) VALUES ('FC', 'Factura de compra', 'N')",
    "INSERT INTO Modelos (Codigo, Cuenta, DH) VALUES ('FC', '5101', 0)",
    "INSERT INTO Modelos (Codigo, Cuenta, DH) VALUES ('FC', '1102', 0)",
    "INSERT INTO Modelos (Codigo, Cuenta, DH) VALUES ('FC', '2101', 1)",
};

} // namespace

// Creates Empresa.mdb with databasePassword() and runs every seed statement on it.
std::unique_ptr<jet::Database> seededExercise(const TempDir& dir) {
    auto db =
        createExerciseDatabase(QString::fromStdString(dir.file("Empresa.mdb")), databasePassword());
    for (const char* sql : kSeed)
        db->execute(sql);
    return db;
}

std::unique_ptr<jet::Database> scratchIn(const TempDir& dir) {
    return jet::Database::open(dir.file("Temporal.mdb"),
                               {.password = databasePassword().toStdString(), .create = true});
}

// Opens the Empresa.mdb that seededExercise made without create, so that call must come first. The
// scratch database is a separate file, Scratch.mdb.
void openInContext(const TempDir& dir, ExerciseContext& context) {
    context.setExercise(jet::Database::open(dir.file("Empresa.mdb"),
                                            {.password = databasePassword().toStdString()}));
    context.setScratch(jet::Database::open(
        dir.file("Scratch.mdb"), {.password = databasePassword().toStdString(), .create = true}));
    context.setPeriod(QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"));
}

} // namespace zorv::test
