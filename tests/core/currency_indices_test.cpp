// Inflation indices, exchange rates and currencies: the lookups (a month or a rate that is
// missing stays missing, never 1), exact rounding of typed and stored values, the CSV
// import with its report and its all-or-nothing write, and the twelve-decimal ratios.
#include "core/common/formats.h"
#include "core/common/scripted_interaction.h"
#include "core/currency/currencies.h"
#include "core/currency/exchange_rates.h"
#include "core/currency/fine_amount.h"
#include "core/currency/index_import.h"
#include "core/currency/inflation_indices.h"
#include "db_fixtures.h"

#include "accounts_fixtures.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

jet::Currency money(const char* text) {
    return *jet::Currency::fromDecimal(text);
}

class CurrencyTest : public testing::Test {
protected:
    void SetUp() override { m_db = test::freshExercise(m_dir); }
    jet::Database& db() { return *m_db; }

    test::TempDir m_dir;
    std::unique_ptr<jet::Database> m_db;
    ScriptedInteraction m_ui;
};

TEST_F(CurrencyTest, IndexLookupsTreatNullZeroAndMissingYearAlikeAsMissing) {
    db().execute("INSERT INTO Indices ([Year], Enero, febrero, marzo, abril) "
                 "VALUES (2024, 100, 0, 1.23456, 1.23455)");
    const IndexTable t = IndexTable::load(db());
    struct Case {
        int year, month;
        std::optional<const char*> expected;
    } cases[] = {
        {2024, 1, "100"},        {2024, 2, std::nullopt}, // stored 0
        {2024, 3, "1.2346"},     {2024, 4, "1.2346"},     // half to even at four decimals
        {2024, 5, std::nullopt},                          // Null: missing, never 1
        {2023, 1, std::nullopt}, {2024, 13, std::nullopt}, {2024, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = t.at(c.year, c.month);
        if (c.expected)
            EXPECT_EQ(got, money(*c.expected)) << c.year << "/" << c.month;
        else
            EXPECT_FALSE(got) << c.year << "/" << c.month;
    }
}

TEST_F(CurrencyTest, SavedYearReadsBackWithEveryMonthAndMissingAsZero) {
    InflationIndices indices(db(), m_ui);
    IndexYear y{2024, {}};
    y.months[0] = money("2.5");
    y.months[11] = money("300.1234");
    indices.save(y);
    y.months[1] = money("7");
    indices.save(y); // a second save replaces the row
    const auto back = indices.year(2024);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->months, y.months);
    EXPECT_EQ(test::rows(db(), "SELECT marzo FROM Indices"), std::vector<std::string>{"0"});
    EXPECT_TRUE(indices.remove(2024));
    EXPECT_FALSE(indices.year(2024));
    EXPECT_FALSE(indices.remove(2024));
}

TEST(IndexText, YearsAndValuesAsTyped) {
    EXPECT_EQ(normalizeYear(u"04"_s), 2004);
    EXPECT_EQ(normalizeYear(u"99"_s), 1999);
    EXPECT_EQ(normalizeYear(u"2024"_s), 2024);
    for (const char* bad : {"", "abc", "-4", "123", "20245"})
        EXPECT_FALSE(normalizeYear(QString::fromUtf8(bad))) << bad;
    EXPECT_EQ(parseIndexValue(u"2,5"_s), money("2.5"));
    EXPECT_EQ(parseIndexValue(u"2.5"_s), money("2.5"));
    EXPECT_EQ(parseIndexValue(u"1.234,56785"_s), money("1234.5678")); // half to even
    for (const char* bad : {"2,5,1", "-1", "x", ""})
        EXPECT_FALSE(parseIndexValue(QString::fromUtf8(bad))) << bad;
}

TEST_F(CurrencyTest, CsvImportReportsAddedAndChangedMonthsAndWritesOnce) {
    db().execute("INSERT INTO Indices ([Year], Enero, febrero) VALUES (2024, 100, 110)");
    const QString csv = u"anio;mes;indice\n2024;1;100\n2024;2;111,5\n\n# nota\n"
                        u"2024;3;120,25\n\"2025\";\"1\";\"130.5\"\r\n"_s;
    const IndexImportResult r = importIndexCsv(db(), m_ui, csv);
    ASSERT_FALSE(r.error) << r.error->toStdString();
    EXPECT_TRUE(r.written);
    EXPECT_EQ(r.report(),
              (QStringList{u"02/2024: 110,0000 -> 111,5000"_s, u"03/2024: sin índice -> 120,2500"_s,
                           u"01/2025: sin índice -> 130,5000"_s,
                           u"3 mes(es) agregado(s) o cambiado(s), 1 sin cambios"_s}));
    EXPECT_EQ(test::rows(db(), "SELECT [Year], Enero, febrero, marzo, abril FROM Indices "
                               "ORDER BY [Year]"),
              (std::vector<std::string>{"2024|100|111,5|120,25|0", "2025|130,5|0|0|0"}));
}

TEST_F(CurrencyTest, CsvWithOneBadLineWritesNothingAndNamesTheLine) {
    struct Case {
        const char* csv;
        const char* error;
    } cases[] = {
        {"2024,1,100\n2024,13,5\n", "Línea 2: el mes debe ser de 1 a 12"},
        {"2024,1,100\n2024,2,0\n", "Línea 2: el índice debe ser un número mayor que cero"},
        {"2024;1;100;7\n", "Línea 1: se esperan tres campos: año, mes y valor"},
        {"24,1,100\n", "Línea 1: el año no es válido"},
        {"2024,1,100\n2024,1,101\n",
         "Línea 2: el mes 01/2024 ya figura en la línea 1 con otro valor"},
        {"año,mes,valor\n", "El archivo no tiene índices"},
    };
    for (const Case& c : cases) {
        const IndexImportResult r = importIndexCsv(db(), m_ui, QString::fromUtf8(c.csv));
        ASSERT_TRUE(r.error) << c.csv;
        EXPECT_EQ(*r.error, QString::fromUtf8(c.error));
        EXPECT_FALSE(r.written);
    }
    EXPECT_EQ(test::rows(db(), "SELECT Count(*) FROM Indices"), std::vector<std::string>{"0"});
}

TEST_F(CurrencyTest, CsvDryRunReportsWithoutWriting) {
    const IndexImportResult r = importIndexCsv(db(), m_ui, u"2024\t5\t150,5\n"_s, true);
    ASSERT_FALSE(r.error);
    EXPECT_FALSE(r.written);
    EXPECT_EQ(r.changes.size(), 1u);
    EXPECT_EQ(test::rows(db(), "SELECT Count(*) FROM Indices"), std::vector<std::string>{"0"});
}

TEST_F(CurrencyTest, RateInForceIsTheLatestRowOnOrBeforeAndNeverOne) {
    db().execute("INSERT INTO Cotizaciones (Fecha, Moneda2, Moneda3) VALUES "
                 "(#03/01/2024#, 100, 0)");
    db().execute("INSERT INTO Cotizaciones (Fecha, Moneda2, Moneda3) VALUES "
                 "(#04/01/2024#, 120, 5)");
    const RateTable t = RateTable::load(db());
    struct Case {
        const char* date;
        int currency;
        std::optional<const char*> expected;
    } cases[] = {
        {"01/03/2024", 2, "100"},        {"15/03/2024", 2, "100"},        {"01/04/2024", 2, "120"},
        {"31/12/2024", 2, "120"},        {"28/02/2024", 2, std::nullopt}, // before the first row
        {"15/03/2024", 3, std::nullopt},                                  // stored 0: no rate
        {"15/03/2024", 1, std::nullopt},                                  // Null
        {"15/04/2024", 3, "5"},          {"15/04/2024", 6, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = t.rateOn(*parseDate(QString::fromUtf8(c.date)), c.currency);
        if (c.expected)
            EXPECT_EQ(got, money(*c.expected)) << c.date << " " << c.currency;
        else
            EXPECT_FALSE(got) << c.date << " " << c.currency;
    }
}

TEST_F(CurrencyTest, RatesAddUpdateRemoveAndRefuseATakenDate) {
    ExchangeRates rates(db(), m_ui);
    const jet::DateTime today = *parseDate(u"20/03/2024"_s);
    EXPECT_EQ(rates.proposedDate(today), today);
    RateRow row{*parseDate(u"31/12/2024"_s), {}};
    row.rates[1] = *parseRate(u"1.5"_s);
    EXPECT_FALSE(rates.add(row));
    EXPECT_EQ(rates.add(row), u"Ya existe una cotización con esa fecha"_s);
    EXPECT_EQ(formatDate(rates.proposedDate(today)), u"01/01/2025"_s);
    RateRow other{*parseDate(u"01/01/2025"_s), {}};
    EXPECT_FALSE(rates.add(other));
    EXPECT_EQ(rates.update(other.date, row), u"Ya existe una cotización con esa fecha"_s);
    row.rates[2] = money("3");
    EXPECT_FALSE(rates.update(row.date, row));
    const auto listed = rates.list();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].rates[1], money("1.5"));
    EXPECT_EQ(listed[0].rates[2], money("3"));
    EXPECT_FALSE(listed[0].rates[0]);
    EXPECT_TRUE(rates.remove(row.date));
    EXPECT_FALSE(rates.remove(row.date));
    for (const char* bad : {"0", "-1", "1,2,3", "a"})
        EXPECT_FALSE(parseRate(QString::fromUtf8(bad))) << bad;
}

TEST_F(CurrencyTest, CurrencyNamesSaveWholeAndRefuseALongName) {
    Currencies currencies(db(), m_ui);
    EXPECT_EQ(currencies.names()[0], u"Pesos"_s);
    CurrencyNames names{u""_s, u""_s, u""_s, u""_s, u""_s};
    EXPECT_FALSE(currencies.save(names));
    EXPECT_EQ(currencies.names(), names);
    names[3] = u"Dólar estadounidense"_s;
    const auto refused = currencies.save(names);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->slot, 3);
    db().execute("DELETE FROM Monedas");
    names[3] = u"Dólares"_s;
    EXPECT_FALSE(currencies.save(names));
    EXPECT_EQ(test::rows(db(), "SELECT Count(*), Max(Moneda4) FROM Monedas"),
              std::vector<std::string>{"1|Dólares"});
}

TEST(FineAmount, RatiosSumExactlyAndRoundOnce) {
    // 100,00 × 260 / 200 = 130,00; a third of a cent three times is one cent, not 0,99.
    EXPECT_EQ(FineAmount::ratio(money("100"), money("260"), money("200")).toCurrency(2),
              money("130"));
    FineAmount third;
    for (int i = 0; i < 3; ++i)
        third += FineAmount::ratio(money("0.01"), money("1"), money("3"));
    EXPECT_EQ(third.toCurrency(2), money("0.01"));
    // 0,014999 at four decimals would be 0,0150 and then 0,02: rounded once it is 0,01.
    EXPECT_EQ(FineAmount::ratio(money("1.4999"), money("1"), money("100")).toCurrency(2),
              money("0.01"));
    EXPECT_EQ(FineAmount::ratio(money("-100"), money("1"), money("3")).toCurrency(4),
              money("-33.3333"));
    EXPECT_EQ(centsAwayFromZero(money("0.125")), money("0.13"));
    EXPECT_EQ(centsAwayFromZero(money("-0.125")), money("-0.13"));
    EXPECT_EQ(centsHalfEven(money("0.125")), money("0.12"));
    EXPECT_EQ(centsHalfEven(money("0.135")), money("0.14"));
}

} // namespace
} // namespace zorv
