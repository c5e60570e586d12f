// The journal's lookups, the entry search, the line descriptions, the work lines and the
// ledger's selection apply the one retry rule themselves: a failing step asks Retry/Cancel
// through the service's own Interaction and Cancel comes out as RetryCancelled, so a window
// only decides what a cancelled step leaves on its screen. Dropping a work table ignores
// only a missing table: any other failure of the drop is what the user is asked about.
#include "core/journal/chart_lookup.h"
#include "core/journal/entry_search.h"
#include "core/journal/entry_templates.h"
#include "core/journal/line_descriptions.h"
#include "core/journal/work_lines.h"
#include "core/reports/ledger_report.h"
#include "journal_fixtures.h"
#include "support/fault_vfs.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

using test::JournalFixture;
using Kind = ScriptedInteraction::Kind;

// --- a step that keeps failing: the service asks, and Cancel ends it ---------------------

struct FailingStep {
    const char* name;
    // Breaks what the service reads behind its back, then calls it with `ui`.
    std::function<void(JournalFixture&, Interaction&)> run;
};

class ServiceRetry : public testing::TestWithParam<FailingStep> {};

TEST_P(ServiceRetry, AsksThroughItsInteractionAndCancelThrowsRetryCancelled) {
    JournalFixture f;
    ScriptedInteraction ui;
    ui.queueAnswer(Answer::Retry); // the table is still missing: asked again, then Cancel
    EXPECT_THROW(GetParam().run(f, ui), RetryCancelled);
    const auto questions = ui.eventsOf(Kind::Question);
    ASSERT_EQ(questions.size(), 2u);
    for (const auto& question : questions) {
        EXPECT_TRUE(question.text.startsWith(u"Se ha producido el error 3078."_s))
            << question.text.toStdString();
        EXPECT_EQ(question.buttons, Buttons::RetryCancel);
    }
    EXPECT_TRUE(f.ui.events().empty()) << "asked through another Interaction";
}

void dropIn(jet::Database& db, const char* table) {
    db.execute(std::string("DROP TABLE ") + table);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ServiceRetry,
    testing::Values(FailingStep{"ChartLookupAccount",
                                [](JournalFixture& f, Interaction& ui) {
                                    dropIn(f.db(), "PlanCuentas");
                                    ChartLookup(f.db(), ui).account(u"1101"_s);
                                }},
                    FailingStep{"ChartLookupEntryType",
                                [](JournalFixture& f, Interaction& ui) {
                                    dropIn(f.db(), "TipoComp");
                                    ChartLookup(f.db(), ui).entryType(u"FC"_s);
                                }},
                    FailingStep{"EntrySearch",
                                [](JournalFixture& f, Interaction& ui) {
                                    dropIn(f.db(), "Asientos_Items");
                                    dropIn(f.db(), "Asientos");
                                    EntrySearch(f.db(), ui).entries(EntryKind::Ordinary);
                                }},
                    FailingStep{"WorkLinesRead",
                                [](JournalFixture& f, Interaction& ui) {
                                    WorkLines lines(f.scratch(), ui);
                                    lines.create();
                                    dropIn(f.scratch(), "AsieTmp");
                                    lines.read();
                                }},
                    FailingStep{"WorkLinesReplace",
                                [](JournalFixture& f, Interaction& ui) {
                                    WorkLines lines(f.scratch(), ui);
                                    lines.create();
                                    dropIn(f.scratch(), "AsieTmp");
                                    lines.replace({WorkLine{u"1101"_s, {}, {}, {}, u"10"_s, {}}});
                                }},
                    FailingStep{"LedgerSelectionRecreate",
                                [](JournalFixture& f, Interaction& ui) {
                                    LedgerSelection selection(f.db(), f.scratch(), ui);
                                    dropIn(f.db(), "PlanCuentas");
                                    selection.recreate();
                                }},
                    FailingStep{"LedgerSelectionToggle",
                                [](JournalFixture& f, Interaction& ui) {
                                    LedgerSelection selection(f.db(), f.scratch(), ui);
                                    selection.recreate();
                                    dropIn(f.scratch(), "Mayor_CuenTmp");
                                    selection.toggle(u"1101"_s);
                                }}),
    [](const testing::TestParamInfo<FailingStep>& info) { return info.param.name; });

TEST(ServiceRetry, ARetriedStepThatSucceedsAsksNothing) {
    JournalFixture f;
    ScriptedInteraction ui;
    ChartLookup chart(f.db(), ui);
    ASSERT_TRUE(chart.account(u"1101"_s).has_value());
    EXPECT_EQ(chart.account(u"1101"_s)->name, u"Caja"_s);
    EXPECT_FALSE(chart.account(u"9999"_s).has_value());
    EXPECT_TRUE(ui.events().empty());
}

// --- a drop that fails for another reason than a missing table ---------------------------

struct WorkTableRebuild {
    const char* name;
    const char* table;
    // Drops and creates the service's work table on `scratch`.
    std::function<void(JournalFixture&, jet::Database& scratch, Interaction&)> rebuild;
};

class WorkTableDrop : public testing::TestWithParam<WorkTableRebuild> {};

// The first write of the drop fails once: the user is asked about that failure (a disk
// error), not about the stale table the create would then find, and after Retry the table
// is empty again.
TEST_P(WorkTableDrop, AFailedDropIsAskedAboutAndRetriedNotPassedOver) {
    test::FaultVfs::install();
    JournalFixture f;
    auto scratch = jet::Database::open(f.dir.file("Faulty.mdb"),
                                       {.create = true, .vfs = test::FaultVfs::kName});
    ScriptedInteraction ui;
    const WorkTableRebuild& c = GetParam();
    c.rebuild(f, *scratch, ui);
    const std::string table = c.table;
    scratch->execute("DELETE FROM " + table);
    scratch->execute("INSERT INTO " + table + " (" + (table == "DETALLES" ? "DETALLE" : "Cuenta") +
                     ") VALUES ('viejo')");
    ui.queueAnswer(Answer::Retry);
    test::FaultVfs::reset();
    test::FaultVfs::failAfter(1);
    c.rebuild(f, *scratch, ui);
    const int failures = test::FaultVfs::failureCount();
    test::FaultVfs::reset();
    EXPECT_EQ(failures, 1);
    const auto questions = ui.eventsOf(Kind::Question);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(questions[0].text.startsWith(u"Se ha producido el error "_s +
                                             QString::number(jet::kErrDiskIo)))
        << questions[0].text.toStdString();
    jet::Cursor rows = scratch->query("SELECT Count(*) FROM " + table);
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.value(0).toInt(), 0) << "the stale row is gone";
}

INSTANTIATE_TEST_SUITE_P(
    Services, WorkTableDrop,
    testing::Values(WorkTableRebuild{"LineDescriptions", "DETALLES",
                                     [](JournalFixture&, jet::Database& scratch, Interaction& ui) {
                                         LineDescriptions(scratch, ui).offer({});
                                     }},
                    WorkTableRebuild{"WorkLines", "AsieTmp",
                                     [](JournalFixture&, jet::Database& scratch, Interaction& ui) {
                                         WorkLines(scratch, ui).create();
                                     }},
                    WorkTableRebuild{
                        "EntryTemplateLists", "Debe",
                        [](JournalFixture& f, jet::Database& scratch, Interaction& ui) {
                            EntryTemplates(f.db(), scratch, ui).createLists();
                        }}),
    [](const testing::TestParamInfo<WorkTableRebuild>& info) { return info.param.name; });

} // namespace
} // namespace zorv
