// TableDefs, Fields, Indexes and QueryDefs read from the catalog of a database.
#include "jet/definitions.h"

#include "jet/error.h"
#include "jet/parser.h"
#include "jet/recordset_impl.h"

namespace jet {
namespace {

constexpr int kErrObjectExists = 3012;

const TableInfo& requireTable(Database& db, std::string_view name) {
    const TableInfo* t = db.catalog().table(name);
    if (!t) raise(kErrNoSuchTable, std::string(name));
    return *t;
}

QueryDef describe(const QueryDefInfo& info) {
    QueryDef q{info.name, info.sql, {}};
    for (const auto& p : parseStatement(info.sql).parameters)
        q.parameters.push_back({p.name, p.type});
    return q;
}

QueryDefInfo requireQuery(Database& db, std::string_view name) {
    auto q = db.catalog().queryDef(name);
    if (!q) raise(kErrNoSuchField, std::string(name));
    return *q;
}

} // namespace

std::vector<std::string> tableNames(Database& db) {
    return db.catalog().tableNames();
}

bool tableExists(Database& db, std::string_view table) {
    return db.catalog().table(table) != nullptr;
}

bool columnExists(Database& db, std::string_view table, std::string_view column) {
    const TableInfo* t = db.catalog().table(table);
    return t && t->column(column);
}

int columnSize(Database& db, std::string_view table, std::string_view column) {
    const ColumnInfo* c = requireTable(db, table).column(column);
    if (!c) raise(kErrNoSuchField, std::string(column));
    return c->size;
}

std::vector<FieldDef> tableFields(Database& db, std::string_view table) {
    std::vector<FieldDef> out;
    for (const auto& c : requireTable(db, table).columns)
        out.push_back({c.name, c.type, c.size, c.counter, c.notNull});
    return out;
}

std::vector<IndexDef> tableIndexes(Database& db, std::string_view table) {
    std::vector<IndexDef> out;
    for (const auto& ix : requireTable(db, table).indexes) {
        IndexDef d{ix.name, ix.unique, ix.primary, {}};
        for (const auto& c : ix.columns)
            d.columns.push_back(c.name);
        out.push_back(std::move(d));
    }
    return out;
}

std::vector<QueryDef> queryDefs(Database& db) {
    std::vector<QueryDef> out;
    for (const auto& q : db.catalog().queryDefs())
        out.push_back(describe(q));
    return out;
}

std::optional<QueryDef> queryDef(Database& db, std::string_view name) {
    auto q = db.catalog().queryDef(name);
    if (!q) return std::nullopt;
    return describe(*q);
}

void saveQueryDef(Database& db, const std::string& name, const std::string& sql) {
    if (db.catalog().table(name))
        throw Error(kErrObjectExists, "El objeto '" + name + "' ya existe.");
    parseStatement(sql);
    db.catalog().saveQueryDef(name, sql);
}

void deleteQueryDef(Database& db, std::string_view name) {
    if (!db.catalog().deleteQueryDef(name)) raise(kErrNoSuchField, std::string(name));
}

Recordset openQueryDef(Database& db, std::string_view name, const Params& params,
                       RecordsetType type) {
    QueryDefInfo q = requireQuery(db, name);
    if (type == RecordsetType::Table) detail::raiseRecordset(detail::kErrInvalidOperation);
    if (type == RecordsetType::Default) type = RecordsetType::Dynaset;
    return Recordset::open(db, q.sql, type, params);
}

std::int64_t executeQueryDef(Database& db, std::string_view name, const Params& params) {
    return db.execute(requireQuery(db, name).sql, params);
}

} // namespace jet
