// SELECT to SQLite: FROM sources and joins, * expansion, Jet's column names
// ("Expr1000"), text ordering and grouping without case, TOP and UNION.
#include "jet/error.h"
#include "jet/parser.h"
#include "jet/text.h"
#include "jet/translate_context.h"

#include <functional>

namespace jet::detail {

void Context::declare(const std::vector<ast::ParameterDecl>& decls) {
    for (const auto& d : decls) m_declared[foldCase(d.name)] = d.type;
}

int Context::namedParam(const std::string& name) {
    std::string key = foldCase(name);
    for (std::size_t i = 0; i < m_params.size(); ++i)
        if (m_params[i].position == 0 && foldCase(m_params[i].name) == key) return int(i);
    auto declared = m_declared.find(key);
    m_params.push_back({name, 0, declared == m_declared.end() ? Type::Empty : declared->second});
    return int(m_params.size() - 1);
}

int Context::positionalParam(int position) {
    for (std::size_t i = 0; i < m_params.size(); ++i)
        if (m_params[i].position == position) return int(i);
    m_params.push_back({"", position, Type::Empty});
    return int(m_params.size() - 1);
}

void Context::typeParam(int slot, Type type) {
    if (m_params[slot].type == Type::Empty) m_params[slot].type = type;
}

namespace {

Catalog& catalogFor(Context& cx, const ast::TableRef& ref) {
    return ref.external ? cx.external(*ref.external) : cx.main();
}

std::string tableSql(Catalog& catalog, const std::string& table) {
    std::string name = quoteIdentifier(table);
    return catalog.schema() == "main" ? name : quoteIdentifier(catalog.schema()) + "." + name;
}

std::string joinWord(ast::JoinKind k) {
    switch (k) {
    case ast::JoinKind::Left: return " LEFT JOIN ";
    case ast::JoinKind::Right: return " RIGHT JOIN ";
    default: return " JOIN ";
    }
}

// A stored query used as a table: its SELECT becomes a derived table.
std::string queryDefSource(Context& cx, Scope& scope, Catalog& catalog, const ast::TableRef& ref,
                           const std::string& sql);

} // namespace

std::string translateFrom(Context& cx, Scope& scope, const ast::TableRef& ref) {
    switch (ref.kind) {
    case ast::TableRef::Kind::Table: {
        Catalog& catalog = catalogFor(cx, ref);
        const TableInfo* table = catalog.table(ref.name);
        if (!table) {
            if (auto q = catalog.queryDef(ref.name)) return queryDefSource(cx, scope, catalog, ref, q->sql);
            raise(kErrNoSuchTable, ref.name);
        }
        Source src;
        src.name = ref.alias.empty() ? table->name : ref.alias;
        src.table = table;
        std::string sql = tableSql(catalog, table->name);
        if (!ref.alias.empty() || catalog.schema() != "main") {
            src.sqlRef = quoteIdentifier(src.name);
            sql += " AS " + src.sqlRef;
        } else {
            src.sqlRef = quoteIdentifier(table->name);
        }
        scope.sources.push_back(std::move(src));
        return sql;
    }
    case ast::TableRef::Kind::Subquery: {
        SelectTranslation sub = translateSelect(cx, *ref.subquery, scope.parent);
        Source src;
        src.name = ref.alias.empty() ? cx.nextAlias() : ref.alias;
        src.sqlRef = quoteIdentifier(src.name);
        src.derived = sub.columns;
        scope.sources.push_back(std::move(src));
        return "(" + sub.sql + ") AS " + quoteIdentifier(scope.sources.back().name);
    }
    case ast::TableRef::Kind::Join: {
        std::string left = translateFrom(cx, scope, *ref.left);
        std::string right = translateFrom(cx, scope, *ref.right);
        SqlExpr on = translateExpr(cx, scope, *ref.on);
        return "(" + left + joinWord(ref.join) + right + " ON " + asCondition(on) + ")";
    }
    }
    raise(kErrSyntaxFrom);
}

namespace {


struct Item {
    SqlExpr expr;
    std::string name;
};

void expandStar(const Scope& scope, const ast::Expr& star, std::vector<Item>& out) {
    std::map<std::string, int> seen; // column names met in more than one source get "t.c"
    for (const auto& src : scope.sources) {
        if (src.table)
            for (const auto& c : src.table->columns) seen[foldCase(c.name)]++;
        for (const auto& c : src.derived) seen[foldCase(c.name)]++;
    }
    bool any = false;
    for (const auto& src : scope.sources) {
        if (!star.qualifier.empty() && !equalsIgnoreCase(src.name, star.qualifier)) continue;
        any = true;
        auto add = [&](const std::string& col, Type type, const ColumnInfo* info) {
            Item it;
            it.expr.sql = src.sqlRef + "." + quoteIdentifier(col);
            it.expr.type = type;
            it.expr.column = info;
            if (info) it.expr.columnTable = src.table->name;
            bool dup = seen[foldCase(col)] > 1 && star.qualifier.empty();
            it.name = dup ? src.name + "." + col : col;
            out.push_back(std::move(it));
        };
        if (src.table)
            for (const auto& c : src.table->columns) add(c.name, c.type, &c);
        for (const auto& c : src.derived) add(c.name, c.type, nullptr);
    }
    if (!any) raise(kErrSyntaxSelect, star.qualifier + ".*");
}

std::string itemName(Context& cx, const ast::SelectItem& item) {
    if (!item.alias.empty()) return item.alias;
    if (item.expr->kind == ast::ExprKind::Column) return item.expr->text;
    return cx.nextExprName();
}

ResultColumn describe(const Item& it) {
    ResultColumn c;
    c.name = it.name;
    c.type = it.expr.type;
    if (it.expr.column) {
        c.size = it.expr.column->size;
        c.baseTable = it.expr.columnTable;
        c.baseColumn = it.expr.column->name;
    }
    return c;
}

// Text expressions other than plain columns carry the column collation explicitly.
std::string withCollation(const SqlExpr& e) {
    if (isTextType(e.type) && !e.column) return e.sql + " COLLATE JETTEXT";
    return e.sql;
}

std::string orderSql(Context& cx, const Scope& scope, const std::vector<ast::OrderItem>& order,
                     const std::vector<ResultColumn>& outputs) {
    std::string out;
    for (const auto& o : order) {
        std::string term;
        if (o.expr->kind == ast::ExprKind::Literal && o.expr->literal == ast::LiteralKind::Integer) {
            term = o.expr->text;
        } else {
            Scope withOutputs = scope;
            withOutputs.outputs = &outputs;
            term = withCollation(asValue(translateExpr(cx, withOutputs, *o.expr)));
        }
        out += (out.empty() ? " ORDER BY " : ", ") + term + (o.descending ? " DESC" : "");
    }
    return out;
}

std::string compoundOrder(const std::vector<ast::OrderItem>& order, const std::vector<ResultColumn>& outputs) {
    std::string out;
    for (const auto& o : order) {
        std::string term;
        if (o.expr->kind == ast::ExprKind::Literal && o.expr->literal == ast::LiteralKind::Integer) {
            term = o.expr->text;
        } else if (o.expr->kind == ast::ExprKind::Column) {
            for (std::size_t i = 0; i < outputs.size() && term.empty(); ++i)
                if (equalsIgnoreCase(outputs[i].name, o.expr->text)) term = std::to_string(i + 1);
        }
        if (term.empty()) raise(kErrSyntaxSelect, "ORDER BY");
        out += (out.empty() ? " ORDER BY " : ", ") + term + (o.descending ? " DESC" : "");
    }
    return out;
}

struct Core {
    std::string sql;
    std::vector<ResultColumn> columns;
    Scope scope;
};

// `extra` may add items after the select list's own (the pivot columns of a TRANSFORM).
using ExtraItems = std::function<void(Context&, const Scope&, std::vector<Item>&)>;

Core translateCore(Context& cx, const ast::Select& s, const Scope* parent,
                   const std::vector<Type>* targetTypes, const ExtraItems& extra = {}) {
    Core core;
    core.scope.parent = parent;
    std::string from;
    for (const auto& ref : s.from) from += (from.empty() ? "" : ", ") + translateFrom(cx, core.scope, ref);
    std::vector<Item> items;
    for (const auto& item : s.items) {
        if (item.expr->kind == ast::ExprKind::Star) {
            expandStar(core.scope, *item.expr, items);
            continue;
        }
        Item it;
        it.expr = asValue(translateExpr(cx, core.scope, *item.expr));
        it.name = itemName(cx, item);
        items.push_back(std::move(it));
    }
    if (extra) extra(cx, core.scope, items);
    if (targetTypes && targetTypes->size() != items.size()) raise(kErrSyntaxInsert);
    std::string list;
    for (std::size_t i = 0; i < items.size(); ++i) {
        Item& it = items[i];
        if (targetTypes) it.expr = convertTo(it.expr, (*targetTypes)[i]);
        core.columns.push_back(describe(it));
        list += (i ? ", " : "") + withCollation(it.expr) + " AS " + quoteIdentifier(it.name);
    }
    core.sql = std::string("SELECT ") + (s.distinct || s.distinctRow ? "DISTINCT " : "") + list;
    if (!from.empty()) core.sql += " FROM " + from;
    if (s.where) core.sql += " WHERE " + asCondition(translateExpr(cx, core.scope, *s.where));
    for (std::size_t i = 0; i < s.groupBy.size(); ++i)
        core.sql += (i ? ", " : " GROUP BY ") + withCollation(asValue(translateExpr(cx, core.scope, *s.groupBy[i])));
    if (s.having) core.sql += " HAVING " + asCondition(translateExpr(cx, core.scope, *s.having));
    return core;
}


} // namespace

SelectTranslation translateSelect(Context& cx, const ast::Select& s, const Scope* parent,
                                  const std::vector<Type>* targetTypes) {
    Core first = translateCore(cx, s, parent, targetTypes);
    SelectTranslation out;
    out.columns = first.columns;
    out.sql = first.sql;
    if (!s.unionNext) {
        out.sql += orderSql(cx, first.scope, s.orderBy, first.columns);
    } else {
        for (const ast::Select* u = &s; u->unionNext; u = u->unionNext.get()) {
            Core next = translateCore(cx, *u->unionNext, parent, targetTypes);
            if (next.columns.size() != first.columns.size()) raise(3307); // column count differs
            out.sql += (u->unionAll ? " UNION ALL " : " UNION ") + next.sql;
        }
        out.sql += compoundOrder(s.orderBy, first.columns);
    }
    if (s.top) {
        if (s.topPercent) {
            out.sql = "SELECT * FROM (" + out.sql + ") LIMIT (SELECT CAST((count(*) * " +
                      std::to_string(*s.top) + " + 99) / 100 AS INTEGER) FROM (" + out.sql + "))";
        } else {
            out.sql += " LIMIT " + std::to_string(*s.top);
        }
    }
    return out;
}

namespace {

std::string queryDefSource(Context& cx, Scope& scope, Catalog& catalog, const ast::TableRef& ref,
                           const std::string& sql) {
    ast::Statement stored = parseStatement(sql);
    if (stored.kind != ast::StatementKind::Select || !stored.select) raise(kErrNoSuchTable, ref.name);
    cx.declare(stored.parameters);
    (void)catalog;
    SelectTranslation sub = translateSelect(cx, *stored.select, nullptr);
    Source src;
    src.name = ref.alias.empty() ? ref.name : ref.alias;
    src.sqlRef = quoteIdentifier(src.name);
    src.derived = sub.columns;
    scope.sources.push_back(std::move(src));
    return "(" + sub.sql + ") AS " + quoteIdentifier(scope.sources.back().name);
}

} // namespace

namespace {

// The aggregate of a TRANSFORM over the rows of one pivot value.
Item pivotColumn(const ast::Expr& aggregate, const SqlExpr& pivot, const SqlExpr& argument,
                 const Value& value) {
    std::string fn = foldCase(aggregate.text);
    std::string test = value.isNull() ? pivot.sql + " IS NULL"
                                      : pivot.sql + (isTextType(pivot.type) ? " COLLATE JETTEXT" : "") +
                                            " = " + storageLiteral(value);
    std::string when = "CASE WHEN " + test + " THEN " + argument.sql + " END";
    Item it;
    it.expr.type = argument.type;
    if (fn == "sum") {
        Type t = argument.type;
        it.expr.type = t == Type::Currency ? t : isIntegerType(t) ? Type::Long : Type::Double;
        it.expr.sql = "sum(" + convertTo(SqlExpr{when, argument.type}, it.expr.type).sql + ")";
    } else if (fn == "count") {
        it.expr.type = Type::Long;
        it.expr.sql = "count(" + when + ")";
    } else if (fn == "avg") {
        it.expr.type = Type::Double;
        it.expr.sql = "avg(" + convertTo(SqlExpr{when, argument.type}, Type::Double).sql + ")";
    } else if (fn == "min" || fn == "max") {
        it.expr.sql = fn + "(" + when + ")";
    } else if (fn == "first" || fn == "last") {
        it.expr.sql = "jet_" + fn + "(" + when + ")";
    } else {
        raise(kErrSyntaxSelect, aggregate.text);
    }
    it.name = value.isNull() ? "<>" : value.toText();
    return it;
}

std::vector<Value> pivotValues(Context& cx, const ast::Transform& tr, const PivotRunner& run) {
    std::vector<Value> values;
    if (!tr.pivotIn.empty()) {
        Scope none;
        for (const auto& e : tr.pivotIn) values.push_back(translateExpr(cx, none, *e).constant);
        return values;
    }
    Scope scope;
    std::string from;
    for (const auto& ref : tr.select->from) from += (from.empty() ? "" : ", ") + translateFrom(cx, scope, ref);
    SqlExpr pivot = asValue(translateExpr(cx, scope, *tr.pivot));
    Translation q;
    q.sql = "SELECT DISTINCT " + withCollation(pivot) + " AS v FROM " + from;
    if (tr.select->where) q.sql += " WHERE " + asCondition(translateExpr(cx, scope, *tr.select->where));
    q.sql += " ORDER BY 1";
    q.columns.push_back({"v", pivot.type});
    q.params = cx.params();
    return run(q);
}

} // namespace

SelectTranslation translatePivot(Context& cx, const ast::Transform& tr, const PivotRunner& run) {
    if (tr.aggregate->kind != ast::ExprKind::Call || tr.aggregate->args.size() != 1)
        raise(kErrSyntaxSelect, "TRANSFORM");
    std::vector<Value> values = pivotValues(cx, tr, run);
    ExtraItems extra = [&](Context& c, const Scope& scope, std::vector<Item>& items) {
        SqlExpr pivot = asValue(translateExpr(c, scope, *tr.pivot));
        SqlExpr argument = asValue(translateExpr(c, scope, *tr.aggregate->args[0]));
        for (const auto& v : values) items.push_back(pivotColumn(*tr.aggregate, pivot, argument, v));
    };
    Core core = translateCore(cx, *tr.select, nullptr, nullptr, extra);
    SelectTranslation out;
    out.columns = core.columns;
    out.sql = core.sql + orderSql(cx, core.scope, tr.select->orderBy, core.columns);
    return out;
}

} // namespace jet::detail
