// The prepared-statement wrapper and the CREATE TABLE splitter of schema_sql.h. The
// splitter knows SQLite's lexical rules (quoted names in "", [], ``, strings, comments)
// but nothing of column grammar beyond the first words of each definition.
#include "jet/schema_sql.h"

#include "jet/catalog.h"
#include "jet/error.h"
#include "jet/sqlite_error.h"
#include "jet/text.h"

#include <sqlite3.h>

#include <cctype>

namespace jet::schema {

SchemaQuery::SchemaQuery(sqlite3* db, const std::string& sql)
    : m_db(db) {
    int rc = sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK) raiseSqlite(db, rc);
}

SchemaQuery::~SchemaQuery() {
    sqlite3_finalize(m_stmt);
}

SchemaQuery& SchemaQuery::bind(int index, std::string_view text) {
    int rc = sqlite3_bind_text(m_stmt, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) raiseSqlite(m_db, rc);
    return *this;
}

SchemaQuery& SchemaQuery::bind(int index, std::int64_t value) {
    int rc = sqlite3_bind_int64(m_stmt, index, value);
    if (rc != SQLITE_OK) raiseSqlite(m_db, rc);
    return *this;
}

bool SchemaQuery::step() {
    int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    raiseSqlite(m_db, rc);
}

std::string SchemaQuery::text(int column) const {
    auto p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return p ? std::string(p, std::size_t(sqlite3_column_bytes(m_stmt, column))) : std::string();
}

std::int64_t SchemaQuery::integer(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

bool SchemaQuery::isNull(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

std::string qualifiedName(std::string_view schema, std::string_view name) {
    return quoteIdentifier(schema) + "." + quoteIdentifier(name);
}

std::int64_t pragmaValue(sqlite3* db, const std::string& pragma) {
    SchemaQuery q(db, "PRAGMA " + pragma);
    return q.step() ? q.integer(0) : 0;
}

namespace {

struct Token {
    enum class Kind { Word, Name, String, Punct } kind = Kind::Punct;
    std::string value; // words as written, quoted names unquoted, punctuation itself
    std::size_t begin = 0, end = 0;
};

bool isWordByte(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           c == '$' || c >= 0x80;
}

// Skips white space and comments from `i`.
std::size_t skipBlank(std::string_view s, std::size_t i) {
    while (i < s.size()) {
        if (std::isspace(static_cast<unsigned char>(s[i]))) {
            ++i;
        } else if (s.compare(i, 2, "--") == 0) {
            i = s.find('\n', i);
            if (i == std::string_view::npos) return s.size();
        } else if (s.compare(i, 2, "/*") == 0) {
            i = s.find("*/", i + 2);
            if (i == std::string_view::npos) return s.size();
            i += 2;
        } else {
            break;
        }
    }
    return i;
}

// Reads a quoted token opened at `i` and closed by `close`; a doubled close is literal.
Token readQuoted(std::string_view s, std::size_t i, char close, Token::Kind kind) {
    Token t{kind, {}, i, s.size()};
    for (std::size_t j = i + 1; j < s.size(); ++j) {
        if (s[j] != close) {
            t.value += s[j];
        } else if (close != ']' && j + 1 < s.size() && s[j + 1] == close) {
            t.value += close;
            ++j;
        } else {
            t.end = j + 1;
            break;
        }
    }
    return t;
}

std::vector<Token> tokenize(std::string_view s) {
    std::vector<Token> tokens;
    for (std::size_t i = skipBlank(s, 0); i < s.size(); i = skipBlank(s, tokens.back().end)) {
        char c = s[i];
        if (c == '"')
            tokens.push_back(readQuoted(s, i, '"', Token::Kind::Name));
        else if (c == '[')
            tokens.push_back(readQuoted(s, i, ']', Token::Kind::Name));
        else if (c == '`')
            tokens.push_back(readQuoted(s, i, '`', Token::Kind::Name));
        else if (c == '\'')
            tokens.push_back(readQuoted(s, i, '\'', Token::Kind::String));
        else if (isWordByte(static_cast<unsigned char>(c))) {
            std::size_t j = i;
            while (j < s.size() && isWordByte(static_cast<unsigned char>(s[j])))
                ++j;
            tokens.push_back({Token::Kind::Word, std::string(s.substr(i, j - i)), i, j});
        } else {
            tokens.push_back({Token::Kind::Punct, std::string(1, c), i, i + 1});
        }
    }
    return tokens;
}

bool isWord(const Token& t, std::string_view word) {
    return t.kind == Token::Kind::Word && equalsIgnoreCase(t.value, word);
}

bool isPunct(const Token& t, char c) {
    return t.kind == Token::Kind::Punct && t.value.size() == 1 && t.value[0] == c;
}

// FOREIGN KEY (a, b) REFERENCES t ...: the columns and the table, from the FOREIGN token.
void readForeignKey(const std::vector<Token>& tokens, std::size_t at, TableItem& item) {
    std::size_t i = at + 2; // FOREIGN KEY
    if (i < tokens.size() && isPunct(tokens[i], '(')) {
        for (++i; i < tokens.size() && !isPunct(tokens[i], ')'); ++i) {
            if (!isPunct(tokens[i], ',')) item.columns.push_back(tokens[i].value);
        }
        ++i;
    }
    if (i + 1 < tokens.size() && isWord(tokens[i], "REFERENCES"))
        item.referencedTable = tokens[i + 1].value;
}

TableItem classify(std::string_view sql, const std::vector<Token>& tokens) {
    TableItem item;
    item.text =
        std::string(sql.substr(tokens.front().begin, tokens.back().end - tokens.front().begin));
    std::size_t at = 0;
    if (isWord(tokens[0], "CONSTRAINT") && tokens.size() > 2) {
        item.name = tokens[1].value;
        at = 2;
    }
    const Token& lead = tokens[at];
    if (isWord(lead, "PRIMARY"))
        item.kind = TableItem::Kind::PrimaryKey;
    else if (isWord(lead, "UNIQUE"))
        item.kind = TableItem::Kind::Unique;
    else if (isWord(lead, "CHECK"))
        item.kind = TableItem::Kind::Check;
    else if (isWord(lead, "FOREIGN")) {
        item.kind = TableItem::Kind::ForeignKey;
        readForeignKey(tokens, at, item);
    } else {
        item.kind = TableItem::Kind::Column;
        item.name = tokens[0].value;
    }
    return item;
}

} // namespace

TableSql splitCreateTable(std::string_view sql) {
    std::vector<Token> tokens = tokenize(sql);
    std::size_t i = 0;
    while (i < tokens.size() && !isPunct(tokens[i], '('))
        ++i;
    if (i == tokens.size() || tokens.empty() || !isWord(tokens[0], "CREATE"))
        raise(kErrReserved, "CREATE TABLE");
    TableSql table;
    std::vector<Token> current;
    int depth = 1;
    for (++i; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (isPunct(t, '(')) ++depth;
        if (isPunct(t, ')') && --depth == 0) {
            if (!current.empty()) table.items.push_back(classify(sql, current));
            table.options = std::string(sql.substr(t.end));
            return table;
        }
        if (depth == 1 && isPunct(t, ',')) {
            if (!current.empty()) table.items.push_back(classify(sql, current));
            current.clear();
        } else {
            current.push_back(t);
        }
    }
    raise(kErrReserved, "CREATE TABLE");
}

std::string joinCreateTable(const std::string& qualifiedName, const TableSql& table) {
    std::string sql = "CREATE TABLE " + qualifiedName + " (";
    bool first = true;
    for (bool columns : {true, false}) {
        for (const TableItem& item : table.items) {
            if ((item.kind == TableItem::Kind::Column) != columns) continue;
            sql += (first ? "" : ", ") + item.text;
            first = false;
        }
    }
    std::size_t start = table.options.find_first_not_of(" \t\r\n");
    return sql + ")" + (start == std::string::npos ? "" : " " + table.options.substr(start));
}

} // namespace jet::schema
