// Entry points of the Jet SQL parser, token helpers, the statement dispatch, the
// PARAMETERS clause and the type names shared by PARAMETERS and the DDL.
#include "jet/parser.h"

#include "jet/error.h"
#include "jet/parser_impl.h"

#include <algorithm>
#include <climits>

namespace jet {

namespace {

constexpr std::size_t kSnippetBytes = 40;

// Words that never stand for a name without brackets: they end an expression or a
// table reference, so "FROM Asientos a WHERE" reads `a` as an alias and WHERE as the
// clause. Type and function names (Date, Year, Text, Left ...) are not reserved.
constexpr std::string_view kReserved[] = {
    "ALL",    "ALTER",   "AND",  "AS",       "ASC",         "BETWEEN",    "BY",      "CONSTRAINT",
    "CREATE", "DELETE",  "DESC", "DISTINCT", "DISTINCTROW", "DROP",       "EQV",     "EXISTS",
    "FALSE",  "FOREIGN", "FROM", "GROUP",    "HAVING",      "IMP",        "IN",      "INNER",
    "INSERT", "INTO",    "IS",   "JOIN",     "LEFT",        "LIKE",       "MOD",     "NOT",
    "NULL",   "ON",      "OR",   "ORDER",    "OUTER",       "PARAMETERS", "PERCENT", "PIVOT",
    "RIGHT",  "SELECT",  "SET",  "TOP",      "TRANSFORM",   "TRUE",       "UNION",   "UPDATE",
    "VALUES", "WHERE",   "XOR",
};

bool isReserved(std::string_view word) {
    for (std::string_view r : kReserved)
        if (isKeyword(word, r)) return true;
    return false;
}

struct TypeWord {
    std::string_view word;
    Type type;
    bool counter;
};

// Jet's names for its types. INTEGER is the 16-bit Integer of this system's schema.
constexpr TypeWord kTypeWords[] = {
    {"TEXT", Type::Text, false},
    {"CHAR", Type::Text, false},
    {"VARCHAR", Type::Text, false},
    {"STRING", Type::Text, false},
    {"CHARACTER", Type::Text, false},
    {"ALPHANUMERIC", Type::Text, false},
    {"NCHAR", Type::Text, false},
    {"NVARCHAR", Type::Text, false},
    {"MEMO", Type::Memo, false},
    {"LONGTEXT", Type::Memo, false},
    {"LONGCHAR", Type::Memo, false},
    {"NOTE", Type::Memo, false},
    {"NTEXT", Type::Memo, false},
    {"LONG", Type::Long, false},
    {"INT", Type::Long, false},
    {"INTEGER4", Type::Long, false},
    {"INTEGER", Type::Integer, false},
    {"SHORT", Type::Integer, false},
    {"SMALLINT", Type::Integer, false},
    {"INTEGER2", Type::Integer, false},
    {"BYTE", Type::Byte, false},
    {"TINYINT", Type::Byte, false},
    {"INTEGER1", Type::Byte, false},
    {"SINGLE", Type::Single, false},
    {"REAL", Type::Single, false},
    {"FLOAT4", Type::Single, false},
    {"IEEESINGLE", Type::Single, false},
    {"DOUBLE", Type::Double, false},
    {"FLOAT", Type::Double, false},
    {"FLOAT8", Type::Double, false},
    {"NUMBER", Type::Double, false},
    {"IEEEDOUBLE", Type::Double, false},
    {"CURRENCY", Type::Currency, false},
    {"MONEY", Type::Currency, false},
    {"DATETIME", Type::Date, false},
    {"DATE", Type::Date, false},
    {"TIME", Type::Date, false},
    {"TIMESTAMP", Type::Date, false},
    {"BIT", Type::Boolean, false},
    {"YESNO", Type::Boolean, false},
    {"LOGICAL", Type::Boolean, false},
    {"LOGICAL1", Type::Boolean, false},
    {"BOOLEAN", Type::Boolean, false},
    {"COUNTER", Type::Long, true},
    {"AUTOINCREMENT", Type::Long, true},
    {"BINARY", Type::Binary, false},
    {"VARBINARY", Type::Binary, false},
    {"LONGBINARY", Type::LongBinary, false},
    {"OLEOBJECT", Type::LongBinary, false},
    {"GENERAL", Type::LongBinary, false},
    {"IMAGE", Type::LongBinary, false},
};

const TypeWord* findTypeWord(std::string_view word) {
    for (const TypeWord& t : kTypeWords)
        if (isKeyword(word, t.word)) return &t;
    return nullptr;
}

bool isUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

namespace detail {

Parser::Parser(std::string_view sql, int fixedCode)
    : m_sql(sql)
    , m_code(kErrSyntaxStatement)
    , m_fixedCode(fixedCode) {
    // Offsets are ints; a statement of a gigabyte is no statement.
    if (sql.size() > std::size_t(INT_MAX / 2)) raise(fixedCode ? fixedCode : m_code);
    m_tokens = tokenize(sql);
}

const Token& Parser::peek(std::size_t ahead) const {
    std::size_t i = m_pos + ahead;
    return i < m_tokens.size() ? m_tokens[i] : m_tokens.back();
}

const Token& Parser::advance() {
    const Token& t = m_tokens[m_pos];
    if (m_pos + 1 < m_tokens.size()) ++m_pos;
    return t;
}

bool Parser::atKeyword(std::string_view kw, std::size_t ahead) const {
    const Token& t = peek(ahead);
    return t.kind == TokenKind::Name && isKeyword(t.text, kw);
}

bool Parser::acceptKeyword(std::string_view kw) {
    if (!atKeyword(kw)) return false;
    advance();
    return true;
}

void Parser::expectKeyword(std::string_view kw) {
    if (!acceptKeyword(kw)) fail();
}

bool Parser::atSymbol(TokenKind kind, std::size_t ahead) const {
    return peek(ahead).kind == kind;
}

bool Parser::acceptSymbol(TokenKind kind) {
    if (!atSymbol(kind)) return false;
    advance();
    return true;
}

void Parser::expectSymbol(TokenKind kind) {
    if (!acceptSymbol(kind)) fail();
}

bool Parser::atName(std::size_t ahead) const {
    const Token& t = peek(ahead);
    return t.kind == TokenKind::QuotedName || (t.kind == TokenKind::Name && !isReserved(t.text));
}

std::string Parser::expectName() {
    if (!atName()) fail();
    return advance().text;
}

std::string Parser::expectString() {
    if (!atSymbol(TokenKind::String)) fail();
    return advance().text;
}

std::int64_t Parser::expectInteger() {
    if (!atSymbol(TokenKind::Integer)) fail();
    std::int64_t value = 0;
    for (char c : peek().text) {
        if (value > (INT64_MAX - (c - '0')) / 10) fail();
        value = value * 10 + (c - '0');
    }
    advance();
    return value;
}

void Parser::fail() const {
    raise(m_fixedCode ? m_fixedCode : m_code, snippet(peek().position));
}

// Up to kSnippetBytes of the text from `position`, cut on character boundaries; at the
// end of the text, its last bytes, so the message still shows where it stopped.
std::string Parser::snippet(int position) const {
    std::size_t start = std::size_t(position);
    if (start >= m_sql.size())
        start = m_sql.size() > kSnippetBytes ? m_sql.size() - kSnippetBytes : 0;
    while (start < m_sql.size() && isUtf8Continuation(m_sql[start]))
        ++start;
    std::size_t end = std::min(m_sql.size(), start + kSnippetBytes);
    while (end > start && end < m_sql.size() && isUtf8Continuation(m_sql[end]))
        --end;
    return std::string(m_sql.substr(start, end - start));
}

ast::Statement Parser::parseStatement() {
    ast::Statement st;
    if (atKeyword("PARAMETERS")) parseParameters(st);
    parseBody(st);
    acceptSymbol(TokenKind::Semicolon);
    if (!atSymbol(TokenKind::End)) fail();
    st.positionalParameters = m_positional;
    return st;
}

ast::ExprPtr Parser::parseLoneExpression() {
    ast::ExprPtr e = parseExpr();
    if (!atSymbol(TokenKind::End)) fail();
    return e;
}

// PARAMETERS [p1] Text, p2 Long ...; — the ';' is optional here.
void Parser::parseParameters(ast::Statement& st) {
    CodeScope scope(*this, kErrSyntaxSelect);
    advance();
    do {
        ast::ParameterDecl decl;
        decl.name = expectName();
        bool counter = false;
        decl.type = parseTypeName(counter, decl.textSize, false);
        st.parameters.push_back(std::move(decl));
    } while (acceptSymbol(TokenKind::Comma));
    acceptSymbol(TokenKind::Semicolon);
}

void Parser::parseBody(ast::Statement& st) {
    using K = ast::StatementKind;
    if (atKeyword("SELECT")) {
        m_code = kErrSyntaxSelect;
        st.kind = K::Select;
        st.select = parseSelect();
    } else if (atKeyword("TRANSFORM")) {
        m_code = kErrSyntaxSelect;
        st.kind = K::Transform;
        st.transform = parseTransform();
    } else if (atKeyword("INSERT")) {
        m_code = kErrSyntaxInsert;
        st.kind = K::Insert;
        st.insert = parseInsert();
    } else if (atKeyword("UPDATE")) {
        m_code = kErrSyntaxUpdate;
        st.kind = K::Update;
        st.update = parseUpdate();
    } else if (atKeyword("DELETE")) {
        m_code = kErrSyntaxSelect;
        st.kind = K::Delete;
        st.del = parseDelete();
    } else if (atKeyword("CREATE")) {
        m_code = kErrSyntaxDdl;
        parseCreate(st);
    } else if (atKeyword("ALTER")) {
        m_code = kErrSyntaxDdl;
        st.kind = K::AlterTable;
        st.alterTable = parseAlterTable();
    } else if (atKeyword("DROP")) {
        m_code = kErrSyntaxDdl;
        st.kind = K::Drop;
        st.drop = parseDrop();
    } else {
        m_code = kErrSyntaxStatement;
        fail();
    }
}

// A type name with its optional size: TEXT(50), COUNTER(1, 1). TEXT alone is 255
// characters. Counters are for table definitions only (`ddl`).
Type Parser::parseTypeName(bool& counter, int& size, bool ddl) {
    if (!atSymbol(TokenKind::Name)) fail();
    const TypeWord* word = findTypeWord(peek().text);
    if (!word || (word->counter && !ddl)) fail();
    advance();
    counter = word->counter;
    size = word->type == Type::Text ? 255 : 0;
    if (!acceptSymbol(TokenKind::LParen)) return word->type;
    if (counter) {
        expectInteger(); // seed and increment: SQLite numbers rows its own way
        expectSymbol(TokenKind::Comma);
        expectInteger();
    } else if (word->type == Type::Text || word->type == Type::Binary) {
        std::int64_t n = expectInteger();
        if (n < 1 || n > (word->type == Type::Text ? 255 : 510)) fail();
        size = int(n);
    } else {
        fail();
    }
    expectSymbol(TokenKind::RParen);
    return word->type;
}

} // namespace detail

ast::Statement parseStatement(std::string_view sql) {
    return detail::Parser(sql, 0).parseStatement();
}

ast::ExprPtr parseExpression(std::string_view text) {
    return detail::Parser(text, kErrMissingOperator).parseLoneExpression();
}

} // namespace jet
