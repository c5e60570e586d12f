// Maps SQLite result codes and messages to the Jet errors callers test for.
#include "jet/sqlite_error.h"

#include <charconv>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <string_view>

namespace jet {
namespace {

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// The text after `prefix` when `message` starts with it.
std::optional<std::string> after(std::string_view message, std::string_view prefix) {
    if (!startsWith(message, prefix)) return std::nullopt;
    return std::string(message.substr(prefix.size()));
}

// "jet:<n>:<text>" is how our SQL functions report a Jet error through SQLite.
std::optional<Error> jetMessage(std::string_view message) {
    if (!startsWith(message, "jet:")) return std::nullopt;
    std::string_view rest = message.substr(4);
    int number = 0;
    auto r = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    if (r.ec != std::errc() || r.ptr == rest.data() + rest.size() || *r.ptr != ':')
        return std::nullopt;
    return Error(number, std::string(r.ptr + 1));
}

// The extended code of a failure, when the caller passed only the primary one.
int extendedCode(sqlite3* db, int rc) {
    if (db == nullptr || (rc & 0xff) != rc) return rc;
    int extended = sqlite3_extended_errcode(db);
    return (extended & 0xff) == rc ? extended : rc;
}

std::string fileName(sqlite3* db) {
    const char* name = db ? sqlite3_db_filename(db, "main") : nullptr;
    return name ? name : "";
}

Error constraintError(int extended, std::string_view message) {
    switch (extended) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return Error(kErrDuplicateKey, describeError(kErrDuplicateKey));
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        // The message names no table and cannot tell an insert from a delete.
        return Error(kErrRelatedRecordRequired, describeError(kErrRelatedRecordRequired));
    case SQLITE_CONSTRAINT_NOTNULL: {
        std::string field = after(message, "NOT NULL constraint failed: ").value_or("");
        return Error(kErrFieldRequired, describeError(kErrFieldRequired, field));
    }
    case SQLITE_CONSTRAINT_CHECK:
        if (auto column = after(message, "CHECK constraint failed: jetlen_"))
            return Error(kErrFieldTooSmall, describeError(kErrFieldTooSmall, *column));
        break;
    default:
        break;
    }
    return Error(kErrReserved, std::string(message));
}

// Failures told apart by their message alone (all of them SQLITE_ERROR).
std::optional<Error> messageError(std::string_view message) {
    if (message == "integer overflow") return Error(kErrOverflow, describeError(kErrOverflow));
    if (auto table = after(message, "no such table: ")) {
        if (startsWith(*table, "main.")) table->erase(0, 5);
        return Error(kErrNoSuchTable, describeError(kErrNoSuchTable, *table));
    }
    // Jet takes an unknown name for a parameter that was not given a value.
    if (startsWith(message, "no such column: "))
        return Error(kErrTooFewParameters, describeError(kErrTooFewParameters, "1"));
    return std::nullopt;
}

} // namespace

Error errorFromSqlite(sqlite3* db, int rc) {
    std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (auto jet = jetMessage(message)) return *jet;
    int extended = extendedCode(db, rc);
    switch (extended & 0xff) {
    case SQLITE_CONSTRAINT:
        return constraintError(extended, message);
    case SQLITE_LOCKED:
        if (auto table = after(message, "database table is locked")) {
            std::string name = startsWith(*table, ": ") ? table->substr(2) : "";
            return Error(kErrCouldNotLock, describeError(kErrCouldNotLock, name));
        }
        return Error(kErrTableLocked, describeError(kErrTableLocked));
    case SQLITE_BUSY:
        return Error(kErrTableLocked, describeError(kErrTableLocked));
    case SQLITE_IOERR:
        return Error(kErrDiskIo, describeError(kErrDiskIo));
    case SQLITE_FULL:
        return Error(kErrDiskFull, describeError(kErrDiskFull));
    case SQLITE_READONLY:
        return Error(kErrNotUpdatable, describeError(kErrNotUpdatable));
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return Error(kErrNotDatabase, describeError(kErrNotDatabase, fileName(db)));
    case SQLITE_CANTOPEN:
        return Error(kErrCannotOpen, describeError(kErrCannotOpen, fileName(db)));
    default:
        break;
    }
    if (auto error = messageError(message)) return *error;
    return Error(kErrReserved, message);
}

void raiseSqlite(sqlite3* db, int rc) {
    throw errorFromSqlite(db, rc);
}

void execRaw(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK) raiseSqlite(db, rc);
}

} // namespace jet
