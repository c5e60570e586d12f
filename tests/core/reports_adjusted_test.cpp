// The inflation-adjusted balance: restatement by closing index ÷ index of the month, exact
// and rounded where the report rounds, the R.E.I. account at its recorded balance, one
// entry filter (grouping entries never count), and the refusals that name every month
// without an index instead of restating with a made-up coefficient.
#include "core/reports/adjusted_balance.h"
#include "reports_adjusted_fixture.h"

#include <set>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

class AdjustedBalanceTest : public test::AdjustedFixture {
protected:
    // Builds with a new report on every call, sharing m_ui so its events pile up across builds,
    // and copies the report's closing index into m_closing before the report goes out of scope;
    // the hand-off test needs that value after the build.
    ReportOutcome build(const AdjustedRequest& r) {
        AdjustedBalanceReport report(db(), scratch(), m_ui);
        const ReportOutcome outcome = report.build(r, m_ui.progress());
        m_closing = report.closingIndex();
        return outcome;
    }
    // Holds the closing index of the last build; it is only meaningful after build() has run.
    jet::Currency m_closing;
};

// Each entry is written with the next number from 2, in list order; closingMonth picks the index
// that every month is restated to.
struct RestateCase {
    const char* name;
    std::vector<std::pair<const char*, std::vector<test::ItemLine>>> entries; // date, lines
    int closingMonth;
    std::vector<std::string> rows; // postable rows: 1.1, 1.2, 2.1, 2.2, 3.1, 5.1
};

// Worked: 100 in March with December closing is 100 × 260/200 = 130 on adjustable 1.1, while fixed
// 2.1 stays -100. With closing month March the coefficient is 200/200 = 1, so only the per-day
// rounding of 0,005 + 0,005 shows.
TEST_F(AdjustedBalanceTest, RestatesAdjustableAccountsOnly) {
    const RestateCase cases[] = {
        {"march_at_260_over_200",
         {{"15/03/2024", {{"1.1", "100", "0"}, {"2.1", "0", "100"}}}},
         12,
         {"1.1|130", "1.2|0", "2.1|-100", "2.2|0", "3.1|0", "5.1|0"}},
        {"same_day_added_before_rounding", // 0,005 twice is 0,01, not 0,01 + 0,01
         {{"15/03/2024", {{"1.1", "0.005", "0"}, {"1.1", "0.005", "0"}, {"2.1", "0", "0.01"}}}},
         3,
         {"1.1|0,01", "1.2|0", "2.1|-0,01", "2.2|0", "3.1|0", "5.1|0"}},
        {"january_and_march_to_december",
         {{"02/01/2024", {{"1.1", "100", "0"}, {"3.1", "0", "100"}}},
          {"20/03/2024", {{"1.2", "33.33", "0"}, {"1.1", "0", "33.33"}}}},
         12,
         // 100 × 2,6 − 33,33 × 1,3 = 260 − 43,329; 33,33 × 1,3 = 43,329
         {"1.1|216,671", "1.2|43,329", "2.1|0", "2.2|0", "3.1|-260", "5.1|0"}},
    };
    for (const RestateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case clears the entry headers before writing its own.
        db().execute("DELETE FROM Asientos");
        // Numbering starts at 2, keeping these entries apart from entry 1, the number the
        // fixture's options store in AsiAper.
        int number = 2;
        for (const auto& [date, lines] : c.entries)
            entry(number++, date, lines);
        // year() asks for all of 2024 and accounts 1 to 5.1; only the closing month changes per
        // case.
        ASSERT_EQ(build(year(c.closingMonth)), ReportOutcome::Built);
        EXPECT_EQ(postableRows(), c.rows);
    }
}

// A line with its own time and quantity; entry 90 is a grouping entry.
struct TimedLine {
    int entry;
    int year, month, day, hour;
    const char* account;
    const char* debit;
    const char* credit;
    // A zero here writes Null into Unidad, so a line "without quantity" is Null rather than 0.
    double units;
};

// Sub-cent amounts round per day once the day's lines are added (whatever their times),
// whole-cent days need no rounding, and the quantities pass the same entry filter as the
// amounts: members only, never the R.E.I. entry, only the period.
TEST_F(AdjustedBalanceTest, DaysRoundOnceAddedAndQuantitiesFollowTheEntryFilter) {
    // Traces: January's 10 is 10 × 260/100 = 26. Each 0,004 day rounds to 0 before restating, so
    // it adds nothing to 1.1 or to fixed 2.1, which ends at -10 - 0,01 = -10,01. In the second
    // case 1.1 is 100 × 1,3 = 130 with 3 units; the lines of entries 90, 9999998 and the January
    // 2025 entry add neither amount nor units to it, while 5.1 shows the -1 recorded on it.
    const struct {
        const char* name;
        std::vector<TimedLine> lines;
        std::vector<std::string> rows; // code|saldo|unidad of 1.1, 1.2, 2.1, 3.1, 5.1
    } cases[] = {
        {"sub_cent_days_in_one_month_only",
         {{2, 2024, 1, 10, 0, "1.1", "10", "0", 0},
          {2, 2024, 1, 10, 0, "2.1", "0", "10", 0},
          // Two days of 0,004: each rounds to nothing.
          {3, 2024, 3, 15, 0, "1.1", "0.004", "0", 0},
          {3, 2024, 3, 15, 0, "2.1", "0", "0.004", 0},
          {4, 2024, 3, 16, 0, "1.1", "0.004", "0", 0},
          {4, 2024, 3, 16, 0, "2.1", "0", "0.004", 0},
          // One day at two times: 0,005 + 0,005 is 0,01 before rounding, restated 0,013.
          {5, 2024, 3, 20, 10, "1.2", "0.005", "0", 0},
          {5, 2024, 3, 20, 10, "2.1", "0", "0.005", 0},
          {6, 2024, 3, 20, 18, "1.2", "0.005", "0", 0},
          {6, 2024, 3, 20, 18, "2.1", "0", "0.005", 0}},
         {"1.1|26|0", "1.2|0,013|0", "2.1|-10,01|0", "3.1|0|0", "5.1|0|0"}},
        {"quantities_of_counted_lines_only",
         {{2, 2024, 3, 15, 0, "1.1", "100", "0", 3},
          {2, 2024, 3, 15, 0, "2.1", "0", "100", 1.5},
          {90, 2024, 3, 31, 0, "1.1", "100", "0", 2},
          {90, 2024, 3, 31, 0, "2.1", "0", "100", 0},
          {9999998, 2024, 12, 31, 0, "1.1", "1", "0", 5},
          {9999998, 2024, 12, 31, 0, "5.1", "0", "1", 0},
          {7, 2025, 1, 2, 0, "1.1", "1", "0", 7},
          {7, 2025, 1, 2, 0, "2.1", "0", "1", 0}},
         {"1.1|130|3", "1.2|0|0", "2.1|-100|1,5", "3.1|0|0", "5.1|-1|0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db().execute("DELETE FROM Asientos");
        // Entry numbers already given a header, so each header is written once, on the entry's
        // first line and with that line's time.
        std::set<int> headers;
        for (const TimedLine& l : c.lines) {
            const jet::Value when =
                jet::Value::date(*jet::DateTime::fromParts(l.year, l.month, l.day, l.hour));
            // insert().second is true only the first time a number is seen; entry 90 alone is
            // written as a grouping entry ('S').
            if (headers.insert(l.entry).second)
                db().execute("INSERT INTO Asientos (Asiento, Fecha, Agrupado) VALUES (?, ?, ?)",
                             {jet::Value::integer(l.entry), when,
                              jet::Value::text(l.entry == 90 ? "S" : "N")});
            db().execute("INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber, "
                         "Unidad) VALUES (?, ?, ?, ?, ?, ?)",
                         {jet::Value::integer(l.entry), when, jet::Value::text(l.account),
                          jet::Value::currency(*jet::Currency::fromDecimal(l.debit)),
                          jet::Value::currency(*jet::Currency::fromDecimal(l.credit)),
                          l.units ? jet::Value::dbl(l.units) : jet::Value::null()});
        }
        ASSERT_EQ(build(year()), ReportOutcome::Built);
        // No ORDER BY: the expected rows follow the order the report wrote them.
        EXPECT_EQ(test::rows(scratch(), "SELECT Cuenta, Saldo, Unidad FROM Informe WHERE "
                                        "Cuenta IN ('1.1', '1.2', '2.1', '3.1', '5.1')"),
                  c.rows);
    }
}

TEST_F(AdjustedBalanceTest, GroupingEntriesNeverCountAndTheReiAccountStaysRecorded) {
    // A member entry in March and its grouping entry: only the member is restated.
    entry(2, "15/03/2024", {{"1.1", "1000", "0"}, {"2.1", "0", "1000"}});
    entry(3, "31/03/2024", {{"1.1", "1000", "0"}, {"2.1", "0", "1000"}}, true);
    // The R.E.I. account marked adjustable still shows what the books hold.
    db().execute("UPDATE PlanCuentas SET TipoAjuste = '1' WHERE Numero = '5.1'");
    entry(4, "15/03/2024", {{"5.1", "50", "0"}, {"2.1", "0", "50"}});
    ASSERT_EQ(build(year()), ReportOutcome::Built);
    EXPECT_EQ(postableRows(), (std::vector<std::string>{"1.1|1300", "1.2|0", "2.1|-1050", "2.2|0",
                                                        "3.1|0", "5.1|50"}));
    EXPECT_EQ(test::rows(scratch(), "SELECT Cuenta, Saldo FROM Informe WHERE Imputable = 'N'"),
              (std::vector<std::string>{"1|1300", "2|-1050"}));
}

// April and May hold adjustable lines and have no index, so they are named in month order; a
// closing month without one comes first with "(cierre)". An index of 0 counts as missing, like
// Null.
TEST_F(AdjustedBalanceTest, MissingIndicesRefuseNamingEveryMonth) {
    struct Case {
        const char* name;
        int closingMonth;
        // Updates are never undone, so each case inherits the previous ones: closing_index_zero
        // fills April and May, and null_month restores December before clearing April.
        const char* update; // run before
        const char* message;
    } cases[] = {
        {"movement_months", 12, nullptr,
         "Faltan índices de inflación: Abril de 2024, Mayo de 2024. No se puede ajustar sin "
         "ellos."},
        {"closing_month_too", 2, nullptr,
         "Faltan índices de inflación: Febrero de 2024 (cierre), Abril de 2024, Mayo de 2024. No "
         "se puede ajustar sin ellos."},
        {"closing_index_zero", 12, "UPDATE Indices SET diciembre = 0, abril = 1, mayo = 1",
         "Faltan índices de inflación: Diciembre de 2024 (cierre). No se puede ajustar sin "
         "ellos."},
        {"null_month", 12, "UPDATE Indices SET diciembre = 260, abril = Null, mayo = 5",
         "Faltan índices de inflación: Abril de 2024. No se puede ajustar sin ellos."},
    };
    entry(2, "10/04/2024", {{"1.1", "100", "0"}, {"2.1", "0", "100"}});
    entry(3, "10/05/2024", {{"1.2", "100", "0"}, {"2.1", "0", "100"}});
    // A fixed account in a month without an index is not a reason to refuse.
    entry(4, "10/06/2024", {{"2.1", "100", "0"}, {"2.1", "0", "100"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.update) db().execute(c.update);
        // m_ui keeps every earlier message, so the count before the build is taken to check that
        // this build adds exactly one.
        const std::size_t before = m_ui.eventsOf(ScriptedInteraction::Event::Kind::Message).size();
        EXPECT_EQ(build(year(c.closingMonth)), ReportOutcome::Nothing);
        const auto shown = m_ui.eventsOf(ScriptedInteraction::Event::Kind::Message);
        ASSERT_EQ(shown.size(), before + 1);
        EXPECT_EQ(shown.back().text, QString::fromUtf8(c.message));
        EXPECT_EQ(shown.back().icon, Icon::Warning);
    }
}

// 2.2 appears in two entries, yet the warning comes once; its balance is the plain sum 100 + 10 =
// 110, not restated.
TEST_F(AdjustedBalanceTest, NullAdjustmentClassIsToldOnceAndNotRestated) {
    entry(2, "15/03/2024", {{"2.2", "100", "0"}, {"2.1", "0", "60"}, {"2.1", "0", "40"}});
    entry(3, "16/03/2024", {{"2.2", "10", "0"}, {"2.1", "0", "10"}});
    ASSERT_EQ(build(year()), ReportOutcome::Built);
    const auto shown = m_ui.eventsOf(ScriptedInteraction::Event::Kind::Message);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, u"AVISO: En la cuenta 2.2, el tipo de ajuste es nulo"_s);
    EXPECT_EQ(test::rows(scratch(), "SELECT Saldo FROM Informe WHERE Cuenta = '2.2'"),
              std::vector<std::string>{"110"});
}

TEST_F(AdjustedBalanceTest, OpeningEntryFromDecemberWhenAsked) {
    // January becomes 130 so its coefficient is 260/130 = 2; December 2023 gets 104 for the
    // opening entry.
    db().execute("UPDATE Indices SET Enero = 130");
    db().execute("INSERT INTO Indices ([Year], diciembre) VALUES (2023, 104)");
    entry(1, "01/01/2024", {{"1.1", "100", "0"}, {"3.1", "0", "100"}});
    entry(2, "05/01/2024", {{"1.1", "13", "0"}, {"3.1", "0", "13"}});
    AdjustedRequest r = year();
    ASSERT_EQ(build(r), ReportOutcome::Built); // from January: 113 × 2
    EXPECT_EQ(test::rows(scratch(), "SELECT Saldo FROM Informe WHERE Cuenta = '1.1'"),
              std::vector<std::string>{"226"});
    // The same request, now restating entry 1 from December 2023: 100 × 260/104 = 250, plus 13 × 2
    // = 26, gives 276.
    r.openingFromDecember = true; // 100 × 260/104 + 13 × 2
    ASSERT_EQ(build(r), ReportOutcome::Built);
    EXPECT_EQ(test::rows(scratch(), "SELECT Saldo FROM Informe WHERE Cuenta = '1.1'"),
              std::vector<std::string>{"276"});
}

TEST_F(AdjustedBalanceTest, HandOffNamesTheClosingMonthAndItsIndex) {
    entry(2, "15/03/2024", {{"1.1", "100", "0"}, {"2.1", "0", "100"}});
    // Linea shows this closing index to four decimals with Spanish separators: 1.234,5679.
    db().execute("UPDATE Indices SET diciembre = 1234.56789");
    ASSERT_EQ(build(year()), ReportOutcome::Built);
    // Passing true selects Balance2.Rpt; the dates in Fechas come from the request built by
    // year(), not from the build.
    const ReportHandOff h = adjustedHandOff(u"Demo"_s, year(), m_closing, true);
    EXPECT_EQ(h.templateFile, u"Balance2.Rpt"_s);
    EXPECT_EQ(h.formulas, (QStringList{u"Empresa = 'Demo'"_s,
                                       u"Fechas = 'Desde el 01/01/2024 Hasta el 31/12/2024'"_s,
                                       u"Titulo = 'BALANCE AJUSTADO'"_s, u"Subtitulo = ''"_s,
                                       u"Linea = 'Índice de Diciembre de  2024: 1.234,5679'"_s}));
}

} // namespace
} // namespace zorv
