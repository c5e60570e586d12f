// Lone expressions (recordset criteria) through the parser: Jet's operator precedence,
// literals in both quote styles, dates, calls, subqueries and '?' markers.
#include "jet/error.h"
#include "jet/parser.h"
#include "parser_dump.h"

#include <gtest/gtest.h>

namespace jet {
namespace {

struct ExprCase {
    const char* name;
    const char* text;
    const char* tree;
};

void PrintTo(const ExprCase& c, std::ostream* os) {
    *os << c.text;
}

class ParserExpression : public testing::TestWithParam<ExprCase> {};

TEST_P(ParserExpression, BuildsTree) {
    EXPECT_EQ(test::dumpExpr(*parseExpression(GetParam().text)), GetParam().tree);
}

const ExprCase kPrecedence[] = {
    {"MulOverAdd", "1 + 2 * 3", "(+ 1 (* 2 3))"},
    {"PowerOverNegation", "-2 ^ 2", "(neg (^ 2 2))"},
    {"SignedExponent", "2 ^ -1", "(^ 2 (neg 1))"},
    {"PowerLeftAssoc", "2 ^ 3 ^ 2", "(^ (^ 2 3) 2)"},
    {"NegationOverMul", "-a * b", "(* (neg a) b)"},
    {"IntDivBelowMul", "a * b \\ c / d", "(\\ (* a b) (/ c d))"},
    {"ModBelowIntDiv", "a \\ b Mod c", "(mod (\\ a b) c)"},
    {"AddBelowMod", "a Mod b + c", "(+ (mod a b) c)"},
    {"ConcatBelowAdd", "a + b & c - d", "(& (+ a b) (- c d))"},
    {"CompareBelowConcat", "a & b = c", "(= (& a b) c)"},
    {"SubLeftAssoc", "a - b - c", "(- (- a b) c)"},
    {"CompareLeftAssoc", "a = b <> c", "(<> (= a b) c)"},
    {"NotBelowCompare", "Not a = b And c", "(and (not (= a b)) c)"},
    {"AndOverOr", "a Or b And c", "(or a (and b c))"},
    {"OrOverXor", "a Xor b Or c", "(xor a (or b c))"},
    {"XorOverEqv", "a Eqv b Xor c", "(eqv a (xor b c))"},
    {"EqvOverImp", "a Imp b Eqv c", "(imp a (eqv b c))"},
    {"NotNot", "NOT NOT a", "(not (not a))"},
    {"AndNot", "a AND NOT b OR c", "(or (and a (not b)) c)"},
    {"Parentheses", "(a + b) * c", "(* (+ a b) c)"},
    {"AllComparisons", "a < b Or a <= b Or a > b Or a >= b",
     "(or (or (or (< a b) (<= a b)) (> a b)) (>= a b))"},
    {"BetweenThenAnd", "x Between 1 And 10 And y", "(and (between x 1 10) y)"},
    {"NotBetween", "x NOT BETWEEN a + 1 AND b", "(not-between x (+ a 1) b)"},
    {"Like", "Cuenta Like '11*' Or Cuenta Not Like '2*'",
     "(or (like Cuenta '11*') (not-like Cuenta '2*'))"},
    {"LikeConcat", "x Like 'a' & y", "(like x (& 'a' y))"},
    {"InList", "x In (1, 2, 3) And y Not In ('a')", "(and (in x 1 2 3) (not-in y 'a'))"},
    {"IsNull", "x Is Null Or x Is Not Null", "(or (is-null x) (is-not-null x))"},
};
INSTANTIATE_TEST_SUITE_P(Precedence, ParserExpression, testing::ValuesIn(kPrecedence),
                         [](const auto& info) { return std::string(info.param.name); });

const ExprCase kOperands[] = {
    {"Integer", "12", "12"},
    {"Decimal", "1.50", "dec:1.50"},
    {"LeadingDot", ".5", "dec:.5"},
    {"Float", "1E3 + 2.5e-2", "(+ float:1E3 float:2.5e-2)"},
    {"SingleQuoted", "'It''s'", "'It''s'"},
    {"DoubleQuoted", "\"say \"\"hi\"\" O'Brien\"", "'say \"hi\" O''Brien'"},
    {"DateRaw", "Fecha >= #12/31/2024# And Fecha < #2025-01-01 10:00#",
     "(and (>= Fecha #12/31/2024#) (< Fecha #2025-01-01 10:00#))"},
    {"Booleans", "True Or False Or Null", "(or (or true false) null)"},
    {"Qualified", "a.b = [c d].[e f]", "(= a.b c d.e f)"},
    {"BangQualifier", "t!col", "t.col"},
    {"NonAscii", "DiseñoAsientos.NumeroCuenta <> '' And [Año] = 2024",
     "(and (<> DiseñoAsientos.NumeroCuenta '') (= Año 2024))"},
    {"Call", "Nz(Sum(Debe), 0) - Nz(Sum(Haber), 0)",
     "(- (call Nz (call Sum Debe) 0) (call Nz (call Sum Haber) 0))"},
    {"NoArguments", "Date()", "(call Date)"},
    {"LeftRightFunctions", "Left(Balancea, 2) = Right$(x, 1)",
     "(= (call Left Balancea 2) (call Right$ x 1))"},
    {"IIf", "IIf(IsNull(Debe), 0, Debe)", "(call IIf (call IsNull Debe) 0 Debe)"},
    {"NotIsNull", "Not IsNull(Agrupado)", "(not (call IsNull Agrupado))"},
    {"CountStar", "Count(*) + Count(t.*)", "(+ (call Count *) (call Count t.*))"},
    {"CountDistinct", "Count(DISTINCT Cuenta)", "(call Count distinct Cuenta)"},
    {"Positional", "Cuenta = ? And Fecha <= ?", "(and (= Cuenta ?1) (<= Fecha ?2))"},
    {"NamedParameter", "Asiento Between [pAsientoD] And [pAsientoH]",
     "(between Asiento pAsientoD pAsientoH)"},
    {"ScalarSubquery", "x = (SELECT Max(a) FROM t)",
     "(= x (select (items (call Max a)) (from t)))"},
    {"InSelect", "IdAgrupado NOT IN (SELECT Asiento FROM Asientos)",
     "(not-in IdAgrupado (select (items Asiento) (from Asientos)))"},
    {"Exists", "EXISTS (SELECT * FROM t WHERE t.a = b)",
     "(exists (select (items *) (from t) (where (= t.a b))))"},
    {"NotExists", "NOT EXISTS (SELECT * FROM t)", "(not-exists (select (items *) (from t)))"},
    {"Whitespace", "\r\n\ta\r\n+\tb ", "(+ a b)"},
};
INSTANTIATE_TEST_SUITE_P(Operands, ParserExpression, testing::ValuesIn(kOperands),
                         [](const auto& info) { return std::string(info.param.name); });

class ParserBadExpression : public testing::TestWithParam<const char*> {};

TEST_P(ParserBadExpression, FailsWith3077) {
    try {
        parseExpression(GetParam());
        FAIL() << "parsed: " << GetParam();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), kErrMissingOperator);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ParserBadExpression,
                         testing::Values("", "a +", "(a", "a b", "Sum(", "x In ()", "a = = b",
                                         "Between 1 And 2", "x Between 1", "'open", "[open",
                                         "#1/1/2024", "12abc", "a.", "a.*", "*", "SELECT",
                                         "(SELECT a FROM t", "x Is 5", "Count(*, a)", "a ; b",
                                         "WHERE = 1", "Left", "a Not b"));

TEST(ParserExpressionInfo, RecordsPositions) {
    ast::ExprPtr e = parseExpression("Trim(Cuenta) = 'ñ' And x > 1");
    // (and (= (call Trim Cuenta) 'ñ') (> x 1)): a node starts where its first token does.
    EXPECT_EQ(e->position, 0);
    EXPECT_EQ(e->operand->position, 0);
    EXPECT_EQ(e->operand->right->position, 15);
    EXPECT_EQ(e->right->position, 24); // byte offsets: ñ takes two
    EXPECT_EQ(e->right->right->position, 28);
    EXPECT_EQ(e->operand->operand->args[0]->position, 5);
}

TEST(ParserExpressionInfo, ErrorQuotesTheTextFromTheFault) {
    try {
        parseExpression("Debe + * Haber");
        FAIL();
    } catch (const Error& e) {
        EXPECT_NE(e.description().find("'* Haber'"), std::string::npos) << e.description();
    }
}

} // namespace
} // namespace jet
