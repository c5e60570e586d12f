// Turns a SQLite failure into the Jet error callers expect (3022 duplicate key,
// 3163 text too long, 3201 related record required, 3260 locked ...).
#pragma once

#include "jet/error.h"

#include <string>

struct sqlite3;

namespace jet {

// Failures of a database file besides those of error.h.
inline constexpr int kErrDamaged = 3049;        // a database of ours whose pages are damaged
inline constexpr int kErrFolderReadOnly = 3051; // the database's folder cannot be written

// The Jet error for result code `rc` (extended codes understood) of connection `db`,
// whose sqlite3_errmsg() is read for the constraint or table name. Failures of the file
// itself are named for what they are, and name `file` (the connection's main file when
// empty):
//   busy                          3260 in use by another user
//   read-only folder              3051 (the journal or WAL cannot be made beside it)
//   read-only file                3027
//   disk full                     3026
//   other I/O, cannot open        3043 (3024 when the file is missing)
//   damaged pages                 3049
//   a header that is not SQLite   3343
Error errorFromSqlite(sqlite3* db, int rc, const std::string& file = {});
[[noreturn]] void raiseSqlite(sqlite3* db, int rc);

// Runs SQL that returns no rows (pragmas, DDL) and raises the Jet error on failure.
void execRaw(sqlite3* db, const std::string& sql);

} // namespace jet
