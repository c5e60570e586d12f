// Data-changing statements of the Jet SQL parser: INSERT INTO (VALUES or SELECT,
// optionally into another database file), UPDATE over tables or joins, DELETE [*].
#include "jet/error.h"
#include "jet/parser_impl.h"

namespace jet::detail {

// INSERT INTO t [IN 'file' ['Access']] [(cols)] {VALUES (...) | SELECT ...}
std::unique_ptr<ast::Insert> Parser::parseInsert() {
    expectKeyword("INSERT");
    expectKeyword("INTO");
    auto ins = std::make_unique<ast::Insert>();
    ins->table = expectName();
    ins->external = parseExternal();
    if (atSymbol(TokenKind::LParen)) ins->columns = parseNameList();
    if (acceptKeyword("VALUES")) {
        expectSymbol(TokenKind::LParen);
        int height = 0;
        ins->values.push_back(parseExprList(height));
        expectSymbol(TokenKind::RParen);
    } else if (atKeyword("SELECT")) {
        ins->select = parseSelect();
    } else {
        fail();
    }
    return ins;
}

// UPDATE refs SET [q.]col = expr, ... [WHERE cond]
std::unique_ptr<ast::Update> Parser::parseUpdate() {
    expectKeyword("UPDATE");
    auto upd = std::make_unique<ast::Update>();
    upd->tables = parseTableList();
    expectKeyword("SET");
    do
        upd->assignments.push_back(parseAssignment());
    while (acceptSymbol(TokenKind::Comma));
    if (acceptKeyword("WHERE")) upd->where = parseExpr();
    return upd;
}

ast::Assignment Parser::parseAssignment() {
    ast::Assignment a;
    a.column = expectName();
    if (acceptSymbol(TokenKind::Dot) || acceptSymbol(TokenKind::Bang)) {
        a.qualifier = std::move(a.column);
        a.column = expectName();
    }
    expectSymbol(TokenKind::Eq);
    a.value = parseExpr();
    return a;
}

// DELETE [* | t.*] FROM refs [WHERE cond]
std::unique_ptr<ast::Delete> Parser::parseDelete() {
    expectKeyword("DELETE");
    auto del = std::make_unique<ast::Delete>();
    if (atStar()) del->starQualifier = parseStar()->qualifier;
    expectKeyword("FROM");
    {
        CodeScope scope(*this, kErrSyntaxFrom);
        del->from = parseTableList();
        expectFromEnd();
    }
    if (acceptKeyword("WHERE")) del->where = parseExpr();
    return del;
}

} // namespace jet::detail
