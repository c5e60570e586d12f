// Reading the SQLite schema behind the catalog and the DDL: a small prepared-statement
// wrapper, and a reader that splits a stored CREATE TABLE text into its definitions so a
// table can be rebuilt with one of them changed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace jet::schema {

// One prepared statement; every failure raises the Jet error of the SQLite result.
class SchemaQuery {
public:
    SchemaQuery(sqlite3* db, const std::string& sql);
    ~SchemaQuery();
    SchemaQuery(const SchemaQuery&) = delete;
    SchemaQuery& operator=(const SchemaQuery&) = delete;

    SchemaQuery& bind(int index, std::string_view text);
    SchemaQuery& bind(int index, std::int64_t value);
    // Advances to the next row; false when there are no more.
    bool step();
    std::string text(int column) const; // "" for NULL
    std::int64_t integer(int column) const;
    bool isNull(int column) const;

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// One definition between the parentheses of CREATE TABLE.
struct TableItem {
    enum class Kind { Column, PrimaryKey, Unique, Check, ForeignKey };
    Kind kind = Kind::Column;
    std::string text;                 // as stored, without the separating comma
    std::string name;                 // the column's name, or the constraint's (may be empty)
    std::vector<std::string> columns; // FOREIGN KEY (columns)
    std::string referencedTable;      // FOREIGN KEY ... REFERENCES table
};

struct TableSql {
    std::vector<TableItem> items;
    std::string options; // after the closing parenthesis ("WITHOUT ROWID"), usually empty
};

// Splits the CREATE TABLE text kept in sqlite_schema. Raises kErrReserved when the text
// is not a CREATE TABLE with a parenthesised definition list.
TableSql splitCreateTable(std::string_view sql);

// The CREATE TABLE statement for `qualifiedName` with the given items: columns first, in
// their order, then the table constraints.
std::string joinCreateTable(const std::string& qualifiedName, const TableSql& table);

// "schema"."name", both quoted.
std::string qualifiedName(std::string_view schema, std::string_view name);

// The value of an integer pragma, such as "foreign_keys" or "main.schema_version".
std::int64_t pragmaValue(sqlite3* db, const std::string& pragma);

} // namespace jet::schema
