// Jet ALTER TABLE on SQLite: ADD/DROP COLUMN and ADD/DROP CONSTRAINT. What SQLite's own
// ALTER TABLE can do is done by it; a COUNTER, a NOT NULL or a relation added, and a
// counter or relation dropped, rebuild the table (ddl_rebuild.cpp).
#include "jet/ddl_support.h"

#include "jet/error.h"
#include "jet/sqlite_error.h"
#include "jet/text.h"

#include <algorithm>

namespace jet::ddl {
namespace {

bool listed(const std::vector<std::string>& names, std::string_view name) {
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& n) { return equalsIgnoreCase(n, name); });
}

std::vector<std::string> relationNames(const TableInfo& table) {
    std::vector<std::string> names;
    for (const ForeignKeyInfo& fk : table.foreignKeys)
        names.push_back(fk.name);
    return names;
}

std::vector<std::string> indexNames(const TableInfo& table) {
    std::vector<std::string> names;
    for (const IndexInfo& index : table.indexes)
        names.push_back(index.name);
    return names;
}

IndexPlan keyPlan(const TableInfo& table, bool primary, const std::string& name,
                  const std::vector<std::string>& columns) {
    IndexPlan index{name, {}, true, primary};
    if (index.name.empty())
        index.name = primary ? "PrimaryKey" : freeName(columns.front(), indexNames(table));
    for (const std::string& c : columns)
        index.columns.push_back({c, false});
    return index;
}

// The relation a statement adds to `table`, resolved; `name` empty makes one up.
Relation newRelation(const Context& cx, const TableInfo& table, std::string name,
                     std::vector<std::string> columns, std::string referencedTable,
                     std::vector<std::string> referencedColumns, bool cascadeUpdate,
                     bool cascadeDelete) {
    if (name.empty())
        name = freeName(referencedTable + table.name, relationNames(table));
    else if (listed(relationNames(table), name))
        raise(kErrObjectExists, name);
    Relation r{
        name,          std::move(columns), std::move(referencedTable), std::move(referencedColumns),
        cascadeUpdate, cascadeDelete};
    resolveReferenced(cx.catalog, r);
    return r;
}

void addColumn(const Context& cx, const TableInfo& table, const ast::ColumnDef& def) {
    if (table.column(def.name)) raise(kErrFieldExists, def.name);
    if (def.counter && table.hasCounter) raise(kErrSyntaxDdl); // Jet allows one
    bool notNull = def.notNull || def.primaryKey;
    RebuildPlan plan;
    plan.addColumn = columnDefinition(def, notNull);
    plan.renumber = def.counter;
    if (!def.referencesTable.empty()) {
        std::string name = def.primaryKey || def.unique ? "" : def.constraintName;
        std::vector<std::string> refs;
        if (!def.referencesColumn.empty()) refs.push_back(def.referencesColumn);
        plan.addRelation =
            relationClause(newRelation(cx, table, name, {def.name}, def.referencesTable, refs,
                                       def.cascadeUpdate, def.cascadeDelete));
    }
    if (def.counter || notNull || !plan.addRelation.empty()) {
        rebuildTable(cx, table, plan);
    } else {
        execRaw(cx.db, "ALTER TABLE " + cx.qualified(table.name) + " ADD COLUMN " + plan.addColumn);
    }
    if (def.primaryKey || def.unique) {
        TableInfo now = requireTable(cx.catalog, table.name);
        addKeyIndex(cx, now, keyPlan(now, def.primaryKey, def.constraintName, {def.name}), false);
    }
}

// Jet refuses to drop a column that an index or a relation needs.
void checkColumnUnused(Catalog& catalog, const TableInfo& table, const std::string& column) {
    for (const IndexInfo& index : table.indexes)
        for (const auto& c : index.columns)
            if (equalsIgnoreCase(c.name, column)) raise(kErrIndexInUse, column);
    for (const ForeignKeyInfo& fk : table.foreignKeys)
        if (listed(fk.columns, column)) raise(kErrInRelationship, column);
    for (const std::string& name : catalog.tableNames())
        for (const ForeignKeyInfo& fk : catalog.table(name)->foreignKeys)
            if (equalsIgnoreCase(fk.referencedTable, table.name) &&
                listed(fk.referencedColumns, column))
                raise(kErrInRelationship, column);
}

void dropColumn(const Context& cx, const TableInfo& table, const std::string& name) {
    const ColumnInfo& column = requireColumn(table, name);
    checkColumnUnused(cx.catalog, table, column.name);
    if (column.counter) {
        RebuildPlan plan;
        plan.dropColumn = column.name;
        rebuildTable(cx, table, plan);
        return;
    }
    execRaw(cx.db, "ALTER TABLE " + cx.qualified(table.name) + " DROP COLUMN " +
                       quoteIdentifier(column.name));
}

void addConstraint(const Context& cx, const TableInfo& table, const ast::TableConstraint& k) {
    if (k.columns.empty()) raise(kErrSyntaxDdl);
    if (k.kind != ast::TableConstraint::Kind::ForeignKey) {
        bool primary = k.kind == ast::TableConstraint::Kind::PrimaryKey;
        addKeyIndex(cx, table, keyPlan(table, primary, k.name, k.columns), false);
        return;
    }
    std::vector<std::string> columns;
    for (const std::string& c : k.columns)
        columns.push_back(requireColumn(table, c).name);
    RebuildPlan plan;
    plan.addRelation =
        relationClause(newRelation(cx, table, k.name, columns, k.referencesTable,
                                   k.referencesColumns, k.cascadeUpdate, k.cascadeDelete));
    rebuildTable(cx, table, plan);
}

void dropConstraint(const Context& cx, const TableInfo& table, const std::string& name) {
    if (table.index(name)) {
        dropIndex(cx, table.name, name);
        return;
    }
    for (const ForeignKeyInfo& fk : table.foreignKeys) {
        if (!fk.name.empty() && equalsIgnoreCase(fk.name, name)) {
            RebuildPlan plan;
            plan.dropRelation = fk.name;
            rebuildTable(cx, table, plan);
            return;
        }
    }
    raise(kErrNoSuchConstraint, name);
}

} // namespace

void alterTable(const Context& cx, const ast::AlterTable& at) {
    TableInfo table = requireTable(cx.catalog, at.table);
    switch (at.action) {
    case ast::AlterTable::Action::AddColumn:
        addColumn(cx, table, at.column);
        break;
    case ast::AlterTable::Action::DropColumn:
        dropColumn(cx, table, at.column.name);
        break;
    case ast::AlterTable::Action::AddConstraint:
        addConstraint(cx, table, at.constraint);
        break;
    case ast::AlterTable::Action::DropConstraint:
        dropConstraint(cx, table, at.constraint.name);
        break;
    }
}

} // namespace jet::ddl
