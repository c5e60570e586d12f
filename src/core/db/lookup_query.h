// Fills the rows of a generic lookup from a query of the exercise database. Services
// call it with their own statement (e.g. the provinces) and hand the rows to the window.
#pragma once

#include "core/common/lookup_rows.h"
#include "jet/database.h"

#include <QString>

#include <string_view>

namespace zorv {

// Runs `sql` (a SELECT of at least two columns) and takes, per row, the first two
// columns as text (Null as "") and the value of the column named `keyColumn` (compared
// without case) as the key. The headers are the names of the first two columns. A query
// with no rows gives no rows. Throws jet::Error: the engine's errors, 3265 when
// `keyColumn` is not a column of the result, 3001 when the query has fewer than two
// columns.
LookupRows loadLookupRows(jet::Database& db, std::string_view sql, const QString& keyColumn,
                          const jet::Params& params = {});

} // namespace zorv
