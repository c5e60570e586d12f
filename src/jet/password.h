// The database password: a salted PBKDF2-HMAC-SHA256 verifier kept in the file's own
// zorv_meta table and checked on open. The password itself is never stored.
#pragma once

#include <string>

struct sqlite3;

namespace jet {

// Stores the verifier of `password` under a fresh random salt, replacing any earlier one;
// the empty password removes the verifier. Creates zorv_meta when missing. Runs in a
// savepoint, so inside or outside a transaction it changes all or nothing. Throws the Jet
// error of a failing write (3260 locked ...).
void setPassword(sqlite3* db, const std::string& password);

// True when `password` opens the database. A file without a verifier has the empty
// password: "" passes and anything else is refused. A damaged verifier (a row missing or
// malformed) matches nothing. Only reads, so it works on read-only connections too.
// Throws the Jet error when the file cannot be read (3343 not a database, 3260 locked ...).
bool checkPassword(sqlite3* db, const std::string& password);

// True when the file keeps a verifier (even a damaged one).
bool hasPassword(sqlite3* db);

} // namespace jet
