// The exercise's repair: the layer's repair with the exercise schema and the book check.
#include "core/manager/exercise_repair.h"

#include "core/db/exercise_schema.h"

#include "jet/database.h"

#include <QFile>

#include <vector>

namespace zorv {

namespace {

// The rule of the book a salvage breaks most: a line on an account the damage took out of
// the chart. The full book check (checkBook, with the store's invariants) takes this place
// once it is in the tree.
std::vector<jet::BookFinding> linesOnMissingAccounts(jet::Database& exercise) {
    std::vector<jet::BookFinding> findings;
    if (!exercise.catalog().table("PlanCuentas")) return findings; // a bare journal
    jet::Cursor c = exercise.query(
        "SELECT DISTINCT i.Asiento FROM Asientos_Items AS i WHERE i.Cuenta Is Null OR NOT "
        "EXISTS (SELECT 1 FROM PlanCuentas AS p WHERE p.Numero = i.Cuenta)");
    while (c.next())
        findings.push_back({c.value(0).isNull() ? 0 : c.value(0).toInt(),
                            "tiene renglones en una cuenta que no está en el plan de cuentas"});
    return findings;
}

} // namespace

jet::RepairOptions exerciseRepairOptions() {
    jet::RepairOptions options;
    for (std::string_view sql : exerciseSchemaStatements())
        options.schema.emplace_back(sql);
    options.bookCheck = linesOnMissingAccounts;
    return options;
}

jet::RepairReport repairExercise(const QString& path, const QString& password) {
    return jet::repairDatabase(QFile::encodeName(path).toStdString(), password.toStdString(),
                               exerciseRepairOptions());
}

} // namespace zorv
