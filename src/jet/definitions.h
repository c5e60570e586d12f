// The definitions of a database as the services read them through DAO's TableDefs,
// Fields, Indexes and QueryDefs: tables, their fields (name, type, size) and indexes,
// and the stored queries with their parameters. Read from the catalog, which follows
// schema changes made by any connection.
#pragma once

#include "jet/database.h"
#include "jet/recordset.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jet {

struct FieldDef {
    std::string name;
    Type type = Type::Text;
    int size = 0; // DAO's Field.Size: characters for text, bytes for the other types
    bool counter = false;
    bool required = false;
};

struct IndexDef {
    std::string name; // its Jet name ("PrimaryKey", "cuenta")
    bool unique = false;
    bool primary = false;
    std::vector<std::string> columns;
};

struct QueryParameter {
    std::string name;
    Type type = Type::Empty;
};

struct QueryDef {
    std::string name;
    std::string sql;
    std::vector<QueryParameter> parameters; // its PARAMETERS declaration
};

// Tables: the user's own, in name order; stored queries are not tables.
std::vector<std::string> tableNames(Database& db);
bool tableExists(Database& db, std::string_view table);
// False when the table or the column is missing.
bool columnExists(Database& db, std::string_view table, std::string_view column);
// DAO's Field.Size. Error 3078 when the table is missing, 3265 when the column is.
int columnSize(Database& db, std::string_view table, std::string_view column);
// In the table's order. Error 3078 when the table is missing.
std::vector<FieldDef> tableFields(Database& db, std::string_view table);
std::vector<IndexDef> tableIndexes(Database& db, std::string_view table);

// Stored queries, in name order.
std::vector<QueryDef> queryDefs(Database& db);
std::optional<QueryDef> queryDef(Database& db, std::string_view name);
// Stores `sql` under `name`, replacing a query of that name. The statement must parse
// (the parser's syntax errors); a table of that name is Error 3012.
void saveQueryDef(Database& db, const std::string& name, const std::string& sql);
// Error 3265 when there is no such query.
void deleteQueryDef(Database& db, std::string_view name);
// Opens the rows of a stored SELECT or TRANSFORM; `params` by the names it declares,
// converted to the declared types. Errors: 3265 no such query, 3219 an action query or
// a table-type request, 3061 a parameter without value.
Recordset openQueryDef(Database& db, std::string_view name, const Params& params = {},
                       RecordsetType type = RecordsetType::Dynaset);
// Runs a stored action query; returns the rows affected. Error 3265 no such query.
std::int64_t executeQueryDef(Database& db, std::string_view name, const Params& params = {});

} // namespace jet
