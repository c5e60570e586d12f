// Runs Jet data-definition statements (CREATE TABLE/INDEX, ALTER TABLE, DROP) on SQLite,
// keeping the layout described in catalog.h.
#pragma once

#include "jet/ast.h"
#include "jet/catalog.h"

struct sqlite3;

namespace jet {

// Executes one CreateTable, CreateIndex, AlterTable or Drop statement on schema
// `catalog.schema()` of `db`. Throws Error: 3010 table exists, 3078 no such table,
// 3380 field exists, 3265 no such field, 3280 field is part of an index, 3375 index
// exists, 3371 no such index. Statements that take several SQLite steps (a COUNTER added
// to a filled table rebuilds it, numbering the rows in their order) run inside a
// savepoint, so a failure leaves the schema as it was. Invalidates the catalog.
void runDdl(sqlite3* db, Catalog& catalog, const ast::Statement& statement);

} // namespace jet
