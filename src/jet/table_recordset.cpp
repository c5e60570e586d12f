// Table-type recordsets: a table read in the order of one of its indexes, from its
// first or last row or from where a seek lands, without reading the rows before it.
#include "jet/recordset_impl.h"

#include "jet/error.h"
#include "jet/sqlite_error.h"
#include "jet/text.h"

#include <sqlite3.h>

namespace jet {

using detail::KeyRelation;
using detail::KeyValues;

namespace {

detail::KeyColumn rowidKey() {
    return {"rowid", false, true, 0, Type::Long};
}

// A seek value as a value of the key column's type (Jet converts it so); 3464 when it
// does not convert.
Value toKeyType(const Value& v, Type type) {
    if (v.isNull()) return v;
    try {
        switch (type) {
        case Type::Boolean:
            return Value::boolean(v.toBool());
        case Type::Byte:
        case Type::Integer:
        case Type::Long:
            return Value::integer(v.toInt(), type);
        case Type::Currency:
            return Value::currency(v.toCurrency());
        case Type::Single:
        case Type::Double:
            return Value::dbl(v.toDouble(), type);
        case Type::Date:
            return Value::date(v.toDate());
        case Type::Text:
        case Type::Memo:
            return Value::text(v.isText() ? v.rawText() : v.toText(), type);
        default:
            return v;
        }
    } catch (const Error& e) {
        if (e.number() == kErrOverflow) throw;
        raise(kErrDataTypeMismatch);
    }
}

bool sameKeyValue(const Value& stored, const Value& wanted) {
    if (stored.isNull() || wanted.isNull()) return stored.isNull() && wanted.isNull();
    if (stored.isText() && wanted.isText())
        return equalsIgnoreCase(stored.rawText(), wanted.rawText());
    return stored == wanted;
}

struct SeekOp {
    bool up;
    KeyRelation rel;
    bool equal;
};

SeekOp seekOp(std::string_view op) {
    while (!op.empty() && op.front() == ' ')
        op.remove_prefix(1);
    while (!op.empty() && op.back() == ' ')
        op.remove_suffix(1);
    if (op == "=") return {true, KeyRelation::AtOrAfter, true};
    if (op == ">=") return {true, KeyRelation::AtOrAfter, false};
    if (op == ">") return {true, KeyRelation::After, false};
    if (op == "<=") return {false, KeyRelation::AtOrBefore, false};
    if (op == "<") return {false, KeyRelation::Before, false};
    raise(kErrInvalidArgument, std::string(op));
}

} // namespace

void Recordset::Impl::openTable(const TableInfo& info) {
    table = info;
    baseTable = info.name;
    first = 1;
    columns.clear();
    for (const auto& c : info.columns)
        columns.push_back(ResultColumn{c.name, c.type, c.size, info.name, c.name});
    key = {rowidKey()};
    tableCount = countTable("", nullptr);
    readFromStart();
    goFirst();
}

std::string Recordset::Impl::tableSelect() const {
    std::string sql = "SELECT rowid";
    for (const auto& c : table->columns)
        sql += ", " + quoteIdentifier(c.name);
    return sql + " FROM " + quoteIdentifier(table->name);
}

std::vector<int> Recordset::Impl::keyStored() const {
    std::vector<int> out;
    for (const auto& k : key)
        out.push_back(k.stored);
    return out;
}

void Recordset::Impl::resetSide(Side& side, bool up, bool pending, KeyRelation rel,
                                KeyValues from) {
    side.rows = detail::RowStore(storedTypes());
    side.reader.close();
    side.up = up;
    side.pending = pending;
    side.rel = rel;
    side.from = std::move(from);
}

void Recordset::Impl::readFromStart() {
    resetSide(forward, true, true, KeyRelation::All, {});
    resetSide(backward, false, false, KeyRelation::All, {});
    deletedCount = 0;
}

void Recordset::Impl::readFromEnd() {
    resetSide(forward, true, false, KeyRelation::All, {});
    resetSide(backward, false, true, KeyRelation::All, {});
    deletedCount = 0;
}

void Recordset::Impl::readAround(const KeyValues& at) {
    resetSide(forward, true, true, KeyRelation::AtOrAfter, at.copy());
    resetSide(backward, false, true, KeyRelation::Before, at.copy());
    deletedCount = 0;
}

void Recordset::Impl::openSide(Side& side) {
    side.reader = detail::RowReader(
        detail::openKeyed(db.handle(), tableSelect(), key, side.up, side.rel, side.from));
    side.pending = false;
}

std::int64_t Recordset::Impl::countTable(const std::string& where, const KeyValues* bound) {
    std::string sql = "SELECT count(*) FROM " + quoteIdentifier(table->name);
    if (!where.empty()) sql += " WHERE " + where;
    detail::StatementGuard g(prepareSql(db.handle(), sql));
    if (bound) detail::bindKey(g.stmt, *bound);
    int rc = sqlite3_step(g.stmt);
    if (rc != SQLITE_ROW) raiseSqlite(db.handle(), rc);
    return sqlite3_column_int64(g.stmt, 0);
}

std::int64_t Recordset::Impl::tablePosition() {
    std::vector<Value> values;
    for (const auto& k : key)
        values.push_back(storeOf(pos).value(indexOf(pos), k.stored));
    KeyValues at = KeyValues::given(std::move(values));
    return countTable(detail::keyCondition(key, KeyRelation::Before, at), &at);
}

void Recordset::Impl::positionOnRowid(std::int64_t rowid) {
    detail::StatementGuard g(prepareSql(db.handle(), tableSelect() + " WHERE rowid = ?1"));
    sqlite3_bind_int64(g.stmt, 1, rowid);
    int rc = sqlite3_step(g.stmt);
    if (rc == SQLITE_DONE) detail::raiseRecordset(detail::kErrRecordDeleted);
    if (rc != SQLITE_ROW) raiseSqlite(db.handle(), rc);
    KeyValues at = KeyValues::capture(g.stmt, keyStored());
    sqlite3_reset(g.stmt);
    readAround(at);
    goFirst();
}

// The seek reads from the wanted key towards the end it looks for; its first row is the
// answer, and the rows beyond it on the other side are read only when asked for.
bool Recordset::Impl::seekKey(std::string_view op, const std::vector<Value>& values) {
    if (indexName.empty()) detail::raiseRecordset(detail::kErrNoCurrentIndex);
    if (values.empty() || values.size() >= key.size()) raise(kErrInvalidArgument, "Seek");
    SeekOp how = seekOp(op);
    std::vector<Value> wanted;
    for (std::size_t i = 0; i < values.size(); ++i)
        wanted.push_back(toKeyType(values[i], key[i].type));
    Side& nearSide = how.up ? forward : backward;
    Side& farSide = how.up ? backward : forward;
    resetSide(nearSide, how.up, true, how.rel, KeyValues::given(wanted));
    resetSide(farSide, !how.up, false, KeyRelation::All, {});
    deletedCount = 0;
    openSide(nearSide);
    bool found = nearSide.reader.readInto(nearSide.rows);
    for (std::size_t i = 0; found && how.equal && i < wanted.size(); ++i)
        found = sameKeyValue(nearSide.rows.value(0, key[i].stored), wanted[i]);
    if (!found) {
        readFromEnd();
        pos = 0;
        atBof = false;
        atEof = true;
        return false;
    }
    KeyValues at = KeyValues::capture(nearSide.reader.positioned(), keyStored());
    resetSide(farSide, !how.up, true, how.up ? KeyRelation::Before : KeyRelation::After,
              std::move(at));
    if (releaseReads) suspendSide(nearSide);
    placeAt(how.up ? 0 : -1);
    return true;
}

void Recordset::setIndex(std::string_view name) {
    Impl& r = *m_impl;
    if (!r.isTable()) detail::raiseRecordset(detail::kErrNotForThisType);
    std::vector<detail::KeyColumn> key;
    std::string indexName;
    if (!name.empty()) {
        const IndexInfo* index = r.table->index(name);
        if (!index) detail::raiseRecordset(detail::kErrNotAnIndex, std::string(name));
        indexName = index->name;
        for (const auto& ic : index->columns) {
            const auto& cols = r.table->columns;
            for (std::size_t i = 0; i < cols.size(); ++i)
                if (equalsIgnoreCase(cols[i].name, ic.name))
                    key.push_back({quoteIdentifier(cols[i].name), ic.descending, cols[i].notNull,
                                   int(i + 1), cols[i].type});
        }
    }
    key.push_back(rowidKey());
    r.editMode = EditMode::None;
    r.key = std::move(key);
    r.indexName = std::move(indexName);
    r.readFromStart();
    r.goFirst();
}

const std::string& Recordset::index() const {
    return m_impl->indexName;
}

bool Recordset::seek(std::string_view op, const std::vector<Value>& key) {
    Impl& r = *m_impl;
    if (!r.isTable()) detail::raiseRecordset(detail::kErrNotForThisType);
    r.editMode = EditMode::None;
    r.noMatch = !r.seekKey(op, key);
    return !r.noMatch;
}

} // namespace jet
