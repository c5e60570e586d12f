// Jet CREATE TABLE, CREATE INDEX and DROP on SQLite, and the entry point runDdl. Names in
// the statement are resolved against the catalog without case, and written as stored.
#include "jet/ddl.h"

#include "jet/ddl_support.h"
#include "jet/error.h"
#include "jet/sqlite_error.h"
#include "jet/text.h"

#include <algorithm>

namespace jet {
namespace ddl {
namespace {

// Keys and relations of a CREATE TABLE, gathered from column and table constraints.
struct TablePlan {
    std::vector<IndexPlan> indexes;
    std::vector<Relation> relations;
    std::vector<std::string> notNull; // key columns
};

const ast::ColumnDef& newColumn(const ast::CreateTable& ct, std::string_view name) {
    for (const ast::ColumnDef& c : ct.columns)
        if (equalsIgnoreCase(c.name, name)) return c;
    raise(kErrNoSuchField, std::string(name));
}

std::vector<std::string> indexNames(const TablePlan& plan) {
    std::vector<std::string> names;
    for (const IndexPlan& i : plan.indexes)
        names.push_back(i.name);
    return names;
}

void addKey(const ast::CreateTable& ct, TablePlan& plan, bool primary, std::string name,
            const std::vector<std::string>& columns) {
    if (primary && std::any_of(plan.indexes.begin(), plan.indexes.end(),
                               [](const IndexPlan& i) { return i.primary; }))
        raise(kErrPrimaryKeyExists);
    if (name.empty()) name = primary ? "PrimaryKey" : freeName(columns.front(), indexNames(plan));
    if (std::any_of(plan.indexes.begin(), plan.indexes.end(),
                    [&](const IndexPlan& i) { return equalsIgnoreCase(i.name, name); }))
        raise(kErrIndexExists, name);
    IndexPlan index{name, {}, true, primary};
    for (const std::string& c : columns) {
        index.columns.push_back({newColumn(ct, c).name, false});
        if (primary) plan.notNull.push_back(newColumn(ct, c).name);
    }
    plan.indexes.push_back(std::move(index));
}

void addRelation(const ast::CreateTable& ct, TablePlan& plan, Relation r) {
    std::vector<std::string> taken;
    for (const Relation& other : plan.relations)
        taken.push_back(other.name);
    if (r.name.empty()) r.name = freeName(r.referencedTable + ct.table, taken);
    for (std::string& c : r.columns)
        c = newColumn(ct, c).name;
    plan.relations.push_back(std::move(r));
}

TablePlan planTable(const ast::CreateTable& ct) {
    TablePlan plan;
    for (const ast::ColumnDef& c : ct.columns) {
        if (c.primaryKey || c.unique) addKey(ct, plan, c.primaryKey, c.constraintName, {c.name});
        if (c.referencesTable.empty()) continue;
        std::string name = c.primaryKey || c.unique ? "" : c.constraintName;
        std::vector<std::string> refs;
        if (!c.referencesColumn.empty()) refs.push_back(c.referencesColumn);
        addRelation(ct, plan,
                    {name, {c.name}, c.referencesTable, refs, c.cascadeUpdate, c.cascadeDelete});
    }
    for (const ast::TableConstraint& k : ct.constraints) {
        if (k.columns.empty()) raise(kErrSyntaxDdl);
        if (k.kind != ast::TableConstraint::Kind::ForeignKey) {
            addKey(ct, plan, k.kind == ast::TableConstraint::Kind::PrimaryKey, k.name, k.columns);
            continue;
        }
        addRelation(ct, plan,
                    {k.name, k.columns, k.referencesTable, k.referencesColumns, k.cascadeUpdate,
                     k.cascadeDelete});
    }
    return plan;
}

// A relation of the table to itself: its referenced key is among the planned indexes.
void resolveSelfReference(const ast::CreateTable& ct, const TablePlan& plan, Relation& r) {
    r.referencedTable = ct.table;
    if (r.referencedColumns.empty()) {
        for (const IndexPlan& i : plan.indexes)
            if (i.primary)
                for (const auto& c : i.columns)
                    r.referencedColumns.push_back(c.name);
    }
    for (std::string& c : r.referencedColumns)
        c = newColumn(ct, c).name;
    TableInfo self;
    for (const IndexPlan& i : plan.indexes) {
        IndexInfo index{i.name, "", i.unique, i.primary, {}};
        for (const auto& c : i.columns)
            index.columns.push_back({c.name, false});
        self.indexes.push_back(std::move(index));
    }
    if (r.referencedColumns.size() != r.columns.size() ||
        !hasUniqueIndex(self, r.referencedColumns))
        raise(kErrSyntaxDdl);
}

void checkColumns(const ast::CreateTable& ct) {
    if (ct.columns.empty()) raise(kErrSyntaxDdl);
    int counters = 0;
    for (std::size_t i = 0; i < ct.columns.size(); ++i) {
        counters += ct.columns[i].counter ? 1 : 0;
        for (std::size_t j = 0; j < i; ++j)
            if (equalsIgnoreCase(ct.columns[i].name, ct.columns[j].name))
                raise(kErrFieldExists, ct.columns[i].name);
    }
    if (counters > 1) raise(kErrSyntaxDdl); // Jet allows one auto-numbered field
}

} // namespace

void createTable(const Context& cx, const ast::CreateTable& ct) {
    if (cx.catalog.table(ct.table) || cx.catalog.queryDef(ct.table))
        raise(kErrTableExists, ct.table);
    checkColumns(ct);
    TablePlan plan = planTable(ct);
    for (Relation& r : plan.relations) {
        if (equalsIgnoreCase(r.referencedTable, ct.table))
            resolveSelfReference(ct, plan, r);
        else
            resolveReferenced(cx.catalog, r);
    }
    std::string sql = "CREATE TABLE " + cx.qualified(ct.table) + " (";
    for (const ast::ColumnDef& c : ct.columns) {
        bool notNull = c.notNull || std::any_of(plan.notNull.begin(), plan.notNull.end(),
                                                [&](auto& n) { return n == c.name; });
        sql += (&c == &ct.columns.front() ? "" : ", ") + columnDefinition(c, notNull);
    }
    for (const Relation& r : plan.relations)
        sql += ", " + relationClause(r);
    execRaw(cx.db, sql + ")");
    for (const IndexPlan& index : plan.indexes)
        createIndex(cx, ct.table, index);
}

void createIndex(const Context& cx, const ast::CreateIndex& ci) {
    TableInfo table = requireTable(cx.catalog, ci.table);
    if (ci.columns.empty()) raise(kErrSyntaxDdl);
    IndexPlan index{ci.name, ci.columns, ci.unique || ci.primary, ci.primary};
    addKeyIndex(cx, table, std::move(index), ci.disallowNull);
}

namespace {

// Refuses to drop `index` when a relation of another table needs it as its parent key.
void checkIndexUnused(Catalog& catalog, const TableInfo& table, const IndexInfo& index) {
    if (!index.unique) return;
    for (const std::string& name : catalog.tableNames()) {
        for (const ForeignKeyInfo& fk : catalog.table(name)->foreignKeys) {
            if (equalsIgnoreCase(fk.referencedTable, table.name) &&
                !hasUniqueIndex(table, fk.referencedColumns, index.name) &&
                hasUniqueIndex(table, fk.referencedColumns))
                raise(kErrInRelationship, index.name);
        }
    }
}

void dropTable(const Context& cx, const std::string& name) {
    TableInfo table = requireTable(cx.catalog, name);
    for (const std::string& other : cx.catalog.tableNames()) {
        if (equalsIgnoreCase(other, table.name)) continue;
        for (const ForeignKeyInfo& fk : cx.catalog.table(other)->foreignKeys)
            if (equalsIgnoreCase(fk.referencedTable, table.name))
                raise(kErrInRelationship, table.name);
    }
    execRaw(cx.db, "DROP TABLE " + cx.qualified(table.name));
}

} // namespace

void dropIndex(const Context& cx, const std::string& tableName, const std::string& name) {
    TableInfo table = requireTable(cx.catalog, tableName);
    const IndexInfo* index = table.index(name);
    if (!index) raise(kErrNoSuchConstraint, name);
    checkIndexUnused(cx.catalog, table, *index);
    execRaw(cx.db, "DROP INDEX " + cx.qualified(index->sqliteName));
}

void drop(const Context& cx, const ast::Drop& d) {
    if (d.what == ast::Drop::What::Table)
        dropTable(cx, d.name);
    else
        dropIndex(cx, d.table, d.name);
}

} // namespace ddl

void runDdl(sqlite3* db, Catalog& catalog, const ast::Statement& statement) {
    struct Invalidate {
        Catalog& catalog;
        ~Invalidate() { catalog.invalidate(); }
    } invalidate{catalog};
    ddl::Context cx{db, catalog};
    ddl::DdlTransaction transaction(db);
    switch (statement.kind) {
    case ast::StatementKind::CreateTable:
        ddl::createTable(cx, *statement.createTable);
        break;
    case ast::StatementKind::CreateIndex:
        ddl::createIndex(cx, *statement.createIndex);
        break;
    case ast::StatementKind::AlterTable:
        ddl::alterTable(cx, *statement.alterTable);
        break;
    case ast::StatementKind::Drop:
        ddl::drop(cx, *statement.drop);
        break;
    default:
        raise(kErrSyntaxDdl);
    }
    transaction.commit();
}

} // namespace jet
