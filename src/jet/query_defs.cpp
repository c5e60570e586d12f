// Stored queries (QueryDefs) of a catalog, kept in the layer's table zorv_querydefs,
// which is made on the first save. Names compare as Jet compares them (accents and
// non-ASCII letters included), which SQLite's NOCASE on the key column does not do, so
// every lookup goes through the catalog's own comparison.
#include "jet/catalog.h"

#include "jet/schema_sql.h"
#include "jet/sqlite_error.h"
#include "jet/text.h"

#include <sqlite3.h>

#include <algorithm>

namespace jet {

using schema::SchemaQuery;

namespace {

constexpr std::string_view kTable = "zorv_querydefs";

bool tableExists(sqlite3* db, const std::string& schemaName) {
    SchemaQuery q(db, "SELECT 1 FROM " + quoteIdentifier(schemaName) +
                          ".sqlite_schema WHERE type = 'table' AND name = ?1");
    q.bind(1, kTable);
    return q.step();
}

std::vector<QueryDefInfo> readAll(sqlite3* db, const std::string& schemaName) {
    std::vector<QueryDefInfo> all;
    if (!tableExists(db, schemaName)) return all;
    SchemaQuery q(db, "SELECT Name, Sql FROM " + schema::qualifiedName(schemaName, kTable));
    while (q.step())
        all.push_back({q.text(0), q.text(1)});
    return all;
}

void removeStored(sqlite3* db, const std::string& schemaName, const std::string& storedName) {
    SchemaQuery q(db, "DELETE FROM " + schema::qualifiedName(schemaName, kTable) +
                          " WHERE Name = ?1 COLLATE BINARY");
    q.bind(1, storedName);
    q.step();
}

} // namespace

std::vector<QueryDefInfo> Catalog::queryDefs() {
    std::vector<QueryDefInfo> all = readAll(m_db, m_schema);
    std::sort(all.begin(), all.end(), [](const QueryDefInfo& a, const QueryDefInfo& b) {
        return compareText(a.name, b.name) < 0;
    });
    return all;
}

std::optional<QueryDefInfo> Catalog::queryDef(std::string_view name) {
    for (QueryDefInfo& q : readAll(m_db, m_schema))
        if (equalsIgnoreCase(q.name, name)) return std::move(q);
    return std::nullopt;
}

void Catalog::saveQueryDef(const std::string& name, const std::string& sql) {
    execRaw(m_db, "SAVEPOINT jet_querydef");
    try {
        execRaw(m_db, "CREATE TABLE IF NOT EXISTS " + schema::qualifiedName(m_schema, kTable) +
                          " (Name TEXT PRIMARY KEY COLLATE NOCASE, Sql TEXT)");
        if (auto old = queryDef(name)) removeStored(m_db, m_schema, old->name);
        SchemaQuery insert(m_db, "INSERT INTO " + schema::qualifiedName(m_schema, kTable) +
                                     " (Name, Sql) VALUES (?1, ?2)");
        insert.bind(1, name).bind(2, sql);
        insert.step();
    } catch (...) {
        sqlite3_exec(m_db, "ROLLBACK TO jet_querydef; RELEASE jet_querydef", nullptr, nullptr,
                     nullptr);
        throw;
    }
    execRaw(m_db, "RELEASE jet_querydef");
}

bool Catalog::deleteQueryDef(std::string_view name) {
    auto old = queryDef(name);
    if (!old) return false;
    removeStored(m_db, m_schema, old->name);
    return true;
}

} // namespace jet
