// Syntax tree of the Jet SQL dialect, as the parser builds it. Names are kept as
// written (without brackets); resolving them against the schema is the translator's
// work, as is every decision about types.
#pragma once

#include "value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace jet::ast {

struct Expr;
struct Select;
using ExprPtr = std::unique_ptr<Expr>;
using SelectPtr = std::unique_ptr<Select>;

enum class LiteralKind { Null, Integer, Decimal, Float, String, Date, True, False };

enum class UnaryOp { Neg, Plus, Not };

enum class BinaryOp {
    Add, Sub, Mul, Div, IntDiv, Mod, Pow, Concat, // + - * / \ Mod ^ &
    Eq, Ne, Lt, Le, Gt, Ge,                        // = <> < <= > >=
    And, Or, Xor, Eqv, Imp,
};

enum class ExprKind {
    Literal,   // text: digits as written ("12", "1.50", "1E3"), string content, date text
    Column,    // [qualifier.]name
    Star,      // * or qualifier.*, only as a select item or in Count(*)
    Parameter, // ? (name empty, index = position) or a name declared in PARAMETERS
    Unary,
    Binary,
    Call,      // functions and aggregates by name: Sum, IIf, Nz, Left ...
    Between,   // operand [NOT] BETWEEN args[0] AND args[1]
    InList,    // operand [NOT] IN (args...)
    InSelect,  // operand [NOT] IN (subquery)
    Like,      // operand [NOT] LIKE args[0]
    IsNull,    // operand IS [NOT] NULL
    Exists,    // [NOT] EXISTS (subquery)
    Subquery,  // (SELECT ...) as a scalar
};

struct Expr {
    ExprKind kind;
    int position = 0; // offset in the statement text, for messages

    // Literal
    LiteralKind literal = LiteralKind::Null;
    std::string text; // literal text, column or function or parameter name
    // Column / Star: table or alias qualifier, empty when none
    std::string qualifier;
    // Parameter: 1-based position among the '?' markers (0 for named ones)
    int paramIndex = 0;
    UnaryOp unaryOp = UnaryOp::Neg;
    BinaryOp binaryOp = BinaryOp::Add;
    bool negated = false;  // NOT BETWEEN / NOT IN / NOT LIKE / IS NOT NULL / NOT EXISTS
    bool distinct = false; // Count(DISTINCT x)
    ExprPtr operand;       // unary operand, left side, tested value
    ExprPtr right;         // binary right side
    std::vector<ExprPtr> args; // call arguments, IN list, BETWEEN bounds, LIKE pattern
    SelectPtr select;          // InSelect, Exists, Subquery

    explicit Expr(ExprKind k) : kind(k) {}
};

// `IN 'file' ['Access']` or `IN '' [;database=file]`: a table of another database file.
struct ExternalDb {
    std::string path;
    std::string connect; // the optional second string, as written
};

enum class JoinKind { Inner, Left, Right };

struct TableRef {
    enum class Kind { Table, Subquery, Join } kind = Kind::Table;
    std::string name;  // Table
    std::string alias; // Table or Subquery
    std::optional<ExternalDb> external;
    SelectPtr subquery;
    // Join
    JoinKind join = JoinKind::Inner;
    std::unique_ptr<TableRef> left, right;
    ExprPtr on;
};

struct SelectItem {
    ExprPtr expr; // a Star expression for * and t.*
    std::string alias;
};

struct OrderItem {
    ExprPtr expr; // may be an integer literal: ORDER BY 2
    bool descending = false;
};

struct Select {
    bool distinct = false;
    bool distinctRow = false;
    std::optional<std::int64_t> top;
    bool topPercent = false;
    std::vector<SelectItem> items;
    std::optional<std::string> intoTable; // SELECT ... INTO t [IN 'file']
    std::optional<ExternalDb> intoExternal;
    std::vector<TableRef> from; // comma-separated entries (cross joins)
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
    // UNION [ALL] chain: the next SELECT of the compound; ORDER BY of the whole compound
    // is kept on the first Select.
    SelectPtr unionNext;
    bool unionAll = false;
    std::vector<OrderItem> orderBy;
};

struct ParameterDecl {
    std::string name;
    Type type = Type::Empty; // Text, Long, DateTime->Date, Currency ...
    int textSize = 0;
};

// TRANSFORM aggregate SELECT ... PIVOT expr [IN (values)]
struct Transform {
    ExprPtr aggregate;
    std::string aggregateAlias;
    SelectPtr select;
    ExprPtr pivot;
    std::vector<ExprPtr> pivotIn;
};

struct Insert {
    std::string table;
    std::optional<ExternalDb> external;
    std::vector<std::string> columns; // empty: all, in table order
    std::vector<std::vector<ExprPtr>> values; // VALUES rows (Jet has one)
    SelectPtr select;                         // INSERT ... SELECT
};

struct Assignment {
    std::string qualifier;
    std::string column;
    ExprPtr value;
};

struct Update {
    std::vector<TableRef> tables; // UPDATE t [, u] or a join
    std::vector<Assignment> assignments;
    ExprPtr where;
};

struct Delete {
    std::string starQualifier; // DELETE t.* FROM ...; empty for DELETE or DELETE *
    std::vector<TableRef> from;
    ExprPtr where;
};

struct ColumnDef {
    std::string name;
    Type type = Type::Empty;
    int size = 0;         // TEXT(n): n; TEXT alone: 255
    bool counter = false; // COUNTER / AUTOINCREMENT
    bool notNull = false;
    bool primaryKey = false;
    bool unique = false;
    std::string constraintName; // CONSTRAINT name on the column
    std::string referencesTable, referencesColumn;
    bool cascadeUpdate = false; // REFERENCES t (c) ON UPDATE CASCADE
    bool cascadeDelete = false; // REFERENCES t (c) ON DELETE CASCADE
};

struct TableConstraint {
    enum class Kind { PrimaryKey, Unique, ForeignKey } kind = Kind::PrimaryKey;
    std::string name;
    std::vector<std::string> columns;
    std::string referencesTable;
    std::vector<std::string> referencesColumns;
    bool cascadeUpdate = false;
    bool cascadeDelete = false;
};

struct CreateTable {
    std::string table;
    std::vector<ColumnDef> columns;
    std::vector<TableConstraint> constraints;
};

struct IndexColumn {
    std::string name;
    bool descending = false;
};

struct CreateIndex {
    std::string name;
    std::string table;
    bool unique = false;
    bool primary = false;     // WITH PRIMARY
    bool disallowNull = false; // WITH DISALLOW NULL
    bool ignoreNull = false;   // WITH IGNORE NULL
    std::vector<IndexColumn> columns;
};

struct AlterTable {
    enum class Action { AddColumn, DropColumn, AddConstraint, DropConstraint } action =
        Action::AddColumn;
    std::string table;
    ColumnDef column;          // AddColumn; DropColumn uses column.name
    TableConstraint constraint; // AddConstraint; DropConstraint uses constraint.name
};

struct Drop {
    enum class What { Table, Index } what = What::Table;
    std::string name;
    std::string table; // DROP INDEX name ON table
};

enum class StatementKind {
    Select, Transform, Insert, Update, Delete, CreateTable, CreateIndex, AlterTable, Drop,
};

struct Statement {
    StatementKind kind = StatementKind::Select;
    std::vector<ParameterDecl> parameters; // PARAMETERS ...;
    int positionalParameters = 0;          // count of '?' markers
    SelectPtr select;                      // Select
    std::unique_ptr<Transform> transform;
    std::unique_ptr<Insert> insert;
    std::unique_ptr<Update> update;
    std::unique_ptr<Delete> del;
    std::unique_ptr<CreateTable> createTable;
    std::unique_ptr<CreateIndex> createIndex;
    std::unique_ptr<AlterTable> alterTable;
    std::unique_ptr<Drop> drop;
};

} // namespace jet::ast
