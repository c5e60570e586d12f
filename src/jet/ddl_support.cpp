// The shared parts of the DDL declared in ddl_support.h: transaction, name resolution,
// column, index and relation text.
#include "jet/ddl_support.h"

#include "jet/error.h"
#include "jet/schema_sql.h"
#include "jet/sqlite_error.h"
#include "jet/text.h"

#include <sqlite3.h>

#include <algorithm>

namespace jet::ddl {

DdlTransaction::DdlTransaction(sqlite3* db)
    : m_db(db) {
    m_own = sqlite3_get_autocommit(db) != 0;
    if (!m_own) {
        execRaw(db, "SAVEPOINT jet_ddl");
        return;
    }
    m_foreignKeysWereOn = schema::pragmaValue(db, "foreign_keys") != 0;
    if (m_foreignKeysWereOn) execRaw(db, "PRAGMA foreign_keys = OFF");
    try {
        execRaw(db, "BEGIN IMMEDIATE");
    } catch (...) {
        restoreForeignKeys();
        throw;
    }
}

DdlTransaction::~DdlTransaction() {
    if (!m_done) {
        const char* undo = m_own ? "ROLLBACK" : "ROLLBACK TO jet_ddl; RELEASE jet_ddl";
        sqlite3_exec(m_db, undo, nullptr, nullptr, nullptr);
        restoreForeignKeys();
    }
}

void DdlTransaction::commit() {
    execRaw(m_db, m_own ? "COMMIT" : "RELEASE jet_ddl");
    m_done = true;
    restoreForeignKeys();
}

void DdlTransaction::restoreForeignKeys() {
    if (m_foreignKeysWereOn)
        sqlite3_exec(m_db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
    m_foreignKeysWereOn = false;
}

std::string Context::qualified(std::string_view name) const {
    return schema::qualifiedName(catalog.schema(), name);
}

TableInfo requireTable(Catalog& catalog, std::string_view name) {
    const TableInfo* table = catalog.table(name);
    if (!table) raise(kErrNoSuchTable, std::string(name));
    return *table;
}

const ColumnInfo& requireColumn(const TableInfo& table, std::string_view name) {
    const ColumnInfo* column = table.column(name);
    if (!column) raise(kErrNoSuchField, std::string(name));
    return *column;
}

std::string columnDefinition(const ast::ColumnDef& column, bool notNull) {
    std::string name = quoteIdentifier(column.name);
    if (column.counter) return name + " INTEGER PRIMARY KEY AUTOINCREMENT";
    Type type = column.type == Type::Empty ? Type::Text : column.type;
    int size = type == Type::Text && column.size <= 0 ? 255 : column.size;
    std::string sql = name + " " + declarationOf(type, size);
    if (type == Type::Text || type == Type::Memo) sql += " COLLATE JETTEXT";
    if (notNull) sql += " NOT NULL";
    if (type == Type::Text) {
        sql += " CONSTRAINT " + quoteIdentifier("jetlen_" + column.name) + " CHECK(length(" + name +
               ") <= " + std::to_string(size) + ")";
    }
    return sql;
}

namespace {

std::string nameList(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + quoteIdentifier(n);
    return out;
}

bool sameSet(std::vector<std::string> a, std::vector<std::string> b) {
    if (a.size() != b.size()) return false;
    auto byFold = [](const std::string& x, const std::string& y) {
        return foldCase(x) < foldCase(y);
    };
    std::sort(a.begin(), a.end(), byFold);
    std::sort(b.begin(), b.end(), byFold);
    return std::equal(a.begin(), a.end(), b.begin(),
                      [](const auto& x, const auto& y) { return equalsIgnoreCase(x, y); });
}

} // namespace

std::string relationClause(const Relation& r) {
    std::string sql = "CONSTRAINT " + quoteIdentifier(r.name) + " FOREIGN KEY (" +
                      nameList(r.columns) + ") REFERENCES " + quoteIdentifier(r.referencedTable) +
                      " (" + nameList(r.referencedColumns) + ")";
    if (r.cascadeUpdate) sql += " ON UPDATE CASCADE";
    if (r.cascadeDelete) sql += " ON DELETE CASCADE";
    return sql;
}

void resolveReferenced(Catalog& catalog, Relation& relation) {
    const TableInfo parent = requireTable(catalog, relation.referencedTable);
    relation.referencedTable = parent.name;
    if (relation.referencedColumns.empty()) {
        for (const IndexInfo& index : parent.indexes)
            if (index.primary)
                for (const auto& c : index.columns)
                    relation.referencedColumns.push_back(c.name);
    }
    for (std::string& c : relation.referencedColumns)
        c = requireColumn(parent, c).name;
    if (relation.referencedColumns.size() != relation.columns.size()) raise(kErrSyntaxDdl);
    if (!hasUniqueIndex(parent, relation.referencedColumns))
        raise(kErrReserved, "No se encontró un índice único para el campo referenciado de la "
                            "tabla principal.");
}

std::string freeName(const std::string& base, const std::vector<std::string>& taken) {
    auto used = [&](const std::string& n) {
        return std::any_of(taken.begin(), taken.end(),
                           [&](const std::string& t) { return equalsIgnoreCase(t, n); });
    };
    std::string name = base;
    for (int i = 1; used(name); ++i)
        name = base + std::to_string(i);
    return name;
}

void createIndex(const Context& cx, const std::string& table, const IndexPlan& index) {
    std::string columns;
    for (const ast::IndexColumn& c : index.columns)
        columns +=
            (columns.empty() ? "" : ", ") + quoteIdentifier(c.name) + (c.descending ? " DESC" : "");
    execRaw(cx.db, std::string("CREATE ") + (index.unique || index.primary ? "UNIQUE " : "") +
                       "INDEX " + cx.qualified(sqliteIndexName(table, index.name)) +
                       (index.primary ? " /*jet:primary*/" : "") + " ON " + quoteIdentifier(table) +
                       " (" + columns + ")");
}

bool hasUniqueIndex(const TableInfo& table, const std::vector<std::string>& columns,
                    std::string_view except) {
    return std::any_of(table.indexes.begin(), table.indexes.end(), [&](const IndexInfo& index) {
        std::vector<std::string> names;
        for (const auto& c : index.columns)
            names.push_back(c.name);
        return index.unique && !equalsIgnoreCase(index.name, except) && sameSet(names, columns);
    });
}

bool isReferenced(Catalog& catalog, const std::string& table) {
    for (const std::string& name : catalog.tableNames()) {
        const TableInfo* other = catalog.table(name);
        for (const ForeignKeyInfo& fk : other->foreignKeys)
            if (equalsIgnoreCase(fk.referencedTable, table)) return true;
    }
    return false;
}

namespace {

// Columns of `index` that accept Null; they are made NOT NULL once no row holds a Null.
std::vector<std::string> nullableColumns(const Context& cx, const TableInfo& table,
                                         const IndexPlan& index) {
    std::vector<std::string> nullable;
    for (const ast::IndexColumn& c : index.columns) {
        if (table.column(c.name)->notNull || table.column(c.name)->counter) continue;
        schema::SchemaQuery q(cx.db, "SELECT 1 FROM " + cx.qualified(table.name) + " WHERE " +
                                         quoteIdentifier(c.name) + " IS NULL LIMIT 1");
        if (q.step()) raise(kErrNullInKey);
        nullable.push_back(c.name);
    }
    return nullable;
}

} // namespace

void addKeyIndex(const Context& cx, const TableInfo& table, IndexPlan index, bool disallowNull) {
    if (table.index(index.name)) raise(kErrIndexExists, index.name);
    if (index.primary &&
        std::any_of(table.indexes.begin(), table.indexes.end(), [](auto& i) { return i.primary; }))
        raise(kErrPrimaryKeyExists);
    for (ast::IndexColumn& c : index.columns)
        c.name = requireColumn(table, c.name).name;
    if (index.primary || disallowNull) {
        RebuildPlan plan;
        plan.requireColumns = nullableColumns(cx, table, index);
        if (!plan.requireColumns.empty()) rebuildTable(cx, table, plan);
    }
    createIndex(cx, table.name, index);
}

} // namespace jet::ddl
