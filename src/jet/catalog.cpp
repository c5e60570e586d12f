// The catalog of catalog.h: Jet tables, indexes and relations read from a SQLite schema,
// and the stored queries.
//
// Where the Jet facts come from:
// 1. Columns: PRAGMA table_info; the declared type gives the Jet type and size, and the
//    lone INTEGER primary key column (the rowid alias) is the table's COUNTER.
// 2. Indexes: PRAGMA index_list/index_xinfo, only those made by CREATE INDEX (SQLite's
//    autoindexes are not Jet indexes). "T$I" is listed as I. An index is primary when its
//    CREATE text carries the marker comment /*jet:primary*/ written by the DDL, or when
//    its Jet name is "PrimaryKey" and it is unique (files written by plain SQL).
// 3. Relations: PRAGMA foreign_key_list; their names come from the table's CREATE text,
//    matched on columns and referenced table.
// 4. Everything is cached per table until PRAGMA schema_version moves.
#include "jet/catalog.h"

#include "jet/error.h"
#include "jet/schema_sql.h"
#include "jet/sqlite_error.h"
#include "jet/text.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>

namespace jet {

using schema::SchemaQuery;

namespace {

constexpr std::string_view kPrimaryMarker = "/*jet:primary*/";

std::string upperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// "TEXT ( 8 )" -> base "TEXT", size 8 (0 without a size).
void splitDeclaration(std::string_view declared, std::string& base, int& size) {
    std::string upper = upperAscii(declared);
    std::size_t paren = upper.find('(');
    base = upper.substr(0, paren);
    while (!base.empty() && std::isspace(static_cast<unsigned char>(base.back())))
        base.pop_back();
    std::size_t start = base.find_first_not_of(" \t\r\n");
    base = start == std::string::npos ? std::string() : base.substr(start);
    size = 0;
    if (paren == std::string::npos) return;
    for (std::size_t i = paren + 1; i < upper.size() && std::isdigit((unsigned char)upper[i]); ++i)
        size = std::min(size * 10 + (upper[i] - '0'), 1 << 20);
}

struct NamedType {
    std::string_view name;
    Type type;
};

// Jet's type names and synonyms as they may stand in a declaration.
constexpr NamedType kJetTypes[] = {
    {"TEXT", Type::Text},
    {"VARCHAR", Type::Text},
    {"CHAR", Type::Text},
    {"ALPHANUMERIC", Type::Text},
    {"STRING", Type::Text},
    {"MEMO", Type::Memo},
    {"LONGTEXT", Type::Memo},
    {"LONGCHAR", Type::Memo},
    {"NOTE", Type::Memo},
    {"BYTE", Type::Byte},
    {"INTEGER1", Type::Byte},
    {"TINYINT", Type::Byte},
    {"INTEGER", Type::Integer},
    {"SHORT", Type::Integer},
    {"SMALLINT", Type::Integer},
    {"INTEGER2", Type::Integer},
    {"LONG", Type::Long},
    {"INTEGER4", Type::Long},
    {"COUNTER", Type::Long},
    {"AUTOINCREMENT", Type::Long},
    {"SINGLE", Type::Single},
    {"FLOAT4", Type::Single},
    {"IEEESINGLE", Type::Single},
    {"DOUBLE", Type::Double},
    {"FLOAT", Type::Double},
    {"FLOAT8", Type::Double},
    {"IEEEDOUBLE", Type::Double},
    {"CURRENCY", Type::Currency},
    {"MONEY", Type::Currency},
    {"DATETIME", Type::Date},
    {"DATE", Type::Date},
    {"TIME", Type::Date},
    {"TIMESTAMP", Type::Date},
    {"BIT", Type::Boolean},
    {"LOGICAL", Type::Boolean},
    {"YESNO", Type::Boolean},
    {"BOOLEAN", Type::Boolean},
    {"BINARY", Type::Binary},
    {"VARBINARY", Type::Binary},
    {"LONGBINARY", Type::LongBinary},
    {"OLEOBJECT", Type::LongBinary},
    {"GENERAL", Type::LongBinary},
};

// SQLite's affinity rules (datatype3 section 3.1) mapped to the nearest Jet type.
Type typeByAffinity(const std::string& upper) {
    if (upper.find("INT") != std::string::npos) return Type::Long;
    if (upper.find("CHAR") != std::string::npos || upper.find("CLOB") != std::string::npos ||
        upper.find("TEXT") != std::string::npos)
        return Type::Text;
    if (upper.empty() || upper.find("BLOB") != std::string::npos) return Type::LongBinary;
    return Type::Double; // REAL and NUMERIC affinities
}

bool hasLayerPrefix(std::string_view name) {
    std::string folded = foldCase(name);
    return folded.starts_with("sqlite_") || folded.starts_with("zorv_");
}

template <typename T> const T* findByName(const std::vector<T>& items, std::string_view name) {
    for (const T& item : items)
        if (equalsIgnoreCase(item.name, name)) return &item;
    return nullptr;
}

std::string trimmed(std::string s) {
    std::size_t start = s.find_first_not_of(" \t\r\n");
    std::size_t end = s.find_last_not_of(" \t\r\n");
    return start == std::string::npos ? std::string() : s.substr(start, end - start + 1);
}

void loadColumns(sqlite3* db, const std::string& schema, TableInfo& table) {
    SchemaQuery q(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info(?1, ?2) "
                      "ORDER BY cid");
    q.bind(1, table.name).bind(2, schema);
    std::vector<std::pair<ColumnInfo, std::string>> read; // with the declared type
    int keyColumns = 0;
    while (q.step()) {
        ColumnInfo c;
        c.name = q.text(0);
        typeFromDeclaration(q.text(1), c.type, c.size);
        c.notNull = q.integer(2) != 0;
        c.counter = q.integer(3) == 1;
        keyColumns += q.integer(3) > 0 ? 1 : 0;
        c.ordinal = int(read.size());
        read.emplace_back(std::move(c), upperAscii(trimmed(q.text(1))));
    }
    for (auto& [c, declared] : read) {
        // Only a lone INTEGER key is the rowid alias that numbers the rows.
        c.counter = c.counter && keyColumns == 1 && declared == "INTEGER";
        if (c.counter) {
            c.type = Type::Long;
            c.size = fixedSizeOf(Type::Long);
            table.hasCounter = true;
        }
        table.columns.push_back(std::move(c));
    }
}

std::string jetIndexName(const std::string& table, const std::string& sqliteName) {
    std::string prefix = table + "$";
    if (sqliteName.size() > prefix.size() &&
        equalsIgnoreCase(std::string_view(sqliteName).substr(0, prefix.size()), prefix))
        return sqliteName.substr(prefix.size());
    return sqliteName;
}

IndexInfo loadIndex(sqlite3* db, const std::string& schema, const std::string& table,
                    const std::string& sqliteName, bool unique) {
    IndexInfo index;
    index.sqliteName = sqliteName;
    index.name = jetIndexName(table, sqliteName);
    index.unique = unique;
    SchemaQuery cols(db, "SELECT name, \"desc\" FROM pragma_index_xinfo(?1, ?2) WHERE key = 1 "
                         "ORDER BY seqno");
    cols.bind(1, sqliteName).bind(2, schema);
    while (cols.step())
        index.columns.push_back({cols.text(0), cols.integer(1) != 0});
    SchemaQuery text(db, "SELECT sql FROM " + quoteIdentifier(schema) +
                             ".sqlite_schema WHERE type = 'index' AND name = ?1");
    text.bind(1, sqliteName);
    bool marked = text.step() && text.text(0).find(kPrimaryMarker) != std::string::npos;
    index.primary = marked || (unique && equalsIgnoreCase(index.name, "PrimaryKey"));
    return index;
}

void loadIndexes(sqlite3* db, const std::string& schema, TableInfo& table) {
    std::vector<std::pair<std::string, bool>> made; // CREATE INDEX ones, with uniqueness
    SchemaQuery q(db, "SELECT name, \"unique\", origin FROM pragma_index_list(?1, ?2)");
    q.bind(1, table.name).bind(2, schema);
    while (q.step())
        if (q.text(2) == "c") made.emplace_back(q.text(0), q.integer(1) != 0);
    for (const auto& [name, unique] : made)
        table.indexes.push_back(loadIndex(db, schema, table.name, name, unique));
    std::sort(table.indexes.begin(), table.indexes.end(),
              [](const auto& a, const auto& b) { return compareText(a.name, b.name) < 0; });
}

bool sameNames(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](const auto& x, const auto& y) { return equalsIgnoreCase(x, y); });
}

// Names the relations after the CONSTRAINT clauses of the table's CREATE text.
void nameForeignKeys(sqlite3* db, const std::string& schema, TableInfo& table) {
    SchemaQuery q(db, "SELECT sql FROM " + quoteIdentifier(schema) +
                          ".sqlite_schema WHERE type = 'table' AND name = ?1");
    q.bind(1, table.name);
    if (!q.step() || q.isNull(0)) return;
    schema::TableSql sql = schema::splitCreateTable(q.text(0));
    for (ForeignKeyInfo& fk : table.foreignKeys) {
        for (const schema::TableItem& item : sql.items) {
            if (item.kind == schema::TableItem::Kind::ForeignKey && !item.name.empty() &&
                sameNames(item.columns, fk.columns) &&
                equalsIgnoreCase(item.referencedTable, fk.referencedTable)) {
                fk.name = item.name;
                break;
            }
        }
    }
}

void loadForeignKeys(sqlite3* db, const std::string& schema, TableInfo& table) {
    SchemaQuery q(db, "SELECT id, \"table\", \"from\", \"to\", on_update, on_delete "
                      "FROM pragma_foreign_key_list(?1, ?2) ORDER BY id DESC, seq");
    q.bind(1, table.name).bind(2, schema);
    std::int64_t current = -1;
    while (q.step()) {
        if (table.foreignKeys.empty() || q.integer(0) != current) {
            current = q.integer(0);
            ForeignKeyInfo fk;
            fk.referencedTable = q.text(1);
            fk.cascadeUpdate = equalsIgnoreCase(q.text(4), "CASCADE");
            fk.cascadeDelete = equalsIgnoreCase(q.text(5), "CASCADE");
            table.foreignKeys.push_back(std::move(fk));
        }
        table.foreignKeys.back().columns.push_back(q.text(2));
        if (!q.isNull(3)) table.foreignKeys.back().referencedColumns.push_back(q.text(3));
    }
    if (!table.foreignKeys.empty()) nameForeignKeys(db, schema, table);
}

} // namespace

void typeFromDeclaration(std::string_view declared, Type& type, int& size) {
    std::string base;
    int declaredSize = 0;
    splitDeclaration(declared, base, declaredSize);
    auto it = std::find_if(std::begin(kJetTypes), std::end(kJetTypes),
                           [&](const NamedType& t) { return t.name == base; });
    type = it != std::end(kJetTypes) ? it->type : typeByAffinity(base);
    if (type == Type::Text || type == Type::Binary)
        size = declaredSize > 0 ? declaredSize : 255;
    else
        size = fixedSizeOf(type);
}

std::string declarationOf(Type type, int size) {
    switch (type) {
    case Type::Text:
        return "TEXT(" + std::to_string(size > 0 ? size : 255) + ")";
    case Type::Memo:
        return "LONGTEXT";
    case Type::Byte:
        return "BYTE";
    case Type::Integer:
        return "INTEGER";
    case Type::Long:
        return "LONG";
    case Type::Single:
        return "SINGLE";
    case Type::Double:
        return "DOUBLE";
    case Type::Currency:
        return "CURRENCY";
    case Type::Date:
        return "DATETIME";
    case Type::Boolean:
        return "BIT";
    case Type::Binary:
        return "BINARY(" + std::to_string(size > 0 ? size : 255) + ")";
    case Type::LongBinary:
        return "LONGBINARY";
    case Type::Empty:
        break;
    }
    return "";
}

int fixedSizeOf(Type type) {
    switch (type) {
    case Type::Boolean:
    case Type::Byte:
        return 1;
    case Type::Integer:
        return 2;
    case Type::Long:
    case Type::Single:
        return 4;
    case Type::Currency:
    case Type::Double:
    case Type::Date:
        return 8;
    default:
        return 0;
    }
}

std::string quoteIdentifier(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string sqliteIndexName(std::string_view table, std::string_view index) {
    return std::string(table) + "$" + std::string(index);
}

const ColumnInfo* TableInfo::column(std::string_view name) const {
    return findByName(columns, name);
}

const IndexInfo* TableInfo::index(std::string_view name) const {
    return findByName(indexes, name);
}

Catalog::Catalog(sqlite3* db, std::string schema)
    : m_db(db)
    , m_schema(std::move(schema)) {}

void Catalog::invalidate() {
    m_version = -1;
    m_tables.clear();
    m_names.clear();
}

void Catalog::refreshIfChanged() {
    std::int64_t version = schema::pragmaValue(m_db, quoteIdentifier(m_schema) + ".schema_version");
    if (version == m_version) return;
    invalidate();
    SchemaQuery q(m_db, "SELECT name FROM " + quoteIdentifier(m_schema) +
                            ".sqlite_schema WHERE type = 'table'");
    while (q.step()) {
        std::string name = q.text(0);
        if (!hasLayerPrefix(name)) m_names.push_back(std::move(name));
    }
    std::sort(m_names.begin(), m_names.end(),
              [](const std::string& a, const std::string& b) { return compareText(a, b) < 0; });
    m_version = version;
}

std::vector<std::string> Catalog::tableNames() {
    refreshIfChanged();
    return m_names;
}

const TableInfo* Catalog::table(std::string_view name) {
    refreshIfChanged();
    std::string key = foldCase(name);
    auto cached = m_tables.find(key);
    if (cached != m_tables.end()) return cached->second.get();
    auto actual = std::find_if(m_names.begin(), m_names.end(),
                               [&](const std::string& n) { return equalsIgnoreCase(n, name); });
    if (actual == m_names.end()) return nullptr;
    auto& slot = m_tables[key];
    slot = load(*actual);
    return slot.get();
}

std::unique_ptr<TableInfo> Catalog::load(const std::string& name) {
    auto table = std::make_unique<TableInfo>();
    table->name = name;
    loadColumns(m_db, m_schema, *table);
    loadIndexes(m_db, m_schema, *table);
    loadForeignKeys(m_db, m_schema, *table);
    for (ForeignKeyInfo& fk : table->foreignKeys) {
        auto actual = std::find_if(m_names.begin(), m_names.end(), [&](const std::string& n) {
            return equalsIgnoreCase(n, fk.referencedTable);
        });
        if (actual != m_names.end()) fk.referencedTable = *actual;
    }
    return table;
}

} // namespace jet
