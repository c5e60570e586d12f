// The balance's work table: the golden cases of tests/data/balance (the tree, spacer rows,
// roll-up, parent after child, range cut, periods and the grouping filter), the texts of
// Linea and Linea2 with their indentation and amounts that are never cut, exact sums, the
// missing-account question, "No hay movimientos" and the hand-off.
#include "core/common/scripted_interaction.h"
#include "core/reports/balance_report.h"
#include "db_fixtures.h"
#include "report_golden.h"

#include "accounts_fixtures.h"
#include "core/common/formats.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

// Maps a golden request.txt onto the window's fields: desde and hasta as dd/mm/yyyy, cuenta_desde
// and cuenta_hasta as text, and agrupados counting only when it is "1".
BalanceRequest requestOf(const test::GoldenCase& c) {
    BalanceRequest r;
    r.from = *parseDate(QString::fromStdString(c.get("desde")));
    r.to = *parseDate(QString::fromStdString(c.get("hasta")));
    r.fromAccount = QString::fromStdString(c.get("cuenta_desde"));
    r.toAccount = QString::fromStdString(c.get("cuenta_hasta"));
    r.groupingEntries = c.flag("agrupados");
    return r;
}

// March 2024 with grouping entries left out; the default range 1 to 9101 is what the seeded books
// are asked with.
BalanceRequest march(const QString& from = u"1"_s, const QString& to = u"9101"_s) {
    return {*parseDate(u"01/03/2024"_s), *parseDate(u"31/03/2024"_s), from, to, false};
}

class BalanceTest : public testing::Test {
protected:
    // Each test gets a new exercise and a new scratch file, so work tables never carry over
    // between tests.
    void SetUp() override {
        m_exercise = test::freshExercise(m_dir);
        m_scratch = jet::Database::open(m_dir.file("Temporal.mdb"), {.create = true});
    }
    void seedBooks() { test::seedGolden(*m_exercise, "books"); }
    // A report object is made per build, but m_ui is shared, so its answers and events span all
    // builds of a test.
    ReportOutcome build(const BalanceRequest& r) {
        return BalanceReport(*m_exercise, *m_scratch, m_ui).build(r, m_ui.progress());
    }
    std::vector<std::string> rows(const std::string& sql) { return test::rows(*m_scratch, sql); }

    test::TempDir m_dir;
    std::unique_ptr<jet::Database> m_exercise;
    std::unique_ptr<jet::Database> m_scratch;
    ScriptedInteraction m_ui;
};

class BalanceGolden : public BalanceTest, public testing::WithParamInterface<test::GoldenCase> {};

// A golden case must build without asking or telling anything: any question or message fails it.
TEST_P(BalanceGolden, WorkTableAsExpected) {
    seedBooks();
    ASSERT_EQ(build(requestOf(GetParam())), ReportOutcome::Built);
    EXPECT_EQ(test::workTableRows(*m_scratch, GetParam()), GetParam().rows);
    EXPECT_TRUE(m_ui.events().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, BalanceGolden, testing::ValuesIn(test::goldenCases("balance")),
                         [](const auto& info) { return test::goldenName(info.param); });

// 1 > 1.1 > 1.1.01, 1.1.02 with 100 and 50: the indentation of both texts.
TEST_F(BalanceTest, LineTextsIndentByLevel) {
    test::ChartBuilder{}
        .grouping("1", "Activo")
        .grouping("1.1", "Caja y Bancos", "1")
        .postable("1.1.01", "Caja", "1.1")
        .postable("1.1.02", "Banco", "1.1")
        .postable("2.1", "Capital")
        .insertInto(*m_exercise);
    // Jet date literals are month/day, so #03/10/2024# is 10 March, inside march().
    m_exercise->execute("INSERT INTO Asientos (Asiento, Fecha) VALUES (2, #03/10/2024#)");
    for (const char* line : {"'1.1.01', 100, 0", "'1.1.02', 50, 0", "'2.1', 0, 150"})
        m_exercise->execute(std::string("INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, "
                                        "Debe, Haber) VALUES (2, #03/10/2024#, ") +
                            line + ")");
    ASSERT_EQ(build(march(u"1"_s, u"2.1"_s)), ReportOutcome::Built);
    // Amounts fill 16 characters right-aligned; deeper levels push them further right, by 4 spaces
    // at level 2 and 6 at level 3, as names indent by 7 and 13.
    const std::string amount150 = std::string(10, ' ') + "150,00";
    // Rows with Imputable 'X' are left out, leaving one row per account in the order written.
    EXPECT_EQ(rows("SELECT Linea, Linea2 FROM Informe WHERE Imputable <> 'X'"),
              (std::vector<std::string>{
                  "1  Activo|" + amount150,
                  "       1.1  Caja y Bancos|    " + amount150,
                  "             1.1.01  Caja|      " + std::string(10, ' ') + "100,00",
                  "             1.1.02  Banco|      " + std::string(11, ' ') + "50,00",
                  "2.1  Capital|" + std::string(9, ' ') + "-150,00",
              }));
}

struct AmountTextCase {
    // Ten-thousandths: 1000000 is 100,00.
    const char* units; // the balance in ten-thousandths
    int col;
    const char* text;
};

// Worked: the 16-character field is preceded by col/2 spaces rounded half to even, so col 1 gives
// 0, 7 gives 4, 13 gives 6, 19 gives 10 and 25 gives 12.
TEST(BalanceAmountText, RightAlignedAndNeverCut) {
    const AmountTextCase cases[] = {
        {"1000000", 1, "          100,00"},
        {"1000000", 7, "              100,00"},          // 4 spaces: 7/2 half to even
        {"1000000", 13, "                100,00"},       // 6
        {"1000000", 19, "                    100,00"},   // 10
        {"1000000", 25, "                      100,00"}, // 12
        {"99999999999900", 1, "9.999.999.999,99"},
        {"123456789012300", 1, "12.345.678.901,23"}, // wider than 16: kept whole
        {"-123456789012300", 7, "    -12.345.678.901,23"},
    };
    for (const AmountTextCase& c : cases)
        EXPECT_EQ(balanceAmountText(jet::Currency::fromUnits(std::stoll(c.units)), c.col),
                  QString::fromUtf8(c.text))
            << c.units << " at " << c.col;
}

TEST_F(BalanceTest, SumsStayExactWhereDoublesWouldDrift) {
    // Ten lines of 0,10 and one of 12.345.678.901,23: in binary floating point the tenths
    // do not add up to exactly 1,00; in currency they do.
    test::ChartBuilder{}
        .grouping("1", "Activo")
        .postable("11", "Caja", "1")
        .postable("2", "Otra")
        .insertInto(*m_exercise);
    m_exercise->execute("INSERT INTO Asientos (Asiento, Fecha) VALUES (2, #03/10/2024#)");
    for (int i = 0; i < 10; ++i)
        m_exercise->execute("INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber) "
                            "VALUES (2, #03/10/2024#, '11', 0.1, 0)");
    m_exercise->execute("INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber) "
                        "VALUES (2, #03/10/2024#, '11', 12345678901.23, 0)");
    ASSERT_EQ(build(march(u"1"_s, u"2"_s)), ReportOutcome::Built);
    EXPECT_EQ(rows("SELECT Cuenta, Linea2 FROM Informe WHERE Imputable = 'N'"),
              std::vector<std::string>{"1|12.345.678.902,23"});
}

// Quantities are summed apart from the amounts: only the period's lines, only the entries
// the grouping filter lets through, codes matched without case, a line without one adding 0.
TEST_F(BalanceTest, QuantitiesOfThePeriodPerAccount) {
    test::ChartBuilder{}
        .grouping("1", "Activo")
        .postable("1A", "Hacienda", "1")
        .postable("2", "Otra")
        .insertInto(*m_exercise);
    m_exercise->execute("INSERT INTO Asientos (Asiento, Fecha) VALUES (2, #03/10/2024#)");
    // #02/10/2024# is 10 February, before march()'s period.
    m_exercise->execute("INSERT INTO Asientos (Asiento, Fecha) VALUES (3, #02/10/2024#)");
    m_exercise->execute(
        "INSERT INTO Asientos (Asiento, Fecha, Agrupado) VALUES (4, #03/11/2024#, 'S')");
    const char* lines[] = {
        "2, #03/10/2024#, '1A', 10, 0, 3",    // in
        "2, #03/10/2024#, '1a', 10, 0, 4.5",  // in, the code in another case
        "2, #03/10/2024#, '1A', 10, 0, Null", // in, no quantity
        "2, #03/10/2024#, '2', 0, 30, 7",     // in, another account
        "3, #02/10/2024#, '1A', 10, 0, 100",  // before the period
        "3, #02/10/2024#, '2', 0, 10, 0",
        "4, #03/11/2024#, '1A', 5, 0, 1000", // a grouping entry
        "4, #03/11/2024#, '2', 0, 5, 0",
    };
    for (const char* line : lines)
        m_exercise->execute(std::string("INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, "
                                        "Debe, Haber, Unidad) VALUES (") +
                            line + ")");
    ASSERT_EQ(build(march(u"1"_s, u"2"_s)), ReportOutcome::Built);
    EXPECT_EQ(rows("SELECT Cuenta, Saldo, Unidad FROM Informe WHERE Imputable = 'S' "
                   "ORDER BY Cuenta"),
              (std::vector<std::string>{"1A|30|7,5", "2|-30|7"}));
}

// The line on 7777 belongs to entry 3, which the question names; Cancel stops the report, and Ok
// on a second build lets the same books through.
TEST_F(BalanceTest, MissingAccountAsksAndCancelGivesNoReport) {
    seedBooks();
    m_exercise->execute("INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber) "
                        "VALUES (3, #03/05/2024#, '7777', 1, 0)");
    // Answers are queued before the build; the question consumes one.
    m_ui.queueAnswer(Answer::Cancel);
    EXPECT_EQ(build(march()), ReportOutcome::Cancelled);
    const auto asked = m_ui.eventsOf(ScriptedInteraction::Kind::Question);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, u"El asiento 3 tiene una imputación a una cuenta que no existe\r"
                             u"Cuenta: 7777\r¿Desea continuar de todos modos?"_s);
    EXPECT_EQ(asked[0].icon, Icon::Warning);
    EXPECT_EQ(asked[0].buttons, Buttons::OkCancel);

    m_ui.queueAnswer(Answer::Ok);
    EXPECT_EQ(build(march()), ReportOutcome::Built);
}

// The missing-account check walks the distinct codes of the lines one seek at a time: a
// missing code is found wherever it sorts (first, between, last), a code in another case
// or blank is no missing account.
TEST_F(BalanceTest, MissingAccountFoundWhereverItSorts) {
    // 'XK' is in the chart and its line 'xk' stays through every case without a question, showing
    // codes match without case; each case adds one more line and removes it afterwards.
    struct Case {
        const char* code;
        bool asks;
    };
    // 0001 sorts before the chart's codes, 1150 between them and zz after them; 1101 exists, and a
    // blank or all-space code is never reported.
    const Case cases[] = {
        {"0001", true}, {"1150", true}, {"zz", true}, {"1101", false}, {"  ", false}, {"", false},
    };
    seedBooks();
    m_exercise->execute("INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES "
                        "('XK', 'Letras', 0)");
    m_exercise->execute("INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber) "
                        "VALUES (3, #03/05/2024#, 'xk', 1, 0)");
    for (const Case& c : cases) {
        m_exercise->execute(std::string("INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, "
                                        "Debe, Haber) VALUES (3, #03/05/2024#, '") +
                            c.code + "', 1, 0)");
        // A new interaction per case so the question count is this build's alone; the queued Ok
        // lets the build finish when asked and is simply left unused when not.
        ScriptedInteraction ui;
        ui.queueAnswer(Answer::Ok);
        EXPECT_EQ(BalanceReport(*m_exercise, *m_scratch, ui).build(march(), ui.progress()),
                  ReportOutcome::Built);
        EXPECT_EQ(ui.eventsOf(ScriptedInteraction::Kind::Question).size(), c.asks ? 1u : 0u)
            << "'" << c.code << "'";
        // Matches only the line this case added: the fixed 'xk' line never equals the case's code.
        m_exercise->execute(std::string("DELETE FROM Asientos_Items WHERE Cuenta = '") + c.code +
                            "' AND Asiento = 3 AND Debe = 1");
    }
}

// The books have no lines in June, so the report builds nothing and says so once.
TEST_F(BalanceTest, NothingToReport) {
    seedBooks();
    BalanceRequest june = march();
    june.from = *parseDate(u"01/06/2024"_s);
    june.to = *parseDate(u"30/06/2024"_s);
    EXPECT_EQ(build(june), ReportOutcome::Nothing);
    const auto told = m_ui.eventsOf(ScriptedInteraction::Kind::Message);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].text, u"No hay movimientos"_s);
}

TEST(BalanceTexts, HandOff) {
    const ReportHandOff plain =
        balanceHandOff(u"Zorv SA"_s, u"01/01/2024"_s, u"31/12/2024"_s, false);
    EXPECT_EQ(plain.templateFile, u"Balance.Rpt"_s);
    EXPECT_EQ(plain.title, u"Balance"_s);
    EXPECT_EQ(
        plain.formulas,
        (QStringList{u"Empresa = 'Zorv SA'"_s, u"Fechas = 'Desde 01/01/2024 Hasta 31/12/2024'"_s,
                     u"Titulo = 'Balance'"_s, u"Subtitulo = ''"_s, u"Linea = ''"_s}));
    // The adjusted flag alone picks Balance2.Rpt, even with empty dates.
    EXPECT_EQ(balanceHandOff(u"Zorv SA"_s, {}, {}, true).templateFile, u"Balance2.Rpt"_s);
}

} // namespace
} // namespace zorv
