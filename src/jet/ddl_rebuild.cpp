// Table rebuild for the changes SQLite's ALTER TABLE cannot make (a COUNTER added to a
// filled table, NOT NULL on existing columns, relations added or dropped), following
// SQLite's generalized ALTER TABLE procedure:
// 1. the new table's text is the stored CREATE text with the one definition changed, so
//    collations, length checks and relations written for the old table carry over;
// 2. rows are copied in rowid order, keeping their rowids, or numbered 1..n by the new
//    counter;
// 3. the old table is dropped, the new one renamed, its indexes made again;
// 4. the counter's sequence is carried over, and the relations of the new table are
//    checked before the caller commits.
// The caller's transaction has foreign keys off when it could switch them off; when it
// could not, a table that others reference is refused, because dropping it would run
// their ON DELETE actions.
#include "jet/ddl_support.h"

#include "jet/error.h"
#include "jet/schema_sql.h"
#include "jet/sqlite_error.h"
#include "jet/text.h"

#include <algorithm>
#include <optional>

namespace jet::ddl {

using schema::SchemaQuery;
using schema::TableItem;

namespace {

constexpr std::string_view kRebuildName = "zorv_rebuild";

std::string tableText(const Context& cx, const std::string& table) {
    SchemaQuery q(cx.db, "SELECT sql FROM " + quoteIdentifier(cx.catalog.schema()) +
                             ".sqlite_schema WHERE type = 'table' AND name = ?1");
    q.bind(1, table);
    if (!q.step()) raise(kErrNoSuchTable, table);
    return q.text(0);
}

bool listed(const std::vector<std::string>& names, std::string_view name) {
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& n) { return equalsIgnoreCase(n, name); });
}

// The definitions of the new table.
schema::TableSql planText(const Context& cx, const TableInfo& table, const RebuildPlan& plan) {
    schema::TableSql sql = schema::splitCreateTable(tableText(cx, table.name));
    std::vector<TableItem> items;
    for (TableItem& item : sql.items) {
        bool column = item.kind == TableItem::Kind::Column;
        if (column && equalsIgnoreCase(item.name, plan.dropColumn)) continue;
        if (!column && equalsIgnoreCase(item.name, plan.dropRelation) &&
            item.kind == TableItem::Kind::ForeignKey)
            continue;
        if (column && listed(plan.requireColumns, item.name)) item.text += " NOT NULL";
        items.push_back(std::move(item));
    }
    if (!plan.addColumn.empty()) items.push_back({TableItem::Kind::Column, plan.addColumn});
    if (!plan.addRelation.empty()) items.push_back({TableItem::Kind::ForeignKey, plan.addRelation});
    sql.items = std::move(items);
    return sql;
}

std::optional<std::int64_t> readSequence(const Context& cx, const std::string& table) {
    SchemaQuery exists(cx.db, "SELECT 1 FROM " + quoteIdentifier(cx.catalog.schema()) +
                                  ".sqlite_schema WHERE name = 'sqlite_sequence'");
    if (!exists.step()) return std::nullopt;
    SchemaQuery q(cx.db, "SELECT seq FROM " + cx.qualified("sqlite_sequence") + " WHERE name = ?1");
    q.bind(1, table);
    if (!q.step()) return std::nullopt;
    return q.integer(0);
}

// Keeps the counter from handing out numbers the old table had already used.
void restoreSequence(const Context& cx, const std::string& table, std::int64_t seq) {
    std::string sequence = cx.qualified("sqlite_sequence");
    SchemaQuery update(cx.db, "UPDATE " + sequence + " SET seq = max(seq, ?2) WHERE name = ?1");
    update.bind(1, table).bind(2, seq);
    update.step();
    SchemaQuery insert(cx.db, "INSERT INTO " + sequence +
                                  " (name, seq) SELECT ?1, ?2 "
                                  "WHERE NOT EXISTS (SELECT 1 FROM " +
                                  sequence + " WHERE name = ?1)");
    insert.bind(1, table).bind(2, seq);
    insert.step();
}

bool keepsCounter(const TableInfo& table, const RebuildPlan& plan) {
    for (const ColumnInfo& c : table.columns)
        if (c.counter) return !equalsIgnoreCase(c.name, plan.dropColumn);
    return false;
}

void copyRows(const Context& cx, const TableInfo& table, const RebuildPlan& plan,
              const std::string& target) {
    std::string columns;
    for (const ColumnInfo& c : table.columns)
        if (!equalsIgnoreCase(c.name, plan.dropColumn))
            columns += (columns.empty() ? "" : ", ") + quoteIdentifier(c.name);
    // Without a kept counter the rowid is copied too, so that row order survives.
    if (!plan.renumber && !keepsCounter(table, plan))
        columns = "rowid" + (columns.empty() ? "" : ", " + columns);
    execRaw(cx.db, "INSERT INTO " + target + " (" + columns + ") SELECT " + columns + " FROM " +
                       cx.qualified(table.name) + " ORDER BY rowid");
}

void checkRelations(const Context& cx, const std::string& table) {
    SchemaQuery q(cx.db, "PRAGMA " + quoteIdentifier(cx.catalog.schema()) + ".foreign_key_check(" +
                             quoteIdentifier(table) + ")");
    if (q.step()) raise(kErrRelatedRecordRequired, q.text(2));
}

} // namespace

void rebuildTable(const Context& cx, const TableInfo& table, const RebuildPlan& plan) {
    if (schema::pragmaValue(cx.db, "foreign_keys") != 0 && isReferenced(cx.catalog, table.name))
        raise(kErrTableInUse, table.name);
    schema::TableSql sql = planText(cx, table, plan);
    std::optional<std::int64_t> sequence = readSequence(cx, table.name);
    std::string target = cx.qualified(kRebuildName);
    execRaw(cx.db, schema::joinCreateTable(target, sql));
    copyRows(cx, table, plan, target);
    execRaw(cx.db, "DROP TABLE " + cx.qualified(table.name));
    execRaw(cx.db, "ALTER TABLE " + target + " RENAME TO " + quoteIdentifier(table.name));
    for (const IndexInfo& index : table.indexes) {
        IndexPlan again{index.name, {}, index.unique, index.primary};
        for (const auto& c : index.columns)
            again.columns.push_back({c.name, c.descending});
        createIndex(cx, table.name, again);
    }
    if (sequence && keepsCounter(table, plan)) restoreSequence(cx, table.name, *sequence);
    checkRelations(cx, table.name);
}

} // namespace jet::ddl
