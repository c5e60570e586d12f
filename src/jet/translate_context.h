// Private to the translator: typed SQL fragments, name scopes and the state shared by
// the expression and statement translators.
#pragma once

#include "jet/translator.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace jet::detail {

// A translated expression: SQLite text that evaluates to the storage form of `type`.
struct SqlExpr {
    std::string sql;
    Type type = Type::Empty; // Empty: unknown (an untyped parameter, Null)
    bool predicate = false;  // SQL truth value (1/0/NULL), not yet a Jet boolean
    bool aggregate = false;  // contains an aggregate call
    const ColumnInfo* column = nullptr; // set for a plain column reference
    std::string columnTable;            // that column's table
    bool literal = false;               // a constant (after folding)
    bool isNull = false;                // the Null literal
    Value constant;                     // the constant's value when `literal`
    int paramSlot = -1;                 // set for a lone parameter (index into params)
};

// One source of columns in a FROM clause.
struct Source {
    std::string name;  // the name it is referred to by (alias or table name)
    std::string sqlRef; // quoted, as emitted
    const TableInfo* table = nullptr;  // a table
    std::vector<ResultColumn> derived; // a subquery's columns
};

struct Scope {
    std::vector<Source> sources;
    const Scope* parent = nullptr;
    // Output aliases usable in ORDER BY.
    const std::vector<ResultColumn>* outputs = nullptr;
};

class Context {
public:
    Context(Catalog& main, const ExternalResolver& external) : m_main(main), m_external(external) {}

    Catalog& main() { return m_main; }
    Catalog& external(const ast::ExternalDb& db) { return m_external(db); }

    void declare(const std::vector<ast::ParameterDecl>& decls);
    // The slot of a named parameter (created on first use) or of a '?' marker.
    int namedParam(const std::string& name);
    int positionalParam(int position);
    // Narrows an untyped parameter to the type its context asks for.
    void typeParam(int slot, Type type);
    Type paramType(int slot) const { return m_params[slot].type; }
    std::vector<ParamSlot>& params() { return m_params; }

    // "Expr1000", "Expr1001" ... for unnamed expressions of the statement.
    std::string nextExprName() { return "Expr" + std::to_string(1000 + m_exprCount++); }
    std::string nextAlias() { return "jt" + std::to_string(m_aliasCount++); }

private:
    Catalog& m_main;
    const ExternalResolver& m_external;
    std::vector<ParamSlot> m_params;
    std::map<std::string, Type> m_declared; // folded name -> declared type
    int m_exprCount = 0;
    int m_aliasCount = 0;
};

// Expressions (translate_expr.cpp).
SqlExpr translateExpr(Context& cx, const Scope& scope, const ast::Expr& e);
// The expression as a value of `target` type (folds constants; Empty leaves it).
SqlExpr convertTo(const SqlExpr& e, Type target);
// Gives an untyped parameter the type its context asks for (the other side of a
// comparison, the column it is assigned to).
void adoptType(Context& cx, SqlExpr& e, Type type);
// The expression as a Jet value (a predicate becomes -1/0/NULL).
SqlExpr asValue(const SqlExpr& e);
// The expression as a SQL condition.
std::string asCondition(const SqlExpr& e);
// SQL literal of a value in the storage form of its type.
std::string storageLiteral(const Value& v);
// Resolves a FROM entry into scope sources and returns its SQL.
std::string translateFrom(Context& cx, Scope& scope, const ast::TableRef& ref);
// A SELECT as SQL with its result columns. `targetTypes`, when given, converts the
// items to those types (INSERT ... SELECT).
struct SelectTranslation {
    std::string sql;
    std::vector<ResultColumn> columns;
};
SelectTranslation translateSelect(Context& cx, const ast::Select& s, const Scope* parent,
                                  const std::vector<Type>* targetTypes = nullptr);

bool isTextType(Type t);
bool isIntegerType(Type t);
bool isNumericType(Type t);
Type storageTypeOf(const ColumnInfo& c);

} // namespace jet::detail

namespace jet::detail {
// TRANSFORM ... PIVOT: one column per pivot value, the values found by `run`.
SelectTranslation translatePivot(Context& cx, const ast::Transform& tr, const PivotRunner& run);
} // namespace jet::detail
