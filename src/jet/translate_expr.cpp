// Jet expressions to SQLite: every operator and function typed as Jet types it, with
// values kept in their storage form (currency as exact ten-thousandths, dates as text).
#include "jet/error.h"
#include "jet/text.h"
#include "jet/translate_context.h"
#include "jet/translate_functions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace jet::detail {
namespace {

std::string paren(const std::string& s) { return "(" + s + ")"; }
std::string typeArg(Type t) { return std::to_string(static_cast<int>(t)); }

enum class Family { Int, Real, Currency, Date, Text, Binary, Unknown };

Family familyOf(Type t) {
    switch (t) {
    case Type::Boolean:
    case Type::Byte:
    case Type::Integer:
    case Type::Long: return Family::Int;
    case Type::Single:
    case Type::Double: return Family::Real;
    case Type::Currency: return Family::Currency;
    case Type::Date: return Family::Date;
    case Type::Text:
    case Type::Memo: return Family::Text;
    case Type::Binary:
    case Type::LongBinary: return Family::Binary;
    case Type::Empty: return Family::Unknown;
    }
    return Family::Unknown;
}

SqlExpr constantExpr(Value v) {
    SqlExpr e;
    e.sql = storageLiteral(v);
    e.type = v.type();
    e.literal = true;
    e.isNull = v.isNull();
    e.constant = std::move(v);
    return e;
}

// Folds a constant into the target type, as Jet converts it.
Value convertConstant(const Value& v, Type target) {
    try {
        switch (familyOf(target)) {
        case Family::Int:
            if (target == Type::Boolean) return Value::boolean(v.toBool());
            return Value::integer(v.toInt(), target);
        case Family::Real: return Value::dbl(v.toDouble(), target);
        case Family::Currency: return Value::currency(v.toCurrency());
        case Family::Date: return Value::date(v.toDate());
        case Family::Text: return Value::text(v.toText(), target);
        default: return v;
        }
    } catch (const Error& e) {
        if (e.number() == kErrOverflow) throw;
        raise(kErrDataTypeMismatch);
    }
}

std::string convertSql(const SqlExpr& e, Type target) {
    const std::string& x = e.sql;
    Type from = e.type;
    std::string t = typeArg(from);
    switch (familyOf(target)) {
    case Family::Currency:
        if (familyOf(from) == Family::Int) return paren(x + "*10000");
        return "jet_cur(" + x + "," + t + ")";
    case Family::Int:
        if (target == Type::Boolean) {
            if (familyOf(from) == Family::Text || from == Type::Empty)
                return "(CASE WHEN jet_cdbl(" + x + "," + t + ")<>0 THEN -1 ELSE 0 END)";
            return "(CASE WHEN " + x + " IS NULL THEN NULL WHEN " + x + "<>0 THEN -1 ELSE 0 END)";
        }
        if (familyOf(from) == Family::Int) return x;
        return (target == Type::Long ? "jet_clng(" : "jet_cint(") + x + "," + t + ")";
    case Family::Real:
        if (familyOf(from) == Family::Int) return x;
        if (from == Type::Currency) return paren(x + "/10000.0");
        return "jet_cdbl(" + x + "," + t + ")";
    case Family::Text: return "jet_cstr(" + x + "," + t + ")";
    case Family::Date: return "jet_cdate(" + x + "," + t + ")";
    default: return x;
    }
}

// Jet's type of an arithmetic result (+ - *) of two numeric operands.
Type widen(Type a, Type b) {
    if (a == Type::Empty) return b == Type::Empty ? Type::Double : b;
    if (b == Type::Empty) return a;
    Family fa = familyOf(a), fb = familyOf(b);
    if (fa == Family::Real || fb == Family::Real) return Type::Double;
    if (fa == Family::Currency || fb == Family::Currency) return Type::Currency;
    auto rank = [](Type t) {
        return t == Type::Long ? 3 : t == Type::Integer ? 2 : t == Type::Byte ? 1 : 0;
    };
    Type wider = rank(a) >= rank(b) ? a : b;
    return wider == Type::Boolean ? Type::Integer : wider;
}

// The common type in which two values are compared.
Type comparisonType(const SqlExpr& a, const SqlExpr& b) {
    Family fa = familyOf(a.type), fb = familyOf(b.type);
    if (fa == Family::Unknown) return b.type;
    if (fb == Family::Unknown) return a.type;
    if (fa == Family::Text && fb == Family::Text) return Type::Text;
    if (fa == Family::Date || fb == Family::Date) return Type::Date;
    if (fa == Family::Currency || fb == Family::Currency) {
        // A currency column keeps its index: the other side comes to currency.
        if (fa == Family::Real && !a.column) return Type::Currency;
        if (fb == Family::Real && !b.column) return Type::Currency;
        return (fa == Family::Real || fb == Family::Real) ? Type::Double : Type::Currency;
    }
    if (fa == Family::Text) return b.type;
    if (fb == Family::Text) return a.type;
    return Type::Empty; // both numeric: SQLite compares integers and reals exactly
}

std::string opText(ast::BinaryOp op) {
    switch (op) {
    case ast::BinaryOp::Eq: return "=";
    case ast::BinaryOp::Ne: return "<>";
    case ast::BinaryOp::Lt: return "<";
    case ast::BinaryOp::Le: return "<=";
    case ast::BinaryOp::Gt: return ">";
    case ast::BinaryOp::Ge: return ">=";
    default: return "?";
    }
}

SqlExpr predicateExpr(std::string sql, bool aggregate) {
    SqlExpr r;
    r.sql = std::move(sql);
    r.type = Type::Boolean;
    r.predicate = true;
    r.aggregate = aggregate;
    return r;
}

// Brings both sides of a comparison to one type; returns the collation suffix.
std::string unify(Context& cx, SqlExpr& a, SqlExpr& b) {
    a = asValue(a);
    b = asValue(b);
    adoptType(cx, a, b.type);
    adoptType(cx, b, a.type);
    Type common = comparisonType(a, b);
    if (common != Type::Empty) {
        if (familyOf(a.type) != familyOf(common)) a = convertTo(a, common);
        if (familyOf(b.type) != familyOf(common)) b = convertTo(b, common);
    }
    return familyOf(common) == Family::Text ? " COLLATE JETTEXT" : "";
}

SqlExpr comparison(Context& cx, ast::BinaryOp op, SqlExpr a, SqlExpr b) {
    std::string collate = unify(cx, a, b);
    return predicateExpr(paren(a.sql + collate + " " + opText(op) + " " + b.sql),
                         a.aggregate || b.aggregate);
}

SqlExpr numericOperand(const SqlExpr& e) {
    SqlExpr v = asValue(e);
    if (familyOf(v.type) == Family::Text) return convertTo(v, Type::Double);
    return v;
}

SqlExpr arithmetic(Context& cx, ast::BinaryOp op, SqlExpr a, SqlExpr b) {
    a = asValue(a);
    b = asValue(b);
    adoptType(cx, a, b.type);
    adoptType(cx, b, a.type);
    SqlExpr r;
    r.aggregate = a.aggregate || b.aggregate;
    Family fa = familyOf(a.type), fb = familyOf(b.type);
    if (op == ast::BinaryOp::Add && fa == Family::Text && fb == Family::Text) {
        r.sql = paren(a.sql + " || " + b.sql);
        r.type = Type::Text;
        return r;
    }
    if ((op == ast::BinaryOp::Add || op == ast::BinaryOp::Sub) && fa == Family::Date) {
        if (fb == Family::Date && op == ast::BinaryOp::Sub) {
            r.sql = "jet_date_diff_days(" + a.sql + "," + b.sql + ")";
            r.type = Type::Double;
            return r;
        }
        SqlExpr days = convertTo(numericOperand(b), Type::Double);
        std::string n = op == ast::BinaryOp::Sub ? "-(" + days.sql + ")" : days.sql;
        r.sql = "jet_date_add(" + a.sql + "," + n + ")";
        r.type = Type::Date;
        return r;
    }
    if (op == ast::BinaryOp::Add && fb == Family::Date) return arithmetic(cx, op, b, a);
    a = numericOperand(a);
    b = numericOperand(b);
    switch (op) {
    case ast::BinaryOp::Add:
    case ast::BinaryOp::Sub:
    case ast::BinaryOp::Mul: {
        r.type = widen(a.type, b.type);
        const char* sym = op == ast::BinaryOp::Add ? " + " : op == ast::BinaryOp::Sub ? " - " : " * ";
        if (r.type == Type::Currency && op == ast::BinaryOp::Mul) {
            if (a.type == Type::Currency && b.type == Type::Currency)
                r.sql = "jet_cur_mul(" + a.sql + "," + b.sql + ")";
            else // units times an integer stay exact units
                r.sql = paren(a.sql + sym + b.sql);
            return r;
        }
        r.sql = paren(convertTo(a, r.type).sql + sym + convertTo(b, r.type).sql);
        return r;
    }
    case ast::BinaryOp::Div:
        r.type = Type::Double;
        r.sql = "jet_div(" + convertTo(a, Type::Double).sql + "," + convertTo(b, Type::Double).sql + ")";
        return r;
    case ast::BinaryOp::IntDiv:
    case ast::BinaryOp::Mod:
        r.type = Type::Long;
        r.sql = std::string(op == ast::BinaryOp::Mod ? "jet_mod(" : "jet_intdiv(") +
                convertTo(a, Type::Double).sql + "," + convertTo(b, Type::Double).sql + ")";
        return r;
    case ast::BinaryOp::Pow:
        r.type = Type::Double;
        r.sql = "jet_pow(" + convertTo(a, Type::Double).sql + "," + convertTo(b, Type::Double).sql + ")";
        return r;
    default: break;
    }
    raise(kErrSyntaxSelect);
}

// Jet's &: Null counts as "", but Null & Null stays Null.
SqlExpr concatenation(SqlExpr a, SqlExpr b) {
    a = convertTo(asValue(a), Type::Text);
    b = convertTo(asValue(b), Type::Text);
    SqlExpr r;
    r.type = Type::Text;
    r.aggregate = a.aggregate || b.aggregate;
    if (a.isNull && b.isNull) return constantExpr(Value::null());
    if (a.literal || b.literal) {
        std::string x = a.literal ? (a.isNull ? "''" : a.sql) : "coalesce(" + a.sql + ",'')";
        std::string y = b.literal ? (b.isNull ? "''" : b.sql) : "coalesce(" + b.sql + ",'')";
        r.sql = paren(x + " || " + y);
        return r;
    }
    r.sql = "jet_concat(" + a.sql + "," + b.sql + ")";
    return r;
}

SqlExpr logical(ast::BinaryOp op, const SqlExpr& a, const SqlExpr& b) {
    std::string x = asCondition(a), y = asCondition(b);
    bool agg = a.aggregate || b.aggregate;
    switch (op) {
    case ast::BinaryOp::And: return predicateExpr(paren(x + " AND " + y), agg);
    case ast::BinaryOp::Or: return predicateExpr(paren(x + " OR " + y), agg);
    case ast::BinaryOp::Xor:
        return predicateExpr("((" + x + ") <> (" + y + "))", agg);
    case ast::BinaryOp::Eqv:
        return predicateExpr("((" + x + ") = (" + y + "))", agg);
    default: // Imp
        return predicateExpr("(NOT (" + x + ") OR (" + y + "))", agg);
    }
}

SqlExpr binary(Context& cx, const Scope& scope, const ast::Expr& e) {
    SqlExpr a = translateExpr(cx, scope, *e.operand);
    SqlExpr b = translateExpr(cx, scope, *e.right);
    using Op = ast::BinaryOp;
    switch (e.binaryOp) {
    case Op::Eq:
    case Op::Ne:
    case Op::Lt:
    case Op::Le:
    case Op::Gt:
    case Op::Ge: return comparison(cx, e.binaryOp, std::move(a), std::move(b));
    case Op::And:
    case Op::Or:
    case Op::Xor:
    case Op::Eqv:
    case Op::Imp: return logical(e.binaryOp, a, b);
    case Op::Concat: return concatenation(std::move(a), std::move(b));
    default: return arithmetic(cx, e.binaryOp, std::move(a), std::move(b));
    }
}

SqlExpr unary(Context& cx, const Scope& scope, const ast::Expr& e) {
    SqlExpr a = translateExpr(cx, scope, *e.operand);
    switch (e.unaryOp) {
    case ast::UnaryOp::Plus:
        // SQLite's unary plus changes no value and keeps a column's collation, but stops the
        // planner from reading the column through an index: the one hint a query can give.
        if (!a.literal) a.sql = "(+" + a.sql + ")";
        return a;
    case ast::UnaryOp::Neg: {
        SqlExpr v = numericOperand(a);
        if (v.literal && !v.isNull) {
            if (v.constant.type() == Type::Currency)
                return constantExpr(Value::currency(Currency::fromUnits(-v.constant.rawCurrency().units)));
            if (familyOf(v.type) == Family::Int) return constantExpr(Value::integer(-v.constant.toInt(), v.type));
            return constantExpr(Value::dbl(-v.constant.toDouble()));
        }
        v.sql = "(-" + v.sql + ")";
        v.literal = false;
        v.column = nullptr;
        return v;
    }
    case ast::UnaryOp::Not:
        if (a.predicate) return predicateExpr("(NOT " + a.sql + ")", a.aggregate);
        {
            SqlExpr v = convertTo(numericOperand(a), a.type == Type::Boolean ? Type::Boolean : Type::Long);
            v.sql = "(~" + v.sql + ")";
            v.literal = false;
            v.column = nullptr;
            return v;
        }
    }
    return a;
}

Value dateLiteral(const std::string& raw) {
    // Jet reads #m/d/yyyy#, #yyyy-mm-dd# and #yyyy/mm/dd#, each with an optional time.
    int a = 0, b = 0, c = 0, hh = 0, mi = 0, ss = 0;
    char s1 = 0, s2 = 0;
    int used = 0;
    if (std::sscanf(raw.c_str(), " %d%c%d%c%d%n", &a, &s1, &b, &s2, &c, &used) < 5 || s1 != s2 ||
        (s1 != '/' && s1 != '-'))
        raise(kErrSyntaxSelect, "#" + raw + "#");
    std::string rest = raw.substr(used);
    if (!rest.empty()) {
        char ampm[3] = {0, 0, 0};
        int n = std::sscanf(rest.c_str(), " %d:%d:%d %2s", &hh, &mi, &ss, ampm);
        if (n < 2) n = std::sscanf(rest.c_str(), " %d:%d %2s", &hh, &mi, ampm);
        if (n < 2 && rest.find_first_not_of(' ') != std::string::npos)
            raise(kErrSyntaxSelect, "#" + raw + "#");
        if ((ampm[0] == 'P' || ampm[0] == 'p') && hh < 12) hh += 12;
        if ((ampm[0] == 'A' || ampm[0] == 'a') && hh == 12) hh = 0;
    }
    int y, m, d;
    if (a > 31) {
        y = a, m = b, d = c;
    } else {
        m = a, d = b, y = c < 100 ? (c < 30 ? 2000 + c : 1900 + c) : c;
    }
    auto dt = DateTime::fromParts(y, m, d, hh, mi, ss);
    if (!dt) raise(kErrSyntaxSelect, "#" + raw + "#");
    return Value::date(*dt);
}

SqlExpr literal(const ast::Expr& e) {
    switch (e.literal) {
    case ast::LiteralKind::Null: return constantExpr(Value::null());
    case ast::LiteralKind::True: return constantExpr(Value::boolean(true));
    case ast::LiteralKind::False: return constantExpr(Value::boolean(false));
    case ast::LiteralKind::String: return constantExpr(Value::text(e.text));
    case ast::LiteralKind::Date: return constantExpr(dateLiteral(e.text));
    case ast::LiteralKind::Integer: {
        std::int64_t v = 0;
        auto [p, ec] = std::from_chars(e.text.data(), e.text.data() + e.text.size(), v);
        if (ec == std::errc() && p == e.text.data() + e.text.size() && v <= INT32_MAX)
            return constantExpr(Value::integer(v, v <= INT16_MAX ? Type::Integer : Type::Long));
        return constantExpr(Value::dbl(std::strtod(e.text.c_str(), nullptr)));
    }
    case ast::LiteralKind::Decimal:
    case ast::LiteralKind::Float: return constantExpr(Value::dbl(std::strtod(e.text.c_str(), nullptr)));
    }
    return constantExpr(Value::null());
}

SqlExpr parameter(Context& cx, int slot) {
    SqlExpr r;
    r.sql = "?" + std::to_string(slot + 1);
    r.type = cx.paramType(slot);
    r.paramSlot = slot;
    return r;
}

const Source* findSource(const Scope& scope, const std::string& name) {
    for (const Scope* s = &scope; s; s = s->parent)
        for (const auto& src : s->sources)
            if (equalsIgnoreCase(src.name, name)) return &src;
    return nullptr;
}

std::optional<SqlExpr> columnOf(const Source& src, const std::string& name) {
    SqlExpr r;
    if (src.table) {
        const ColumnInfo* c = src.table->column(name);
        if (!c) return std::nullopt;
        r.sql = src.sqlRef + "." + quoteIdentifier(c->name);
        r.type = storageTypeOf(*c);
        r.column = c;
        r.columnTable = src.table->name;
        return r;
    }
    for (const auto& col : src.derived) {
        if (!equalsIgnoreCase(col.name, name)) continue;
        r.sql = src.sqlRef + "." + quoteIdentifier(col.name);
        r.type = col.type;
        return r;
    }
    return std::nullopt;
}

SqlExpr column(Context& cx, const Scope& scope, const ast::Expr& e) {
    if (!e.qualifier.empty()) {
        if (const Source* src = findSource(scope, e.qualifier))
            if (auto c = columnOf(*src, e.text)) return *c;
        return parameter(cx, cx.namedParam(e.qualifier + "." + e.text));
    }
    for (const Scope* s = &scope; s; s = s->parent) {
        std::optional<SqlExpr> found;
        for (const auto& src : s->sources) {
            auto c = columnOf(src, e.text);
            if (!c) continue;
            if (found) raise(3079, e.text);
            found = c;
        }
        if (found) return *found;
        if (s->outputs)
            for (const auto& out : *s->outputs)
                if (equalsIgnoreCase(out.name, e.text)) {
                    SqlExpr r;
                    r.sql = quoteIdentifier(out.name);
                    r.type = out.type;
                    return r;
                }
    }
    return parameter(cx, cx.namedParam(e.text));
}

SqlExpr subquery(Context& cx, const Scope& scope, const ast::Select& s) {
    SelectTranslation t = translateSelect(cx, s, &scope);
    SqlExpr r;
    r.sql = paren(t.sql);
    r.type = t.columns.empty() ? Type::Empty : t.columns.front().type;
    return r;
}

std::string listSql(const std::vector<SqlExpr>& items) {
    std::string out;
    for (const auto& i : items) out += (out.empty() ? "" : ",") + i.sql;
    return out;
}

SqlExpr membership(Context& cx, const Scope& scope, const ast::Expr& e) {
    SqlExpr x = asValue(translateExpr(cx, scope, *e.operand));
    std::string collate = familyOf(x.type) == Family::Text ? " COLLATE JETTEXT" : "";
    std::string sql;
    if (e.kind == ast::ExprKind::InSelect) {
        SqlExpr sub = subquery(cx, scope, *e.select);
        adoptType(cx, x, sub.type);
        sql = x.sql + collate + (e.negated ? " NOT IN " : " IN ") + sub.sql;
    } else {
        std::vector<SqlExpr> items;
        for (const auto& a : e.args) {
            SqlExpr v = asValue(translateExpr(cx, scope, *a));
            adoptType(cx, v, x.type);
            SqlExpr left = x;
            unify(cx, left, v);
            items.push_back(v);
        }
        sql = x.sql + collate + (e.negated ? " NOT IN (" : " IN (") + listSql(items) + ")";
    }
    return predicateExpr(paren(sql), x.aggregate);
}

SqlExpr between(Context& cx, const Scope& scope, const ast::Expr& e) {
    SqlExpr x = translateExpr(cx, scope, *e.operand);
    SqlExpr lo = translateExpr(cx, scope, *e.args[0]);
    SqlExpr hi = translateExpr(cx, scope, *e.args[1]);
    SqlExpr x2 = x;
    std::string collate = unify(cx, x, lo);
    unify(cx, x2, hi);
    std::string sql = x.sql + collate + (e.negated ? " NOT BETWEEN " : " BETWEEN ") + lo.sql +
                      " AND " + hi.sql;
    return predicateExpr(paren(sql), x.aggregate);
}

SqlExpr like(Context& cx, const Scope& scope, const ast::Expr& e) {
    SqlExpr x = convertTo(asValue(translateExpr(cx, scope, *e.operand)), Type::Text);
    SqlExpr p = asValue(translateExpr(cx, scope, *e.args[0]));
    adoptType(cx, p, Type::Text);
    p = convertTo(p, Type::Text);
    std::string sql = "jet_like(" + x.sql + "," + p.sql + ")";
    return predicateExpr(e.negated ? "(NOT " + sql + ")" : sql, x.aggregate);
}

} // namespace

void adoptType(Context& cx, SqlExpr& e, Type type) {
    if (e.type != Type::Empty || type == Type::Empty) return;
    if (e.paramSlot >= 0) {
        cx.typeParam(e.paramSlot, type);
        e.type = type;
    }
}

bool isTextType(Type t) { return familyOf(t) == Family::Text; }
bool isIntegerType(Type t) { return familyOf(t) == Family::Int; }
bool isNumericType(Type t) {
    Family f = familyOf(t);
    return f == Family::Int || f == Family::Real || f == Family::Currency;
}
Type storageTypeOf(const ColumnInfo& c) { return c.type; }

std::string storageLiteral(const Value& v) {
    if (v.isNull()) return "NULL";
    switch (familyOf(v.type())) {
    case Family::Int: return std::to_string(v.rawInt());
    case Family::Currency: return std::to_string(v.rawCurrency().units);
    case Family::Date: return "'" + v.rawDate().toStorage() + "'";
    case Family::Real: {
        double d = v.rawDouble();
        if (!std::isfinite(d)) return "NULL";
        char buf[64];
        auto res = std::to_chars(buf, buf + sizeof buf, d);
        std::string s(buf, res.ptr);
        if (s.find_first_of(".en") == std::string::npos) s += ".0";
        return s;
    }
    case Family::Text: {
        std::string out = "'";
        for (char c : v.rawText()) {
            if (c == '\'') out += '\'';
            out += c;
        }
        return out + "'";
    }
    case Family::Binary: {
        static const char* hex = "0123456789ABCDEF";
        std::string out = "X'";
        for (unsigned char c : v.rawBinary()) {
            out += hex[c >> 4];
            out += hex[c & 15];
        }
        return out + "'";
    }
    default: return "NULL";
    }
}

SqlExpr asValue(const SqlExpr& e) {
    if (!e.predicate) return e;
    SqlExpr r = e;
    r.predicate = false;
    r.sql = "(-" + e.sql + ")";
    r.type = Type::Boolean;
    return r;
}

std::string asCondition(const SqlExpr& e) {
    if (e.predicate) return e.sql;
    if (familyOf(e.type) == Family::Text) return "(jet_cdbl(" + e.sql + ",10) <> 0)";
    return e.sql;
}

SqlExpr convertTo(const SqlExpr& in, Type target) {
    SqlExpr e = asValue(in);
    if (target == Type::Empty || e.type == target) return e;
    if (familyOf(e.type) == familyOf(target) && target != Type::Boolean) {
        e.type = target;
        return e;
    }
    if (e.isNull) {
        SqlExpr r = e;
        r.type = target;
        return r;
    }
    if (e.literal) return constantExpr(convertConstant(e.constant, target));
    SqlExpr r;
    r.sql = convertSql(e, target);
    r.type = target;
    r.aggregate = e.aggregate;
    return r;
}

SqlExpr translateExpr(Context& cx, const Scope& scope, const ast::Expr& e) {
    switch (e.kind) {
    case ast::ExprKind::Literal: return literal(e);
    case ast::ExprKind::Column: return column(cx, scope, e);
    case ast::ExprKind::Parameter: return parameter(cx, cx.positionalParam(e.paramIndex));
    case ast::ExprKind::Unary: return unary(cx, scope, e);
    case ast::ExprKind::Binary: return binary(cx, scope, e);
    case ast::ExprKind::Call: return translateCall(cx, scope, e);
    case ast::ExprKind::Between: return between(cx, scope, e);
    case ast::ExprKind::InList:
    case ast::ExprKind::InSelect: return membership(cx, scope, e);
    case ast::ExprKind::Like: return like(cx, scope, e);
    case ast::ExprKind::IsNull: {
        SqlExpr x = asValue(translateExpr(cx, scope, *e.operand));
        return predicateExpr(paren(x.sql + (e.negated ? " IS NOT NULL" : " IS NULL")), x.aggregate);
    }
    case ast::ExprKind::Exists: {
        SqlExpr sub = subquery(cx, scope, *e.select);
        return predicateExpr(std::string(e.negated ? "(NOT EXISTS " : "(EXISTS ") + sub.sql + ")", false);
    }
    case ast::ExprKind::Subquery: return subquery(cx, scope, *e.select);
    case ast::ExprKind::Star: raise(kErrSyntaxSelect, "*");
    }
    raise(kErrSyntaxSelect);
}

} // namespace jet::detail
