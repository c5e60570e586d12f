// The chart listing's work table over a small chart: the tree's columns and indentation,
// the page-break markers, parents outside the range, the range rules with blank fields,
// "No hay cuentas", a second run and the cancel flag.
#include "accounts_fixtures.h"
#include "core/common/scripted_interaction.h"
#include "core/reports/chart_listing.h"
#include "db_fixtures.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

// 1 ACTIVO > 11 Caja y Bancos > 1101 Caja, 1102 Banco; 1 > 12 Creditos > 1201 Deudores;
// 2 PASIVO; 2101 Proveedores under 21, which is not in the chart; 3 without IMPUTABLE.
void addChart(jet::Database& db) {
    // The builder takes a code, a name and, optionally, the parent code. The listings below expect
    // rows in text order of the codes, with each grouping account followed by its own subtree.
    test::ChartBuilder{}
        .grouping("1", "ACTIVO")
        .grouping("11", "Caja y Bancos", "1")
        .postable("1101", "Caja", "11")
        .postable("1102", "Banco", "11")
        .grouping("12", "Creditos", "1")
        .postable("1201", "Deudores", "12")
        .grouping("2", "PASIVO")
        .postable("2101", "Proveedores", "21")
        .unflagged("3", "Sin marca")
        .insertInto(db);
}

// Rows of Informe in the order written: "Linea|NewPage|Imputable|Cuenta|Sumariza|Col".
const char* const kRowsQuery =
    "SELECT Linea, NewPage, Imputable, Cuenta, Sumariza, Col FROM Informe";
// This is the page-break row, where only NewPage is set. The cases expect it before every grouping
// account except the one that opens the listing: before 11, 12 and 2 in the whole chart, but not
// before 1.
const std::string kMarker = "NULL|1|NULL|NULL|NULL|NULL";

// Each test gets a fresh exercise holding the chart above and a newly created Temporal.mdb, the
// scratch database whose Informe table the listing fills and rows() reads.
class ChartListingTest : public testing::Test {
protected:
    void SetUp() override {
        m_exercise = test::freshExercise(m_dir);
        addChart(*m_exercise);
        m_scratch = jet::Database::open(m_dir.file("Temporal.mdb"), {.create = true});
    }

    // A new ChartListing is made per call, so two runs share only the scratch table and the
    // recorded UI events.
    ChartListingOutcome build(const QString& from, const QString& to) {
        return ChartListing(*m_exercise, *m_scratch, m_ui).build({from, to}, m_ui.progress());
    }
    std::vector<std::string> rows() { return test::rows(*m_scratch, kRowsQuery); }
    std::vector<ScriptedInteraction::Event> messages() const {
        return m_ui.eventsOf(ScriptedInteraction::Kind::Message);
    }

    test::TempDir m_dir;
    std::unique_ptr<jet::Database> m_exercise;
    std::unique_ptr<jet::Database> m_scratch;
    ScriptedInteraction m_ui;
};

// One range of account codes and the rows expected from it; name becomes the test's suffix.
struct RangeCase {
    const char* name;
    const char* from;
    const char* to;
    std::vector<std::string> rows; // empty: "No hay cuentas"
};

class ChartListingRange : public ChartListingTest, public testing::WithParamInterface<RangeCase> {};

// In the expected rows, Col counts the level within the listed range, stepping by 6 (1, 7, 13).
// Sumariza holds the parent only when that parent is listed too; otherwise the account is a root
// at Col 1 with Sumariza blank.
TEST_P(ChartListingRange, WritesTheTreeOfTheRange) {
    const RangeCase& c = GetParam();
    const ChartListingOutcome outcome = build(QString::fromUtf8(c.from), QString::fromUtf8(c.to));
    if (c.rows.empty()) {
        EXPECT_EQ(outcome, ChartListingOutcome::NoAccounts);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0].text, u"No hay cuentas"_s);
        EXPECT_EQ(messages()[0].icon, Icon::Information);
        EXPECT_TRUE(rows().empty()); // the table is made anew, and left empty
        return;
    }
    EXPECT_EQ(outcome, ChartListingOutcome::Built);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(rows(), c.rows);
}

// Both codes blank list everything, and a blank From starts at the first code, but a blank To
// selects nothing. Spaces around codes are dropped. Codes compare as text, so From 2 To 2 gives 2
// alone, since 2101 sorts after 2. In 11..1201 the account 11 loses its parent 1 and becomes a
// root.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChartListingRange,
    testing::Values(
        RangeCase{"both_blank_list_the_whole_chart",
                  "",
                  "",
                  {"1  ACTIVO|NULL|S|1||1", kMarker, "       11  Caja y Bancos|NULL|S|11|1|7",
                   "             1101  Caja|NULL|N|1101|11|13",
                   "             1102  Banco|NULL|N|1102|11|13", kMarker,
                   "       12  Creditos|NULL|S|12|1|7",
                   "             1201  Deudores|NULL|N|1201|12|13", kMarker,
                   "2  PASIVO|NULL|S|2||1",
                   // The parent 21 is nowhere: a root row without Sumariza.
                   "2101  Proveedores|NULL|N|2101||1", "3  Sin marca|NULL|N|3||1"}},
        RangeCase{"a_first_grouping_account_has_no_marker",
                  "11",
                  "1201",
                  {"11  Caja y Bancos|NULL|S|11||1", "       1101  Caja|NULL|N|1101|11|7",
                   "       1102  Banco|NULL|N|1102|11|7", kMarker, "12  Creditos|NULL|S|12||1",
                   "       1201  Deudores|NULL|N|1201|12|7"}},
        RangeCase{"parents_outside_the_range_make_roots",
                  "1101",
                  "1201",
                  {"1101  Caja|NULL|N|1101||1", "1102  Banco|NULL|N|1102||1", kMarker,
                   "12  Creditos|NULL|S|12||1", "       1201  Deudores|NULL|N|1201|12|7"}},
        RangeCase{"blank_from_lists_up_to_the_to_code",
                  "",
                  "1102",
                  {"1  ACTIVO|NULL|S|1||1", kMarker, "       11  Caja y Bancos|NULL|S|11|1|7",
                   "             1101  Caja|NULL|N|1101|11|13",
                   "             1102  Banco|NULL|N|1102|11|13"}},
        RangeCase{"codes_are_trimmed",
                  " 2 ",
                  "3 ",
                  {"2  PASIVO|NULL|S|2||1", "2101  Proveedores|NULL|N|2101||1",
                   "3  Sin marca|NULL|N|3||1"}},
        RangeCase{"codes_compare_as_text", "2", "2", {"2  PASIVO|NULL|S|2||1"}},
        RangeCase{"blank_to_code_selects_nothing", "1", "", {}},
        RangeCase{"a_range_without_accounts", "4", "9", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The whole chart is written first; the second run's single row shows the table is rebuilt, not
// appended to.
TEST_F(ChartListingTest, ASecondRunShowsOnlyItsOwnRows) {
    ASSERT_EQ(build({}, {}), ChartListingOutcome::Built);
    ASSERT_EQ(build(u"3"_s, u"3"_s), ChartListingOutcome::Built);
    EXPECT_EQ(rows(), std::vector<std::string>{"3  Sin marca|NULL|N|3||1"});
}

// Twelve grouping levels with 40-character names put the deepest rows at Col 61 and 67.
// Indentation plus code plus name then passes 100, so Linea must be exactly 100 long.
TEST_F(ChartListingTest, ALongNameIsCutAtTheLineWidth) {
    // A chain deep enough that the indentation pushes the line past 100 characters.
    test::ChartBuilder chain;
    std::string parent;
    for (int level = 0; level < 12; ++level) {
        // "9", "9A", "9B" ...: each code sorts right after its parent.
        const std::string code = level == 0 ? "9" : "9" + std::string(1, char('A' + level - 1));
        // Each level's name is 40 copies of one letter (A, B, C ...), and the range 9..9Z covers
        // every code of the chain.
        chain.grouping(code, std::string(40, char('A' + level)), parent);
        parent = code;
    }
    chain.insertInto(*m_exercise);
    ASSERT_EQ(build(u"9"_s, u"9Z"_s), ChartListingOutcome::Built);
    // Only rows deep enough to overflow are read (Col above 60). Each result reads length|Col, so
    // the check looks at the length prefix alone.
    const auto lines =
        test::column(*m_scratch, "SELECT Len(Linea) & '|' & Col FROM Informe WHERE Col > 60");
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines)
        EXPECT_EQ(line.substr(0, 4), "100|") << line;
}

TEST_F(ChartListingTest, InterruptStopsBetweenAccounts) {
    m_ui.progress().cancelAt(4); // after 1, 11 and 1101
    // Cancelling keeps the rows already written and ends with Cancelled, without showing a
    // message.
    EXPECT_EQ(build({}, {}), ChartListingOutcome::Cancelled);
    EXPECT_EQ(rows(), (std::vector<std::string>{"1  ACTIVO|NULL|S|1||1", kMarker,
                                                "       11  Caja y Bancos|NULL|S|11|1|7",
                                                "             1101  Caja|NULL|N|1101|11|13"}));
    // The progress total is the nine accounts of the whole range, and the progress is still marked
    // finished after the cancel.
    EXPECT_EQ(m_ui.progress().total(), 9);
    EXPECT_TRUE(m_ui.progress().finished());
    EXPECT_TRUE(messages().empty());
}

} // namespace
} // namespace zorv
