// A Jet database on a SQLite file: open with a password, run Jet SQL with bound
// values, read typed rows, transactions. The entry point of the SQL layer.
#pragma once

#include "jet/catalog.h"
#include "jet/value.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace jet {

// Values bound to a statement: `?` markers by position (from 1, in order of appearance)
// and named parameters (PARAMETERS declarations or names that resolve to no column)
// by name, without case.
class Params {
public:
    Params() = default;
    Params(std::initializer_list<Value> positional) : m_positional(positional) {}
    Params& add(Value v) {
        m_positional.push_back(std::move(v));
        return *this;
    }
    Params& set(const std::string& name, Value v);
    const std::vector<Value>& positional() const { return m_positional; }
    const Value* named(std::string_view name) const;
    bool empty() const { return m_positional.empty() && m_named.empty(); }

private:
    std::vector<Value> m_positional;
    std::map<std::string, Value> m_named; // by folded name
};

// A result column: its name as Jet gives it ("Cuenta", "Saldo", "Expr1000") and Jet type.
struct ResultColumn {
    std::string name;
    Type type = Type::Empty; // Empty: decided per value (untyped expressions)
    int size = 0;
    std::string baseTable;  // for a plain column of one table, its table and column
    std::string baseColumn;
};

// Rows of a query, read forward. Values are converted from storage to their Jet type.
class Cursor {
public:
    Cursor(Cursor&&) noexcept;
    Cursor& operator=(Cursor&&) noexcept;
    ~Cursor();

    const std::vector<ResultColumn>& columns() const;
    // Advances to the next row; false at the end. Throws Error.
    bool next();
    Value value(int column) const;
    Value value(std::string_view column) const; // case-insensitive; Error 3265 if missing
    int columnIndex(std::string_view column) const; // -1 when missing

    // The layer's own construction; Impl is private to it.
    struct Impl;
    explicit Cursor(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> m_impl;
};

// A statement translated once and run many times with different values.
class Prepared {
public:
    Prepared(Prepared&&) noexcept;
    Prepared& operator=(Prepared&&) noexcept;
    ~Prepared();

    bool returnsRows() const;
    // Runs an action statement; returns the rows affected.
    std::int64_t execute(const Params& params = {});
    Cursor query(const Params& params = {});
    // Names of the parameters it expects, in order (positional ones as "?1", "?2" ...).
    std::vector<std::string> parameterNames() const;

    // The layer's own construction; Impl is private to it.
    struct Impl;
    explicit Prepared(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> m_impl;
};

struct OpenOptions {
    std::string password;
    bool create = false;    // create a new, empty database (Error 3204 if the file exists)
    bool exclusive = false; // refuse when anyone else has it open, keep others out
    bool readOnly = false;
    std::string vfs; // SQLite VFS name; empty for the default (tests inject faults)
};

class Database {
public:
    // Opens (or creates) the file. Throws Error: 3024 missing file, 3031 wrong password,
    // 3343 not a database, 3045 in use (exclusive), 3204 exists (create).
    static std::unique_ptr<Database> open(const std::string& path, const OpenOptions& options);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::string& path() const;

    // Runs an action statement (INSERT, UPDATE, DELETE, SELECT INTO, DDL); returns rows
    // affected (0 for DDL). A row-returning statement is Error 3065. The statement
    // changes all or nothing.
    std::int64_t execute(std::string_view sql, const Params& params = {});
    // Runs a SELECT or TRANSFORM and returns its rows.
    Cursor query(std::string_view sql, const Params& params = {});
    Prepared prepare(std::string_view sql);
    // True when the statement returns rows (SELECT without INTO, TRANSFORM).
    static bool returnsRows(std::string_view sql);

    // Transactions (the workspace's BeginTrans/CommitTrans/Rollback): writes are taken
    // with BEGIN IMMEDIATE. Nested calls are savepoints.
    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;

    Catalog& catalog();
    // The SQLite connection, for the layer's own parts (backup, repair, tests).
    sqlite3* handle() const;
    // The journal mode in force ("wal" or "delete") and why, for the user.
    std::string journalMode() const;

    // The layer's own construction; Impl is private to it.
    struct Impl;
    explicit Database(std::unique_ptr<Impl> impl);
    // The layer's own state (statement_impl.h), for its other objects (recordsets).
    Impl& impl() const { return *m_impl; }

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace jet
