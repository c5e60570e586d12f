// Entry templates: what the editor reads and applies, the window's two lists, and saving
// and deleting a type's template.
#include "core/journal/entry_templates.h"
#include "journal_fixtures.h"
#include "printers.h"

#include <gtest/gtest.h>

#include <array>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

using test::JournalFixture;

// Each test gets a fresh fixture with the work table and both template lists already built, and
// the entry templates and work lines both ask through the fixture's own interaction.
class TemplatesFixture : public testing::Test {
protected:
    TemplatesFixture()
        : templates(f.db(), f.scratch(), f.ui)
        , work(f.scratch(), f.ui) {
        // The work table has to exist before a test can append to it or read from it, and the
        // lists are built here so that setList and loadLists have something to fill.
        work.create();
        templates.createLists();
    }

    // Modelos rows as Codigo|Cuenta|DH, in stored order.
    std::vector<std::string> stored() { return f.rows("SELECT Codigo, Cuenta, DH FROM Modelos"); }
    // Side 0 is stored as debit and side 1 as credit: the editor test below reads 0 back as "D"
    // and 1 as "H".
    void seed(const char* code, const char* account, int side) {
        f.db().execute(
            "INSERT INTO Modelos (Codigo, Cuenta, DH) VALUES (?, ?, ?)",
            {jet::Value::text(code), jet::Value::text(account), jet::Value::integer(side)});
    }

    // This member is declared before the other two on purpose: members are built in declaration
    // order, and both initializers above use its databases and its interaction.
    JournalFixture f;
    EntryTemplates templates;
    WorkLines work;
};

// The template's rows replace the typed line in stored order, and the account, side and chart name
// are taken from each row. An account that is gone from the chart keeps an empty name, and a row
// with no DH reads as debit.
TEST_F(TemplatesFixture, EditorReplacesTheLinesWithTheTemplate) {
    seed("FC", "5101", 0);
    seed("FC", "9999", 0); // gone from the chart: no name
    seed("FC", "2101", 1);
    f.db().execute("INSERT INTO Modelos (Codigo, Cuenta) VALUES ('FC', '1102')"); // DH missing
    work.append({u"1101"_s, {}, u"Caja"_s, u"tipeado antes"_s, u"10"_s, {}});
    // The leading space in the type code still finds the FC template.
    ASSERT_TRUE(templates.applyTo(u" FC"_s, work));
    const auto lines = work.read();
    ASSERT_EQ(lines.size(), 4u);
    const std::vector<std::array<QString, 3>> expected = {{u"5101"_s, u"D"_s, u"Compras"_s},
                                                          {u"9999"_s, u"D"_s, u""_s},
                                                          {u"2101"_s, u"H"_s, u"Proveedores"_s},
                                                          {u"1102"_s, u"D"_s, u"Banco"_s}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].account, expected[i][0]);
        EXPECT_EQ(lines[i].side, expected[i][1]);
        EXPECT_EQ(lines[i].name, expected[i][2]);
        // The concatenation is empty only when debit, credit and description are all empty, so one
        // check clears all three.
        EXPECT_EQ(lines[i].debit + lines[i].credit + lines[i].description, u""_s);
    }
}

// `typedBefore` says whether one line is appended before applyTo runs; `lines` is the count
// expected afterwards.
struct NoTemplateCase {
    const char* name;
    bool typedBefore;
    std::size_t lines;
};

class TemplatesWithoutTemplate : public TemplatesFixture,
                                 public testing::WithParamInterface<NoTemplateCase> {};

// AG has no template, so applyTo returns false. A typed line is left as it was, and an empty work
// table gets one blank line, so both cases end with one line.
TEST_P(TemplatesWithoutTemplate, LeaveTypedLinesOrStartOneBlankLine) {
    if (GetParam().typedBefore) work.append({u"1101"_s, {}, {}, {}, u"10"_s, {}});
    EXPECT_FALSE(templates.applyTo(u"AG"_s, work));
    const auto lines = work.read();
    ASSERT_EQ(lines.size(), GetParam().lines);
    EXPECT_EQ(lines[0].account, GetParam().typedBefore ? u"1101"_s : u""_s);
}

INSTANTIATE_TEST_SUITE_P(Cases, TemplatesWithoutTemplate,
                         testing::Values(NoTemplateCase{"EmptyWorkTable", false, 1},
                                         NoTemplateCase{"LinesTyped", true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only FC's DH 0 rows go to the debit list, in stored order and with chart names. The credit side
// has no rows and gets one blank line. The AG row is left out of both lists.
TEST_F(TemplatesFixture, ListsLoadEachSideWithABlankLineWhenEmpty) {
    seed("FC", "5101", 0);
    seed("FC", "1101", 0);
    seed("AG", "2101", 1);
    templates.loadLists(u"FC"_s);
    const auto debit = templates.list(TemplateSide::Debit);
    ASSERT_EQ(debit.size(), 2u);
    EXPECT_EQ(debit[0].account, u"5101"_s);
    EXPECT_EQ(debit[0].name, u"Compras"_s);
    EXPECT_EQ(debit[1].name, u"Caja"_s);
    const auto credit = templates.list(TemplateSide::Credit);
    ASSERT_EQ(credit.size(), 1u);
    EXPECT_EQ(credit[0].account, u""_s);
    EXPECT_TRUE(templates.hasTemplate(u"FC"_s));
    EXPECT_FALSE(templates.hasTemplate(u"ZZ"_s));
}

// When `modify` is true, the type's stored rows are replaced; when it is false, the list lines are
// added after them.
struct SaveCase {
    const char* name;
    bool modify;
    std::vector<TemplateListLine> debit;
    std::vector<TemplateListLine> credit;
    std::vector<std::string> stored; // after the save, Codigo|Cuenta|DH
};

class TemplatesSave : public TemplatesFixture, public testing::WithParamInterface<SaveCase> {};

// FC holds 4101 on the credit side before each case; AG holds 1101.
TEST_P(TemplatesSave, StoresDebitLinesFirstAndSkipsBlankAccounts) {
    // AG is seeded first, so its row heads the stored order, and every case checks that the save
    // never touches it.
    seed("AG", "1101", 0);
    seed("FC", "4101", 1);
    templates.setList(TemplateSide::Debit, GetParam().debit);
    templates.setList(TemplateSide::Credit, GetParam().credit);
    ASSERT_TRUE(templates.save(u"FC"_s, GetParam().modify));
    EXPECT_EQ(stored(), GetParam().stored);
}

// ModifyReplaces drops the blank "  " line, stores " 1102" trimmed, and writes debit before
// credit, so 4101 is gone. AddKeepsWhatIsThere keeps 4101 and then appends 5101.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplatesSave,
    testing::Values(
        SaveCase{"ModifyReplaces",
                 true,
                 {{u"5101"_s, {}}, {u"  "_s, {}}, {u" 1102"_s, {}}},
                 {{u"2101"_s, {}}},
                 {"AG|1101|0", "FC|5101|0", "FC|1102|0", "FC|2101|1"}},
        SaveCase{"SameAccountOnBothSides",
                 true,
                 {{u"1101"_s, {}}},
                 {{u"1101"_s, {}}},
                 {"AG|1101|0", "FC|1101|0", "FC|1101|1"}},
        SaveCase{
            "OnlyBlankLinesDeletesTheTemplate", true, {{u""_s, {}}}, {{u" "_s, {}}}, {"AG|1101|0"}},
        SaveCase{"AddKeepsWhatIsThere",
                 false,
                 {{u"5101"_s, {}}},
                 {},
                 {"AG|1101|0", "FC|4101|1", "FC|5101|0"}}),
    [](const auto& info) { return std::string(info.param.name); });

// remove returns true and deletes FC's debit and credit rows. AG's row stays.
TEST_F(TemplatesFixture, RemoveDeletesOnlyThatType) {
    seed("FC", "5101", 0);
    seed("FC", "2101", 1);
    seed("AG", "1101", 0);
    ASSERT_TRUE(templates.remove(u"FC"_s));
    EXPECT_EQ(stored(), std::vector<std::string>{"AG|1101|0"});
}

// Only the debit list was filled here, and the credit list still holds its initial blank line.
// Both lists must end with exactly one blank line.
TEST_F(TemplatesFixture, ResetLeavesOneBlankLinePerList) {
    templates.setList(TemplateSide::Debit, {{u"5101"_s, u"Compras"_s}, {u"1101"_s, u"Caja"_s}});
    templates.resetLists();
    for (TemplateSide side : {TemplateSide::Debit, TemplateSide::Credit}) {
        const auto lines = templates.list(side);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].account, u""_s);
    }
}

} // namespace
} // namespace zorv
