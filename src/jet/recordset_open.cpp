// Opening recordsets: what the source names (table, stored query or statement), whether
// a dynaset can write to the one table it reads, and the query that feeds its rows,
// which then carries the row's rowid as a hidden first column.
#include "jet/recordset_impl.h"

#include "jet/error.h"
#include "jet/parser.h"
#include "jet/text.h"

#include <cctype>
#include <optional>
#include <sqlite3.h>

namespace jet {
namespace {

// The name `source` stands for when it is a lone name ("PlanCuentas", "[Mis Datos]");
// nullopt when it is a statement.
std::optional<std::string> nameOf(std::string_view source) {
    while (!source.empty() && std::isspace(static_cast<unsigned char>(source.front())))
        source.remove_prefix(1);
    while (!source.empty() && std::isspace(static_cast<unsigned char>(source.back())))
        source.remove_suffix(1);
    if (source.size() >= 2 && source.front() == '[' && source.back() == ']' &&
        source.find(']') == source.size() - 1)
        return std::string(source.substr(1, source.size() - 2));
    for (char c : source)
        if (std::isspace(static_cast<unsigned char>(c)) || c == '(' || c == ';' || c == '*')
            return std::nullopt;
    return std::string(source);
}

bool isAggregate(const std::string& name) {
    static const char* const names[] = {"sum",  "count", "avg",    "min", "max", "first",
                                        "last", "stdev", "stdevp", "var", "varp"};
    std::string folded = foldCase(name);
    for (const char* n : names)
        if (folded == n) return true;
    return false;
}

bool hasAggregate(const ast::Expr* e) {
    if (!e) return false;
    if (e->kind == ast::ExprKind::Call && isAggregate(e->text)) return true;
    if (hasAggregate(e->operand.get()) || hasAggregate(e->right.get())) return true;
    for (const auto& a : e->args)
        if (hasAggregate(a.get())) return true;
    return false;
}

// The table of a SELECT whose rows are rows of that one table, which a dynaset can then
// change; nullptr for anything else.
const TableInfo* editableTable(const ast::Statement& st, Catalog& catalog) {
    if (st.kind != ast::StatementKind::Select || !st.select) return nullptr;
    const ast::Select& s = *st.select;
    if (s.intoTable || s.distinct || s.distinctRow || s.unionNext || !s.groupBy.empty() ||
        s.having || (s.top && s.topPercent))
        return nullptr;
    if (s.from.size() != 1 || s.from[0].kind != ast::TableRef::Kind::Table || s.from[0].external)
        return nullptr;
    for (const auto& item : s.items)
        if (hasAggregate(item.expr.get())) return nullptr;
    return catalog.table(s.from[0].name);
}

// ORDER BY 2 keeps meaning the second field once the rowid comes first.
void shiftOrdinals(ast::Select& s) {
    for (auto& o : s.orderBy)
        if (o.expr->kind == ast::ExprKind::Literal && o.expr->literal == ast::LiteralKind::Integer)
            o.expr->text = std::to_string(std::stoll(o.expr->text) + 1);
}

bool inWalMode(sqlite3* db) {
    detail::StatementGuard g(prepareSql(db, "PRAGMA journal_mode"));
    const unsigned char* mode =
        sqlite3_step(g.stmt) == SQLITE_ROW ? sqlite3_column_text(g.stmt, 0) : nullptr;
    return mode && std::string_view(reinterpret_cast<const char*>(mode)) == "wal";
}

Translation translateRows(Database::Impl& dbi, const ast::Statement& st, const Params& params) {
    if (st.kind == ast::StatementKind::Transform) {
        PivotRunner pivot = [&](const Translation& q) {
            std::vector<Value> values;
            Cursor c = openCursor(dbi, q, params);
            while (c.next())
                values.push_back(c.value(0));
            return values;
        };
        return translateTransform(st, *dbi.catalog, dbi.resolver(), pivot);
    }
    if (st.kind != ast::StatementKind::Select || st.select->intoTable)
        detail::raiseRecordset(detail::kErrInvalidOperation);
    return translateStatement(st, *dbi.catalog, dbi.resolver());
}

} // namespace

Recordset Recordset::open(Database& db, std::string_view source, RecordsetType type,
                          const Params& params) {
    Catalog& catalog = db.catalog();
    std::optional<std::string> name = nameOf(source);
    const TableInfo* table = name ? catalog.table(*name) : nullptr;
    std::optional<QueryDefInfo> query = name && !table ? catalog.queryDef(*name) : std::nullopt;
    if (type == RecordsetType::Default)
        type = table ? RecordsetType::Table : RecordsetType::Dynaset;
    if ((type == RecordsetType::Table || name) && !table && !query)
        raise(kErrNoSuchTable, name ? *name : std::string(source));
    if (type == RecordsetType::Table && !table)
        detail::raiseRecordset(detail::kErrInvalidOperation);
    auto impl = std::make_unique<Impl>(db, type);
    impl->releaseReads = !inWalMode(db.handle());
    if (type == RecordsetType::Table) {
        impl->openTable(*table);
        return Recordset(std::move(impl));
    }
    if (table)
        impl->sourceSql = "SELECT * FROM [" + table->name + "]";
    else if (query)
        impl->sourceSql = query->sql;
    else
        impl->sourceSql = std::string(source);
    impl->params = params;
    impl->startQuery();
    impl->goFirst();
    return Recordset(std::move(impl));
}

void Recordset::Impl::startQuery() {
    Database::Impl& dbi = db.impl();
    ast::Statement st = parseStatement(sourceSql);
    const TableInfo* base =
        type == RecordsetType::Dynaset ? editableTable(st, *dbi.catalog) : nullptr;
    std::string rowidRef;
    if (base) {
        const ast::TableRef& from = st.select->from[0];
        rowidRef = quoteIdentifier(from.alias.empty() ? base->name : from.alias) +
                   ".rowid AS \"jet_rowid\", ";
        baseTable = base->name; // copied now: translating may reload the catalog
        shiftOrdinals(*st.select);
    } else {
        baseTable.clear();
    }
    Translation t = translateRows(dbi, st, params);
    // A plain SELECT of one table translates to "SELECT <items> FROM ...".
    if (!baseTable.empty() && t.sql.compare(0, 7, "SELECT ") != 0) raise(kErrReserved, t.sql);
    if (!baseTable.empty()) t.sql.insert(7, rowidRef);
    first = baseTable.empty() ? 0 : 1;
    columns = t.columns;
    detail::StatementGuard g(prepareSql(dbi.db, t.sql));
    bindParams(dbi.db, g.stmt, t.params, params);
    forward.rows = detail::RowStore(storedTypes());
    forward.reader = detail::RowReader({g.release()});
    if (releaseReads)
        while (forward.reader.readInto(forward.rows)) {
        }
    backward.rows = detail::RowStore(storedTypes());
    backward.reader.close();
    deletedCount = 0;
    pos = 0;
    findStmt.reset(); // the fields may differ (the columns of a TRANSFORM)
    rereadStmt.reset();
}

} // namespace jet
