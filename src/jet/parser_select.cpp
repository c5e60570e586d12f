// Queries of the Jet SQL parser: SELECT with its clauses and UNION chain, the FROM
// clause with Jet's parenthesised joins and IN 'file' tables, and TRANSFORM ... PIVOT.
#include "jet/error.h"
#include "jet/parser_impl.h"

#include <algorithm>

namespace jet::detail {

using ast::ExprPtr;
using ast::Select;
using ast::SelectPtr;
using ast::TableRef;

// SELECT ... [UNION [ALL] SELECT ...] [ORDER BY ...]. Leaves the height of the whole
// query (its tallest expression or join, plus the UNION links) in m_height.
SelectPtr Parser::parseSelect() {
    DepthGuard guard(*this);
    CodeScope scope(*this, kErrSyntaxSelect);
    int outerMax = m_maxHeight;
    m_maxHeight = 0;
    SelectPtr first = parseSelectCore();
    Select* last = first.get();
    int links = 0;
    while (acceptKeyword("UNION")) {
        if (++links > kMaxDepth) fail();
        last->unionAll = acceptKeyword("ALL");
        last->unionNext = parseSelectCore();
        last = last->unionNext.get();
    }
    if (acceptKeyword("ORDER")) parseOrderBy(first->orderBy);
    if (acceptKeyword("WITH")) { // WITH OWNERACCESS OPTION: no meaning without Jet security
        expectKeyword("OWNERACCESS");
        expectKeyword("OPTION");
    }
    int height = m_maxHeight + links + 1;
    if (height > kMaxHeight) fail();
    m_maxHeight = std::max(outerMax, height);
    m_height = height;
    return first;
}

SelectPtr Parser::parseSelectCore() {
    expectKeyword("SELECT");
    auto s = std::make_unique<Select>();
    parseSelectHead(*s);
    parseSelectItems(*s);
    if (acceptKeyword("INTO")) {
        s->intoTable = expectName();
        s->intoExternal = parseExternal();
    }
    if (acceptKeyword("FROM")) {
        CodeScope scope(*this, kErrSyntaxFrom);
        s->from = parseTableList();
        expectFromEnd();
    }
    if (acceptKeyword("WHERE")) s->where = parseExpr();
    if (acceptKeyword("GROUP")) {
        expectKeyword("BY");
        do
            s->groupBy.push_back(parseExpr());
        while (acceptSymbol(TokenKind::Comma));
    }
    if (acceptKeyword("HAVING")) s->having = parseExpr();
    return s;
}

// [DISTINCT | DISTINCTROW | ALL] [TOP n [PERCENT]]
void Parser::parseSelectHead(Select& s) {
    if (acceptKeyword("DISTINCT"))
        s.distinct = true;
    else if (acceptKeyword("DISTINCTROW"))
        s.distinctRow = true;
    else
        acceptKeyword("ALL");
    if (acceptKeyword("TOP")) {
        s.top = expectInteger();
        s.topPercent = acceptKeyword("PERCENT");
    }
}

void Parser::parseSelectItems(Select& s) {
    do {
        ast::SelectItem item;
        item.expr = atStar() ? parseStar() : parseExpr();
        if (acceptKeyword("AS")) {
            // Jet takes a name or [bracketed name]; a quoted alias is accepted as well.
            item.alias = atSymbol(TokenKind::String) ? expectString() : expectName();
        }
        s.items.push_back(std::move(item));
    } while (acceptSymbol(TokenKind::Comma));
}

void Parser::parseOrderBy(std::vector<ast::OrderItem>& out) {
    expectKeyword("BY");
    do {
        ast::OrderItem item;
        item.expr = parseExpr();
        if (acceptKeyword("DESC"))
            item.descending = true;
        else
            acceptKeyword("ASC");
        out.push_back(std::move(item));
    } while (acceptSymbol(TokenKind::Comma));
}

// Comma-separated table references (a cross join); their heights go to m_maxHeight.
std::vector<TableRef> Parser::parseTableList() {
    std::vector<TableRef> refs;
    do {
        refs.push_back(parseJoinChain());
        m_maxHeight = std::max(m_maxHeight, m_refHeight);
    } while (acceptSymbol(TokenKind::Comma));
    return refs;
}

// What may follow a FROM clause; anything else is a fault of the clause itself
// ("FROM t JOIN u", "FROM t x y") and gets its error number.
void Parser::expectFromEnd() const {
    static constexpr std::string_view kFollowers[] = {"WHERE", "GROUP", "HAVING", "ORDER",
                                                      "UNION", "PIVOT", "WITH"};
    TokenKind k = peek().kind;
    if (k == TokenKind::End || k == TokenKind::Semicolon || k == TokenKind::RParen) return;
    for (std::string_view word : kFollowers)
        if (atKeyword(word)) return;
    fail();
}

// a INNER|LEFT [OUTER]|RIGHT [OUTER] JOIN b ON cond ...; Jet wants parentheses around
// all but the last join, and a chain without them is read left to right.
TableRef Parser::parseJoinChain() {
    TableRef left = parseTableFactor();
    int height = m_refHeight;
    while (true) {
        ast::JoinKind kind;
        if (acceptKeyword("INNER"))
            kind = ast::JoinKind::Inner;
        else if (acceptKeyword("LEFT"))
            kind = ast::JoinKind::Left;
        else if (acceptKeyword("RIGHT"))
            kind = ast::JoinKind::Right;
        else
            break;
        if (kind != ast::JoinKind::Inner) acceptKeyword("OUTER");
        expectKeyword("JOIN");
        TableRef join;
        join.kind = TableRef::Kind::Join;
        join.join = kind;
        join.right = std::make_unique<TableRef>(parseTableFactor());
        height = std::max(height, m_refHeight);
        expectKeyword("ON");
        join.on = parseExpr();
        height = std::max(height, m_height) + 1;
        if (height > kMaxHeight) fail();
        join.left = std::make_unique<TableRef>(std::move(left));
        left = std::move(join);
    }
    m_refHeight = height;
    return left;
}

// A table, (SELECT ...) [AS] alias, or a parenthesised join.
TableRef Parser::parseTableFactor() {
    DepthGuard guard(*this);
    if (!acceptSymbol(TokenKind::LParen)) return parseNamedTable();
    if (!atKeyword("SELECT")) {
        TableRef inner = parseJoinChain();
        expectSymbol(TokenKind::RParen);
        return inner;
    }
    TableRef ref;
    ref.kind = TableRef::Kind::Subquery;
    ref.subquery = parseSelect();
    int height = m_height + 1;
    expectSymbol(TokenKind::RParen);
    parseAlias(ref.alias);
    m_refHeight = height;
    return ref;
}

// name [IN 'file' ['connect']] [[AS] alias]; the IN part may also follow the alias.
TableRef Parser::parseNamedTable() {
    TableRef ref;
    ref.name = expectName();
    ref.external = parseExternal();
    parseAlias(ref.alias);
    if (!ref.external) ref.external = parseExternal();
    m_refHeight = 1;
    return ref;
}

// IN 'file' ['Access' | [connect string]]
std::optional<ast::ExternalDb> Parser::parseExternal() {
    if (!atKeyword("IN") || !atSymbol(TokenKind::String, 1)) return std::nullopt;
    advance();
    ast::ExternalDb db;
    db.path = advance().text;
    if (atSymbol(TokenKind::String) || atSymbol(TokenKind::QuotedName)) db.connect = advance().text;
    return db;
}

bool Parser::parseAlias(std::string& alias) {
    if (acceptKeyword("AS")) {
        alias = expectName();
        return true;
    }
    if (!atName()) return false;
    alias = advance().text;
    return true;
}

// TRANSFORM aggregate [AS alias] SELECT ... PIVOT expression [IN (values)]. The
// SELECT keeps its GROUP BY and ORDER BY, which come before PIVOT.
std::unique_ptr<ast::Transform> Parser::parseTransform() {
    CodeScope scope(*this, kErrSyntaxSelect);
    expectKeyword("TRANSFORM");
    auto t = std::make_unique<ast::Transform>();
    t->aggregate = parseExpr();
    if (acceptKeyword("AS")) t->aggregateAlias = expectName();
    if (!atKeyword("SELECT")) fail();
    t->select = parseSelect();
    expectKeyword("PIVOT");
    ExprPtr pivot = parseExpr();
    // The expression reader takes "x IN (a, b)" as a membership test: split it.
    if (pivot->kind == ast::ExprKind::InList && !pivot->negated) {
        t->pivotIn = std::move(pivot->args);
        pivot = std::move(pivot->operand);
    }
    t->pivot = std::move(pivot);
    return t;
}

} // namespace jet::detail
