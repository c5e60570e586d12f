// The report build skeleton every report runs on: the outcomes of a fill, what the user is
// told, the attempt's transaction (kept when built or stopped, rolled back on failure),
// and the drop of a work table that ignores only a missing table.
#include "core/common/scripted_interaction.h"
#include "core/reports/report_build.h"
#include "db_fixtures.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

const char* const kCreate = "Create Table Informe (Cuenta TEXT(8))";

// A clock that jumps a minute at each reading: every failure reaches the question at once.
RetryRule::Clock jumpingClock() {
    auto now = std::make_shared<std::chrono::steady_clock::time_point>();
    return [now] { return *now += std::chrono::minutes(1); };
}

struct BuildCase {
    const char* name;
    // Fills Informe: writes rows "a" and "b", then what the case does.
    std::function<ReportOutcome(WorkTableBuild&)> tail;
    std::vector<Answer> answers; // to the retry question
    ReportOutcome outcome;
    std::vector<std::string> rows; // Informe afterwards ("gone" when the table is not there)
    std::vector<QString> messages; // information messages and questions, in order
};

class ReportBuildCases : public testing::TestWithParam<BuildCase> {
protected:
    void SetUp() override {
        m_scratch = jet::Database::open(m_dir.file("Temporal.mdb"), {.create = true});
    }
    test::TempDir m_dir;
    std::unique_ptr<jet::Database> m_scratch;
    ScriptedInteraction m_ui;
};

TEST_P(ReportBuildCases, OutcomeRowsAndWhatTheUserIsTold) {
    const BuildCase& c = GetParam();
    for (Answer a : c.answers)
        m_ui.queueAnswer(a);
    int attempts = 0;
    const ReportOutcome outcome = buildWorkTable(
        *m_scratch, m_ui, m_ui.progress(),
        [&](WorkTableBuild& build) {
            ++attempts;
            build.recreate("Informe", kCreate);
            build.write();
            build.start(2, u"Prueba"_s);
            build.scratch().execute("INSERT INTO Informe VALUES ('a')");
            if (!build.step(1)) return ReportOutcome::Cancelled;
            build.scratch().execute("INSERT INTO Informe VALUES ('b')");
            return c.tail ? c.tail(build) : ReportOutcome::Built;
        },
        jumpingClock());
    EXPECT_EQ(outcome, c.outcome);
    std::vector<QString> told;
    for (const auto& e : m_ui.events())
        if (e.kind != ScriptedInteraction::Kind::Busy) told.push_back(e.text);
    EXPECT_EQ(told, c.messages);
    EXPECT_TRUE(m_ui.progress().finished());
    EXPECT_FALSE(m_scratch->inTransaction());
    EXPECT_EQ(test::column(*m_scratch, "SELECT Cuenta FROM Informe"), c.rows);
}

const jet::Error kLocked(jet::kErrTableLocked, "La tabla está bloqueada");
const QString kLockedQuestion = RetryRule::questionFor(kLocked);

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportBuildCases,
    testing::Values(BuildCase{"Built", {}, {}, ReportOutcome::Built, {"a", "b"}, {}},
                    BuildCase{"NothingToReportIsToldOnce",
                              [](WorkTableBuild& b) { return b.nothing(u"No hay cuentas"_s); },
                              {},
                              ReportOutcome::Nothing,
                              {"a", "b"},
                              {u"No hay cuentas"_s}},
                    BuildCase{"DeclinedQuestion",
                              [](WorkTableBuild& b) { return b.declined(); },
                              {},
                              ReportOutcome::Cancelled,
                              {"a", "b"},
                              {}},
                    // A failure after rows were written: the attempt is rolled back, the user
                    // asked; Cancel leaves no half table behind.
                    BuildCase{"FailureCancelledAtTheQuestion",
                              [](WorkTableBuild&) -> ReportOutcome { throw kLocked; },
                              {Answer::Cancel},
                              ReportOutcome::Failed,
                              {},
                              {kLockedQuestion}},
                    BuildCase{"FailureRetriedStartsOver",
                              [n = std::make_shared<int>(0)](WorkTableBuild&) {
                                  if ((*n)++ == 0) throw kLocked;
                                  return ReportOutcome::Built;
                              },
                              {Answer::Retry},
                              ReportOutcome::Built,
                              {"a", "b"},
                              {kLockedQuestion}}),
    [](const testing::TestParamInfo<BuildCase>& info) { return std::string(info.param.name); });

TEST(ReportBuild, CancelFlagStopsAndKeepsWhatWasWritten) {
    test::TempDir dir;
    auto scratch = jet::Database::open(dir.file("Temporal.mdb"), {.create = true});
    ScriptedInteraction ui;
    ui.progress().cancelAt(2);
    const ReportOutcome outcome =
        buildWorkTable(*scratch, ui, ui.progress(), [](WorkTableBuild& build) {
            build.recreate("Informe", kCreate);
            build.write();
            for (int i = 1; i <= 3 && build.step(i); ++i)
                build.scratch().execute("INSERT INTO Informe VALUES (?)",
                                        {jet::Value::text(std::to_string(i))});
            return ReportOutcome::Built; // the stop wins over what the fill says
        });
    EXPECT_EQ(outcome, ReportOutcome::Cancelled);
    EXPECT_TRUE(ui.events().empty());
    EXPECT_EQ(test::column(*scratch, "SELECT Cuenta FROM Informe"), std::vector<std::string>{"1"});
}

TEST(ReportBuild, DropIgnoresOnlyAMissingTable) {
    test::TempDir dir;
    auto scratch = jet::Database::open(dir.file("Temporal.mdb"), {.create = true});
    EXPECT_NO_THROW(dropWorkTable(*scratch, "Informe")); // not there: nothing to drop
    scratch->execute(kCreate);
    scratch->execute("INSERT INTO Informe VALUES ('a')");
    {
        // A reader still on the table: the drop fails, and the failure must be seen.
        jet::Cursor reading = scratch->query("SELECT Cuenta FROM Informe");
        ASSERT_TRUE(reading.next());
        try {
            dropWorkTable(*scratch, "Informe");
            ADD_FAILURE() << "the drop of a table in use went through";
        } catch (const jet::Error& e) {
            EXPECT_NE(e.number(), jet::kErrNoSuchTable);
        }
    }
    dropWorkTable(*scratch, "Informe");
    EXPECT_THROW(scratch->query("SELECT * FROM Informe"), jet::Error);
}

} // namespace
} // namespace zorv
