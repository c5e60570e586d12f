// Salvage of a damaged database: its schema re-created in a fresh file, each table read by
// rowid with the unreadable parts skipped, and the rows written into the fresh file.
#include "jet/repair_salvage.h"
#include "jet/raw_statement.h"

#include "jet/catalog.h"
#include "jet/database.h"
#include "jet/error.h"
#include "jet/functions.h"
#include "jet/parser.h"
#include "jet/sqlite_error.h"
#include "jet/text.h"

#include <sqlite3.h>

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>

namespace jet {

void RawCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

RawConnection openRawDatabase(const std::string& path, bool tolerant) {
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_EXRESCODE, nullptr);
    RawConnection connection(db);
    if (rc != SQLITE_OK) raiseSqlite(db, rc);
    registerFunctions(db);
    if (tolerant) execRaw(db, "PRAGMA writable_schema = ON");
    return connection;
}

namespace {

using raw::columnText;
using raw::prepare;
using raw::Statement;

constexpr std::int64_t kLowest = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kHighest = std::numeric_limits<std::int64_t>::max();

// Null when the text does not prepare (a table the damaged schema lacks, say).
Statement tryPrepare(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return Statement(statement);
}

// Reads a table by rowid through `select`, whose first column is the rowid and whose ?1 is
// the lowest rowid wanted. A row that cannot be read is skipped, and so is a damaged page:
// the next start that reads again is found by probing ever farther ahead, then narrowing
// back, so that little beyond the damage is lost.
class RowidScan {
public:
    explicit RowidScan(sqlite3_stmt* select)
        : m_select(select) {}

    // Calls `onRow` with the statement on each readable row; false when some part of the
    // table could not be read.
    template <typename OnRow> bool run(OnRow onRow);

private:
    enum class Start { Rows, End, Unreadable };
    Start tryStart(std::int64_t from);
    std::optional<std::int64_t> nextReadableStart(std::int64_t unreadable);

    sqlite3_stmt* m_select;
};

RowidScan::Start RowidScan::tryStart(std::int64_t from) {
    sqlite3_reset(m_select);
    sqlite3_bind_int64(m_select, 1, from);
    const int rc = sqlite3_step(m_select);
    return rc == SQLITE_ROW ? Start::Rows : rc == SQLITE_DONE ? Start::End : Start::Unreadable;
}

// Damage covers a run of rowids, so reading from a start fails inside it and works past it.
std::optional<std::int64_t> RowidScan::nextReadableStart(std::int64_t unreadable) {
    std::int64_t bad = unreadable;
    std::int64_t good = kHighest;
    const auto room = static_cast<std::uint64_t>(kHighest) - static_cast<std::uint64_t>(unreadable);
    for (std::uint64_t step = 1;; step *= 2) {
        if (step == 0 || step >= room) { // past the highest rowid there is
            if (tryStart(kHighest) == Start::Unreadable) return std::nullopt;
            break;
        }
        const auto probe = static_cast<std::int64_t>(static_cast<std::uint64_t>(unreadable) + step);
        if (tryStart(probe) != Start::Unreadable) {
            good = probe;
            break;
        }
        bad = probe;
    }
    for (;;) {
        const auto gap = static_cast<std::uint64_t>(good) - static_cast<std::uint64_t>(bad);
        if (gap <= 1) return good;
        const auto middle = static_cast<std::int64_t>(static_cast<std::uint64_t>(bad) + gap / 2);
        (tryStart(middle) == Start::Unreadable ? bad : good) = middle;
    }
}

template <typename OnRow> bool RowidScan::run(OnRow onRow) {
    bool whole = true;
    std::int64_t from = kLowest;
    for (;;) {
        sqlite3_reset(m_select);
        sqlite3_bind_int64(m_select, 1, from);
        bool advanced = false;
        int rc;
        while ((rc = sqlite3_step(m_select)) == SQLITE_ROW) {
            const std::int64_t rowid = sqlite3_column_int64(m_select, 0);
            onRow(m_select);
            if (rowid < from) continue; // out of order: damage; `from` only moves forward
            if (rowid == kHighest) return whole;
            from = rowid + 1;
            advanced = true;
        }
        if (rc == SQLITE_DONE) return whole;
        whole = false;
        if (advanced) continue; // start again just past the last row read
        const auto next = nextReadableStart(from);
        if (!next) return whole;
        from = *next;
    }
}

struct SchemaRow {
    std::int64_t rowid = 0;
    std::string type;
    std::string name;
    std::string table;
    std::int64_t rootPage = 0;
    std::string sql;
};

// The rows of sqlite_schema that can be read; `whole` tells whether that was all of them.
std::vector<SchemaRow> readSchema(sqlite3* damaged, bool& whole) {
    std::vector<SchemaRow> rows;
    Statement select = tryPrepare(damaged, "SELECT rowid, type, name, tbl_name, rootpage, sql "
                                           "FROM sqlite_schema WHERE rowid >= ?1");
    whole = false;
    if (!select) return rows;
    whole = RowidScan(select.get()).run([&](sqlite3_stmt* s) {
        rows.push_back({sqlite3_column_int64(s, 0), columnText(s, 1), columnText(s, 2),
                        columnText(s, 3), sqlite3_column_int64(s, 4), columnText(s, 5)});
    });
    return rows;
}

bool isInternal(const std::string& name) {
    return foldCase(name).rfind("sqlite_", 0) == 0;
}

struct TableDefinition {
    std::string name;
    std::string sql;
};

// The tables of `db`'s schema by folded name.
std::map<std::string, TableDefinition> tablesOf(sqlite3* db) {
    std::map<std::string, TableDefinition> tables;
    Statement select = prepare(db, "SELECT name, sql FROM sqlite_schema WHERE type = 'table'");
    while (sqlite3_step(select.get()) == SQLITE_ROW) {
        const std::string name = columnText(select.get(), 0);
        if (!isInternal(name)) tables[foldCase(name)] = {name, columnText(select.get(), 1)};
    }
    return tables;
}

// Names of the table's columns in `db`; empty when `db` has no such table.
std::vector<std::string> columnsOf(sqlite3* db, const std::string& table) {
    std::vector<std::string> columns;
    Statement info = tryPrepare(db, "PRAGMA main.table_info(" + quoteIdentifier(table) + ")");
    while (info && sqlite3_step(info.get()) == SQLITE_ROW)
        columns.push_back(columnText(info.get(), 1));
    return columns;
}

struct DdlTarget {
    std::string table; // empty for anything but CREATE TABLE and CREATE INDEX
    bool index = false;
};

DdlTarget targetOf(const std::string& sql) {
    try {
        const ast::Statement statement = parseStatement(sql);
        if (statement.createTable) return {statement.createTable->table, false};
        if (statement.createIndex) return {statement.createIndex->table, true};
    } catch (const Error&) {
    }
    return {};
}

class Salvage {
public:
    Salvage(const std::string& damagedPath, Database& fresh)
        : m_path(damagedPath)
        , m_fresh(fresh)
        , m_db(fresh.handle())
        , m_damaged(openRawDatabase(damagedPath, true)) {}

    SalvageResult run(const std::vector<std::string>& fallbackSchema);

private:
    void createFromFile();
    void createFromFallback(const std::vector<std::string>& fallbackSchema);
    bool needsFallback(const DdlTarget& target) const;
    void redefineUnparsedTables();
    void reportUndefinedTables();
    void copyRows();
    void copyTable(const std::string& table);
    void copySequences();
    void createViewsAndTriggers();
    void copyUserVersion();

    std::string m_path;
    Database& m_fresh;
    sqlite3* m_db;
    RawConnection m_damaged;
    std::vector<SchemaRow> m_schema;
    std::set<std::string> m_definedByFile; // folded names
    std::set<std::int64_t> m_unparsed;     // schema rowids whose text did not create
    bool m_schemaWhole = false;            // every schema row could be read
    SalvageResult m_result;
};

SalvageResult Salvage::run(const std::vector<std::string>& fallbackSchema) {
    m_schema = readSchema(m_damaged.get(), m_schemaWhole);
    createFromFile();
    createFromFallback(fallbackSchema);
    redefineUnparsedTables();
    copyRows();
    createViewsAndTriggers();
    copyUserVersion();
    return m_result;
}

// The structure's version, which the schema upgrade reads.
void Salvage::copyUserVersion() {
    Statement read = tryPrepare(m_damaged.get(), "PRAGMA user_version");
    if (read && sqlite3_step(read.get()) == SQLITE_ROW)
        execRaw(m_db,
                "PRAGMA user_version = " + std::to_string(sqlite3_column_int64(read.get(), 0)));
}

// Tables first, then their indexes, so a row read twice or a duplicate made by the damage
// is refused by its unique index while copying.
void Salvage::createFromFile() {
    const auto existing = tablesOf(m_db); // zorv_meta, written with the verifier
    execRaw(m_db, "BEGIN IMMEDIATE");
    for (const char* type : {"table", "index"}) {
        for (const SchemaRow& row : m_schema) {
            if (row.type != type || row.sql.empty() || isInternal(row.name)) continue;
            if (existing.count(foldCase(row.name))) continue;
            if (sqlite3_exec(m_db, row.sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
                m_unparsed.insert(row.rowid);
            else if (row.type == "table")
                m_definedByFile.insert(foldCase(row.name));
        }
    }
    execRaw(m_db, "COMMIT");
}

// Only for what the file had: a table or index named by a definition that no longer parses,
// or anything it lacks when part of the schema could not be read. An index the file's own
// schema made already fails to be created again, which is harmless.
bool Salvage::needsFallback(const DdlTarget& target) const {
    const std::string folded = foldCase(target.table);
    if (target.table.empty()) return false;
    if (m_definedByFile.count(folded) && !target.index) return false;
    if (!m_schemaWhole) return true;
    for (const SchemaRow& row : m_schema)
        if (m_unparsed.count(row.rowid) &&
            (foldCase(row.name) == folded || foldCase(row.table) == folded))
            return true;
    return false;
}

void Salvage::createFromFallback(const std::vector<std::string>& fallbackSchema) {
    for (const std::string& sql : fallbackSchema) {
        if (!needsFallback(targetOf(sql))) continue;
        try {
            m_fresh.execute(sql);
        } catch (const Error&) {
            // An index the file's own schema already made, or one of a table it lacks.
        }
    }
}

// A table whose definition no longer parses cannot be read; its definition from the fallback
// schema is written over the damaged one (in the private copy), keeping its root page.
void Salvage::redefineUnparsedTables() {
    bool changed = false;
    for (const auto& [folded, table] : tablesOf(m_db)) {
        if (!columnsOf(m_damaged.get(), table.name).empty()) continue;
        for (const SchemaRow& row : m_schema) {
            const bool named = foldCase(row.name) == folded || foldCase(row.table) == folded;
            const bool ofIndex = row.type == "index" || row.type == "view" || row.type == "trigger";
            if (!m_unparsed.count(row.rowid) || row.rootPage <= 0 || !named || ofIndex) continue;
            Statement update =
                prepare(m_damaged.get(), "UPDATE sqlite_schema SET type = 'table', name = ?1, "
                                         "tbl_name = ?1, sql = ?2 WHERE rowid = ?3");
            sqlite3_bind_text(update.get(), 1, table.name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(update.get(), 2, table.sql.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(update.get(), 3, row.rowid);
            changed |= sqlite3_step(update.get()) == SQLITE_DONE;
            break;
        }
    }
    if (changed) m_damaged = openRawDatabase(m_path, true); // loads the rewritten schema
    reportUndefinedTables();
}

// Tables of the damaged file that no definition could re-create.
void Salvage::reportUndefinedTables() {
    const auto defined = tablesOf(m_db);
    for (const SchemaRow& row : m_schema)
        if (row.type == "table" && m_unparsed.count(row.rowid) && !isInternal(row.name) &&
            !defined.count(foldCase(row.name)))
            m_result.unreadableTables.push_back(row.name);
}

// A text the damage made too long is copied and then cleared by the value check, rather than
// costing its whole row here.
void Salvage::copyRows() {
    execRaw(m_db, "PRAGMA foreign_keys = OFF"); // lines whose header was lost are kept
    execRaw(m_db, "PRAGMA ignore_check_constraints = ON");
    execRaw(m_db, "BEGIN IMMEDIATE");
    for (const auto& [folded, table] : tablesOf(m_db))
        copyTable(table.name);
    copySequences();
    execRaw(m_db, "COMMIT");
    execRaw(m_db, "PRAGMA ignore_check_constraints = OFF");
    execRaw(m_db, "PRAGMA foreign_keys = ON");
}

std::string joined(const std::vector<std::string>& columns, const std::string& prefix) {
    std::string list;
    for (const std::string& column : columns)
        list += prefix + quoteIdentifier(column);
    return list;
}

std::string placeholders(std::size_t count) {
    std::string list = "?";
    for (std::size_t i = 1; i < count; ++i)
        list += ", ?";
    return list;
}

void Salvage::copyTable(const std::string& table) {
    std::vector<std::string> columns;
    const auto readable = columnsOf(m_damaged.get(), table);
    for (const std::string& column : columnsOf(m_db, table))
        for (const std::string& found : readable)
            if (equalsIgnoreCase(found, column)) columns.push_back(column);
    // The fresh file's own verifier stays; the layer's other settings come along.
    const bool meta = equalsIgnoreCase(table, "zorv_meta");
    Statement select =
        readable.empty()
            ? nullptr
            : tryPrepare(m_damaged.get(), "SELECT rowid" + joined(columns, ", ") + " FROM " +
                                              quoteIdentifier(table) + " WHERE rowid >= ?1" +
                                              (meta ? " AND Key NOT LIKE 'password%'" : ""));
    if (!select) {
        m_result.unreadableTables.push_back(table);
        return;
    }
    Statement insert =
        prepare(m_db, std::string(meta ? "INSERT OR REPLACE" : "INSERT") + " INTO " +
                          quoteIdentifier(table) + " (rowid" + joined(columns, ", ") +
                          ") VALUES (" + placeholders(columns.size() + 1) + ")");
    std::int64_t copied = 0;
    const bool whole = RowidScan(select.get()).run([&](sqlite3_stmt* row) {
        for (int i = 0; i <= static_cast<int>(columns.size()); ++i)
            sqlite3_bind_value(insert.get(), i + 1, sqlite3_column_value(row, i));
        const int rc = sqlite3_step(insert.get());
        sqlite3_reset(insert.get());
        if (rc == SQLITE_DONE)
            ++copied;
        else if ((rc & 0xFF) == SQLITE_CONSTRAINT)
            ++m_result.rowsRefused;
        else
            raiseSqlite(m_db, rc);
    });
    m_result.rows += copied;
    if (!whole) (copied == 0 ? m_result.unreadableTables : m_result.partialTables).push_back(table);
}

// Counters continue after the highest number ever given, not the highest one left.
void Salvage::copySequences() {
    Statement select = tryPrepare(m_damaged.get(),
                                  "SELECT rowid, name, seq FROM sqlite_sequence WHERE rowid >= ?1");
    if (!select) return;
    const char* const statements[] = {
        "UPDATE sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1",
        // An empty table has no row yet; only tables that exist may get one.
        "INSERT INTO sqlite_sequence (name, seq) SELECT name, ?2 FROM sqlite_schema WHERE "
        "type = 'table' AND name = ?1 AND name NOT IN (SELECT name FROM sqlite_sequence)"};
    for (const char* sql : statements) {
        Statement write = tryPrepare(m_db, sql); // no counter table: none to continue
        if (!write) return;
        RowidScan(select.get()).run([&](sqlite3_stmt* row) {
            sqlite3_bind_value(write.get(), 1, sqlite3_column_value(row, 1));
            sqlite3_bind_value(write.get(), 2, sqlite3_column_value(row, 2));
            const int rc = sqlite3_step(write.get());
            sqlite3_reset(write.get());
            if (rc != SQLITE_DONE) raiseSqlite(m_db, rc);
        });
    }
}

void Salvage::createViewsAndTriggers() {
    for (const SchemaRow& row : m_schema)
        if ((row.type == "view" || row.type == "trigger") && !row.sql.empty())
            sqlite3_exec(m_db, row.sql.c_str(), nullptr, nullptr, nullptr);
}

} // namespace

SalvageResult salvageDatabase(const std::string& damagedPath, Database& fresh,
                              const std::vector<std::string>& fallbackSchema) {
    return Salvage(damagedPath, fresh).run(fallbackSchema);
}

} // namespace jet
