// Reading a table in index order from any key on: the SQL conditions "before", "after"
// and "equal" on a (prefix of a) key in the order SQLite sorts it, NULLs first in an
// ascending column, and the key values kept to start or resume such a read.
#include "jet/recordset_impl.h"

#include "jet/error.h"
#include "jet/sqlite_error.h"

#include <sqlite3.h>

namespace jet::detail {

KeyValues::KeyValues(KeyValues&& other) noexcept
    : m_raw(std::move(other.m_raw))
    , m_values(std::move(other.m_values)) {
    other.m_raw.clear();
}

KeyValues& KeyValues::operator=(KeyValues&& other) noexcept {
    if (this != &other) {
        for (sqlite3_value* v : m_raw)
            sqlite3_value_free(v);
        m_raw = std::move(other.m_raw);
        m_values = std::move(other.m_values);
        other.m_raw.clear();
    }
    return *this;
}

KeyValues::~KeyValues() {
    for (sqlite3_value* v : m_raw)
        sqlite3_value_free(v);
}

KeyValues KeyValues::capture(sqlite3_stmt* stmt, const std::vector<int>& columns) {
    KeyValues k;
    for (int c : columns) {
        sqlite3_value* v = sqlite3_value_dup(sqlite3_column_value(stmt, c));
        if (!v) raiseSqlite(sqlite3_db_handle(stmt), SQLITE_NOMEM);
        k.m_raw.push_back(v);
    }
    return k;
}

KeyValues KeyValues::given(std::vector<Value> values) {
    KeyValues k;
    k.m_values = std::move(values);
    return k;
}

KeyValues KeyValues::copy() const {
    KeyValues k;
    k.m_values = m_values;
    for (sqlite3_value* v : m_raw) {
        sqlite3_value* c = sqlite3_value_dup(v);
        if (!c) raise(kErrReserved, "sin memoria");
        k.m_raw.push_back(c);
    }
    return k;
}

bool KeyValues::isNull(std::size_t i) const {
    return m_raw.empty() ? m_values[i].isNull() : sqlite3_value_type(m_raw[i]) == SQLITE_NULL;
}

void KeyValues::bind(sqlite3_stmt* stmt, int index, std::size_t i) const {
    if (m_raw.empty()) {
        bindStorage(stmt, index, m_values[i]);
        return;
    }
    int rc = sqlite3_bind_value(stmt, index, m_raw[i]);
    if (rc != SQLITE_OK) raiseSqlite(sqlite3_db_handle(stmt), rc);
}

namespace {

std::string param(std::size_t i) {
    return "?" + std::to_string(i + 1);
}

std::string equalTo(const KeyColumn& c, const KeyValues& bound, std::size_t i) {
    return bound.isNull(i) ? c.sql + " IS NULL" : c.sql + " = " + param(i);
}

// Strictly after (or before) bound value i in index order. NULL sorts lowest.
std::string beyond(const KeyColumn& c, const KeyValues& bound, std::size_t i, bool after) {
    bool greater = after != c.descending;
    if (bound.isNull(i)) return greater ? c.sql + " IS NOT NULL" : "0";
    if (greater) return c.sql + " > " + param(i);
    return "(" + c.sql + " < " + param(i) + (c.notNull ? "" : " OR " + c.sql + " IS NULL") + ")";
}

std::string equalPrefix(const std::vector<KeyColumn>& key, const KeyValues& bound, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i)
        out += (i ? " AND " : "") + equalTo(key[i], bound, i);
    return out.empty() ? "1" : out;
}

std::string orderBy(const std::vector<KeyColumn>& key, bool up) {
    std::string out;
    for (const auto& c : key)
        out += (out.empty() ? "" : ", ") + c.sql + (c.descending == up ? " DESC" : "");
    return out;
}

// The conditions read one after another, in the order of the scan. The first key column
// splits the rows into its NULLs and its values; the phase over the values leads with a
// range on that column, which SQLite serves from the index.
std::vector<std::string> phasesOf(const std::vector<KeyColumn>& key, bool up, KeyRelation rel,
                                  const KeyValues& bound) {
    if (rel == KeyRelation::All) return {""};
    std::string cond = keyCondition(key, rel, bound);
    if (rel == KeyRelation::Equal) return {cond};
    const KeyColumn& c = key.front();
    bool nullsFirst = up != c.descending; // the scan meets NULLs before the values
    std::vector<std::string> out;
    if (!bound.isNull(0)) {
        out.push_back(c.sql + (nullsFirst ? " >= ?1" : " <= ?1") + " AND (" + cond + ")");
        if (!nullsFirst && !c.notNull) out.push_back(c.sql + " IS NULL");
        return out;
    }
    if (!c.notNull) out.push_back(c.sql + " IS NULL AND (" + cond + ")");
    if (nullsFirst) out.push_back(c.sql + " IS NOT NULL");
    return out;
}

} // namespace

std::string keyCondition(const std::vector<KeyColumn>& key, KeyRelation rel,
                         const KeyValues& bound) {
    std::size_t n = bound.size();
    if (rel == KeyRelation::All) return "1";
    if (rel == KeyRelation::Equal) return equalPrefix(key, bound, n);
    bool after = rel == KeyRelation::After || rel == KeyRelation::AtOrAfter;
    std::string out;
    for (std::size_t i = 0; i < n; ++i)
        out += (i ? " OR (" : "(") + equalPrefix(key, bound, i) + " AND " +
               beyond(key[i], bound, i, after) + ")";
    if (rel == KeyRelation::AtOrAfter || rel == KeyRelation::AtOrBefore)
        out += (out.empty() ? "(" : " OR (") + equalPrefix(key, bound, n) + ")";
    return out.empty() ? "0" : out;
}

void bindKey(sqlite3_stmt* stmt, const KeyValues& bound) {
    int count = sqlite3_bind_parameter_count(stmt);
    for (std::size_t i = 0; i < bound.size() && int(i) < count; ++i)
        if (!bound.isNull(i)) bound.bind(stmt, int(i + 1), i);
}

std::vector<sqlite3_stmt*> openKeyed(sqlite3* db, const std::string& select,
                                     const std::vector<KeyColumn>& key, bool up, KeyRelation rel,
                                     const KeyValues& bound) {
    std::vector<sqlite3_stmt*> stmts;
    try {
        for (const std::string& where : phasesOf(key, up, rel, bound)) {
            std::string sql =
                select + (where.empty() ? "" : " WHERE " + where) + " ORDER BY " + orderBy(key, up);
            stmts.push_back(prepareSql(db, sql));
            bindKey(stmts.back(), bound);
        }
    } catch (...) {
        for (sqlite3_stmt* s : stmts)
            sqlite3_finalize(s);
        throw;
    }
    return stmts;
}

} // namespace jet::detail
