// Exercise databases holding entries (a header in Asientos, its lines in Asientos_Items,
// related with cascading update and delete), saved as the program saves them, and the check
// that every entry present is whole and balanced. Shared by the multi-user, crash,
// fault-injection and repair tests.
#pragma once

#include "jet/database.h"
#include "jet/durability.h"
#include "jet/error.h"
#include "support/sql_script.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace jet::test {

inline constexpr const char* kExercisePassword = "clave";

// The statements of the exercise schema that build the two entry tables.
inline std::vector<std::string> entryTablesSchema() {
    std::vector<std::string> statements;
    const std::string file = std::string(ZORV_SOURCE_DIR) + "/tests/data/jet/exercise_schema.sql";
    for (const auto& entry : zorv::test::readScript(file)) {
        const std::string& sql = entry.sql;
        if (sql.find("TABLE Asientos ") != std::string::npos ||
            sql.find("TABLE Asientos_Items ") != std::string::npos ||
            sql.find(" ON Asientos ") != std::string::npos ||
            sql.find(" ON Asientos_Items ") != std::string::npos)
            statements.push_back(sql);
    }
    return statements;
}

inline std::unique_ptr<Database> createExercise(const std::string& path) {
    auto db = Database::open(path, {.password = kExercisePassword, .create = true});
    for (const std::string& sql : entryTablesSchema())
        db->execute(sql);
    return db;
}

inline std::unique_ptr<Database> openExercise(const std::string& path,
                                              const std::string& vfs = {}) {
    return Database::open(path, {.password = kExercisePassword, .vfs = vfs});
}

// Entry `asiento` has 2 to 5 lines, by its number; every line but the last is a debit and
// the last credits their sum, in ten-thousandths with a fraction, so a lost line shows.
inline int lineCountOf(std::int64_t asiento) {
    return 2 + static_cast<int>(asiento % 4);
}
inline std::int64_t debitOf(std::int64_t asiento, int line) {
    return (asiento * 100 + line) * 10000 + 2500;
}
inline std::int64_t totalOf(std::int64_t asiento) {
    std::int64_t total = 0;
    for (int line = 1; line < lineCountOf(asiento); ++line)
        total += debitOf(asiento, line);
    return total;
}

inline Value amount(std::int64_t units) {
    return Value::currency(Currency::fromUnits(units));
}

// The header and lines of an entry, inside a transaction the caller holds. `who` goes into
// the header's Detalle and every line's CuenDesc, to tell writers apart.
inline void writeEntry(Database& db, std::int64_t asiento, const std::string& who = "") {
    const Value fecha = Value::date(*DateTime::fromParts(2024, 3, 1 + asiento % 28));
    db.execute("INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle, Monto) VALUES (?, ?, 'AS', "
               "?, ?)",
               {Value::integer(asiento), fecha, Value::text(who), amount(totalOf(asiento))});
    Prepared line =
        db.prepare("INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, "
                   "Haber) VALUES (?, ?, ?, ?, ?, ?)");
    const int lines = lineCountOf(asiento);
    for (int l = 1; l <= lines; ++l) {
        const bool last = l == lines;
        line.execute({Value::integer(asiento), fecha,
                      Value::text(last ? "2101" : "110" + std::to_string(l)), Value::text(who),
                      amount(last ? 0 : debitOf(asiento, l)), amount(last ? totalOf(asiento) : 0)});
    }
}

// Saves an entry in one transaction, as the program does; on failure rolls back and passes
// the error on.
inline void saveEntry(Database& db, std::int64_t asiento, const std::string& who = "") {
    db.beginTransaction();
    try {
        writeEntry(db, asiento, who);
        db.commit();
    } catch (const Error&) {
        if (db.inTransaction()) db.rollback();
        throw;
    }
}

// The Jet error number of a save; 0 when it went through.
inline int saveError(Database& db, std::int64_t asiento, const std::string& who = "") {
    try {
        saveEntry(db, asiento, who);
    } catch (const Error& e) {
        return e.number();
    }
    return 0;
}

// The first column of the first row of a query, as a whole number.
inline std::int64_t countOf(Database& db, const std::string& sql, const Params& params = {}) {
    Cursor c = db.query(sql, params);
    return c.next() ? c.value(0).toInt() : -1;
}

inline std::int64_t linesOf(Database& db, std::int64_t asiento) {
    return countOf(db, "SELECT Count(*) FROM Asientos_Items WHERE Asiento = ?",
                   {Value::integer(asiento)});
}

struct EntryState {
    std::int64_t entries = 0;       // headers
    std::int64_t highest = 0;       // highest entry number, 0 without entries
    std::vector<std::int64_t> torn; // lines missing, extra, altered or without a header
};

// What the entry tables hold, each statement a consistent view of its own: a header must
// have exactly its lines with exactly their amounts, and no line may lack its header.
inline EntryState inspectEntries(Database& db) {
    EntryState state;
    Cursor c = db.query("SELECT a.Asiento, Count(i.ID), Sum(i.Debe), Sum(i.Haber) FROM Asientos "
                        "AS a LEFT JOIN Asientos_Items AS i ON a.Asiento = i.Asiento GROUP BY "
                        "a.Asiento");
    while (c.next()) {
        const std::int64_t asiento = c.value(0).toInt();
        ++state.entries;
        state.highest = std::max(state.highest, asiento);
        const bool whole = c.value(1).toInt() == lineCountOf(asiento) && !c.value(2).isNull() &&
                           c.value(2).toCurrency().units == totalOf(asiento) &&
                           c.value(3).toCurrency().units == totalOf(asiento);
        if (!whole) state.torn.push_back(asiento);
    }
    Cursor orphans = db.query("SELECT DISTINCT i.Asiento FROM Asientos_Items AS i LEFT JOIN "
                              "Asientos AS a ON i.Asiento = a.Asiento WHERE a.Asiento Is Null");
    while (orphans.next())
        state.torn.push_back(orphans.value(0).toInt());
    return state;
}

// PRAGMA integrity_check's answer, its lines joined: "ok" for a sound file.
inline std::string integrityOf(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) != SQLITE_OK)
        return sqlite3_errmsg(db);
    std::string answer;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(statement, 0);
        answer += (answer.empty() ? "" : "\n") +
                  std::string(text ? reinterpret_cast<const char*>(text) : "");
    }
    if (rc != SQLITE_DONE) answer += sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    return answer;
}

// Where databases opened meanwhile believe they live (ZORV_STORAGE), restored afterwards.
// Processes forked meanwhile inherit it.
class StorageOverride {
public:
    explicit StorageOverride(StorageKind kind) {
        if (const char* old = std::getenv("ZORV_STORAGE")) m_old = old;
        ::setenv("ZORV_STORAGE", kind == StorageKind::Network ? "network" : "local", 1);
    }
    ~StorageOverride() {
        if (m_old)
            ::setenv("ZORV_STORAGE", m_old->c_str(), 1);
        else
            ::unsetenv("ZORV_STORAGE");
    }
    StorageOverride(const StorageOverride&) = delete;
    StorageOverride& operator=(const StorageOverride&) = delete;

private:
    std::optional<std::string> m_old;
};

inline std::string storageName(StorageKind kind) {
    return kind == StorageKind::Network ? "Rollback" : "Wal";
}

} // namespace jet::test
