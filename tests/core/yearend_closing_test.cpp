// The closing entry: the lines it writes for a book (netting, the grouping option, the
// R.E.I. entry, exact sums), the refusals that write nothing, its date, and a disk failure
// in the middle of a replacement that leaves the previous closing entry whole.
#include "core/yearend/closing_entry.h"
#include "db_fixtures.h"
#include "journal_fixtures.h"
#include "support/fault_vfs.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

using test::cashSale;
using test::JournalEntry;
using test::JournalFixture;
using Status = YearEndOutcome::Status;
using Lines = std::vector<std::string>;

// Entry 9999999 is the closing entry, as the Detalle check below shows, and ordering its lines by
// account gives a stable order to compare with the expected Cuenta|Debe|Haber rows.
const char* const kClosingLines =
    "SELECT Cuenta, Debe, Haber FROM Asientos_Items WHERE Asiento = 9999999 ORDER BY Cuenta";

// Queues one Yes for the confirmation question and builds the entry with the fixture's today, so
// each call is one complete, confirmed generation.
YearEndOutcome close(JournalFixture& f, bool grouping = false, const QString& type = u"FC"_s) {
    f.ui.queueAnswer(Answer::Yes);
    return ClosingEntry(f.db(), f.ui, test::fixtureToday).generate(type, grouping);
}

// Debits 5101 and credits 2101 by the same amount, so the entry balances on its own.
JournalEntry purchase(qint64 number, const QString& amount) {
    return JournalEntry{}.number(number).debit(u"5101"_s, amount).credit(u"2101"_s, amount);
}

// --- the lines of the entry ----------------------------------------------------------------

struct BookCase {
    const char* name;
    std::function<void(JournalFixture&)> book;
    bool grouping;
    Lines lines;                  // Cuenta|Debe|Haber
    // When true the test also checks that every account nets to zero once the closing entry is in
    // the book.
    bool everyEntryCounts = true; // false when the grouping filter leaves entries out
};

class ClosingLines : public testing::TestWithParam<BookCase> {};

TEST_P(ClosingLines, CloseEveryBalanceOnTheOppositeSide) {
    JournalFixture f;
    GetParam().book(f);
    const YearEndOutcome out = close(f, GetParam().grouping);
    ASSERT_EQ(out.status, Status::Generated) << out.message.toStdString();
    // Each account's balance comes back on the opposite side: 1101 holds a debit balance of
    // 150,25, so its closing line is a credit of 150,25.
    EXPECT_EQ(f.rows(kClosingLines), GetParam().lines);
    // The header carries the requested type and is dated at the closing date of the exercise's
    // options.
    EXPECT_EQ(f.rows("SELECT Detalle, TComp, Fecha FROM Asientos WHERE Asiento = 9999999"),
              Lines{"ASIENTO DE CIERRE|FC|31/12/2024"});
    // After the closing entry every account of the book is at zero.
    if (GetParam().everyEntryCounts) {
        // An empty result means Sum(Debe) equals Sum(Haber) for every account once the closing
        // lines are counted.
        EXPECT_EQ(f.rows("SELECT Cuenta FROM Asientos_Items GROUP BY Cuenta "
                         "HAVING Sum(Debe) <> Sum(Haber)"),
                  Lines{});
    }
}

// The expected totals show how entry 4 is treated: without the option the closing takes 100 + 50 +
// 7 = 157, leaving entry 4 out, and with it only 150 counts, entry 4's amount; either way the book
// does not net to zero, hence everyEntryCounts is false.
void groupedBook(JournalFixture& f) {
    f.save(cashSale(2, u"100"_s));
    f.save(cashSale(3, u"50"_s));
    f.save(cashSale(4, u"150"_s));
    f.save(cashSale(5, u"7"_s));
    f.group(4, {2, 3});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClosingLines,
    testing::Values(BookCase{"DebitAndCreditBalances",
                             [](JournalFixture& f) {
                                 f.save(cashSale(2, u"100"_s));
                                 // Amounts are written with a decimal comma, as they come back in
                                 // the rows.
                                 f.save(cashSale(3, u"50,25"_s));
                                 f.save(purchase(4, u"30"_s));
                             },
                             false,
                             {"1101|0|150,25", "2101|30|0", "4101|150,25|0", "5101|0|30"}},
                    BookCase{"AnAccountNettingToZeroGetsNoLine",
                             [](JournalFixture& f) {
                                 f.save(cashSale(2, u"100"_s));
                                 // Moves the 100 from 1101 to 1102, so 1101 nets to exactly zero
                                 // and gets no line in the closing entry.
                                 f.save(JournalEntry{}
                                            .number(3)
                                            .debit(u"1102"_s, u"100"_s)
                                            .credit(u"1101"_s, u"100"_s));
                             },
                             false,
                             {"1102|0|100", "4101|100|0"}},
                    BookCase{"WithoutGroupingOptionTheGroupingEntriesAreLeftOut",
                             groupedBook,
                             false,
                             {"1101|0|157", "4101|157|0"},
                             false},
                    BookCase{"WithGroupingOptionOnlyTheGroupingEntriesCount",
                             groupedBook,
                             true,
                             {"1101|0|150", "4101|150|0"},
                             false},
                    BookCase{"TheInflationEntryIsClosedToo",
                             [](JournalFixture& f) {
                                 f.save(cashSale(2, u"100"_s));
                                 // Entry 9999998 is the number the case calls the inflation entry,
                                 // and the closing still takes its lines in, closing 1102 and 5101
                                 // by 12,5.
                                 f.save(JournalEntry{}
                                            .number(9999998)
                                            .debit(u"1102"_s, u"12,5"_s)
                                            .credit(u"5101"_s, u"12,5"_s));
                             },
                             false,
                             {"1101|0|100", "1102|0|12,5", "4101|100|0", "5101|12,5|0"}},
                    BookCase{"FourDecimalsAreSummedExactly",
                             [](JournalFixture& f) {
                                 // 0,1 + 0,2 is not 0,3 in binary floating point; a tenth of a cent
                                 // lost per line would unbalance a long book.
                                 f.save(JournalEntry{}
                                            .number(2)
                                            .debit(u"1101"_s, u"0,1"_s)
                                            .credit(u"4101"_s, u"0,1"_s));
                                 f.save(JournalEntry{}
                                            .number(3)
                                            .debit(u"1101"_s, u"0,2"_s)
                                            .credit(u"4101"_s, u"0,2"_s));
                                 // After these updates entry 3 holds 0,0001 on each side, so 1101
                                 // sums 0,1 + 0,0001 = 0,1001, and any rounding would show in the
                                 // fourth decimal.
                                 f.db().execute(
                                     "UPDATE Asientos_Items SET Debe = 0.0001 WHERE Asiento = 3 "
                                     "AND Cuenta = '1101'");
                                 // The credit side is changed the same way, so entry 3 still
                                 // balances.
                                 f.db().execute(
                                     "UPDATE Asientos_Items SET Haber = 0.0001 WHERE Asiento = "
                                     "3 AND Cuenta = '4101'");
                             },
                             false,
                             {"1101|0|0,1001", "4101|0,1001|0"}}),
    [](const testing::TestParamInfo<BookCase>& info) { return info.param.name; });

TEST(ClosingEntry, GeneratingTwiceReplacesTheEntryWithTheSameOne) {
    JournalFixture f;
    f.save(cashSale(2, u"100"_s));
    ASSERT_EQ(close(f).status, Status::Generated);
    const Lines first = f.rows(kClosingLines);
    // The second run replaces the first entry, so its lines must come back identical and only one
    // header with that number may remain.
    ASSERT_EQ(close(f).status, Status::Generated);
    EXPECT_EQ(f.rows(kClosingLines), first);
    EXPECT_EQ(f.count("SELECT Count(*) FROM Asientos WHERE Asiento = 9999999"), 1);
    f.save(cashSale(3, u"1"_s)); // a late entry: the next closing takes it in
    ASSERT_EQ(close(f).status, Status::Generated);
    // The late sale is taken in: 100 + 1 = 101 on each side.
    EXPECT_EQ(f.rows(kClosingLines), (Lines{"1101|0|101", "4101|101|0"}));
}

TEST(ClosingEntry, WithoutAClosingDateTheEntryIsDatedToday) {
    JournalFixture f;
    f.save(cashSale(2, u"100"_s));
    // With no closing date in the options the entry falls back to the day given to ClosingEntry,
    // the fixture's today.
    f.db().execute("UPDATE Opciones SET EjerFecha2 = Null");
    ASSERT_EQ(close(f).status, Status::Generated);
    EXPECT_EQ(f.rows("SELECT Fecha FROM Asientos_Items WHERE Asiento = 9999999 GROUP BY Fecha"),
              Lines{"20/03/2024"});
}

// --- refusals: nothing written, the previous closing entry kept -------------------------

struct RefusalCase {
    const char* name;
    std::function<void(JournalFixture&)> book;
    const char* type;
    const char* message;               // the start of it
    // Rendered as entry|account|amount, with the amount as debit minus credit to four decimals, as
    // in 5.0000.
    std::vector<std::string> blocking; // "entry|account|amount"
};

class ClosingRefusals : public testing::TestWithParam<RefusalCase> {};

// Lines are put straight into the file, as an older program or a damaged copy leaves them.
void lineOn(JournalFixture& f, qint64 entry, const char* account, const char* debit,
            const char* credit) {
    // The row goes in through SQL and not through the journal, so a line can name an account
    // missing from the chart or leave its entry unbalanced; both amounts are dereferenced on the
    // assumption that the text is a valid decimal.
    f.db().execute("INSERT INTO Asientos_Items (Asiento, Cuenta, Debe, Haber, Fecha) VALUES "
                   "(?, ?, ?, ?, #03/01/2024#)",
                   {jet::Value::integer(entry), jet::Value::text(account),
                    jet::Value::currency(*jet::Currency::fromDecimal(debit)),
                    jet::Value::currency(*jet::Currency::fromDecimal(credit))});
}

// A successful closing runs first so there is an entry to keep, then a new sale and the case's
// damage; the refused run must leave those closing lines exactly as they were.
TEST_P(ClosingRefusals, WriteNothingAndKeepThePreviousClosingEntry) {
    JournalFixture f;
    f.save(cashSale(2, u"100"_s));
    ASSERT_EQ(close(f).status, Status::Generated);
    const Lines previous = f.rows(kClosingLines);
    f.save(cashSale(3, u"40"_s));
    GetParam().book(f);
    const YearEndOutcome out = close(f, false, QString::fromUtf8(GetParam().type));
    EXPECT_EQ(out.status, Status::Refused);
    EXPECT_TRUE(out.message.startsWith(QString::fromUtf8(GetParam().message)))
        << out.message.toStdString();
    // Turns each blocking line into the same entry|account|amount text the cases list, so order
    // and amounts are compared at once.
    std::vector<std::string> blocking;
    for (const BlockingLine& line : out.blocking)
        blocking.push_back(std::to_string(line.entry) + "|" + line.account.toStdString() + "|" +
                           line.amount.toString());
    EXPECT_EQ(blocking, GetParam().blocking);
    EXPECT_EQ(f.rows(kClosingLines), previous);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClosingRefusals,
    testing::Values(
        RefusalCase{"UnknownEntryType",
                    [](JournalFixture&) {},
                    "ZZ",
                    "Tipo de comprobante inexistente",
                    {}},
        RefusalCase{
            "BlankEntryType", [](JournalFixture&) {}, " ", "Tipo de comprobante inexistente", {}},
        RefusalCase{"ALineOnAMissingAccount",
                    [](JournalFixture& f) {
                        // 9999 is not in the chart, so its debit of 5 is reported as blocking
                        // although entry 3 balances.
                        lineOn(f, 3, "9999", "5", "0");
                        lineOn(f, 3, "1101", "0", "5");
                    },
                    "FC",
                    "El asiento no balancea. No se ha realizado el cierre",
                    {"3|9999|5.0000"}},
        // Two missing accounts that offset each other leave the totals equal: summing only
        // the chart's accounts would close the year with both left open.
        RefusalCase{"MissingAccountsThatOffsetEachOther",
                    [](JournalFixture& f) {
                        lineOn(f, 3, "8888", "0", "7");
                        // The amounts are debit minus credit: 8888 shows -7 and 9999 shows 7, and
                        // the sums are equal, so only the account check can catch them.
                        lineOn(f, 3, "9999", "7", "0");
                    },
                    "FC",
                    "El asiento no balancea. No se ha realizado el cierre",
                    {"3|8888|-7.0000", "3|9999|7.0000"}},
        RefusalCase{"AnUnbalancedBook",
                    [](JournalFixture& f) { lineOn(f, 3, "1102", "0.01", "0"); },
                    "FC",
                    "El asiento no balancea. No se ha realizado el cierre",
                    {}}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

TEST(ClosingEntry, AnEmptyChartOrBookIsToldAndNothingWritten) {
    JournalFixture f;
    // With the chart still in place, the empty book is what gets reported.
    EXPECT_EQ(close(f).message, u"No hay asientos registrados"_s);
    f.db().execute("DELETE FROM PlanCuentas");
    const YearEndOutcome out = close(f);
    // Once the chart is emptied, the missing accounts are reported instead.
    EXPECT_EQ(out.message, u"No hay cuentas"_s);
    EXPECT_EQ(out.icon, Icon::Information);
    // Neither refusal wrote a header, closing or otherwise.
    EXPECT_EQ(f.count("SELECT Count(*) FROM Asientos"), 0);
}

TEST(ClosingEntry, NoAnswersNothing) {
    JournalFixture f;
    f.save(cashSale(2, u"100"_s));
    f.ui.queueAnswer(Answer::No);
    // The No answers the confirmation question, so the run ends as Declined and no closing header
    // exists.
    EXPECT_EQ(ClosingEntry(f.db(), f.ui).generate(u"FC"_s, false).status, Status::Declined);
    EXPECT_EQ(f.count("SELECT Count(*) FROM Asientos WHERE Asiento = 9999999"), 0);
}

// --- a disk failure in the middle of the replacement ---------------------------------------

// Each write of the replacement fails in turn and the user cancels at the retry question:
// the previous closing entry is there whole every time, never half replaced, and the run
// that meets no failure writes the new one.
TEST(ClosingEntry, ADiskFailureAnywhereLeavesThePreviousClosingEntry) {
    // The fault VFS is installed before any handle opens a file through it by name below.
    test::FaultVfs::install();
    JournalFixture f;
    // Entries 2 to 39 each debit 1101 by 10 (380 in all); odd numbers credit 4101 and even numbers
    // 2101, 19 entries and 190 each.
    for (int n = 2; n < 40; ++n)
        f.save(JournalEntry{}
                   .number(n)
                   .debit(u"1101"_s, u"10"_s)
                   .credit(n % 2 ? u"4101"_s : u"2101"_s, u"10"_s));
    ASSERT_EQ(close(f).status, Status::Generated);
    const Lines previous = f.rows(kClosingLines);
    f.save(purchase(40, u"3"_s));
    // A second handle on the same file goes through the fault VFS, while the fixture's own handle
    // reads back, so the checks see what reached the file.
    auto faulty =
        jet::Database::open(f.dir.file("Empresa2024.mdb"),
                            {.password = test::fixturePassword(), .vfs = test::FaultVfs::kName});
    int failed = 0;
    // nth picks the write that fails; each round moves the failure one write later until a run
    // finishes before reaching it.
    for (int nth = 1;; ++nth) {
        test::FaultVfs::reset();
        test::FaultVfs::failAfter(nth, SQLITE_IOERR_WRITE);
        // The Yes answers the confirmation and the Cancel answers the retry question that follows
        // the failed write.
        f.ui.queueAnswer(Answer::Yes);
        f.ui.queueAnswer(Answer::Cancel);
        const YearEndOutcome out =
            ClosingEntry(*faulty, f.ui, test::fixtureToday).generate(u"FC"_s, false);
        // The count is read before reset clears it.
        const int failures = test::FaultVfs::failureCount();
        test::FaultVfs::reset();
        // No failure means the run made fewer than nth writes, so it must have generated the new
        // entry, and the loop ends.
        if (failures == 0) {
            ASSERT_EQ(out.status, Status::Generated);
            break;
        }
        ++failed;
        // Every failing round must end as Cancelled with the old lines and a single closing
        // header.
        EXPECT_EQ(out.status, Status::Cancelled) << "write " << nth;
        EXPECT_EQ(f.rows(kClosingLines), previous) << "write " << nth;
        EXPECT_EQ(f.count("SELECT Count(*) FROM Asientos WHERE Asiento = 9999999"), 1);
        // The cap stops the loop if every run keeps meeting a failure.
        ASSERT_LT(nth, 200);
    }
    // At least one write of the replacement was made to fail.
    EXPECT_GT(failed, 0);
    // The purchase of 3 adds 3 to 2101's credit (190 + 3 = 193) and a debit of 3 on 5101, and the
    // closing turns each balance over: 1101 credit 380, 2101 debit 193, 4101 debit 190, 5101
    // credit 3.
    EXPECT_EQ(f.rows(kClosingLines), (Lines{"1101|0|380", "2101|193|0", "4101|190|0", "5101|0|3"}));
}

} // namespace
} // namespace zorv
