// Test-only printer of syntax trees: prefix notation, names as written, strings
// re-quoted with '', numbers with their kind when not plain integers.
#include "parser_dump.h"

#include <vector>

namespace jet::test {

namespace {

using namespace jet::ast;

std::string quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        out += c;
        if (c == '\'') out += c;
    }
    return out + "'";
}

std::string list(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) {
        if (p.empty()) continue;
        if (!out.empty()) out += ' ';
        out += p;
    }
    return out;
}

std::string group(const std::string& head, const std::vector<std::string>& parts) {
    std::string body = list(parts);
    return "(" + head + (body.empty() ? "" : " " + body) + ")";
}

std::string exprs(const std::vector<ExprPtr>& es) {
    std::vector<std::string> parts;
    for (const ExprPtr& e : es)
        parts.push_back(dumpExpr(*e));
    return list(parts);
}

std::string names(const std::vector<std::string>& ns) {
    return group("cols", ns);
}


const char* binaryWord(BinaryOp op) {
    static const char* const kWords[] = {
        "+", "-",  "*", "/",  "\\",  "mod", "^",   "&",   "=",  "<>",
        "<", "<=", ">", ">=", "and", "or",  "xor", "eqv", "imp"};
    return kWords[int(op)];
}

std::string literal(const Expr& e) {
    switch (e.literal) {
    case LiteralKind::Null:
        return "null";
    case LiteralKind::True:
        return "true";
    case LiteralKind::False:
        return "false";
    case LiteralKind::Integer:
        return e.text;
    case LiteralKind::Decimal:
        return "dec:" + e.text;
    case LiteralKind::Float:
        return "float:" + e.text;
    case LiteralKind::String:
        return quote(e.text);
    case LiteralKind::Date:
        return "#" + e.text + "#";
    }
    return "?";
}

std::string qualified(const std::string& q, const std::string& name) {
    return q.empty() ? name : q + "." + name;
}

std::string negatable(const Expr& e, const std::string& word) {
    return e.negated ? "not-" + word : word;
}

std::string external(const std::optional<ExternalDb>& db) {
    if (!db) return "";
    return group("in", {quote(db->path), db->connect.empty() ? "" : quote(db->connect)});
}

std::string tableRef(const TableRef& r) {
    switch (r.kind) {
    case TableRef::Kind::Table:
        if (r.alias.empty() && !r.external) return r.name;
        return group(r.name, {r.alias.empty() ? "" : "as " + r.alias, external(r.external)});
    case TableRef::Kind::Subquery:
        return group("subquery", {dumpSelect(*r.subquery), r.alias.empty() ? "" : "as " + r.alias});
    case TableRef::Kind::Join: {
        const char* kinds[] = {"inner-join", "left-join", "right-join"};
        return group(kinds[int(r.join)], {tableRef(*r.left), tableRef(*r.right), dumpExpr(*r.on)});
    }
    }
    return "?";
}

std::string tableRefs(const std::string& head, const std::vector<TableRef>& refs) {
    std::vector<std::string> parts;
    for (const TableRef& r : refs)
        parts.push_back(tableRef(r));
    return group(head, parts);
}

std::string flag(bool on, const char* word) {
    return on ? word : "";
}

std::string column(const ColumnDef& c) {
    return group(c.name, {jet::typeName(c.type), c.size ? std::to_string(c.size) : "",
                          flag(c.counter, "counter"), flag(c.notNull, "not-null"),
                          c.constraintName.empty() ? "" : "name=" + c.constraintName,
                          flag(c.primaryKey, "primary-key"), flag(c.unique, "unique"),
                          c.referencesTable.empty()
                              ? ""
                              : "references=" + qualified(c.referencesTable, c.referencesColumn),
                          flag(c.cascadeUpdate, "cascade-update"),
                          flag(c.cascadeDelete, "cascade-delete")});
}

std::string constraint(const TableConstraint& c) {
    const char* kinds[] = {"primary-key", "unique", "foreign-key"};
    bool fk = c.kind == TableConstraint::Kind::ForeignKey;
    return group(kinds[int(c.kind)], {c.name.empty() ? "" : "name=" + c.name, names(c.columns),
                                      fk ? "references=" + c.referencesTable : "",
                                      c.referencesColumns.empty() ? "" : names(c.referencesColumns),
                                      flag(c.cascadeUpdate, "cascade-update"),
                                      flag(c.cascadeDelete, "cascade-delete")});
}

std::string createTable(const CreateTable& t) {
    std::vector<std::string> parts{t.table};
    for (const ColumnDef& c : t.columns)
        parts.push_back(column(c));
    for (const TableConstraint& c : t.constraints)
        parts.push_back(constraint(c));
    return group("create-table", parts);
}

std::string createIndex(const CreateIndex& i) {
    std::vector<std::string> cols;
    for (const IndexColumn& c : i.columns)
        cols.push_back(c.descending ? "(desc " + c.name + ")" : c.name);
    return group("create-index", {flag(i.unique, "unique"), i.name, i.table, group("cols", cols),
                                  flag(i.primary, "primary"), flag(i.disallowNull, "disallow-null"),
                                  flag(i.ignoreNull, "ignore-null")});
}

std::string alterTable(const AlterTable& a) {
    using A = AlterTable::Action;
    switch (a.action) {
    case A::AddColumn:
        return group("alter-table", {a.table, "add", column(a.column)});
    case A::DropColumn:
        return group("alter-table", {a.table, "drop", a.column.name});
    case A::AddConstraint:
        return group("alter-table", {a.table, "add", constraint(a.constraint)});
    case A::DropConstraint:
        return group("alter-table", {a.table, "drop-constraint", a.constraint.name});
    }
    return "?";
}

std::string insert(const Insert& i) {
    std::vector<std::string> parts{i.table, external(i.external),
                                   i.columns.empty() ? "" : names(i.columns)};
    for (const auto& row : i.values)
        parts.push_back(group("values", {exprs(row)}));
    if (i.select) parts.push_back(dumpSelect(*i.select));
    return group("insert", parts);
}

std::string update(const Update& u) {
    std::vector<std::string> sets;
    for (const Assignment& a : u.assignments)
        sets.push_back(group("=", {qualified(a.qualifier, a.column), dumpExpr(*a.value)}));
    return group("update", {tableRefs("tables", u.tables), group("set", sets),
                            u.where ? group("where", {dumpExpr(*u.where)}) : ""});
}

std::string del(const Delete& d) {
    return group("delete",
                 {d.starQualifier.empty() ? "" : d.starQualifier + ".*", tableRefs("from", d.from),
                  d.where ? group("where", {dumpExpr(*d.where)}) : ""});
}

std::string transform(const Transform& t) {
    return group("transform",
                 {dumpExpr(*t.aggregate), t.aggregateAlias.empty() ? "" : "as " + t.aggregateAlias,
                  dumpSelect(*t.select), group("pivot", {dumpExpr(*t.pivot)}),
                  t.pivotIn.empty() ? "" : group("in", {exprs(t.pivotIn)})});
}

std::string parameters(const std::vector<ParameterDecl>& ps) {
    if (ps.empty()) return "";
    std::vector<std::string> parts;
    for (const ParameterDecl& p : ps)
        parts.push_back(
            group(p.name, {jet::typeName(p.type), p.textSize ? std::to_string(p.textSize) : ""}));
    return group("parameters", parts);
}

std::string statementBody(const Statement& st) {
    using K = StatementKind;
    switch (st.kind) {
    case K::Select:
        return dumpSelect(*st.select);
    case K::Transform:
        return transform(*st.transform);
    case K::Insert:
        return insert(*st.insert);
    case K::Update:
        return update(*st.update);
    case K::Delete:
        return del(*st.del);
    case K::CreateTable:
        return createTable(*st.createTable);
    case K::CreateIndex:
        return createIndex(*st.createIndex);
    case K::AlterTable:
        return alterTable(*st.alterTable);
    case K::Drop:
        if (st.drop->what == Drop::What::Table) return group("drop-table", {st.drop->name});
        return group("drop-index", {st.drop->name, st.drop->table});
    }
    return "?";
}

} // namespace

std::string dumpExpr(const Expr& e) {
    switch (e.kind) {
    case ExprKind::Literal:
        return literal(e);
    case ExprKind::Column:
        return qualified(e.qualifier, e.text);
    case ExprKind::Star:
        return qualified(e.qualifier, "*");
    case ExprKind::Parameter:
        return "?" + std::to_string(e.paramIndex);
    case ExprKind::Unary: {
        const char* words[] = {"neg", "pos", "not"};
        return group(words[int(e.unaryOp)], {dumpExpr(*e.operand)});
    }
    case ExprKind::Binary:
        return group(binaryWord(e.binaryOp), {dumpExpr(*e.operand), dumpExpr(*e.right)});
    case ExprKind::Call:
        return group("call " + e.text, {flag(e.distinct, "distinct"), exprs(e.args)});
    case ExprKind::Between:
        return group(negatable(e, "between"), {dumpExpr(*e.operand), exprs(e.args)});
    case ExprKind::InList:
        return group(negatable(e, "in"), {dumpExpr(*e.operand), exprs(e.args)});
    case ExprKind::InSelect:
        return group(negatable(e, "in"), {dumpExpr(*e.operand), dumpSelect(*e.select)});
    case ExprKind::Like:
        return group(negatable(e, "like"), {dumpExpr(*e.operand), exprs(e.args)});
    case ExprKind::IsNull:
        return group(e.negated ? "is-not-null" : "is-null", {dumpExpr(*e.operand)});
    case ExprKind::Exists:
        return group(negatable(e, "exists"), {dumpSelect(*e.select)});
    case ExprKind::Subquery:
        return dumpSelect(*e.select);
    }
    return "?";
}

std::string dumpSelect(const Select& s) {
    std::vector<std::string> items, order;
    for (const SelectItem& i : s.items)
        items.push_back(i.alias.empty() ? dumpExpr(*i.expr)
                                        : group("as", {dumpExpr(*i.expr), i.alias}));
    for (const OrderItem& o : s.orderBy)
        order.push_back(o.descending ? group("desc", {dumpExpr(*o.expr)}) : dumpExpr(*o.expr));
    std::string top;
    if (s.top) top = group("top", {std::to_string(*s.top), flag(s.topPercent, "percent")});
    std::string into;
    if (s.intoTable) into = group("into", {*s.intoTable, external(s.intoExternal)});
    return group(
        "select",
        {flag(s.distinct, "distinct"), flag(s.distinctRow, "distinctrow"), top,
         group("items", items), into, s.from.empty() ? "" : tableRefs("from", s.from),
         s.where ? group("where", {dumpExpr(*s.where)}) : "",
         s.groupBy.empty() ? "" : group("group", {exprs(s.groupBy)}),
         s.having ? group("having", {dumpExpr(*s.having)}) : "",
         order.empty() ? "" : group("order", order),
         s.unionNext ? group(s.unionAll ? "union-all" : "union", {dumpSelect(*s.unionNext)}) : ""});
}

std::string dumpStatement(const Statement& st) {
    return list({parameters(st.parameters), statementBody(st),
                 st.positionalParameters
                     ? group("positional", {std::to_string(st.positionalParameters)})
                     : ""});
}

} // namespace jet::test
