// The Jet view of a SQLite schema: tables with their Jet column types and sizes,
// indexes under their Jet names, relationships and stored queries. Read from the
// file's own schema, cached until the schema changes.
//
// How Jet objects are kept in SQLite (every file this layer writes follows it):
// 1. A column's declared type is its Jet type as written: TEXT(n), MEMO, BYTE, INTEGER
//    (16-bit), LONG, SINGLE, DOUBLE, CURRENCY, DATETIME, BIT, BINARY(n), LONGBINARY.
//    Text columns carry COLLATE JETTEXT and CHECK(length(col) <= n) named "jetlen_<col>".
//    A Memo is written LONGTEXT (Jet's synonym; MEMO is read too): SQLite would give
//    MEMO numeric affinity and store the text "0011" as the number 11.
// 2. A COUNTER column is the table's `INTEGER PRIMARY KEY AUTOINCREMENT` (Jet allows one).
// 3. Storage: CURRENCY is an integer of ten-thousandths; DATETIME the text
//    "YYYY-MM-DD HH:MM:SS"; BIT -1 or 0; LONG, INTEGER, BYTE integers; DOUBLE, SINGLE reals.
// 4. Index names are per table in Jet and global in SQLite: index I of table T is the
//    SQLite index "T$I". Primary keys are unique indexes named as their constraint
//    ("PrimaryKey" by default) over NOT NULL columns, never SQLite PRIMARY KEYs; the
//    primary one carries the comment /*jet:primary*/ after its name in its CREATE text
//    (an index whose Jet name is "PrimaryKey" counts as primary without it).
// 5. Relationships are SQLite foreign keys, with ON UPDATE/DELETE CASCADE when asked,
//    written as table constraints `CONSTRAINT "name" FOREIGN KEY (...) REFERENCES ...`.
// 6. Tables whose names start with "zorv_" or "sqlite_" belong to the layer (stored
//    queries in zorv_querydefs, the password verifier in zorv_meta) and are not listed.
#pragma once

#include "jet/value.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace jet {

struct ColumnInfo {
    std::string name;
    Type type = Type::Text;
    int size = 0;         // text: characters; other types: bytes, as DAO's Field.Size
    bool counter = false; // auto-numbered
    bool notNull = false;
    int ordinal = 0;      // position in the table, from 0
};

struct IndexInfo {
    struct Column {
        std::string name;
        bool descending = false;
    };
    std::string name;       // Jet name ("PrimaryKey", "cuenta")
    std::string sqliteName; // "Asientos_Items$cuenta"
    bool unique = false;
    bool primary = false;
    std::vector<Column> columns;
};

struct ForeignKeyInfo {
    std::vector<std::string> columns;
    std::string referencedTable;
    std::vector<std::string> referencedColumns;
    bool cascadeUpdate = false;
    bool cascadeDelete = false;
    std::string name; // the relation's constraint name; empty when the table's text has none
};

struct TableInfo {
    std::string name; // as created
    std::vector<ColumnInfo> columns;
    std::vector<IndexInfo> indexes;
    std::vector<ForeignKeyInfo> foreignKeys;
    bool hasCounter = false;

    // Case-insensitive lookups; nullptr when missing.
    const ColumnInfo* column(std::string_view name) const;
    const IndexInfo* index(std::string_view name) const;
};

struct QueryDefInfo {
    std::string name;
    std::string sql;
};

// The Jet type a declared SQLite column type stands for ("TEXT(8)" -> Text, size 8).
// Unknown declarations map to the nearest Jet type by SQLite's affinity rules.
void typeFromDeclaration(std::string_view declared, Type& type, int& size);
// The declaration written for a Jet column (inverse of typeFromDeclaration).
std::string declarationOf(Type type, int size);
// DAO's Field.Size for a non-text type (Long 4, Currency 8, Date 8 ...).
int fixedSizeOf(Type type);

// SQLite quoting of an identifier: "na""me".
std::string quoteIdentifier(std::string_view name);
// The SQLite name of Jet index `index` of `table`.
std::string sqliteIndexName(std::string_view table, std::string_view index);

class Catalog {
public:
    // `schema` is the SQLite schema name: "main", or an attached database's alias.
    Catalog(sqlite3* db, std::string schema = "main");

    // The table of that name, compared without case; nullptr when there is none.
    // Re-reads the schema when its version changed since the last call.
    const TableInfo* table(std::string_view name);
    // User tables in name order (the layer's own are left out).
    std::vector<std::string> tableNames();
    const std::string& schema() const { return m_schema; }
    void invalidate();

    // Stored queries (QueryDefs). Saving replaces one of the same name.
    std::vector<QueryDefInfo> queryDefs();
    std::optional<QueryDefInfo> queryDef(std::string_view name);
    void saveQueryDef(const std::string& name, const std::string& sql);
    bool deleteQueryDef(std::string_view name);

private:
    void refreshIfChanged();
    std::unique_ptr<TableInfo> load(const std::string& name);

    sqlite3* m_db;
    std::string m_schema;
    std::int64_t m_version = -1;
    std::vector<std::string> m_names;                        // actual table names
    std::map<std::string, std::unique_ptr<TableInfo>> m_tables; // by folded name
};

} // namespace jet
