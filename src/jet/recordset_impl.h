// Private to the recordset files: the state of an open recordset and the parts that
// read its rows, find, seek and write.
#pragma once

#include "jet/recordset.h"
#include "jet/row_store.h"
#include "jet/statement_impl.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3_value;

namespace jet {

namespace detail {

// Errors of recordsets that the shared table of descriptions does not hold.
enum RecordsetError : int {
    kErrNotAnIndex = 3015,
    kErrNoCurrentIndex = 3019,
    kErrUpdateWithoutEdit = 3020,
    kErrFieldNotUpdatable = 3164,
    kErrRecordDeleted = 3167,
    kErrInvalidOperation = 3219,
    kErrNotForThisType = 3251,
};
[[noreturn]] void raiseRecordset(int number, const std::string& detail = {});

// Values of the leading columns of an index key, as read from a row (copied SQLite
// values) or given to a seek (converted to the column types).
class KeyValues {
public:
    KeyValues() = default;
    KeyValues(KeyValues&& other) noexcept;
    KeyValues& operator=(KeyValues&& other) noexcept;
    ~KeyValues();
    // Copies columns `columns` of the current row of `stmt`.
    static KeyValues capture(sqlite3_stmt* stmt, const std::vector<int>& columns);
    static KeyValues given(std::vector<Value> values);
    KeyValues copy() const;

    std::size_t size() const { return m_raw.empty() ? m_values.size() : m_raw.size(); }
    bool isNull(std::size_t i) const;
    void bind(sqlite3_stmt* stmt, int index, std::size_t i) const;

private:
    std::vector<sqlite3_value*> m_raw; // owned copies
    std::vector<Value> m_values;
};

// A column of the order of a table-type recordset ("rowid" last).
struct KeyColumn {
    std::string sql; // quoted name or rowid
    bool descending = false;
    bool notNull = false;
    int stored = 0; // its place in the stored row
    Type type = Type::Long;
};

// How the rows wanted relate to a key, in index order.
enum class KeyRelation { All, Equal, After, AtOrAfter, Before, AtOrBefore };

} // namespace detail

struct Recordset::Impl {
    // One direction of reading: rows at or after the starting key (forward) or before it,
    // nearest first (backward). Dynasets and snapshots read forward only.
    // A table side opens its reader lazily from (up, rel, from): after a seek the rows
    // before it are often never wanted, and a side closed before a write resumes so.
    struct Side {
        detail::RowStore rows;
        detail::RowReader reader;
        bool pending = false;
        bool up = true; // in index order (forward) or against it (backward)
        detail::KeyRelation rel = detail::KeyRelation::All;
        detail::KeyValues from;
    };

    Impl(Database& database, RecordsetType t)
        : db(database)
        , type(t) {}

    Database& db;
    RecordsetType type;
    std::string sourceSql; // the Jet SQL run by dynasets and snapshots, for requery
    Params params;
    std::vector<ResultColumn> columns; // the fields
    int first = 0;                     // stored column of field 0 (1 when rowid comes first)
    std::string baseTable;             // the table edits go to; empty when read-only

    // With the rollback journal (a database on a network share) a statement left open
    // would keep other users from saving: rows are then read at once (dynaset,
    // snapshot) or a few ahead, closing the reader after each move (table).
    bool releaseReads = false;
    static constexpr std::size_t kReadAhead = 64;

    Side forward, backward;
    std::int64_t pos = 0; // >= 0: forward.rows[pos]; < 0: backward.rows[-pos - 1]
    bool atBof = true, atEof = true;
    std::int64_t deletedCount = 0;

    // Table-type.
    std::optional<TableInfo> table;
    std::string indexName;
    std::vector<detail::KeyColumn> key; // the index columns then rowid
    std::int64_t tableCount = 0;

    // Editing.
    EditMode editMode = EditMode::None;
    std::vector<Value> buffer;
    std::vector<bool> changed;
    Bookmark lastModified;

    // Finds.
    bool noMatch = false;
    std::string findCriteria;
    std::unique_ptr<detail::StatementGuard> findStmt;
    std::vector<int> findFields; // the fields the criteria reads

    bool isTable() const { return type == RecordsetType::Table; }
    std::vector<Type> storedTypes() const;

    // Rows (recordset.cpp).
    bool has(std::int64_t p);
    detail::RowStore& storeOf(std::int64_t p) { return p >= 0 ? forward.rows : backward.rows; }
    std::size_t indexOf(std::int64_t p) const { return std::size_t(p >= 0 ? p : -p - 1); }
    bool deletedAt(std::int64_t p) { return storeOf(p).deleted(indexOf(p)); }
    std::int64_t rowidAt(std::int64_t p) { return storeOf(p).value(indexOf(p), 0).rawInt(); }
    bool onRow() const { return !atBof && !atEof; }
    void requireRow();
    // Moves from `from` by `step` (+1/-1) to the nearest live row; sets BOF/EOF at the end.
    void stepFrom(std::int64_t from, int step);
    void placeAt(std::int64_t p); // a live row
    void goFirst();               // the first live row, or BOF and EOF when there is none
    void startQuery();            // dynaset and snapshot (recordset_open.cpp)
    // Closes the readers that hold SQLite's read transaction, before a write: a dynaset
    // reads to its end, a table keeps the keys to resume from.
    void suspendReads();
    void suspendSide(Side& side);

    // Table-type (table_recordset.cpp).
    void openTable(const TableInfo& info);
    std::string tableSelect() const;
    void readFromStart();
    void readFromEnd();
    void readAround(const detail::KeyValues& at);
    void openSide(Side& side);
    std::vector<int> keyStored() const;
    std::int64_t countTable(const std::string& where, const detail::KeyValues* bound);
    std::int64_t tablePosition();
    void positionOnRowid(std::int64_t rowid);
    bool seekKey(std::string_view op, const std::vector<Value>& values);
    void resetSide(Side& side, bool up, bool pending, detail::KeyRelation rel,
                   detail::KeyValues from);

    // Editing (recordset_edit.cpp).
    std::map<std::string, Prepared> inserts; // by the list of columns set
    std::unique_ptr<detail::StatementGuard> rereadStmt;
    void requireUpdatable() const;
    bool isBase(int i) const; // a plain column of the table edits go to
    bool isCounter(int i);
    void insertRow();
    void updateRow();
    void deleteCurrent();
    std::vector<Value> rereadRow(std::int64_t rowid);

    // Finds (recordset_find.cpp).
    bool matches(std::int64_t p);
    void prepareFind(std::string_view criteria);
    bool find(std::string_view criteria, std::int64_t from, int step);
};

namespace detail {
// SQL of the rows of `key` that relate to `bound` (its first bound.size() columns) as
// `rel`, as statements to read one after another in index order (`up`) or against it.
// Each phase leads with a range on the first column so that SQLite walks the index.
std::vector<sqlite3_stmt*> openKeyed(sqlite3* db, const std::string& select,
                                     const std::vector<KeyColumn>& key, bool up, KeyRelation rel,
                                     const KeyValues& bound);
// The condition of `rel` alone (no range), with parameters ?1.. for the bound values.
std::string keyCondition(const std::vector<KeyColumn>& key, KeyRelation rel,
                         const KeyValues& bound);
void bindKey(sqlite3_stmt* stmt, const KeyValues& bound);
} // namespace detail

} // namespace jet
