// Rows of a recordset kept compactly in memory, and the statements they are read from.
// A row is one run of bytes in a shared arena (a tag byte per value, then a short
// payload), so reading many rows costs no allocation per value.
#pragma once

#include "jet/value.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sqlite3_stmt;

namespace jet::detail {

class RowStore {
public:
    // `types`: the Jet type each column is read as (Empty: decided per value).
    explicit RowStore(std::vector<Type> types = {});
    RowStore(RowStore&&) noexcept = default;
    RowStore& operator=(RowStore&&) noexcept = default;

    std::size_t size() const { return m_rows.size(); }
    int columnCount() const { return int(m_types.size()); }
    void clear();

    // Appends the current row of `stmt`, column i read as types[i], as a Cursor reads it.
    void appendFrom(sqlite3_stmt* stmt);
    void append(const std::vector<Value>& values);
    // Gives row `row` new values (the old bytes stay in the arena until clear()).
    void replace(std::size_t row, const std::vector<Value>& values);

    Value value(std::size_t row, int column) const;
    std::vector<Value> values(std::size_t row) const;
    // Binds the value to parameter `index` in its storage form (catalog.h rule 3). Text
    // and bytes are bound in place: the row must outlive the statement's next reset.
    void bind(sqlite3_stmt* stmt, int index, std::size_t row, int column) const;
    // Binds columns from..from+count-1 of `row` to parameters 1..count, as bind() does.
    void bindRow(sqlite3_stmt* stmt, std::size_t row, int from, int count) const;

    bool deleted(std::size_t row) const { return m_deleted[row]; }
    void markDeleted(std::size_t row) { m_deleted[row] = true; }

private:
    const char* locate(std::size_t row, int column) const;
    static void bindRaw(sqlite3_stmt* stmt, int index, const char*& p); // advances p
    const char* store(); // copies m_scratch into the arena
    void encode(const Value& v);

    std::vector<Type> m_types;
    std::vector<const char*> m_rows;
    std::vector<bool> m_deleted;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::size_t m_used = 0;
    std::size_t m_capacity = 0;
    std::string m_scratch; // the row being encoded
};

// Binds `v` to parameter `index` in the storage form of `type` (Empty: of its own type):
// currency as ten-thousandths, dates as their storage text, booleans as -1/0.
// Throws Error when the value does not convert.
void bindStorage(sqlite3_stmt* stmt, int index, const Value& v, Type type = Type::Empty);

// Statements read one after another into a store: a query, or the phases of a read in
// index order. Owns the statements.
class RowReader {
public:
    RowReader() = default;
    explicit RowReader(std::vector<sqlite3_stmt*> phases);
    RowReader(RowReader&& other) noexcept;
    RowReader& operator=(RowReader&& other) noexcept;
    ~RowReader();

    // Reads the next row into `rows`; false when none is left. Throws Error.
    bool readInto(RowStore& rows);
    bool exhausted() const { return m_phase >= m_phases.size(); }
    // The statement positioned on the row read last; nullptr when none is (a statement
    // positioned on a row holds SQLite's read transaction).
    sqlite3_stmt* positioned() const { return m_onRow ? m_phases[m_phase] : nullptr; }
    void close();

private:
    std::vector<sqlite3_stmt*> m_phases;
    std::size_t m_phase = 0;
    bool m_onRow = false;
};

// The prepared statement is finalized by this guard unless released.
struct StatementGuard {
    sqlite3_stmt* stmt = nullptr;
    explicit StatementGuard(sqlite3_stmt* s)
        : stmt(s) {}
    StatementGuard(const StatementGuard&) = delete;
    StatementGuard& operator=(const StatementGuard&) = delete;
    ~StatementGuard();
    sqlite3_stmt* release() {
        sqlite3_stmt* s = stmt;
        stmt = nullptr;
        return s;
    }
};

} // namespace jet::detail
