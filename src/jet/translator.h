// Translation of a parsed Jet statement into SQLite SQL: names resolved against the
// catalog, every expression typed as Jet types it, values converted to the storage
// form of catalog.h, and the Jet result columns and parameters described.
#pragma once

#include "jet/ast.h"
#include "jet/catalog.h"
#include "jet/database.h"

#include <functional>
#include <string>
#include <vector>

namespace jet {

// A parameter of a translated statement: SQLite's ?N is params[N-1].
struct ParamSlot {
    std::string name;     // as declared or written; "" for a '?' marker
    int position = 0;     // for '?': its 1-based place among the markers
    Type type = Type::Empty; // the type the bound value is converted to (Empty: as given)
};

// The SQLite side of one statement.
struct Translation {
    std::string sql;                    // one SQLite statement
    std::vector<ResultColumn> columns;  // for row-returning statements
    std::vector<ParamSlot> params;
    // SELECT ... INTO: the table to create before `sql` (an INSERT ... SELECT) runs.
    std::unique_ptr<ast::Statement> createFirst;
    std::string createSchema; // schema of that table
};

// Finds (attaching when needed) the database of an IN 'file' clause: returns the SQLite
// schema name and its catalog.
using ExternalResolver = std::function<Catalog&(const ast::ExternalDb&)>;
// Runs a query while translating (the pivot values of a TRANSFORM).
using PivotRunner = std::function<std::vector<Value>(const Translation&)>;

// Translates SELECT, INSERT, UPDATE and DELETE (DDL goes to runDdl). Throws Error.
Translation translateStatement(const ast::Statement& statement, Catalog& main,
                               const ExternalResolver& external);
// Translates a TRANSFORM; `pivot` runs the query of the column values first.
Translation translateTransform(const ast::Statement& statement, Catalog& main,
                               const ExternalResolver& external, const PivotRunner& pivot);

// A criteria expression over the columns of a result (recordset FindFirst): SQL over
// `columns` named as they are, with parameters not allowed.
struct CriteriaTranslation {
    std::string sql;
};

// Translates `criteria` into a SQL condition over the fields `columns`, which the caller
// supplies as the columns of a derived table named `alias` (for instance one row of bound
// values). Typed as everywhere else; a name that is no field is Error 3070.
CriteriaTranslation translateCriteria(const ast::Expr& criteria,
                                      const std::vector<ResultColumn>& columns,
                                      const std::string& alias, Catalog& main,
                                      const ExternalResolver& external);

} // namespace jet
