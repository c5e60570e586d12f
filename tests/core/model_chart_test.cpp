// The model chart: the shipped text reads, loads whole into a fresh exercise through the
// chart service (its groups, kinds and adjustment classes as an Argentine S.R.L. keeps
// them, the special accounts in the options), and a chart the service refuses leaves the
// exercise as it was.
#include "core/accounts/chart_of_accounts.h"
#include "core/common/scripted_interaction.h"
#include "core/db/exercise_schema.h"
#include "core/db/options.h"
#include "core/model_chart/model_chart.h"
#include "manager_fixtures.h"

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

class ModelChartTest : public testing::Test {
protected:
    ModelChartTest()
        : m_db(createExerciseDatabase(test::qPath(m_dir.file("Empresa.mdb")), test::qPassword())) {}

    std::map<QString, Account> stored() {
        std::map<QString, Account> byCode;
        for (const Account& a : ChartOfAccounts(*m_db, m_ui).list())
            byCode[a.code] = a;
        return byCode;
    }
    // The top-level group above `code`.
    static QString topOf(const std::map<QString, Account>& chart, QString code) {
        while (!chart.at(code).parent.isEmpty())
            code = chart.at(code).parent;
        return code;
    }

    test::TempDir m_dir;
    std::unique_ptr<jet::Database> m_db;
    ScriptedInteraction m_ui;
};

TEST_F(ModelChartTest, LoadsWholeWithItsGroupsKindsAndSpecialAccounts) {
    ASSERT_EQ(loadModelChart(*m_db, m_ui), std::nullopt);
    const auto chart = stored();
    EXPECT_EQ(chart.size(), modelChart().accounts.size());

    std::map<QString, QString> tops;
    for (const auto& [code, a] : chart)
        if (a.parent.isEmpty()) tops[code] = a.name;
    EXPECT_EQ(tops,
              (std::map<QString, QString>{{u"1"_s, u"ACTIVO"_s},
                                          {u"2"_s, u"PASIVO"_s},
                                          {u"3"_s, u"PATRIMONIO NETO"_s},
                                          {u"4"_s, u"INGRESOS"_s},
                                          {u"5"_s, u"COSTOS Y GASTOS"_s},
                                          {u"6"_s, u"RESULTADOS FINANCIEROS Y POR TENENCIA"_s}}));

    // Balance-sheet accounts are carried forward; results are closed; the financial ones
    // are what the journal book looks for.
    const std::map<QString, AccountKind> kindOfTop{
        {u"1"_s, AccountKind::Other},  {u"2"_s, AccountKind::Other},
        {u"3"_s, AccountKind::Other},  {u"4"_s, AccountKind::Result},
        {u"5"_s, AccountKind::Result}, {u"6"_s, AccountKind::Financial}};
    for (const auto& [code, a] : chart)
        EXPECT_EQ(a.kind, kindOfTop.at(topOf(chart, code))) << code.toStdString();

    // Monetary items are not restated; goods, fixed assets and equity are.
    for (const char* code : {"11101", "11201", "21101", "21401", "63001"})
        EXPECT_EQ(chart.at(QString::fromLatin1(code)).adjustment, AdjustmentClass::None) << code;
    for (const char* code : {"11401", "12101", "31001", "41001", "51001"})
        EXPECT_EQ(chart.at(QString::fromLatin1(code)).adjustment, AdjustmentClass::ByIndices)
            << code;

    for (const auto& [column, code] : modelChart().options) {
        EXPECT_EQ(readOption(*m_db, column), code) << column.toStdString();
        ASSERT_TRUE(chart.count(code)) << code.toStdString();
        EXPECT_FALSE(chart.at(code).grouping) << code.toStdString();
    }
    EXPECT_EQ(chart.at(readOption(*m_db, u"REI"_s)).parent, u"63"_s);
    EXPECT_TRUE(m_ui.eventsOf(ScriptedInteraction::Kind::Message).empty());
}

TEST_F(ModelChartTest, ARefusedAccountLeavesTheExerciseAsItWas) {
    const auto broken = parseModelChart(u"1\tACTIVO\tS\t\tOtras\t0\n"
                                        "11101\tCaja\tN\t1\tOtras\t0\n"
                                        "11102\tBanco\tN\t999\tOtras\t0\n"
                                        "Opción\tREI\t11101\n"_s);
    ASSERT_TRUE(broken);
    const std::optional<QString> refusal = loadModelChart(*m_db, m_ui, *broken);
    ASSERT_TRUE(refusal);
    EXPECT_TRUE(refusal->startsWith(u"Cuenta 11102: "_s)) << refusal->toStdString();
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(readOption(*m_db, u"REI"_s), QString());
}

TEST(ModelChartText, ReadsItsLinesAndNamesTheFirstThatDoesNot) {
    const struct {
        const char* name;
        QString text;
        std::optional<int> badLine;
    } cases[] = {
        {"comments and blank lines", u"# plan\n\n1\tACTIVO\tS\t\tOtras\t0\r\n"_s, std::nullopt},
        {"an option", u"Opción\tREI\t63001\n"_s, std::nullopt},
        {"five fields", u"# x\n1\tACTIVO\tS\t\tOtras\n"_s, 2},
        {"an unknown kind", u"1\tACTIVO\tS\t\tActivo\t0\n"_s, 1},
        {"an unknown option tag", u"1\tACTIVO\tS\t\tOtras\t0\nOpcion\tREI\t63001\n"_s, 2},
    };
    for (const auto& c : cases) {
        QString error;
        const auto chart = parseModelChart(c.text, &error);
        EXPECT_EQ(chart.has_value(), !c.badLine) << c.name;
        if (c.badLine) {
            EXPECT_EQ(error, u"Línea %1: formato no válido"_s.arg(*c.badLine)) << c.name;
        }
    }
}

} // namespace
} // namespace zorv
