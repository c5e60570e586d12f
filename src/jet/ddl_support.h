// Parts shared by the DDL statements: the transaction each change runs in, names
// resolved against the catalog, the SQL text of columns, indexes and relations, and the
// rebuild of a table for the changes SQLite's ALTER TABLE cannot make.
#pragma once

#include "jet/ast.h"
#include "jet/catalog.h"

#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace jet::ddl {

// Jet errors the DDL raises besides those of error.h.
enum : int {
    kErrTableInUse = 3211,       // table could not be locked for the change
    kErrObjectExists = 3012,     // a relation of that name exists
    kErrNoSuchConstraint = 3371, // no such index or constraint
    kErrIndexExists = 3375,
    kErrPrimaryKeyExists = 3283,
    kErrNullInKey = 3058,      // index or primary key cannot contain a Null value
    kErrInRelationship = 3303, // field or table is part of a relationship
};

// One DDL change, all or nothing. With no transaction open it takes BEGIN IMMEDIATE and
// switches foreign keys off for its length, as SQLite's ALTER TABLE procedure requires
// (DROP TABLE on a referenced table would otherwise cascade its deletes); inside the
// caller's transaction it is SAVEPOINT jet_ddl, and foreign keys stay as they are.
class DdlTransaction {
public:
    explicit DdlTransaction(sqlite3* db);
    ~DdlTransaction();
    DdlTransaction(const DdlTransaction&) = delete;
    DdlTransaction& operator=(const DdlTransaction&) = delete;
    void commit();

private:
    void restoreForeignKeys();
    sqlite3* m_db;
    bool m_own = false;
    bool m_foreignKeysWereOn = false;
    bool m_done = false;
};

struct Context {
    sqlite3* db;
    Catalog& catalog;
    std::string qualified(std::string_view name) const; // "schema"."name"
};

// Lookups without case; raise 3078 (table), 3265 (column). The table is a copy, as
// the catalog's own is gone after the next change.
TableInfo requireTable(Catalog& catalog, std::string_view name);
const ColumnInfo& requireColumn(const TableInfo& table, std::string_view name);

// The column as declared in CREATE TABLE or ADD COLUMN (catalog.h rule 1); key and
// reference clauses are not part of it.
std::string columnDefinition(const ast::ColumnDef& column, bool notNull);

// A relation to add to a table, with its names resolved.
struct Relation {
    std::string name;
    std::vector<std::string> columns;
    std::string referencedTable;
    std::vector<std::string> referencedColumns;
    bool cascadeUpdate = false;
    bool cascadeDelete = false;
};
std::string relationClause(const Relation& relation);
// Resolves the referenced side of `relation` against the catalog (3078, 3265) and checks
// that a unique index covers the referenced columns, as SQLite needs for a parent key.
void resolveReferenced(Catalog& catalog, Relation& relation);
// A name not yet used by `taken` (compared without case): `base`, base1, base2 ...
std::string freeName(const std::string& base, const std::vector<std::string>& taken);

// An index to create, its columns already resolved.
struct IndexPlan {
    std::string name;
    std::vector<ast::IndexColumn> columns;
    bool unique = false;
    bool primary = false;
};
void createIndex(const Context& cx, const std::string& table, const IndexPlan& index);
// True when some unique index of `table` has exactly `columns`, in any order.
bool hasUniqueIndex(const TableInfo& table, const std::vector<std::string>& columns,
                    std::string_view except = {});
// True when a relation of another table (or of itself) references `table`.
bool isReferenced(Catalog& catalog, const std::string& table);

// A change made by copying the table into a new one (SQLite's generalized ALTER TABLE
// procedure). Rows keep their order and rowids; indexes, relations and the counter's
// sequence survive.
struct RebuildPlan {
    std::string dropColumn;                  // left out of the new table
    std::string addColumn;                   // definition of a column added last
    bool renumber = false;                   // the added column is the counter: rows 1..n
    std::vector<std::string> requireColumns; // made NOT NULL
    std::string dropRelation;                // relation (constraint name) left out
    std::string addRelation;                 // relation clause added
};
void rebuildTable(const Context& cx, const TableInfo& table, const RebuildPlan& plan);

// Statements, after the caller's transaction has started.
void createTable(const Context& cx, const ast::CreateTable& statement);
void createIndex(const Context& cx, const ast::CreateIndex& statement);
void drop(const Context& cx, const ast::Drop& statement);
// Drops Jet index `name` of `table` (3078, 3371; 3303 when a relation needs it).
void dropIndex(const Context& cx, const std::string& table, const std::string& name);
void alterTable(const Context& cx, const ast::AlterTable& statement);
// Adds a primary or unique index on existing columns, making them NOT NULL first when
// it is primary or `disallowNull`.
void addKeyIndex(const Context& cx, const TableInfo& table, IndexPlan index, bool disallowNull);

} // namespace jet::ddl
