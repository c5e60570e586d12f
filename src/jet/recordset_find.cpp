// FindFirst/Next/Previous/Last: the criteria is translated once, as any expression of the
// dialect, into "SELECT 1 FROM (<the fields as bound values>) WHERE <criteria>", which
// then runs once per row tried with that row's values bound.
#include "jet/recordset_impl.h"

#include "jet/error.h"
#include "jet/parser.h"
#include "jet/sqlite_error.h"
#include "jet/text.h"

#include <sqlite3.h>

namespace jet {

namespace {

constexpr const char* kFieldsAlias = "jet_find";

bool isField(const std::vector<ResultColumn>& columns, const std::string& name) {
    for (const auto& c : columns)
        if (equalsIgnoreCase(c.name, name)) return true;
    return false;
}

// A field of a join may be named "Asientos.Fecha" and written so, qualified, in the
// criteria; a qualified name whose table is not among the fields' names means the field.
void unqualifyFields(ast::Expr& e, const std::vector<ResultColumn>& columns) {
    if (e.kind == ast::ExprKind::Column && !e.qualifier.empty()) {
        std::string joined = e.qualifier + "." + e.text;
        if (isField(columns, joined)) {
            e.text = joined;
            e.qualifier.clear();
        } else if (isField(columns, e.text)) {
            e.qualifier.clear();
        }
    }
    if (e.operand) unqualifyFields(*e.operand, columns);
    if (e.right) unqualifyFields(*e.right, columns);
    for (auto& a : e.args)
        unqualifyFields(*a, columns);
}

// Marks the fields the criteria names, so that only those are bound for each row tried.
void markUsedFields(const ast::Expr& e, const std::vector<ResultColumn>& columns,
                    std::vector<bool>& used) {
    if (e.kind == ast::ExprKind::Column && e.qualifier.empty())
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (equalsIgnoreCase(columns[i].name, e.text)) used[i] = true;
    if (e.operand) markUsedFields(*e.operand, columns, used);
    if (e.right) markUsedFields(*e.right, columns, used);
    for (const auto& a : e.args)
        markUsedFields(*a, columns, used);
}

} // namespace

void Recordset::Impl::prepareFind(std::string_view criteria) {
    if (findStmt && findCriteria == criteria) return;
    findStmt.reset();
    ast::ExprPtr expr = parseExpression(criteria);
    unqualifyFields(*expr, columns);
    std::vector<bool> used(columns.size(), false);
    markUsedFields(*expr, columns, used);
    findFields.clear();
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (used[i]) findFields.push_back(int(i));
    Database::Impl& dbi = db.impl();
    CriteriaTranslation t =
        translateCriteria(*expr, columns, kFieldsAlias, *dbi.catalog, dbi.resolver());
    std::string fields;
    for (std::size_t i = 0; i < columns.size(); ++i)
        fields +=
            (i ? ", ?" : "?") + std::to_string(i + 1) + " AS " + quoteIdentifier(columns[i].name);
    std::string sql = "SELECT 1 FROM (SELECT " + fields + ") AS " + quoteIdentifier(kFieldsAlias) +
                      " WHERE " + t.sql;
    findStmt = std::make_unique<detail::StatementGuard>(prepareSql(dbi.db, sql));
    findCriteria = std::string(criteria);
}

bool Recordset::Impl::matches(std::int64_t p) {
    sqlite3_stmt* stmt = findStmt->stmt;
    const auto& store = storeOf(p);
    for (int field : findFields) // the others stay Null: the criteria never reads them
        store.bind(stmt, field + 1, indexOf(p), first + field);
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        Error e = errorFromSqlite(db.handle(), rc);
        sqlite3_reset(stmt);
        throw e;
    }
    sqlite3_reset(stmt); // ends the statement's read at once
    return rc == SQLITE_ROW;
}

bool Recordset::Impl::find(std::string_view criteria, std::int64_t from, int step) {
    if (isTable()) detail::raiseRecordset(detail::kErrNotForThisType);
    editMode = EditMode::None;
    prepareFind(criteria);
    for (std::int64_t p = from + step; has(p); p += step) {
        if (deletedAt(p) || !matches(p)) continue;
        placeAt(p);
        noMatch = false;
        return true;
    }
    noMatch = true;
    return false;
}

bool Recordset::findFirst(std::string_view criteria) {
    return m_impl->find(criteria, -1, 1);
}

bool Recordset::findLast(std::string_view criteria) {
    Impl& r = *m_impl;
    if (r.isTable()) detail::raiseRecordset(detail::kErrNotForThisType);
    while (r.forward.reader.readInto(r.forward.rows)) {
    }
    return r.find(criteria, std::int64_t(r.forward.rows.size()), -1);
}

bool Recordset::findNext(std::string_view criteria) {
    return m_impl->find(criteria, m_impl->pos, 1);
}

bool Recordset::findPrevious(std::string_view criteria) {
    return m_impl->find(criteria, m_impl->pos, -1);
}

} // namespace jet
