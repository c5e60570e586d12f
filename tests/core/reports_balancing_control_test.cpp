// The balancing control's work tables on a small exercise holding what an old or foreign
// file may hold (written with raw SQL, as the entry store refuses it): an entry a cent
// short, a header without lines, lines without credits; every verdict, the three orders,
// the range with an open bound, "only problems", and the hand-off.
#include "core/common/scripted_interaction.h"
#include "core/reports/balancing_control.h"
#include "db_fixtures.h"

#include "accounts_fixtures.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

// Entry, date (m/d), type, letter, branch, number, description, then its lines (debit,
// credit; "Null" for none).
const char* const kEntries[] = {
    "1, #01/05/2024#, 'FV', 'A', 2, 10, 'Venta balanceada'",
    "2, #01/03/2024#, 'FV', 'A', 2, 9, 'Le falta un centavo'",
    "3, #01/04/2024#, 'FV', 'A', 10, 1, 'Diferencia de fraccion'",
    "4, #01/02/2024#, 'AP', Null, Null, Null, 'Sin cuerpo'",
    "5, #01/01/2024#, 'OP', 'B', 1, 1, 'Sin creditos'",
    "6, #01/01/2024#, 'FV', 'A', 2, 10, 'Una descripcion mucho mas larga que treinta'",
};
const char* const kLines[] = {
    "1, '1101', 100, 0",     "1, '4101', 0, 100", "2, '1101', 100, 0",   "2, '4101', 0, 99.99",
    "3, '1101', 100.004, 0", "3, '4101', 0, 100", "5, '1101', 50, Null", "5, '1101', Null, Null",
    "6, '1101', 7.5, 0",     "6, '4101', 0, 7.5",
};

struct ControlCase {
    const char* name;
    std::optional<qint64> from, to;
    bool onlyProblems;
    ControlOrder order;
    std::vector<std::string> rows; // Asiento|Balancea of Informe, in order
};

const std::string kOk = "OK";
const std::string kUnbalanced = "Error: el asiento NO BALANCEA";
const std::string kNoLines = "Error: no se encontró el cuerpo del asiento";
const std::string kNoSum = "Error: no se puede obtener el saldo";

std::string row(int entry, const std::string& verdictText) {
    return std::to_string(entry) + "|" + verdictText;
}

class BalancingControlTest : public testing::Test {
protected:
    void SetUp() override {
        m_exercise = test::freshExercise(m_dir);
        m_exercise->execute("INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES "
                            "('1101', 'Caja', 0)");
        m_exercise->execute("INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES "
                            "('4101', 'Ventas', 0)");
        for (const char* e : kEntries)
            m_exercise->execute(std::string("INSERT INTO Asientos (Asiento, Fecha, TComp, LCOMP, "
                                            "BCOMP, NCOMP, Detalle) VALUES (") +
                                e + ")");
        for (const char* l : kLines)
            m_exercise->execute(
                std::string("INSERT INTO Asientos_Items (Asiento, Cuenta, Debe, Haber) VALUES (") +
                l + ")");
        m_scratch = jet::Database::open(m_dir.file("Temporal.mdb"), {.create = true});
    }
    ReportOutcome build(const BalancingControlRequest& r) {
        return BalancingControl(*m_exercise, *m_scratch, m_ui).build(r, m_ui.progress());
    }

    test::TempDir m_dir;
    std::unique_ptr<jet::Database> m_exercise;
    std::unique_ptr<jet::Database> m_scratch;
    ScriptedInteraction m_ui;
};

class BalancingControlCases : public BalancingControlTest,
                              public testing::WithParamInterface<ControlCase> {};

TEST_P(BalancingControlCases, VerdictsInTheOrderAsked) {
    const ControlCase& c = GetParam();
    ASSERT_EQ(build({c.from, c.to, c.onlyProblems, c.order}), ReportOutcome::Built);
    EXPECT_EQ(test::rows(*m_scratch, "SELECT Asiento, Balancea FROM Informe"), c.rows);
    // Informe2 keeps the same rows in number order.
    std::vector<std::string> byNumber = c.rows;
    std::sort(byNumber.begin(), byNumber.end());
    EXPECT_EQ(test::rows(*m_scratch, "SELECT Asiento, Balancea FROM Informe2"), byNumber);
    EXPECT_TRUE(m_ui.events().empty()); // a blank bound is no failure to retry
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BalancingControlCases,
    testing::Values(
        // Without a range a side that sums to Null cannot be judged; 100,004 against 100
        // shows as 0,00 and balances, a cent short does not.
        ControlCase{"every_entry_by_number",
                    std::nullopt,
                    std::nullopt,
                    false,
                    ControlOrder::Entry,
                    {row(1, kOk), row(2, kUnbalanced), row(3, kOk), row(4, kNoLines),
                     row(5, kNoSum), row(6, kOk)}},
        ControlCase{"by_date_then_number",
                    std::nullopt,
                    std::nullopt,
                    false,
                    ControlOrder::Date,
                    {row(5, kNoSum), row(6, kOk), row(4, kNoLines), row(2, kUnbalanced),
                     row(3, kOk), row(1, kOk)}},
        // Type and letter as text, branch and number as numbers (10 after 2), then date.
        ControlCase{"by_voucher",
                    std::nullopt,
                    std::nullopt,
                    false,
                    ControlOrder::Voucher,
                    {row(4, kNoLines), row(2, kUnbalanced), row(6, kOk), row(1, kOk), row(3, kOk),
                     row(5, kNoSum)}},
        ControlCase{"only_problems",
                    std::nullopt,
                    std::nullopt,
                    true,
                    ControlOrder::Entry,
                    {row(2, kUnbalanced), row(4, kNoLines), row(5, kNoSum)}},
        // With a range a missing credit counts as 0.
        ControlCase{"range_counts_nulls_as_zero",
                    2,
                    5,
                    false,
                    ControlOrder::Entry,
                    {row(2, kUnbalanced), row(3, kOk), row(4, kNoLines), row(5, kUnbalanced)}},
        ControlCase{"blank_from_is_open",
                    std::nullopt,
                    3,
                    false,
                    ControlOrder::Entry,
                    {row(1, kOk), row(2, kUnbalanced), row(3, kOk)}},
        ControlCase{"blank_to_is_open",
                    5,
                    std::nullopt,
                    false,
                    ControlOrder::Entry,
                    {row(5, kUnbalanced), row(6, kOk)}},
        ControlCase{"only_problems_when_all_balance", 6, 6, true, ControlOrder::Entry, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BalancingControlTest, RowCarriesTheHeaderCutToItsColumns) {
    ASSERT_EQ(build({6, 6, false, ControlOrder::Entry}), ReportOutcome::Built);
    EXPECT_EQ(test::rows(*m_scratch, "SELECT * FROM Informe"),
              std::vector<std::string>{"01/01/2024|6|FV|A|2|10|Una descripcion mucho mas larg|OK"});
    ASSERT_EQ(build({4, 4, false, ControlOrder::Entry}), ReportOutcome::Built);
    EXPECT_EQ(test::rows(*m_scratch, "SELECT * FROM Informe"),
              std::vector<std::string>{"02/01/2024|4|AP||||Sin cuerpo|" + kNoLines});
}

TEST_F(BalancingControlTest, EmptyRangeSaysSoAndBuildsNothing) {
    EXPECT_EQ(build({50, 60, false, ControlOrder::Entry}), ReportOutcome::Nothing);
    const auto told = m_ui.eventsOf(ScriptedInteraction::Kind::Message);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].text, u"No hay movimientos"_s);
}

TEST_F(BalancingControlTest, EntryLookupAndHandOff) {
    BalancingControl control(*m_exercise, *m_scratch, m_ui);
    EXPECT_TRUE(control.entryExists(4));
    EXPECT_FALSE(control.entryExists(7));
    const ReportHandOff handOff = balancingControlHandOff(u"Zorv SA"_s);
    EXPECT_EQ(handOff.title, u"Control de Balanceo de Asientos"_s);
    EXPECT_EQ(handOff.folder, TemplateFolder::ProgramDirectory);
    EXPECT_EQ(handOff.templateFile, u"ContBala.Rpt"_s);
    EXPECT_EQ(handOff.formulas, QStringList{u"Empresa = 'Zorv SA'"_s});
}

} // namespace
} // namespace zorv
