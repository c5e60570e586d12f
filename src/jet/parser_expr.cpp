// Expressions of the Jet SQL parser, by precedence climbing over Jet's operator
// levels (lowest first): Imp, Eqv, Xor, Or, And, Not, comparisons, &, + -, Mod, \,
// * /, unary - +, ^.
#include "jet/parser_impl.h"

#include <algorithm>

namespace jet::detail {

namespace {

using ast::BinaryOp;
using ast::Expr;
using ast::ExprKind;
using ast::ExprPtr;

enum Prec : int {
    kImp = 1,
    kEqv,
    kXor,
    kOr,
    kAnd,
    kNot,
    kCompare,
    kConcat,
    kAdditive,
    kMod,
    kIntDiv,
    kMultiplicative,
};

// The precedence of the binary operator at `t` (0 when it is none) and the operator.
int binaryPrecedence(const Token& t, BinaryOp& op) {
    struct Word {
        std::string_view word;
        BinaryOp op;
        int prec;
    };
    static constexpr Word kWords[] = {
        {"IMP", BinaryOp::Imp, kImp}, {"EQV", BinaryOp::Eqv, kEqv}, {"XOR", BinaryOp::Xor, kXor},
        {"OR", BinaryOp::Or, kOr},    {"AND", BinaryOp::And, kAnd}, {"MOD", BinaryOp::Mod, kMod},
    };
    switch (t.kind) {
    case TokenKind::Name:
        for (const Word& w : kWords)
            if (isKeyword(t.text, w.word)) return op = w.op, w.prec;
        return 0;
    case TokenKind::Eq:
        return op = BinaryOp::Eq, kCompare;
    case TokenKind::Ne:
        return op = BinaryOp::Ne, kCompare;
    case TokenKind::Lt:
        return op = BinaryOp::Lt, kCompare;
    case TokenKind::Le:
        return op = BinaryOp::Le, kCompare;
    case TokenKind::Gt:
        return op = BinaryOp::Gt, kCompare;
    case TokenKind::Ge:
        return op = BinaryOp::Ge, kCompare;
    case TokenKind::Amp:
        return op = BinaryOp::Concat, kConcat;
    case TokenKind::Plus:
        return op = BinaryOp::Add, kAdditive;
    case TokenKind::Minus:
        return op = BinaryOp::Sub, kAdditive;
    case TokenKind::Backslash:
        return op = BinaryOp::IntDiv, kIntDiv;
    case TokenKind::Star:
        return op = BinaryOp::Mul, kMultiplicative;
    case TokenKind::Slash:
        return op = BinaryOp::Div, kMultiplicative;
    default:
        return 0;
    }
}

ExprPtr makeExpr(ExprKind kind, int position) {
    auto e = std::make_unique<Expr>(kind);
    e->position = position;
    return e;
}

} // namespace

ExprPtr Parser::finish(ExprPtr e, int height) {
    if (height > kMaxHeight) fail();
    m_height = height;
    m_maxHeight = std::max(m_maxHeight, height);
    return e;
}

ExprPtr Parser::parseExpr() {
    return parseBinary(kImp);
}

ExprPtr Parser::parseBinary(int minPrec) {
    ExprPtr left = parseUnary();
    int height = m_height;
    while (true) {
        if (kCompare >= minPrec) {
            bool negated = atKeyword("NOT");
            std::size_t k = negated ? 1 : 0;
            if (atKeyword("LIKE", k) || atKeyword("BETWEEN", k) || atKeyword("IN", k) ||
                (!negated && atKeyword("IS"))) {
                if (negated) advance();
                left = parsePostfixComparison(std::move(left), height, negated);
                height = m_height;
                continue;
            }
        }
        BinaryOp op;
        int prec = binaryPrecedence(peek(), op);
        if (prec == 0 || prec < minPrec) break;
        advance();
        ExprPtr right = parseBinary(prec + 1); // left-associative
        auto e = makeExpr(ExprKind::Binary, left->position);
        e->binaryOp = op;
        e->operand = std::move(left);
        e->right = std::move(right);
        height = std::max(height, m_height) + 1;
        left = finish(std::move(e), height);
    }
    m_height = height;
    return left;
}

// [NOT] LIKE p, [NOT] BETWEEN a AND b, [NOT] IN (list | SELECT), IS [NOT] NULL.
ExprPtr Parser::parsePostfixComparison(ExprPtr left, int leftHeight, bool negated) {
    ExprPtr e = makeExpr(ExprKind::Like, left->position);
    e->operand = std::move(left);
    e->negated = negated;
    int height = leftHeight;
    if (acceptKeyword("LIKE")) {
        e->args.push_back(parseBinary(kConcat));
        height = std::max(height, m_height);
    } else if (acceptKeyword("BETWEEN")) {
        e->kind = ExprKind::Between;
        e->args.push_back(parseBinary(kConcat));
        height = std::max(height, m_height);
        expectKeyword("AND");
        e->args.push_back(parseBinary(kConcat));
        height = std::max(height, m_height);
    } else if (acceptKeyword("IN")) {
        int position = peek().position;
        expectSymbol(TokenKind::LParen);
        if (atKeyword("SELECT")) {
            ExprPtr sub = parseSubqueryExpr(ExprKind::InSelect, position);
            e->kind = ExprKind::InSelect;
            e->select = std::move(sub->select);
        } else {
            e->kind = ExprKind::InList;
            int listHeight = 0;
            e->args = parseExprList(listHeight);
            expectSymbol(TokenKind::RParen);
            m_height = listHeight;
        }
        height = std::max(height, m_height);
    } else {
        expectKeyword("IS");
        e->kind = ExprKind::IsNull;
        e->negated = acceptKeyword("NOT");
        expectKeyword("NULL");
    }
    return finish(std::move(e), height + 1);
}

ExprPtr Parser::parseUnary() {
    DepthGuard guard(*this);
    const Token& t = peek();
    int position = t.position;
    if (t.kind == TokenKind::Minus || t.kind == TokenKind::Plus) {
        auto e = makeExpr(ExprKind::Unary, position);
        e->unaryOp = t.kind == TokenKind::Minus ? ast::UnaryOp::Neg : ast::UnaryOp::Plus;
        advance();
        e->operand = parseUnary();
        return finish(std::move(e), m_height + 1);
    }
    if (atKeyword("NOT")) {
        advance();
        ExprPtr operand = parseBinary(kNot);
        // NOT EXISTS is one node, as NOT IN and NOT LIKE are.
        if (operand->kind == ExprKind::Exists && !operand->negated) {
            operand->negated = true;
            return finish(std::move(operand), m_height);
        }
        auto e = makeExpr(ExprKind::Unary, position);
        e->unaryOp = ast::UnaryOp::Not;
        e->operand = std::move(operand);
        return finish(std::move(e), m_height + 1);
    }
    return parsePower();
}

// ^ binds tighter than unary minus (-2^2 is -4) yet takes a signed exponent (2^-1).
ExprPtr Parser::parsePower() {
    ExprPtr left = parsePrimary();
    int height = m_height;
    while (acceptSymbol(TokenKind::Caret)) {
        auto e = makeExpr(ExprKind::Binary, left->position);
        e->binaryOp = BinaryOp::Pow;
        e->operand = std::move(left);
        e->right = parsePowerOperand();
        height = std::max(height, m_height) + 1;
        left = finish(std::move(e), height);
    }
    m_height = height;
    return left;
}

ExprPtr Parser::parsePowerOperand() {
    DepthGuard guard(*this);
    const Token& t = peek();
    if (t.kind != TokenKind::Minus && t.kind != TokenKind::Plus) return parsePrimary();
    auto e = makeExpr(ExprKind::Unary, t.position);
    e->unaryOp = t.kind == TokenKind::Minus ? ast::UnaryOp::Neg : ast::UnaryOp::Plus;
    advance();
    e->operand = parsePowerOperand();
    return finish(std::move(e), m_height + 1);
}

ExprPtr Parser::parsePrimary() {
    const Token& t = peek();
    switch (t.kind) {
    case TokenKind::Integer:
    case TokenKind::Decimal:
    case TokenKind::Float:
    case TokenKind::String:
    case TokenKind::Date:
        return parseLiteral();
    case TokenKind::Question: {
        auto e = makeExpr(ExprKind::Parameter, t.position);
        e->paramIndex = ++m_positional;
        advance();
        return finish(std::move(e), 1);
    }
    case TokenKind::LParen:
        return parseParenthesized();
    case TokenKind::QuotedName:
        return parseNameExpr();
    case TokenKind::Name:
        break;
    default:
        fail();
    }
    if (atKeyword("NULL") || atKeyword("TRUE") || atKeyword("FALSE")) return parseLiteral();
    if (atKeyword("EXISTS")) {
        int position = advance().position;
        expectSymbol(TokenKind::LParen);
        if (!atKeyword("SELECT")) fail();
        return parseSubqueryExpr(ExprKind::Exists, position);
    }
    // Left and Right are join words and string functions.
    if (atSymbol(TokenKind::LParen, 1) && (atName() || atKeyword("LEFT") || atKeyword("RIGHT")))
        return parseCall(t);
    return parseNameExpr();
}

ExprPtr Parser::parseLiteral() {
    const Token& t = peek();
    auto e = makeExpr(ExprKind::Literal, t.position);
    using L = ast::LiteralKind;
    switch (t.kind) {
    case TokenKind::Integer:
        e->literal = L::Integer;
        break;
    case TokenKind::Decimal:
        e->literal = L::Decimal;
        break;
    case TokenKind::Float:
        e->literal = L::Float;
        break;
    case TokenKind::String:
        e->literal = L::String;
        break;
    case TokenKind::Date:
        e->literal = L::Date;
        break;
    default:
        e->literal = atKeyword("NULL") ? L::Null : atKeyword("TRUE") ? L::True : L::False;
        break;
    }
    if (e->literal != L::Null && e->literal != L::True && e->literal != L::False) e->text = t.text;
    advance();
    return finish(std::move(e), 1);
}

// (expression) or a scalar (SELECT ...).
ExprPtr Parser::parseParenthesized() {
    int position = advance().position;
    if (atKeyword("SELECT")) return parseSubqueryExpr(ExprKind::Subquery, position);
    ExprPtr e = parseExpr();
    expectSymbol(TokenKind::RParen);
    return e; // m_height is the inner expression's
}

// After the '(' of a subquery, at its SELECT; consumes the closing ')'.
ExprPtr Parser::parseSubqueryExpr(ExprKind kind, int position) {
    auto e = makeExpr(kind, position);
    e->select = parseSelect();
    int height = m_height + 1;
    expectSymbol(TokenKind::RParen);
    return finish(std::move(e), height);
}

// name, [name], q.name, [q].[name], q!name.
ExprPtr Parser::parseNameExpr() {
    int position = peek().position;
    auto e = makeExpr(ExprKind::Column, position);
    e->text = expectName();
    if (atSymbol(TokenKind::Dot) || atSymbol(TokenKind::Bang)) {
        advance();
        const Token& member = peek();
        if (member.kind != TokenKind::Name && member.kind != TokenKind::QuotedName) fail();
        e->qualifier = std::move(e->text);
        e->text = advance().text;
    }
    return finish(std::move(e), 1);
}

ExprPtr Parser::parseCall(const Token& name) {
    auto e = makeExpr(ExprKind::Call, name.position);
    e->text = name.text;
    advance();
    advance(); // '('
    int height = 0;
    if (!atSymbol(TokenKind::RParen)) {
        if (acceptKeyword("DISTINCT"))
            e->distinct = true;
        else
            acceptKeyword("ALL");
        do {
            e->args.push_back(parseCallArgument());
            height = std::max(height, m_height);
        } while (acceptSymbol(TokenKind::Comma));
    }
    expectSymbol(TokenKind::RParen);
    return finish(std::move(e), height + 1);
}

ExprPtr Parser::parseCallArgument() {
    if (atStar() && (atSymbol(TokenKind::RParen, atSymbol(TokenKind::Star) ? 1 : 3)))
        return parseStar();
    return parseExpr();
}

bool Parser::atStar() const {
    if (atSymbol(TokenKind::Star)) return true;
    const Token& t = peek();
    bool name = t.kind == TokenKind::Name || t.kind == TokenKind::QuotedName;
    return name && atSymbol(TokenKind::Dot, 1) && atSymbol(TokenKind::Star, 2);
}

ExprPtr Parser::parseStar() {
    auto e = makeExpr(ExprKind::Star, peek().position);
    if (!acceptSymbol(TokenKind::Star)) {
        e->qualifier = advance().text;
        advance(); // '.'
        advance(); // '*'
    }
    return finish(std::move(e), 1);
}

std::vector<ExprPtr> Parser::parseExprList(int& height) {
    std::vector<ExprPtr> list;
    height = 0;
    do {
        list.push_back(parseExpr());
        height = std::max(height, m_height);
    } while (acceptSymbol(TokenKind::Comma));
    return list;
}

} // namespace jet::detail
