// Builders and structure descriptions for the db tests.
#include "db_fixtures.h"

#include "core/common/user_settings.h"
#include "core/db/exercise_schema.h"
#include "jet/definitions.h"
#include "jet/text.h"
#include "support/sql_script.h"

#include <QString>

#include <set>

namespace zorv::test {

namespace {

const std::string kOlderScript = ZORV_SOURCE_DIR "/tests/data/jet/exercise_schema_older.sql";

const char* const kOldRows[] = {
    "INSERT INTO Opciones (EjerFecha1, EjerFecha2, AsiAper, CUIT) "
    "VALUES (#1/1/2019#, #12/31/2019#, 1, '30-12345678-9')",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('1101', 'Caja', 0)",
    "INSERT INTO TipoComp (Codigo, Nombre) VALUES ('FC', 'Factura de compra')",
    "INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle, Carga) VALUES "
    "(3, #3/15/2019#, 'FC', 'FC 0001-00000123 Proveedor SA', #3/16/2019 9:30:00#)",
    "INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) "
    "VALUES (3, #3/15/2019#, '5101', 'Compra de mercaderías', 121.5, 0)",
    "INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) "
    "VALUES (3, #3/15/2019#, '2101', 'Proveedor SA', 0, 121.5)",
};

std::string replaced(std::string sql, const std::pair<std::string, std::string>& edit) {
    for (auto at = sql.find(edit.first); at != std::string::npos;
         at = sql.find(edit.first, at + edit.second.size()))
        sql.replace(at, edit.first.size(), edit.second);
    return sql;
}

std::string describeColumn(const jet::FieldDef& f) {
    return jet::foldCase(f.name) + " " + jet::typeName(f.type) + "(" + std::to_string(f.size) +
           ")" + (f.counter ? " counter" : "") + (f.required ? " required" : "");
}

std::string describeIndex(const jet::IndexDef& ix) {
    std::string s = "index " + jet::foldCase(ix.name) + (ix.unique ? " unique" : "") +
                    (ix.primary ? " primary" : "") + " (";
    for (const auto& c : ix.columns)
        s += jet::foldCase(c) + " ";
    return s + ")";
}

std::string describeTable(jet::Database& db, const std::string& name) {
    std::set<std::string> lines;
    for (const auto& f : jet::tableFields(db, name))
        lines.insert(describeColumn(f));
    for (const auto& ix : jet::tableIndexes(db, name))
        lines.insert(describeIndex(ix));
    for (const auto& k : db.catalog().table(name)->foreignKeys)
        lines.insert("relation " + jet::foldCase(k.columns.front()) + " -> " +
                     jet::foldCase(k.referencedTable) + "." +
                     jet::foldCase(k.referencedColumns.front()) +
                     (k.cascadeUpdate ? " update" : "") + (k.cascadeDelete ? " delete" : ""));
    std::string s;
    for (const auto& l : lines)
        s += l + "\n";
    return s;
}

} // namespace

std::string fixturePassword() {
    return UserSettings::defaultDatabasePassword().toStdString();
}

std::unique_ptr<jet::Database> freshExercise(const TempDir& dir, const std::string& name) {
    return createExerciseDatabase(QString::fromStdString(dir.file(name)),
                                  QString::fromStdString(fixturePassword()));
}

OldExercise& OldExercise::edit(std::string from, std::string to) {
    m_edits.emplace_back(std::move(from), std::move(to));
    return *this;
}

OldExercise& OldExercise::then(std::string sql) {
    m_after.push_back(std::move(sql));
    return *this;
}

std::unique_ptr<jet::Database> OldExercise::build(const TempDir& dir,
                                                  const std::string& name) const {
    auto db = jet::Database::open(dir.file(name), {.password = fixturePassword(), .create = true});
    for (const ScriptEntry& entry : readScript(kOlderScript)) {
        std::string sql = entry.sql;
        for (const auto& e : m_edits)
            sql = replaced(std::move(sql), e);
        db->execute(sql);
    }
    for (const char* row : kOldRows)
        db->execute(row);
    for (const std::string& sql : m_after)
        db->execute(sql);
    return db;
}

std::map<std::string, std::string> structureOf(jet::Database& db) {
    std::map<std::string, std::string> tables;
    for (const std::string& name : jet::tableNames(db))
        tables[jet::foldCase(name)] = describeTable(db, name);
    return tables;
}

std::map<std::string, std::string> storedQueriesOf(jet::Database& db) {
    std::map<std::string, std::string> queries;
    for (const auto& q : jet::queryDefs(db))
        queries[q.name] = q.sql;
    return queries;
}

std::vector<std::string> column(jet::Database& db, const std::string& sql) {
    std::vector<std::string> values;
    jet::Cursor rows = db.query(sql);
    while (rows.next()) {
        const jet::Value v = rows.value(0);
        values.push_back(v.isNull() ? "NULL" : v.toText());
    }
    return values;
}

} // namespace zorv::test
