// Bulk deletion by date and number range: which entries go (with their lines), the count in
// the question, an empty range that reports 0 without asking, No that changes nothing, and a
// deleted grouping entry that leaves no member pointing to it.
#include "core/journal/book_check.h"
#include "core/journal/bulk_deletion.h"
#include "journal_fixtures.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

using test::cashSale;
using test::dateOf;
using Status = BulkDeletionResult::Status;

// Entries 2 (10/01), 3 and 4 (15/02), 5 (20/03) and 6 (31/12/2024).
class DeletionBook : public test::JournalFixture {
public:
    // Each date gets the next number starting at 2, so the book holds five entries, 2 to 6, in
    // date order. Entry 4 shares 15/02 with entry 3, which lets a one-day range take two entries.
    DeletionBook() {
        const char* dates[] = {"10/01/2024", "15/02/2024", "15/02/2024", "20/03/2024",
                               "31/12/2024"};
        qint64 n = 2;
        for (const char* d : dates)
            save(cashSale(n++).on(QString::fromLatin1(d)));
    }
    // Returns the remaining entry numbers as text in numeric order, in the same form as
    // `DeletionCase::left`.
    std::vector<std::string> numbers() {
        return rows("SELECT Asiento FROM Asientos ORDER BY Asiento");
    }
};

// One deletion range with its expected outcome. `from` and `to` are dd/mm/yyyy dates. `first` and
// `last` are optional number bounds that must also hold. `left` lists the entry numbers that
// should survive.
struct DeletionCase {
    const char* name;
    const char* from;
    const char* to;
    std::optional<qint64> first, last;
    std::vector<std::string> left;
};

class BulkDeletions : public testing::TestWithParam<DeletionCase> {};

TEST_P(BulkDeletions, DeleteTheRangeWholeAfterAskingWithTheCount) {
    DeletionBook f;
    const DeletionCase& c = GetParam();
    const BulkDeletionRange range{dateOf(c.from), dateOf(c.to), c.first, c.last};
    // The book starts with five entries, so the expected count is what the case does not leave.
    // For DatesOnly, 2 and 6 remain, so 3 are deleted: 3, 4 and 5.
    const qint64 expected = 5 - qint64(c.left.size());
    // A Yes is queued only when something should go, because an empty range must finish without
    // asking anything.
    if (expected) f.ui.queueAnswer(Answer::Yes);
    const BulkDeletionResult r = BulkDeletion(f.db(), f.ui).run(range);
    EXPECT_EQ(r.status, Status::Done);
    EXPECT_EQ(r.deleted, expected);
    // The message also covers the empty case: zero matches still give Done and "Se eliminaron 0
    // Asientos".
    EXPECT_EQ(r.message(), u"Se eliminaron "_s + QString::number(expected) + u" Asientos"_s);
    const auto questions = f.ui.eventsOf(ScriptedInteraction::Kind::Question);
    if (expected) {
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].text,
                  u"Se eliminarán "_s + QString::number(expected) + u" asientos. ¿ Confirma ?"_s);
        EXPECT_EQ(questions[0].title, u"Confirmacion"_s);
    } else {
        EXPECT_TRUE(questions.empty()) << "an empty range asks nothing";
    }
    EXPECT_EQ(f.numbers(), c.left);
    // No line may remain whose entry header is gone, so lines must be deleted together with their
    // entries.
    EXPECT_EQ(f.count("SELECT Count(*) FROM Asientos_Items WHERE Asiento NOT IN "
                      "(SELECT Asiento FROM Asientos)"),
              0);
    EXPECT_TRUE(checkBook(f.db()).empty());
}

// NumbersNarrowTheDates: February takes 3 and 4, and the numbers 4 to 6 take 4, 5 and 6. Both must
// hold, so only 4 goes. A reversed number range, a reversed date range or the range 0 to 0 matches
// nothing and deletes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, BulkDeletions,
    testing::Values(
        DeletionCase{"DatesOnly", "01/02/2024", "31/03/2024", {}, {}, {"2", "6"}},
        DeletionCase{"OneDay", "15/02/2024", "15/02/2024", {}, {}, {"2", "5", "6"}},
        DeletionCase{"DatesAndNumbers", "01/01/2024", "31/12/2024", 3, 5, {"2", "6"}},
        DeletionCase{
            "NumbersNarrowTheDates", "01/02/2024", "28/02/2024", 4, 6, {"2", "3", "5", "6"}},
        DeletionCase{
            "DatesNarrowTheNumbers", "01/03/2024", "31/12/2024", 1, 9999999, {"2", "3", "4"}},
        DeletionCase{"ZeroNumbers", "01/01/2024", "31/12/2024", 0, 0, {"2", "3", "4", "5", "6"}},
        DeletionCase{
            "NumbersReversed", "01/01/2024", "31/12/2024", 5, 3, {"2", "3", "4", "5", "6"}},
        DeletionCase{
            "DatesReversed", "31/12/2024", "01/01/2024", {}, {}, {"2", "3", "4", "5", "6"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Answering No ends with Declined, and every line row is compared whole against its state before
// the run.
TEST(BulkDeletion, NoChangesNothing) {
    DeletionBook f;
    const auto before = f.rows("SELECT * FROM Asientos_Items ORDER BY ID");
    f.ui.queueAnswer(Answer::No);
    const BulkDeletionResult r =
        BulkDeletion(f.db(), f.ui).run({dateOf("01/01/2024"), dateOf("31/12/2024"), {}, {}});
    EXPECT_EQ(r.status, Status::Declined);
    EXPECT_EQ(f.rows("SELECT * FROM Asientos_Items ORDER BY ID"), before);
}

TEST(BulkDeletion, ADeletedGroupingEntryFreesItsMembersAndAMemberLeavesItsGroupingEntry) {
    DeletionBook f;
    // Entry 5 becomes the grouping entry of 2 and 3, and 6 the grouping entry of 4. The range
    // 15/02 to 20/03 with numbers 4 to 5 picks exactly 4 and 5.
    f.group(5, {2, 3});
    f.group(6, {4});
    f.ui.queueAnswer(Answer::Yes);
    // 5 (grouping of 2 and 3) and 4 (member of 6) go.
    EXPECT_EQ(
        BulkDeletion(f.db(), f.ui).run({dateOf("15/02/2024"), dateOf("20/03/2024"), 4, 5}).deleted,
        2);
    // Members 2 and 3 lose their link to the deleted 5 (IdAgrupado 0). Entry 6 itself has no
    // IdAgrupado.
    EXPECT_EQ(f.rows("SELECT Asiento, IdAgrupado FROM Asientos ORDER BY Asiento"),
              (std::vector<std::string>{"2|0", "3|0", "6|0"}));
    // Entry 6 keeps Agrupado 'S' even though its only member, 4, is gone.
    EXPECT_EQ(f.rows("SELECT Agrupado FROM Asientos WHERE Asiento = 6"),
              std::vector<std::string>{"S"});
    EXPECT_TRUE(checkBook(f.db()).empty());
}

} // namespace
} // namespace zorv
