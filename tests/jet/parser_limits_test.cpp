// The parser on hostile input: nesting and chain limits that keep the stack bounded,
// long flat lists that must still pass, and every prefix of real statements failing
// only with a Jet syntax error.
#include "jet/error.h"
#include "jet/parser.h"
#include "parser_dump.h"

#include <gtest/gtest.h>

#include <set>

namespace jet {
namespace {

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

int errorOf(const std::string& sql) {
    try {
        parseStatement(sql);
    } catch (const Error& e) {
        return e.number();
    }
    return 0;
}

int expressionErrorOf(const std::string& text) {
    try {
        parseExpression(text);
    } catch (const Error& e) {
        return e.number();
    }
    return 0;
}

TEST(ParserLimits, NestedParenthesesUpToTheLimit) {
    EXPECT_EQ(expressionErrorOf(repeat("(", 150) + "1" + repeat(")", 150)), 0);
    EXPECT_EQ(expressionErrorOf(repeat("(", 100000) + "1" + repeat(")", 100000)),
              kErrMissingOperator);
    EXPECT_EQ(errorOf("SELECT " + repeat("(", 5000) + "1" + repeat(")", 5000)), kErrSyntaxSelect);
}

TEST(ParserLimits, PrefixOperatorChainsAreNesting) {
    EXPECT_EQ(test::dumpExpr(*parseExpression("- - NOT 1")), "(neg (neg (not 1)))");
    EXPECT_EQ(expressionErrorOf(repeat("NOT ", 50000) + "a"), kErrMissingOperator);
    EXPECT_EQ(expressionErrorOf(repeat("-", 50000) + "1"), kErrMissingOperator);
    EXPECT_EQ(expressionErrorOf("2^" + repeat("-", 50000) + "1"), kErrMissingOperator);
}

TEST(ParserLimits, NestedTablesAndSubqueries) {
    EXPECT_EQ(errorOf("SELECT * FROM " + repeat("(", 5000) + "t" + repeat(")", 5000)),
              kErrSyntaxFrom);
    EXPECT_EQ(errorOf(repeat("SELECT * FROM (", 5000) + "SELECT 1"), kErrSyntaxFrom);
    EXPECT_EQ(
        errorOf("SELECT * FROM t WHERE " + repeat("EXISTS (SELECT * FROM t WHERE ", 5000) + "1"),
        kErrSyntaxSelect);
    EXPECT_EQ(errorOf(repeat("SELECT (", 20) + "1" + repeat(")", 20)), 0);
}

// A chain "a + b + c ..." is a tree as deep as it is long; past the height limit it is
// refused rather than left for a recursive walker to overflow on.
TEST(ParserLimits, LongOperatorChains) {
    ast::ExprPtr e = parseExpression("1" + repeat(" + 1", 500));
    int depth = 0;
    for (const ast::Expr* p = e.get(); p->kind == ast::ExprKind::Binary; p = p->operand.get())
        ++depth;
    EXPECT_EQ(depth, 500);
    EXPECT_EQ(expressionErrorOf("1" + repeat(" + 1", 100000)), kErrMissingOperator);
    EXPECT_EQ(errorOf("SELECT a FROM t WHERE a = 1" + repeat(" OR a = 1", 100000)),
              kErrSyntaxSelect);
    EXPECT_EQ(errorOf("SELECT a FROM t" + repeat(" UNION SELECT a FROM t", 5000)),
              kErrSyntaxSelect);
}

TEST(ParserLimits, LongFlatListsPass) {
    std::string list = "1" + repeat(", 1", 20000);
    ast::Statement st = parseStatement("SELECT " + list + " FROM t WHERE a IN (" + list + ")");
    EXPECT_EQ(st.select->items.size(), 20001u);
    EXPECT_EQ(st.select->where->args.size(), 20001u);
    ast::Statement ins = parseStatement("INSERT INTO t VALUES (" + list + ")");
    EXPECT_EQ(ins.insert->values.at(0).size(), 20001u);
}

// Every prefix of real statements either parses or fails with the syntax error of its
// statement kind; nothing else escapes.
TEST(ParserLimits, EveryPrefixFailsCleanly) {
    const char* statements[] = {
        "PARAMETERS [pFechaD] DateTime, p Text(8); SELECT ai.Cuenta, Sum(Debe-Haber) AS Saldo "
        "FROM (Asientos AS a INNER JOIN Asientos_Items ai ON a.Asiento = ai.Asiento) LEFT JOIN "
        "[Plan Cuentas] p IN 'x.mdb' 'Access' ON p.Numero = ai.Cuenta WHERE ai.Fecha >= "
        "#1/1/2024# AND NOT a.Detalle LIKE \"F*\" AND a.Asiento NOT IN (SELECT 1 FROM t) GROUP BY "
        "ai.Cuenta HAVING Count(*) > 1 UNION ALL SELECT TOP 5 x, y FROM z ORDER BY 1 DESC;",
        "TRANSFORM Sum(Saldo) AS S SELECT Concepto FROM EstadoResultados GROUP BY Concepto "
        "PIVOT BaseDatos IN ('a.mdb', 'b.mdb')",
        "INSERT INTO AsieTmp (Cuenta, Debe) VALUES ('1101', CCur('12,50'))",
        "UPDATE Asientos SET Agrupado = 'N', IdAgrupado = ? WHERE Agrupado = 'X'",
        "DELETE * FROM Informe WHERE (Trim(Linea) = '' Or IsNull(Linea)) And Imputable <> 'X'",
        "CREATE TABLE t (a COUNTER(1,1) CONSTRAINT pk PRIMARY KEY, b TEXT(8) NOT NULL, "
        "CONSTRAINT fk FOREIGN KEY (b) REFERENCES u (c) ON DELETE CASCADE)",
        "CREATE UNIQUE INDEX ix ON t (a DESC, b) WITH DISALLOW NULL",
        "ALTER TABLE Opciones ADD COLUMN CtaCaja TEXT(8)",
        "DROP INDEX ix ON t",
    };
    const std::set<int> syntaxNumbers = {kErrSyntaxSelect, kErrSyntaxFrom, kErrSyntaxInsert,
                                         kErrSyntaxUpdate, kErrSyntaxDdl,  kErrSyntaxStatement};
    for (std::string sql : statements) {
        EXPECT_EQ(errorOf(sql), 0) << sql;
        int parsedPrefixes = 0;
        for (std::size_t n = 0; n < sql.size(); ++n) {
            int number = errorOf(sql.substr(0, n));
            if (number == 0)
                ++parsedPrefixes;
            else
                EXPECT_TRUE(syntaxNumbers.count(number)) << number << " for " << sql.substr(0, n);
        }
        EXPECT_LT(parsedPrefixes, int(sql.size()) / 2) << sql;
    }
}

} // namespace
} // namespace jet
