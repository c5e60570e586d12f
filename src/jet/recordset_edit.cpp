// AddNew/Edit/Update/Delete of a recordset over one table. New rows go through an
// INSERT of the layer (conversions, counters, lengths, keys as in any statement);
// changed rows through an UPDATE that finds the row only while every field read still
// holds the value read (optimistic locking), and are read back after it.
#include "jet/recordset_impl.h"

#include "jet/error.h"
#include "jet/parser.h"
#include "jet/sqlite_error.h"
#include "jet/text.h"

#include <sqlite3.h>

namespace jet {
namespace {

std::string bracketed(const std::string& name) {
    return "[" + name + "]";
}

void stepWrite(sqlite3* db, sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) raiseSqlite(db, rc);
}

} // namespace

void Recordset::Impl::requireUpdatable() const {
    if (baseTable.empty()) raise(kErrNotUpdatable);
}

bool Recordset::Impl::isBase(int i) const {
    const ResultColumn& c = columns[std::size_t(i)];
    return !c.baseColumn.empty() && equalsIgnoreCase(c.baseTable, baseTable);
}

bool Recordset::Impl::isCounter(int i) {
    const TableInfo* info = table ? &*table : db.catalog().table(baseTable);
    const ColumnInfo* c = info ? info->column(columns[std::size_t(i)].baseColumn) : nullptr;
    return c && c->counter;
}

std::vector<Value> Recordset::Impl::rereadRow(std::int64_t rowid) {
    if (!rereadStmt) {
        std::string sql = "SELECT rowid";
        for (int i = 0; i < int(columns.size()); ++i)
            sql += ", " + (isBase(i) ? quoteIdentifier(columns[std::size_t(i)].baseColumn)
                                     : std::string("NULL"));
        sql += " FROM " + quoteIdentifier(baseTable) + " WHERE rowid = ?1";
        rereadStmt = std::make_unique<detail::StatementGuard>(prepareSql(db.handle(), sql));
    }
    sqlite3_stmt* stmt = rereadStmt->stmt;
    sqlite3_bind_int64(stmt, 1, rowid);
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW) {
        Error e = rc == SQLITE_DONE ? Error(kErrWriteConflict, describeError(kErrWriteConflict))
                                    : errorFromSqlite(db.handle(), rc);
        sqlite3_reset(stmt);
        throw e;
    }
    std::vector<Type> types = storedTypes();
    std::vector<Value> values;
    for (std::size_t i = 0; i < types.size(); ++i)
        values.push_back(readColumn(stmt, int(i), types[i]));
    sqlite3_reset(stmt);
    return values;
}

void Recordset::Impl::insertRow() {
    suspendReads();
    std::string names, marks;
    Params values;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!changed[i]) continue;
        names += (names.empty() ? "" : ", ") + bracketed(columns[i].baseColumn);
        marks += marks.empty() ? "?" : ", ?";
        values.add(buffer[i]);
    }
    if (names.empty()) {
        execRaw(db.handle(), "INSERT INTO " + quoteIdentifier(baseTable) + " DEFAULT VALUES");
    } else {
        auto it = inserts.find(names);
        if (it == inserts.end())
            it = inserts
                     .emplace(names, db.prepare("INSERT INTO " + bracketed(baseTable) + " (" +
                                                names + ") VALUES (" + marks + ")"))
                     .first;
        it->second.execute(values);
    }
    std::int64_t rowid = sqlite3_last_insert_rowid(db.handle());
    if (isTable()) { // a table reads its rows afresh when it moves: nothing to keep
        ++tableCount;
        lastModified = Bookmark{rowid};
        return;
    }
    std::vector<Value> row = rereadRow(rowid);
    auto at = std::int64_t(forward.rows.size());
    if (atEof && pos == at) ++pos; // EOF stays after the last row
    forward.rows.append(row);
    lastModified = Bookmark{at};
}

void Recordset::Impl::updateRow() {
    std::vector<int> set;
    for (int i = 0; i < int(columns.size()); ++i)
        if (changed[std::size_t(i)]) set.push_back(i);
    if (set.empty()) return;
    suspendReads();
    std::string jet = "UPDATE " + bracketed(baseTable) + " SET ";
    Params values;
    for (std::size_t k = 0; k < set.size(); ++k) {
        jet += (k ? ", " : "") + bracketed(columns[std::size_t(set[k])].baseColumn) + " = ?";
        values.add(buffer[std::size_t(set[k])]);
    }
    Database::Impl& dbi = db.impl();
    Translation t = translateStatement(parseStatement(jet), *dbi.catalog, dbi.resolver());
    // Every field read must still hold what was read: byte for byte, case included.
    int next = int(t.params.size()) + 1;
    std::string where = " WHERE rowid = ?" + std::to_string(next);
    std::vector<int> checked;
    for (int i = 0; i < int(columns.size()); ++i) {
        if (!isBase(i)) continue;
        const std::string& name = columns[std::size_t(i)].baseColumn;
        bool seen = false;
        for (int j : checked)
            seen = seen || equalsIgnoreCase(columns[std::size_t(j)].baseColumn, name);
        if (seen) continue;
        checked.push_back(i);
        where += " AND " + quoteIdentifier(name) + " IS ?" +
                 std::to_string(next + int(checked.size())) + " COLLATE BINARY";
    }
    detail::StatementGuard g(prepareSql(dbi.db, t.sql + where));
    bindParams(dbi.db, g.stmt, t.params, values);
    std::int64_t rowid = rowidAt(pos);
    detail::RowStore& rows = storeOf(pos);
    std::size_t index = indexOf(pos);
    sqlite3_bind_int64(g.stmt, next, rowid);
    for (std::size_t k = 0; k < checked.size(); ++k)
        rows.bind(g.stmt, next + 1 + int(k), index, first + checked[k]);
    stepWrite(dbi.db, g.stmt);
    if (sqlite3_changes64(dbi.db) == 0) raise(kErrWriteConflict);
    std::vector<Value> fresh = rereadRow(rowid);
    for (int i = 0; i < int(columns.size()); ++i) // computed fields keep what was read
        if (!isBase(i)) fresh[std::size_t(first + i)] = rows.value(index, first + i);
    rows.replace(index, fresh);
    lastModified = Bookmark{isTable() ? rowid : pos};
}

void Recordset::Impl::deleteCurrent() {
    suspendReads();
    detail::StatementGuard g(
        prepareSql(db.handle(), "DELETE FROM " + quoteIdentifier(baseTable) + " WHERE rowid = ?1"));
    sqlite3_bind_int64(g.stmt, 1, rowidAt(pos));
    stepWrite(db.handle(), g.stmt);
    if (sqlite3_changes64(db.handle()) == 0) raise(kErrWriteConflict);
    storeOf(pos).markDeleted(indexOf(pos));
    ++deletedCount;
    if (isTable()) --tableCount;
}

void Recordset::addNew() {
    Impl& r = *m_impl;
    r.requireUpdatable();
    r.buffer.assign(r.columns.size(), Value::null());
    r.changed.assign(r.columns.size(), false);
    r.editMode = EditMode::AddNew;
}

void Recordset::edit() {
    Impl& r = *m_impl;
    r.requireUpdatable();
    r.editMode = EditMode::None;
    r.requireRow();
    std::vector<Value> row = r.storeOf(r.pos).values(r.indexOf(r.pos));
    r.buffer.assign(row.begin() + r.first, row.end());
    r.changed.assign(r.columns.size(), false);
    r.editMode = EditMode::Edit;
}

void Recordset::setField(std::string_view name, Value v) {
    int i = fieldIndex(name);
    if (i < 0) raise(kErrNoSuchField, std::string(name));
    setField(i, std::move(v));
}

void Recordset::setField(int i, Value v) {
    Impl& r = *m_impl;
    fieldName(i);
    if (r.editMode == EditMode::None) detail::raiseRecordset(detail::kErrUpdateWithoutEdit);
    if (!r.isBase(i) || r.isCounter(i))
        detail::raiseRecordset(detail::kErrFieldNotUpdatable, fieldName(i));
    r.buffer[std::size_t(i)] = std::move(v);
    r.changed[std::size_t(i)] = true;
}

void Recordset::update() {
    Impl& r = *m_impl;
    if (r.editMode == EditMode::None) detail::raiseRecordset(detail::kErrUpdateWithoutEdit);
    if (r.editMode == EditMode::AddNew)
        r.insertRow();
    else
        r.updateRow();
    r.editMode = EditMode::None; // on failure the edit stays open, as DAO leaves it
}

void Recordset::cancelUpdate() {
    Impl& r = *m_impl;
    if (r.editMode == EditMode::None) detail::raiseRecordset(detail::kErrUpdateWithoutEdit);
    r.editMode = EditMode::None;
}

void Recordset::deleteRow() {
    Impl& r = *m_impl;
    r.requireUpdatable();
    r.editMode = EditMode::None;
    r.requireRow();
    r.deleteCurrent();
}

} // namespace jet
