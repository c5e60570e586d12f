// Maps SQLite result codes and messages to the Jet errors callers test for.
#include "jet/sqlite_error.h"

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <unistd.h>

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

bool isPermissionError(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// True when this process may not write `path`: permissions, a read-only mount or an
// immutable file or folder (the last two hold for root as well).
bool cannotWrite(const std::string& path) {
    return ::access(path.c_str(), W_OK) != 0 && isPermissionError(errno);
}

std::string folderOf(const std::string& file) {
    const std::string folder = std::filesystem::path(file).parent_path().string();
    return folder.empty() ? "." : folder;
}

// SQLite reports a file it may not write as read-only, as unable to open its journal or
// WAL, or as an I/O error, depending on the step that met it; what the folder and the
// file allow tells which it is.
std::optional<Error> writeRefusal(const std::string& file) {
    if (file.empty()) return std::nullopt;
    if (cannotWrite(folderOf(file)))
        return Error(kErrFolderReadOnly, describeError(kErrFolderReadOnly, file));
    if (cannotWrite(file)) return Error(kErrNotUpdatable, describeError(kErrNotUpdatable, file));
    return std::nullopt;
}

// The first of the connection's files (main, then attached ones) that cannot be written;
// only `file` when the caller named one.
std::optional<Error> writeRefusal(sqlite3* db, const std::string& file) {
    if (!file.empty() || db == nullptr) return writeRefusal(file);
    for (int i = 0; const char* schema = sqlite3_db_name(db, i); ++i) {
        const char* name = sqlite3_db_filename(db, schema);
        if (name == nullptr || *name == 0) continue;
        if (auto refusal = writeRefusal(name)) return refusal;
    }
    return std::nullopt;
}

// Failures of a file itself rather than of the statement; `file` names it, or the
// connection's main file when empty.
std::optional<Error> fileError(sqlite3* db, int primary, const std::string& named) {
    const std::string file = named.empty() ? fileName(db) : named;
    switch (primary) {
    case SQLITE_BUSY:
        return Error(kErrTableLocked, describeError(kErrTableLocked, file));
    case SQLITE_READONLY:
        if (auto refusal = writeRefusal(db, named)) return refusal;
        return Error(kErrNotUpdatable, describeError(kErrNotUpdatable));
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
        if (auto refusal = writeRefusal(db, named)) return refusal;
        if (primary == SQLITE_CANTOPEN && (file.empty() || !std::filesystem::exists(file)))
            return Error(kErrCannotOpen, describeError(kErrCannotOpen, file));
        return Error(kErrDiskIo, describeError(kErrDiskIo, file));
    case SQLITE_FULL:
        return Error(kErrDiskFull, describeError(kErrDiskFull, file));
    case SQLITE_CORRUPT:
        return Error(kErrDamaged, describeError(kErrDamaged, file));
    case SQLITE_NOTADB:
        return Error(kErrNotDatabase, describeError(kErrNotDatabase, file));
    default:
        return std::nullopt;
    }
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

Error errorFromSqlite(sqlite3* db, int rc, const std::string& file) {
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
    default:
        break;
    }
    if (auto error = fileError(db, extended & 0xff, file)) return *error;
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
