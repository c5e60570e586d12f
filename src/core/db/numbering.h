// Numbers the windows propose: the next free number of a table's code column, and the
// number of the opening entry kept in the options.
#pragma once

#include "jet/database.h"

#include <QString>

#include <cstdint>

namespace zorv {

// The next number for `column` of `table`: 1 + the numeric value (Val) of that column in
// the last row of "SELECT * FROM <table> ORDER BY VAL(<column>) ASC", or 1 when the
// table has no rows. Both names are checked against the catalog before any statement is
// built, so only a real table's and column's own names reach the SQL text.
// Throws jet::Error: 3078 for an unknown table, 3265 for an unknown column, and the
// engine's errors (run it under the retry rule).
std::int64_t nextNumber(jet::Database& db, const QString& table, const QString& column);

// AsiAper of the first row of Opciones: the number of the opening entry; 0 when the
// value is Null or the table has no row. Throws the engine's errors (jet::Error).
std::int64_t openingEntryNumber(jet::Database& db);

} // namespace zorv
