// The trial balance's work table: the golden cases of tests/data/trial_balance (periods,
// the opening entry separated, 9999998, the filters and options, account ranges), the
// texts of a row, the one grouped query against the per-account queries it replaces,
// "No hay cuentas" and the cancel flag.
#include "core/common/scripted_interaction.h"
#include "core/reports/trial_balance.h"
#include "db_fixtures.h"
#include "report_golden.h"

#include "accounts_fixtures.h"

#include "core/common/formats.h"
#include "core/reports/grouping_filter.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

TrialBalanceRequest requestOf(const test::GoldenCase& c) {
    TrialBalanceRequest r;
    r.from = *parseDate(QString::fromStdString(c.get("desde")));
    r.to = *parseDate(QString::fromStdString(c.get("hasta")));
    r.fromAccount = QString::fromStdString(c.get("cuenta_desde"));
    r.toAccount = QString::fromStdString(c.get("cuenta_hasta"));
    r.groupingEntries = c.flag("agrupados");
    r.onlyWithMovements = c.flag("solo_con_movimientos");
    r.excludeZeroBalances = c.flag("excluir_saldo_cero");
    r.separateOpening = c.flag("separar_apertura");
    r.openingEntry = std::stoll(c.get("asiento_apertura", "1"));
    return r;
}

class TrialBalanceTest : public testing::Test {
protected:
    void SetUp() override {
        m_exercise = test::freshExercise(m_dir);
        test::seedGolden(*m_exercise, "books");
        m_scratch = jet::Database::open(m_dir.file("Temporal.mdb"), {.create = true});
    }
    ReportOutcome build(const TrialBalanceRequest& r) {
        return TrialBalanceReport(*m_exercise, *m_scratch, m_ui).build(r, m_ui.progress());
    }
    static TrialBalanceRequest march() {
        for (const test::GoldenCase& c : test::goldenCases("trial_balance"))
            if (c.name == "marzo") return requestOf(c);
        throw std::logic_error("no golden case marzo");
    }

    test::TempDir m_dir;
    std::unique_ptr<jet::Database> m_exercise;
    std::unique_ptr<jet::Database> m_scratch;
    ScriptedInteraction m_ui;
};

class TrialBalanceGolden : public TrialBalanceTest,
                           public testing::WithParamInterface<test::GoldenCase> {};

TEST_P(TrialBalanceGolden, WorkTableAsExpected) {
    ASSERT_EQ(build(requestOf(GetParam())), ReportOutcome::Built);
    EXPECT_EQ(test::workTableRows(*m_scratch, GetParam()), GetParam().rows);
    EXPECT_TRUE(m_ui.eventsOf(ScriptedInteraction::Kind::Message).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, TrialBalanceGolden,
                         testing::ValuesIn(test::goldenCases("trial_balance")),
                         [](const auto& info) { return test::goldenName(info.param); });

TEST_F(TrialBalanceTest, RowTextsArePaddedAndCleaned) {
    ASSERT_EQ(build(march()), ReportOutcome::Built);
    const auto rows = test::rows(*m_scratch, "SELECT Linea, Nombre, Col FROM Informe "
                                             "WHERE Cuenta = '1102'");
    const std::string name = "Banco Nacion  Cia";
    const std::string padded = name + std::string(40 - name.size(), ' ');
    EXPECT_EQ(rows, std::vector<std::string>{"1102  " + padded + "|" + padded + "|0"});
}

// The per-account statements the grouped query replaces: the balance before the period,
// then the period's sums, each on its own.
std::vector<std::string> perAccountSums(jet::Database& db, const TrialBalanceRequest& r) {
    const std::string filter = groupingFilter(r.groupingEntries);
    const jet::Value from = jet::Value::date(r.from), to = jet::Value::date(r.to);
    std::vector<std::string> out;
    auto accounts = db.query("SELECT Numero FROM PlanCuentas WHERE Numero >= ? AND Numero <= ? "
                             "ORDER BY Numero",
                             {jet::Value::text(r.fromAccount.toStdString()),
                              jet::Value::text(r.toAccount.toStdString())});
    while (accounts.next()) {
        const jet::Value code = accounts.value(0);
        auto before = db.query("SELECT Sum(ai.Debe), Sum(ai.Haber) FROM Asientos_Items ai, "
                               "Asientos a WHERE ai.Asiento = a.Asiento AND ai.Cuenta = ? "
                               "AND ai.Fecha < ?" +
                                   filter,
                               {code, from});
        before.next();
        auto period = db.query("SELECT Sum(ai.Debe), Sum(ai.Haber) FROM Asientos_Items ai "
                               "INNER JOIN Asientos a ON ai.Asiento = a.Asiento "
                               "WHERE ai.Cuenta = ? AND ai.Fecha >= ? AND ai.Fecha <= ?" +
                                   filter,
                               {code, from, to});
        period.next();
        auto money = [](const jet::Value& v) {
            return v.isNull() ? jet::Currency{} : v.toCurrency();
        };
        const jet::Currency saldoIni = money(before.value(0)) - money(before.value(1));
        const jet::Currency debe = roundAmount(money(period.value(0)));
        const jet::Currency haber = roundAmount(money(period.value(1)));
        out.push_back(code.toText() + "|" + jet::Value::currency(saldoIni).toText() + "|" +
                      jet::Value::currency(debe).toText() + "|" +
                      jet::Value::currency(haber).toText());
    }
    return out;
}

TEST_F(TrialBalanceTest, GroupedQueryGivesThePerAccountSums) {
    for (const test::GoldenCase& c : test::goldenCases("trial_balance")) {
        const TrialBalanceRequest r = requestOf(c);
        if (r.separateOpening || r.onlyWithMovements || r.excludeZeroBalances) continue;
        ASSERT_EQ(build(r), ReportOutcome::Built) << c.name;
        EXPECT_EQ(test::rows(*m_scratch, "SELECT Cuenta, SaldoIni, Debe, Haber FROM Informe"),
                  perAccountSums(*m_exercise, r))
            << c.name;
    }
}

TEST_F(TrialBalanceTest, SumsStayExactInCurrency) {
    // Tenths and a 13-digit amount: a sum in binary floating point would drift.
    for (int i = 0; i < 10; ++i)
        m_exercise->execute("INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber) "
                            "VALUES (3, #03/05/2024#, '1102', 0.1, 0)");
    m_exercise->execute("INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber) "
                        "VALUES (3, #02/05/2024#, '1102', 12345678901.23, 0.1)");
    ASSERT_EQ(build(march()), ReportOutcome::Built);
    EXPECT_EQ(test::rows(*m_scratch, "SELECT SaldoIni, Debe, Saldo FROM Informe "
                                     "WHERE Cuenta = '1102'"),
              std::vector<std::string>{"12345678901,13|251,5|12345679152,63"});
}

TEST_F(TrialBalanceTest, NoAccountInTheRange) {
    TrialBalanceRequest r = march();
    r.fromAccount = u"5"_s;
    r.toAccount = u"6"_s;
    EXPECT_EQ(build(r), ReportOutcome::Nothing);
    const auto told = m_ui.eventsOf(ScriptedInteraction::Kind::Message);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].text, u"No hay cuentas"_s);
    EXPECT_EQ(told[0].icon, Icon::Information);
}

TEST_F(TrialBalanceTest, CancelBetweenAccountsGivesNoReport) {
    m_ui.progress().cancelAt(3);
    EXPECT_EQ(build(march()), ReportOutcome::Cancelled);
    EXPECT_TRUE(m_ui.eventsOf(ScriptedInteraction::Kind::Message).empty());
}

TEST(TrialBalanceTexts, HandOff) {
    const ReportHandOff h =
        trialBalanceHandOff(u"Zorv SA"_s, u"01/03/2024"_s, u"31/03/2024"_s, u"1"_s, u"9101"_s);
    EXPECT_EQ(h.title, u"Balance de Sumas y Saldos"_s);
    EXPECT_EQ(h.templateFile, u"Sumas.Rpt"_s);
    EXPECT_EQ(h.folder, TemplateFolder::DataRoot);
    EXPECT_EQ(h.formulas,
              (QStringList{u"Empresa = 'Zorv SA'"_s,
                           u"Subtitulo = 'FECHAS: Desde 01/03/2024 Hasta 31/03/2024  -  "
                           u"CUENTAS: Desde 1 Hasta 9101'"_s}));
}

} // namespace
} // namespace zorv
