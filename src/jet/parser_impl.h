// The recursive-descent parser behind parser.h, shared by the files that parse
// expressions (parser_expr.cpp), queries (parser_select.cpp), data changes
// (parser_dml.cpp) and definitions (parser_ddl.cpp). Not for use outside the parser.
#pragma once

#include "jet/ast.h"
#include "jet/lexer.h"

#include <string>
#include <string_view>
#include <vector>

namespace jet::detail {

class Parser {
public:
    // `fixedCode` non-zero: every syntax error gets that number (lone expressions).
    Parser(std::string_view sql, int fixedCode);

    ast::Statement parseStatement();
    ast::ExprPtr parseLoneExpression();

    // Nesting of parentheses, subqueries and prefix operators; deeper text is refused
    // as a syntax error so the stack stays bounded.
    static constexpr int kMaxDepth = 200;
    // Height of any expression tree (a chain "a + b + c" is as deep as it is long);
    // bounds the recursion of whoever walks or destroys the tree.
    static constexpr int kMaxHeight = 1000;

private:
    friend class DepthGuard;
    friend class CodeScope;

    // --- tokens (parser.cpp)
    const Token& peek(std::size_t ahead = 0) const;
    const Token& advance();
    bool atKeyword(std::string_view kw, std::size_t ahead = 0) const;
    bool acceptKeyword(std::string_view kw);
    void expectKeyword(std::string_view kw);
    bool atSymbol(TokenKind kind, std::size_t ahead = 0) const;
    bool acceptSymbol(TokenKind kind);
    void expectSymbol(TokenKind kind);
    bool atName(std::size_t ahead = 0) const; // a name that is not a reserved word
    std::string expectName();
    std::string expectString();
    std::int64_t expectInteger();
    [[noreturn]] void fail() const;
    std::string snippet(int position) const;

    // --- statements (parser.cpp)
    void parseParameters(ast::Statement& st);
    void parseBody(ast::Statement& st);
    Type parseTypeName(bool& counter, int& size, bool ddl);

    // --- expressions (parser_expr.cpp)
    ast::ExprPtr parseExpr();
    ast::ExprPtr parseBinary(int minPrec);
    ast::ExprPtr parsePostfixComparison(ast::ExprPtr left, int leftHeight, bool negated);
    ast::ExprPtr parseUnary();
    ast::ExprPtr parsePower();
    ast::ExprPtr parsePowerOperand();
    ast::ExprPtr parsePrimary();
    ast::ExprPtr parseParenthesized();
    ast::ExprPtr parseNameExpr();
    ast::ExprPtr parseCall(const Token& name);
    ast::ExprPtr parseCallArgument();
    ast::ExprPtr parseLiteral();
    ast::ExprPtr parseSubqueryExpr(ast::ExprKind kind, int position);
    bool atStar() const; // * or name.* (select items, Count(*))
    ast::ExprPtr parseStar();
    std::vector<ast::ExprPtr> parseExprList(int& height);
    ast::ExprPtr finish(ast::ExprPtr e, int height);

    // --- queries (parser_select.cpp)
    ast::SelectPtr parseSelect();
    ast::SelectPtr parseSelectCore();
    void parseSelectHead(ast::Select& s);
    void parseSelectItems(ast::Select& s);
    void parseOrderBy(std::vector<ast::OrderItem>& out);
    std::vector<ast::TableRef> parseTableList();
    void expectFromEnd() const;
    ast::TableRef parseJoinChain();
    ast::TableRef parseTableFactor();
    ast::TableRef parseNamedTable();
    std::optional<ast::ExternalDb> parseExternal();
    bool parseAlias(std::string& alias);
    std::unique_ptr<ast::Transform> parseTransform();

    // --- data changes (parser_dml.cpp)
    std::unique_ptr<ast::Insert> parseInsert();
    std::unique_ptr<ast::Update> parseUpdate();
    ast::Assignment parseAssignment();
    std::unique_ptr<ast::Delete> parseDelete();

    // --- definitions (parser_ddl.cpp)
    void parseCreate(ast::Statement& st);
    std::unique_ptr<ast::CreateTable> parseCreateTable();
    std::unique_ptr<ast::CreateIndex> parseCreateIndex(bool unique);
    void parseIndexOptions(ast::CreateIndex& index);
    ast::ColumnDef parseColumnDef();
    bool parseColumnConstraint(ast::ColumnDef& col);
    bool atTableConstraint() const;
    ast::TableConstraint parseTableConstraint();
    void parseForeignKey(ast::TableConstraint& c);
    void parseReferentialActions(bool& cascadeUpdate, bool& cascadeDelete);
    std::vector<std::string> parseNameList();
    std::unique_ptr<ast::AlterTable> parseAlterTable();
    std::unique_ptr<ast::Drop> parseDrop();

    std::string_view m_sql;
    std::vector<Token> m_tokens;
    std::size_t m_pos = 0;
    int m_code;      // error number of the clause being parsed
    int m_fixedCode; // overrides m_code when non-zero
    int m_depth = 0;
    int m_positional = 0; // '?' markers seen
    // Height bookkeeping: each expression parse leaves its tree's height in m_height;
    // m_maxHeight collects the tallest tree of the query being parsed, and m_refHeight
    // the height of the last table reference.
    int m_height = 0;
    int m_maxHeight = 0;
    int m_refHeight = 0;
};

// Counts one level of nesting for the lifetime of the guard; throws past kMaxDepth.
class DepthGuard {
public:
    explicit DepthGuard(Parser& p)
        : m_p(p) {
        if (m_p.m_depth >= Parser::kMaxDepth) m_p.fail();
        ++m_p.m_depth;
    }
    ~DepthGuard() { --m_p.m_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    Parser& m_p;
};

// Sets the error number for a clause (3131 in FROM ...), restoring the outer one.
class CodeScope {
public:
    CodeScope(Parser& p, int code)
        : m_p(p)
        , m_saved(p.m_code) {
        p.m_code = code;
    }
    ~CodeScope() { m_p.m_code = m_saved; }
    CodeScope(const CodeScope&) = delete;
    CodeScope& operator=(const CodeScope&) = delete;

private:
    Parser& m_p;
    int m_saved;
};

} // namespace jet::detail
