// Turns a SQLite failure into the Jet error callers expect (3022 duplicate key,
// 3163 text too long, 3201 related record required, 3260 locked ...).
#pragma once

#include "jet/error.h"

struct sqlite3;

namespace jet {

// The Jet error for result code `rc` (extended codes understood) of connection `db`,
// whose sqlite3_errmsg() is read for the constraint or table name.
Error errorFromSqlite(sqlite3* db, int rc);
[[noreturn]] void raiseSqlite(sqlite3* db, int rc);

// Runs SQL that returns no rows (pragmas, DDL) and raises the Jet error on failure.
void execRaw(sqlite3* db, const std::string& sql);

} // namespace jet
