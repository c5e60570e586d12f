// The converted balance (each day at the rate in force on it, hand-computed totals, the
// grouping filter, a day without a rate stopping the run) and the rate listing.
#include "core/reports/converted_balance.h"
#include "core/reports/rate_listing.h"
#include "reports_adjusted_fixture.h"

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

// Currency 2 is named Dólares and currency 3 has no name. Currency 2 has rates from 1 March 2024
// (100) and 1 April 2024 (120), plus a 0 on 1 May 2025. Every rate row gives currency 1 the rate
// 1.
class ConvertedTest : public test::AdjustedFixture {
protected:
    void SetUp() override {
        AdjustedFixture::SetUp();
        db().execute("UPDATE Monedas SET Moneda2 = 'Dólares', Moneda3 = Null");
        rate("01/03/2024", "100");
        rate("01/04/2024", "120");
        rate("01/05/2025", "0");
    }
    // Dates are read day/month/year, and the currency 2 rate is parsed as a double.
    void rate(const char* date, const char* rate2) {
        db().execute("INSERT INTO Cotizaciones (Fecha, Moneda1, Moneda2) VALUES (?, 1, ?)",
                     {jet::Value::date(*parseDate(QString::fromUtf8(date))),
                      jet::Value::dbl(std::stod(rate2))});
    }
    // The request covers 2024 up to the given day with both account codes blank.
    ReportOutcome build(int currency, bool grouping = false, const char* to = "31/12/2024") {
        ConvertedRequest r{*parseDate(u"01/01/2024"_s),
                           *parseDate(QString::fromUtf8(to)),
                           u""_s,
                           u""_s,
                           currency,
                           grouping};
        return ConvertedBalanceReport(db(), scratch(), m_ui).build(r, m_ui.progress());
    }
    // Returns the text of the most recent message, or an empty string when none was shown.
    QString lastMessage() {
        const auto shown = m_ui.eventsOf(ScriptedInteraction::Kind::Message);
        return shown.empty() ? QString() : shown.back().text;
    }
};

TEST_F(ConvertedTest, EachDayAtTheRateInForceOnIt) {
    // On 15 March the rate of 1 March applies: 1000 / 100 = 10.
    entry(2, "15/03/2024", {{"1.1", "1000", "0"}, {"2.1", "0", "1000"}}); // / 100
    entry(3, "01/04/2024", {{"1.1", "1000", "0"}, {"2.1", "0", "1000"}}); // / 120
    // On 20 June the April rate of 120 still applies: 600 gives 5, 240 gives 2 and 360 gives 3.
    entry(4, "20/06/2024", {{"1.2", "600", "0"}, {"1.1", "0", "240"}, {"2.1", "0", "360"}});
    // A grouping entry of the same period: left out with the default filter.
    entry(5, "31/03/2024", {{"1.1", "5000", "0"}, {"2.1", "0", "5000"}}, true);
    ASSERT_EQ(build(2), ReportOutcome::Built);
    // 1.1: 10 + 8,3333 − 2 = 16,3333; 1.2: 5; 2.1: −10 − 8,3333 − 3 = −21,3333.
    EXPECT_EQ(postableRows(), (std::vector<std::string>{"1.1|16,3333", "1.2|5", "2.1|-21,3333",
                                                        "2.2|0", "3.1|0", "5.1|0"}));
    // Grouping rows carry their subtree: 1 is 16,3333 + 5 = 21,3333, and 2 equals 2.1.
    EXPECT_EQ(test::rows(scratch(), "SELECT Cuenta, Saldo FROM Informe WHERE Imputable = 'N'"),
              (std::vector<std::string>{"1|21,3333", "2|-21,3333"}));
    ASSERT_EQ(build(2, true), ReportOutcome::Built); // only the grouping entry: 5000 / 100
    EXPECT_EQ(test::rows(scratch(), "SELECT Saldo FROM Informe WHERE Cuenta = '1.1'"),
              std::vector<std::string>{"50"});
}

// Both February days come before the first rate of 1 March, so only they are named; 15 March has a
// rate.
TEST_F(ConvertedTest, DaysWithoutARateStopNamingEveryDate) {
    entry(2, "15/02/2024", {{"1.1", "1000", "0"}, {"2.1", "0", "1000"}});
    entry(3, "28/02/2024", {{"1.1", "1000", "0"}, {"2.1", "0", "1000"}});
    entry(4, "15/03/2024", {{"1.1", "1000", "0"}, {"2.1", "0", "1000"}});
    EXPECT_EQ(build(2), ReportOutcome::Nothing);
    EXPECT_EQ(lastMessage(), u"No hay cotización de Dólares para: 15/02/2024, 28/02/2024"_s);
    EXPECT_EQ(build(3), ReportOutcome::Nothing); // a currency whose rates are all Null
    // With no name for currency 3, the message names it by number and lists all three days.
    EXPECT_EQ(lastMessage(),
              u"No hay cotización de la moneda 3 para: 15/02/2024, 28/02/2024, 15/03/2024"_s);
    // Only the 15 March entry is left, and the rate it uses, dated 1 March (Jet reads #03/01/2024#
    // month first), is set to 0.
    db().execute("DELETE FROM Asientos WHERE Asiento <> 4");
    db().execute("UPDATE Cotizaciones SET Moneda2 = 0 WHERE Fecha = #03/01/2024#");
    EXPECT_EQ(build(2), ReportOutcome::Nothing); // a rate stored as 0 is no rate
    EXPECT_EQ(lastMessage(), u"No hay cotización de Dólares para: 15/03/2024"_s);
    // With every currency 1 rate Null, the current currency still builds and leaves amounts
    // unconverted, so 1.1 keeps 1000.
    db().execute("UPDATE Cotizaciones SET Moneda1 = Null");
    ASSERT_EQ(build(1), ReportOutcome::Built); // the current currency: 1 without a rate
    EXPECT_EQ(test::rows(scratch(), "SELECT Saldo FROM Informe WHERE Cuenta = '1.1'"),
              std::vector<std::string>{"1000"});
    // Currency 0 is no choice at all, so the user is asked to pick one.
    EXPECT_EQ(build(0), ReportOutcome::Nothing);
    EXPECT_EQ(lastMessage(), u"Elegir la moneda a utilizar"_s);
}

TEST_F(ConvertedTest, HandOffNamesTheCurrency) {
    const ConvertedRequest r{
        *parseDate(u"01/01/2024"_s), *parseDate(u"31/12/2024"_s), {}, {}, 2, false};
    // The currency name is trimmed before it goes into the Linea formula; mid(2) skips the first
    // two formulas.
    const ReportHandOff h = convertedHandOff(u"Demo"_s, r, u" Dólares "_s, false);
    EXPECT_EQ(h.templateFile, u"Balance.Rpt"_s);
    EXPECT_EQ(h.formulas.mid(2),
              (QStringList{u"Titulo = 'BALANCE CONVERTIDO'"_s, u"Subtitulo = ''"_s,
                           u"Linea = 'Convertido a Dólares'"_s}));
}

TEST_F(ConvertedTest, RateListingByYearsWithTitles) {
    RateListing listing(db(), scratch(), m_ui);
    // Only the 2024 rates are listed, and Null rates come out as 0 in Moneda3.
    ASSERT_EQ(listing.build({std::pair{2024, 2024}}, m_ui.progress()), ReportOutcome::Built);
    EXPECT_EQ(test::rows(scratch(), "SELECT Fecha, Moneda1, Moneda2, Moneda3 FROM Informe"),
              (std::vector<std::string>{"01/03/2024|1|100|0", "01/04/2024|1|120|0"}));
    // Currencies without a name are titled SIN NOMBRE, up to Moneda5.
    EXPECT_EQ(rateListingHandOff(u"Demo"_s, listing.titles()).formulas,
              (QStringList{u"Empresa = 'Demo'"_s, u"Moneda1 = 'Pesos'"_s, u"Moneda2 = 'Dólares'"_s,
                           u"Moneda3 = 'SIN NOMBRE'"_s, u"Moneda4 = 'SIN NOMBRE'"_s,
                           u"Moneda5 = 'SIN NOMBRE'"_s}));
    // An empty year list lists every rate, the 2025 one included.
    ASSERT_EQ(listing.build({}, m_ui.progress()), ReportOutcome::Built);
    EXPECT_EQ(test::rows(scratch(), "SELECT Count(*) FROM Informe"), std::vector<std::string>{"3"});
    // A range whose first year comes after its last finds no rates.
    EXPECT_EQ(listing.build({std::pair{2025, 2024}}, m_ui.progress()), ReportOutcome::Nothing);
    EXPECT_EQ(m_ui.eventsOf(ScriptedInteraction::Kind::Message).back().text,
              u"No hay cotizaciones cargadas"_s);
}

} // namespace
} // namespace zorv
