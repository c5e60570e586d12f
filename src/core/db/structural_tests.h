// The three questions the upgrade and the exercise preparation ask about a database's
// structure before changing it: does a table exist, does a column exist, how wide is it.
// Named apart from jet::tableExists and jet::columnExists, which let engine errors through
// (and would be ambiguous with these for any call on a jet::Database).
#pragma once

#include "jet/database.h"

#include <string_view>

namespace zorv {

// Whether `table` has a column named `column`, both compared without case. The table
// definitions are read afresh first, so a change made through another handle counts.
// A missing table, or any engine error, gives false.
bool hasColumn(jet::Database& db, std::string_view table, std::string_view column);

// Whether the database has a table named `table`, compared without case. Any engine
// error gives false. Stored queries are not tables.
bool hasTable(jet::Database& db, std::string_view table);

// The defined size of the column: characters for a text column, bytes for the other
// types. Throws jet::Error: 3078 when the table is missing, 3265 when the column is, or
// whatever the engine reports when the definitions cannot be read.
int definedColumnSize(jet::Database& db, std::string_view table, std::string_view column);

} // namespace zorv
