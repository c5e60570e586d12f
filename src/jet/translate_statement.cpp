// INSERT, UPDATE, DELETE, SELECT [INTO] and TRANSFORM to SQLite, with every value
// converted to the type of the column that receives it.
#include "jet/error.h"
#include "jet/text.h"
#include "jet/translate_context.h"

namespace jet {
namespace detail {
namespace {

std::string qualifiedTable(Catalog& catalog, const std::string& table) {
    std::string name = quoteIdentifier(table);
    return catalog.schema() == "main" ? name : quoteIdentifier(catalog.schema()) + "." + name;
}

const TableInfo& requireTable(Catalog& catalog, const std::string& name) {
    const TableInfo* t = catalog.table(name);
    if (!t) raise(kErrNoSuchTable, name);
    return *t;
}

const ColumnInfo& requireColumn(const TableInfo& t, const std::string& name) {
    const ColumnInfo* c = t.column(name);
    if (!c) raise(kErrTooFewParameters, "1"); // Jet takes an unknown field for a parameter
    return *c;
}

Translation insertStatement(Context& cx, const ast::Insert& ins) {
    Catalog& catalog = ins.external ? cx.external(*ins.external) : cx.main();
    const TableInfo& table = requireTable(catalog, ins.table);
    std::vector<const ColumnInfo*> targets;
    if (ins.columns.empty())
        for (const auto& c : table.columns) targets.push_back(&c);
    else
        for (const auto& name : ins.columns) targets.push_back(&requireColumn(table, name));
    std::vector<Type> types;
    std::string names;
    for (const auto* c : targets) {
        types.push_back(c->type);
        names += (names.empty() ? "" : ", ") + quoteIdentifier(c->name);
    }
    Translation out;
    out.sql = "INSERT INTO " + qualifiedTable(catalog, table.name) + " (" + names + ") ";
    if (ins.select) {
        SelectTranslation sel = translateSelect(cx, *ins.select, nullptr, &types);
        out.sql += sel.sql;
        return out;
    }
    Scope empty;
    std::string rows;
    for (const auto& row : ins.values) {
        if (row.size() != targets.size()) raise(kErrSyntaxInsert, table.name);
        std::string values;
        for (std::size_t i = 0; i < row.size(); ++i) {
            SqlExpr v = translateExpr(cx, empty, *row[i]);
            adoptType(cx, v, types[i]);
            values += (i ? ", " : "") + convertTo(v, types[i]).sql;
        }
        rows += (rows.empty() ? "VALUES (" : ", (") + values + ")";
    }
    out.sql += rows;
    return out;
}

// The table an UPDATE or DELETE changes: the one named, or the first of the FROM.
const Source& targetSource(const Scope& scope, const std::string& qualifier) {
    for (const auto& s : scope.sources)
        if (s.table && (qualifier.empty() || equalsIgnoreCase(s.name, qualifier))) return s;
    raise(kErrSyntaxUpdate, qualifier);
}

bool singleTable(const std::vector<ast::TableRef>& refs) {
    return refs.size() == 1 && refs.front().kind == ast::TableRef::Kind::Table && !refs.front().external;
}

std::string joinedFrom(Context& cx, Scope& scope, const std::vector<ast::TableRef>& refs) {
    std::string from;
    for (const auto& ref : refs) from += (from.empty() ? "" : ", ") + translateFrom(cx, scope, ref);
    return from;
}

// The tables of an UPDATE's inner joins, and their ON conditions.
void flattenJoins(const ast::TableRef& ref, std::vector<const ast::TableRef*>& leaves,
                  std::vector<const ast::Expr*>& conditions) {
    if (ref.kind != ast::TableRef::Kind::Join) {
        leaves.push_back(&ref);
        return;
    }
    if (ref.join != ast::JoinKind::Inner) raise(kErrSyntaxUpdate, "JOIN");
    flattenJoins(*ref.left, leaves, conditions);
    flattenJoins(*ref.right, leaves, conditions);
    conditions.push_back(ref.on.get());
}

Translation updateStatement(Context& cx, const ast::Update& up) {
    // UPDATE t [INNER JOIN u ON c] SET ... becomes SQLite's UPDATE t SET ... FROM u WHERE c.
    std::vector<const ast::TableRef*> leaves;
    std::vector<const ast::Expr*> conditions;
    for (const auto& ref : up.tables) flattenJoins(ref, leaves, conditions);
    Scope scope;
    std::vector<std::string> sources;
    for (const auto* leaf : leaves) sources.push_back(translateFrom(cx, scope, *leaf));
    std::string qualifier = up.assignments.empty() ? "" : up.assignments.front().qualifier;
    const Source& target = targetSource(scope, qualifier);
    std::size_t targetIndex = std::size_t(&target - scope.sources.data());
    std::string sets;
    for (const auto& a : up.assignments) {
        const ColumnInfo& c = requireColumn(*target.table, a.column);
        SqlExpr v = translateExpr(cx, scope, *a.value);
        adoptType(cx, v, c.type);
        sets += (sets.empty() ? "" : ", ") + quoteIdentifier(c.name) + " = " + convertTo(v, c.type).sql;
    }
    std::string where;
    for (const auto* on : conditions)
        where += (where.empty() ? "" : " AND ") + asCondition(translateExpr(cx, scope, *on));
    if (up.where) where += (where.empty() ? "" : " AND ") + asCondition(translateExpr(cx, scope, *up.where));
    std::string from;
    for (std::size_t i = 0; i < sources.size(); ++i)
        if (i != targetIndex) from += (from.empty() ? " FROM " : ", ") + sources[i];
    Translation out;
    out.sql = "UPDATE " + sources[targetIndex] + " SET " + sets + from + (where.empty() ? "" : " WHERE " + where);
    return out;
}

Translation deleteStatement(Context& cx, const ast::Delete& del) {
    Scope scope;
    std::string from = joinedFrom(cx, scope, del.from);
    const Source& target = targetSource(scope, del.starQualifier);
    std::string where = del.where ? asCondition(translateExpr(cx, scope, *del.where)) : "";
    Translation out;
    if (singleTable(del.from)) {
        out.sql = "DELETE FROM " + from + (where.empty() ? "" : " WHERE " + where);
        return out;
    }
    out.sql = "DELETE FROM " + quoteIdentifier(target.table->name) + " WHERE rowid IN (SELECT " +
              target.sqlRef + ".rowid FROM " + from + (where.empty() ? "" : " WHERE " + where) + ")";
    return out;
}

// SELECT ... INTO: the new table's columns follow the result's names and Jet types.
Translation selectInto(Context& cx, const ast::Select& s) {
    SelectTranslation sel = translateSelect(cx, s, nullptr);
    Catalog& catalog = s.intoExternal ? cx.external(*s.intoExternal) : cx.main();
    auto create = std::make_unique<ast::Statement>();
    create->kind = ast::StatementKind::CreateTable;
    create->createTable = std::make_unique<ast::CreateTable>();
    create->createTable->table = *s.intoTable;
    std::string names;
    for (const auto& c : sel.columns) {
        ast::ColumnDef def;
        def.name = c.name;
        def.type = c.type == Type::Empty ? Type::Text : c.type;
        def.size = isTextType(def.type) ? (c.size > 0 ? c.size : 255) : 0;
        if (def.type == Type::Text && c.size == 0 && c.baseColumn.empty()) def.type = Type::Memo;
        create->createTable->columns.push_back(def);
        names += (names.empty() ? "" : ", ") + quoteIdentifier(c.name);
    }
    Translation out;
    out.sql = "INSERT INTO " + qualifiedTable(catalog, *s.intoTable) + " (" + names + ") " + sel.sql;
    out.createFirst = std::move(create);
    out.createSchema = catalog.schema();
    return out;
}

} // namespace
} // namespace detail

Translation translateStatement(const ast::Statement& st, Catalog& main, const ExternalResolver& external) {
    detail::Context cx(main, external);
    cx.declare(st.parameters);
    Translation out;
    switch (st.kind) {
    case ast::StatementKind::Select:
        if (st.select->intoTable) {
            out = detail::selectInto(cx, *st.select);
        } else {
            detail::SelectTranslation sel = detail::translateSelect(cx, *st.select, nullptr);
            out.sql = std::move(sel.sql);
            out.columns = std::move(sel.columns);
        }
        break;
    case ast::StatementKind::Insert: out = detail::insertStatement(cx, *st.insert); break;
    case ast::StatementKind::Update: out = detail::updateStatement(cx, *st.update); break;
    case ast::StatementKind::Delete: out = detail::deleteStatement(cx, *st.del); break;
    default: raise(kErrSyntaxStatement);
    }
    out.params = std::move(cx.params());
    return out;
}

} // namespace jet

namespace jet {

Translation translateTransform(const ast::Statement& st, Catalog& main, const ExternalResolver& external,
                               const PivotRunner& pivot) {
    detail::Context cx(main, external);
    cx.declare(st.parameters);
    detail::SelectTranslation sel = detail::translatePivot(cx, *st.transform, pivot);
    Translation out;
    out.sql = std::move(sel.sql);
    out.columns = std::move(sel.columns);
    out.params = std::move(cx.params());
    return out;
}

} // namespace jet
