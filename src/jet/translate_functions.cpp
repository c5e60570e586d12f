// Jet's built-in functions as SQLite expressions or calls of the jet_* functions
// (functions.h), with the result types Jet gives them.
#include "jet/translate_functions.h"

#include "jet/error.h"
#include "jet/text.h"

#include <functional>
#include <map>

namespace jet::detail {
namespace {

using Args = std::vector<SqlExpr>;

std::string t(Type type) { return std::to_string(static_cast<int>(type)); }

SqlExpr make(std::string sql, Type type, const Args& args) {
    SqlExpr r;
    r.sql = std::move(sql);
    r.type = type;
    for (const auto& a : args) r.aggregate = r.aggregate || a.aggregate;
    return r;
}

SqlExpr text(const SqlExpr& e) { return convertTo(e, Type::Text); }
SqlExpr dbl(const SqlExpr& e) { return convertTo(e, Type::Double); }
SqlExpr lng(const SqlExpr& e) { return convertTo(e, Type::Long); }
SqlExpr date(const SqlExpr& e) { return convertTo(e, Type::Date); }

std::string call(const std::string& fn, std::initializer_list<std::string> args) {
    std::string out = fn + "(";
    bool first = true;
    for (const auto& a : args) {
        out += (first ? "" : ",") + a;
        first = false;
    }
    return out + ")";
}

// The type both branches of IIf / Nz are brought to.
Type commonType(const SqlExpr& a, const SqlExpr& b) {
    if (a.type == Type::Empty) return b.type;
    if (b.type == Type::Empty || a.type == b.type) return a.type;
    if (isTextType(a.type) || isTextType(b.type)) return Type::Text;
    if (a.type == Type::Date || b.type == Type::Date) return Type::Date;
    if (a.type == Type::Double || b.type == Type::Double || a.type == Type::Single ||
        b.type == Type::Single)
        return Type::Double;
    if (a.type == Type::Currency || b.type == Type::Currency) return Type::Currency;
    return Type::Long;
}

struct Spec {
    int minArgs, maxArgs;
    std::function<SqlExpr(const Args&)> build;
};

SqlExpr sum(const Args& a) {
    SqlExpr x = a[0];
    Type type = x.type == Type::Boolean || x.type == Type::Byte || x.type == Type::Integer
                    ? Type::Long
                    : (x.type == Type::Empty || isTextType(x.type) ? Type::Double : x.type);
    if (type == Type::Date) type = Type::Double;
    SqlExpr v = x.type == type ? x : convertTo(x, type);
    SqlExpr r = make("sum(" + v.sql + ")", type, a);
    r.aggregate = true;
    return r;
}

SqlExpr aggregate(const std::string& fn, const SqlExpr& x, Type type) {
    SqlExpr r = make(fn + "(" + x.sql + ")", type, {x});
    r.aggregate = true;
    return r;
}

SqlExpr iif(const Args& a) {
    Type type = commonType(a[1], a[2]);
    return make("(CASE WHEN " + asCondition(a[0]) + " THEN " + convertTo(a[1], type).sql +
                    " ELSE " + convertTo(a[2], type).sql + " END)",
                type, a);
}

SqlExpr nz(const Args& a) {
    SqlExpr x = asValue(a[0]);
    if (a.size() == 1) {
        bool numeric = isNumericType(x.type) || x.type == Type::Date;
        std::string zero = x.type == Type::Currency ? "0" : numeric ? "0" : "''";
        return make("coalesce(" + x.sql + "," + zero + ")", x.type == Type::Empty ? Type::Text : x.type, a);
    }
    Type type = commonType(x, a[1]);
    return make("coalesce(" + convertTo(x, type).sql + "," + convertTo(a[1], type).sql + ")", type, a);
}

SqlExpr roundOf(const Args& a) {
    std::string n = a.size() > 1 ? lng(a[1]).sql : "0";
    if (a[0].type == Type::Currency)
        return make(call("jet_cur_round", {a[0].sql, n}), Type::Currency, a);
    return make(call("jet_round", {dbl(a[0]).sql, n}), Type::Double, a);
}

SqlExpr wholePart(const std::string& fn, const SqlExpr& x) {
    if (isIntegerType(x.type)) return x;
    if (x.type == Type::Currency)
        return make("(" + call(fn, {"(" + x.sql + "/10000.0)"}) + "*10000)", Type::Currency, {x});
    return make(call(fn, {dbl(x).sql}), Type::Double, {x});
}

SqlExpr datePartOf(const SqlExpr& x, int from, int len) {
    return make("CAST(substr(" + date(x).sql + "," + std::to_string(from) + "," + std::to_string(len) +
                    ") AS INTEGER)",
                Type::Integer, {x});
}

SqlExpr instr(const Args& a) {
    if (a.size() == 2) return make(call("jet_instr", {"1", text(a[0]).sql, text(a[1]).sql}), Type::Long, a);
    return make(call("jet_instr", {lng(a[0]).sql, text(a[1]).sql, text(a[2]).sql}), Type::Long, a);
}

SqlExpr typed(const std::string& fn, const SqlExpr& x, Type result) {
    return make(call(fn, {x.sql, t(x.type)}), result, {x});
}

SqlExpr ccur(const SqlExpr& x) { return convertTo(x, Type::Currency); }

const std::map<std::string, Spec>& table() {
    static const std::map<std::string, Spec> specs = {
        {"sum", {1, 1, sum}},
        {"count", {1, 1, [](const Args& a) { return aggregate("count", a[0], Type::Long); }}},
        {"avg", {1, 1, [](const Args& a) { return aggregate("avg", dbl(a[0]), Type::Double); }}},
        {"min", {1, 1, [](const Args& a) { return aggregate("min", a[0], a[0].type); }}},
        {"max", {1, 1, [](const Args& a) { return aggregate("max", a[0], a[0].type); }}},
        {"first", {1, 1, [](const Args& a) { return aggregate("jet_first", a[0], a[0].type); }}},
        {"last", {1, 1, [](const Args& a) { return aggregate("jet_last", a[0], a[0].type); }}},
        {"iif", {3, 3, iif}},
        {"nz", {1, 2, nz}},
        {"isnull",
         {1, 1,
          [](const Args& a) {
              SqlExpr r = make("(" + asValue(a[0]).sql + " IS NULL)", Type::Boolean, a);
              r.predicate = true;
              return r;
          }}},
        {"ccur", {1, 1, [](const Args& a) { return ccur(a[0]); }}},
        {"clng", {1, 1, [](const Args& a) { return convertTo(a[0], Type::Long); }}},
        {"cint", {1, 1, [](const Args& a) { return convertTo(a[0], Type::Integer); }}},
        {"cbyte", {1, 1, [](const Args& a) { return convertTo(a[0], Type::Byte); }}},
        {"cdbl", {1, 1, [](const Args& a) { return convertTo(a[0], Type::Double); }}},
        {"csng", {1, 1, [](const Args& a) { return convertTo(a[0], Type::Single); }}},
        {"cstr", {1, 1, [](const Args& a) { return convertTo(a[0], Type::Text); }}},
        {"cdate", {1, 1, [](const Args& a) { return convertTo(a[0], Type::Date); }}},
        {"cvdate", {1, 1, [](const Args& a) { return convertTo(a[0], Type::Date); }}},
        {"cbool", {1, 1, [](const Args& a) { return convertTo(a[0], Type::Boolean); }}},
        {"datevalue", {1, 1, [](const Args& a) { return typed("jet_datevalue", asValue(a[0]), Type::Date); }}},
        {"val", {1, 1, [](const Args& a) { return make(call("jet_val", {text(a[0]).sql}), Type::Double, a); }}},
        {"str", {1, 1, [](const Args& a) { return typed("jet_str", asValue(a[0]), Type::Text); }}},
        {"format",
         {1, 2,
          [](const Args& a) {
              if (a.size() == 1) return text(a[0]);
              SqlExpr x = asValue(a[0]);
              return make(call("jet_format", {x.sql, t(x.type), text(a[1]).sql}), Type::Text, a);
          }}},
        {"left", {2, 2, [](const Args& a) { return make(call("jet_left", {text(a[0]).sql, lng(a[1]).sql}), Type::Text, a); }}},
        {"right", {2, 2, [](const Args& a) { return make(call("jet_right", {text(a[0]).sql, lng(a[1]).sql}), Type::Text, a); }}},
        {"mid",
         {2, 3,
          [](const Args& a) {
              if (a.size() == 2) return make(call("jet_mid", {text(a[0]).sql, lng(a[1]).sql}), Type::Text, a);
              return make(call("jet_mid", {text(a[0]).sql, lng(a[1]).sql, lng(a[2]).sql}), Type::Text, a);
          }}},
        {"len", {1, 1, [](const Args& a) { return make(call("jet_len", {text(a[0]).sql}), Type::Long, a); }}},
        {"trim", {1, 1, [](const Args& a) { return make(call("jet_trim", {text(a[0]).sql}), Type::Text, a); }}},
        {"ltrim", {1, 1, [](const Args& a) { return make(call("jet_ltrim", {text(a[0]).sql}), Type::Text, a); }}},
        {"rtrim", {1, 1, [](const Args& a) { return make(call("jet_rtrim", {text(a[0]).sql}), Type::Text, a); }}},
        {"ucase", {1, 1, [](const Args& a) { return make(call("jet_ucase", {text(a[0]).sql}), Type::Text, a); }}},
        {"lcase", {1, 1, [](const Args& a) { return make(call("jet_lcase", {text(a[0]).sql}), Type::Text, a); }}},
        {"instr", {2, 4, instr}},
        {"space", {1, 1, [](const Args& a) { return make(call("jet_space", {lng(a[0]).sql}), Type::Text, a); }}},
        {"string",
         {2, 2,
          [](const Args& a) {
              // The character is a text or a character code: pass it as it is.
              return make(call("jet_string", {lng(a[0]).sql, asValue(a[1]).sql}), Type::Text, a);
          }}},
        {"replace",
         {3, 3,
          [](const Args& a) {
              return make(call("jet_replace", {text(a[0]).sql, text(a[1]).sql, text(a[2]).sql}), Type::Text, a);
          }}},
        {"chr", {1, 1, [](const Args& a) { return make(call("jet_chr", {lng(a[0]).sql}), Type::Text, a); }}},
        {"asc", {1, 1, [](const Args& a) { return make(call("jet_asc", {text(a[0]).sql}), Type::Integer, a); }}},
        {"year", {1, 1, [](const Args& a) { return datePartOf(a[0], 1, 4); }}},
        {"month", {1, 1, [](const Args& a) { return datePartOf(a[0], 6, 2); }}},
        {"day", {1, 1, [](const Args& a) { return datePartOf(a[0], 9, 2); }}},
        {"hour", {1, 1, [](const Args& a) { return datePartOf(a[0], 12, 2); }}},
        {"minute", {1, 1, [](const Args& a) { return datePartOf(a[0], 15, 2); }}},
        {"second", {1, 1, [](const Args& a) { return datePartOf(a[0], 18, 2); }}},
        {"weekday", {1, 1, [](const Args& a) { return make(call("jet_weekday", {date(a[0]).sql}), Type::Integer, a); }}},
        {"date", {0, 0, [](const Args& a) { return make("jet_date()", Type::Date, a); }}},
        {"now", {0, 0, [](const Args& a) { return make("jet_now()", Type::Date, a); }}},
        {"dateserial",
         {3, 3,
          [](const Args& a) {
              return make(call("jet_dateserial", {lng(a[0]).sql, lng(a[1]).sql, lng(a[2]).sql}), Type::Date, a);
          }}},
        {"dateadd",
         {3, 3,
          [](const Args& a) {
              return make(call("jet_dateadd", {text(a[0]).sql, dbl(a[1]).sql, date(a[2]).sql}), Type::Date, a);
          }}},
        {"datediff",
         {3, 5,
          [](const Args& a) {
              return make(call("jet_datediff", {text(a[0]).sql, date(a[1]).sql, date(a[2]).sql}), Type::Long, a);
          }}},
        {"datepart",
         {2, 4,
          [](const Args& a) {
              return make(call("jet_datepart", {text(a[0]).sql, date(a[1]).sql}), Type::Long, a);
          }}},
        {"round", {1, 2, roundOf}},
        {"abs",
         {1, 1,
          [](const Args& a) {
              SqlExpr x = isTextType(a[0].type) ? dbl(a[0]) : asValue(a[0]);
              return make("abs(" + x.sql + ")", x.type, a);
          }}},
        {"int", {1, 1, [](const Args& a) { return wholePart("jet_int", asValue(a[0])); }}},
        {"fix", {1, 1, [](const Args& a) { return wholePart("jet_fix", asValue(a[0])); }}},
        {"sgn", {1, 1, [](const Args& a) { return make(call("jet_sgn", {dbl(a[0]).sql}), Type::Integer, a); }}},
        {"sqr", {1, 1, [](const Args& a) { return make(call("jet_sqr", {dbl(a[0]).sql}), Type::Double, a); }}},
    };
    return specs;
}

} // namespace

SqlExpr translateCall(Context& cx, const Scope& scope, const ast::Expr& e) {
    std::string name = foldCase(e.text);
    if (!name.empty() && name.back() == '$') name.pop_back(); // Left$, Mid$ ...
    if (name == "count" && !e.args.empty() && e.args[0]->kind == ast::ExprKind::Star) {
        SqlExpr r;
        r.sql = "count(*)";
        r.type = Type::Long;
        r.aggregate = true;
        return r;
    }
    const auto& specs = table();
    auto it = specs.find(name);
    if (it == specs.end()) raise(3085, e.text);
    const Spec& spec = it->second;
    if (int(e.args.size()) < spec.minArgs || int(e.args.size()) > spec.maxArgs)
        raise(kErrSyntaxSelect, e.text);
    Args args;
    for (const auto& a : e.args) args.push_back(translateExpr(cx, scope, *a));
    if (e.distinct) {
        if (name != "count") raise(kErrSyntaxSelect, e.text);
        SqlExpr r = aggregate("count", asValue(args[0]), Type::Long);
        r.sql = "count(DISTINCT " + asValue(args[0]).sql + ")";
        return r;
    }
    return spec.build(args);
}

} // namespace jet::detail
