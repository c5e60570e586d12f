// The rules of the book as the store enforces them for every writer: each broken once is
// refused with a message naming the entry and the line, and nothing is written; the
// reserved numbers through their own entry point; two users saving or deleting one entry.
#include "core/journal/entry_store.h"
#include "core/journal/posting.h"
#include "journal_fixtures.h"
#include "printers.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

using test::cashSale;
using test::JournalEntry;
using test::JournalFixture;
using Status = SaveResult::Status;

// --- every rule broken once ------------------------------------------------------------

struct RuleCase {
    // Names the instance and, through the lambda at the end of the list, the test.
    const char* name;
    std::vector<qint64> existing; // saved first (reserved ones through their generator)
    std::function<void(JournalFixture&)> meanwhile; // after the lines were drafted
    JournalEntry entry;
    SaveMode mode;
    // Ordinary goes through saveEntry, any other owner through saveReservedEntry.
    NumberOwner kind;
    // The exact text the user would read, counting lines from renglón 1.
    const char* message;
    // The zero-based index of the refused line, renglón minus 1, or -1 when the whole entry or its
    // number is refused.
    int line;
};

// Every RuleCase runs through the same body in a fresh fixture.
class BookRules : public testing::TestWithParam<RuleCase> {};

TEST_P(BookRules, RefuseTheSaveAndWriteNothing) {
    const RuleCase& c = GetParam();
    JournalFixture f;
    // Each existing number saved as a plain cash sale.
    for (qint64 n : c.existing)
        f.save(cashSale(n));
    // Runs after the existing entries are saved and before the attempt.
    if (c.meanwhile) c.meanwhile(f);
    // Headers with Modificado, lines and the counter in Numeros are taken before the attempt; a
    // refusal must leave all three equal, so neither a partial write nor a used-up number slips
    // through.
    const auto headers = f.rows("SELECT Asiento, Modificado FROM Asientos ORDER BY Asiento");
    const auto lines =
        f.rows("SELECT Asiento, Cuenta, Debe, Haber FROM Asientos_Items ORDER BY ID");
    const auto counter = f.rows("SELECT Asiento FROM Numeros");
    const SaveResult r =
        c.kind == NumberOwner::Ordinary
            ? f.store().saveEntry(c.mode, c.entry.header(), c.entry.lines())
            : f.store().saveReservedEntry(c.kind, c.mode, c.entry.header(), c.entry.lines());
    EXPECT_EQ(r.status, Status::Refused);
    EXPECT_EQ(r.message, QString::fromUtf8(c.message));
    EXPECT_EQ(r.line, c.line);
    // A refusal reports number 0.
    EXPECT_EQ(r.savedNumber(), 0);
    EXPECT_EQ(f.rows("SELECT Asiento, Modificado FROM Asientos ORDER BY Asiento"), headers);
    EXPECT_EQ(f.rows("SELECT Asiento, Cuenta, Debe, Haber FROM Asientos_Items ORDER BY ID"), lines);
    EXPECT_EQ(f.rows("SELECT Asiento FROM Numeros"), counter);
    // The refusal comes back in the result; the store asked or showed nothing.
    EXPECT_TRUE(f.ui.events().empty());
}

void deleteAccountElsewhere(JournalFixture& f) {
    // A second connection deletes the account, so the store sees it only by reading the chart at
    // save time.
    f.openAgain()->execute("DELETE FROM PlanCuentas WHERE Numero = '4101'");
}

void makeGroupingElsewhere(JournalFixture& f) {
    // Setting IMPUTABLE = 1 turns 4101 into a grouping account, as the expected message says.
    f.openAgain()->execute("UPDATE PlanCuentas SET IMPUTABLE = 1 WHERE Numero = '4101'");
}

const auto kOrd = NumberOwner::Ordinary;
const auto kAdd = SaveMode::Add;

// Numbers 1 to 9999997 are ordinary, while 9999998 and 9999999 belong to the R.E.I. and closing
// processes; number 0 leaves the choice to the store, which is why cashSale(0) is refused once
// 9999997 exists.
INSTANTIATE_TEST_SUITE_P(
    Cases, BookRules,
    testing::Values(
        RuleCase{"AmountWithoutAccount",
                 {},
                 {},
                 JournalEntry{}.number(5).debit(u"1101"_s, u"100"_s).credit(u" "_s, u"100"_s),
                 kAdd,
                 kOrd,
                 "Asiento 0000005, renglón 2: tiene importe y no tiene cuenta",
                 1},
        RuleCase{"AmountThatDoesNotRead",
                 {},
                 {},
                 cashSale(5).debit(u"1102"_s, u"12,34567"_s),
                 kAdd,
                 kOrd,
                 "Asiento 0000005, renglón 3: el importe del DEBE \"12,34567\" no es un importe "
                 "válido",
                 2},
        RuleCase{"UnknownAccount",
                 {},
                 {},
                 JournalEntry{}.number(5).debit(u"1101"_s, u"100"_s).credit(u"9999"_s, u"100"_s),
                 kAdd,
                 kOrd,
                 "Asiento 0000005, renglón 2: El código no existe en el plan de cuentas (cuenta "
                 "9999)",
                 1},
        RuleCase{"GroupingAccount",
                 {},
                 {},
                 JournalEntry{}.number(5).debit(u"1"_s, u"100"_s).credit(u"4101"_s, u"100"_s),
                 kAdd,
                 kOrd,
                 "Asiento 0000005, renglón 1: La cuenta no debe ser una cuenta agrupadora (cuenta "
                 "1)",
                 0},
        RuleCase{"AccountDeletedByAnotherUser",
                 {},
                 deleteAccountElsewhere,
                 cashSale(5),
                 kAdd,
                 kOrd,
                 "Asiento 0000005, renglón 2: El código no existe en el plan de cuentas (cuenta "
                 "4101)",
                 1},
        RuleCase{"AccountMadeGroupingByAnotherUser",
                 {5},
                 makeGroupingElsewhere,
                 cashSale(5, u"300"_s),
                 SaveMode::Modify,
                 kOrd,
                 "Asiento 0000005, renglón 2: La cuenta no debe ser una cuenta agrupadora (cuenta "
                 "4101)",
                 1},
        // Without the check the debit sum wraps round to the negative credit.
        RuleCase{"TotalsOverflow",
                 {},
                 {},
                 JournalEntry{}
                     .number(5)
                     .debit(u"1101"_s, u"900000000000000"_s)
                     .debit(u"1102"_s, u"900000000000000"_s)
                     .credit(u"4101"_s, u"-44674407370955,1616"_s),
                 kAdd,
                 kOrd,
                 "Asiento 0000005, renglón 2: los totales exceden el rango de la moneda",
                 1},
        RuleCase{
            "UnbalancedByATenThousandth",
            {},
            {},
            JournalEntry{}.number(5).debit(u"1101"_s, u"100,0001"_s).credit(u"4101"_s, u"100"_s),
            kAdd,
            kOrd,
            "Asiento 0000005: El total del DEBE (100,0001) debe ser igual al total del HABER "
            "(100,0000)",
            -1},
        RuleCase{"InflationNumberTyped",
                 {},
                 {},
                 cashSale(9999998),
                 kAdd,
                 kOrd,
                 "El número de asiento 9999998 está reservado para el asiento de R.E.I., que sólo "
                 "graba su propio proceso",
                 -1},
        RuleCase{"ClosingEntryModified",
                 {9999999},
                 {},
                 cashSale(9999999, u"5"_s),
                 SaveMode::Modify,
                 kOrd,
                 "El número de asiento 9999999 está reservado para el asiento de cierre, que sólo "
                 "graba su propio proceso",
                 -1},
        RuleCase{"NumberBeyondTheRange",
                 {},
                 {},
                 cashSale(99999999999),
                 kAdd,
                 kOrd,
                 "El número de asiento 99999999999 está fuera del rango de los asientos (1 a "
                 "9999997)",
                 -1},
        RuleCase{"NegativeNumber",
                 {},
                 {},
                 cashSale(-3),
                 kAdd,
                 kOrd,
                 "El número de asiento -3 está fuera del rango de los asientos (1 a 9999997)",
                 -1},
        RuleCase{"OrdinaryRangeFull",
                 {9999997},
                 {},
                 cashSale(0),
                 kAdd,
                 kOrd,
                 "No quedan números de asiento libres: el asiento 9999997 ya existe y los números "
                 "9999998 y 9999999 están reservados",
                 -1},
        RuleCase{"ClosingGeneratorOnAnotherNumber",
                 {},
                 {},
                 cashSale(12),
                 kAdd,
                 NumberOwner::Closing,
                 "El asiento 0000012 no puede grabarse como asiento reservado",
                 -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BookRules, ReservedEntriesGoThroughTheirOwnGenerators) {
    JournalFixture f;
    for (NumberOwner kind : {NumberOwner::Inflation, NumberOwner::Closing}) {
        // Number 0 lets each generator take its own reserved number.
        const auto entry = cashSale(0, u"40"_s);
        const SaveResult r =
            f.store().saveReservedEntry(kind, SaveMode::Add, entry.header(), entry.lines());
        ASSERT_EQ(r.status, Status::Saved) << r.message.toStdString();
        // Inflation gets 9999998 and Closing 9999999, as the rows below show.
        EXPECT_EQ(r.number, reservedNumber(kind));
    }
    EXPECT_EQ(f.rows("SELECT Asiento FROM Asientos ORDER BY Asiento"),
              (std::vector<std::string>{"9999998", "9999999"}));
    EXPECT_EQ(f.store().nextNumber(), 2); // the ordinary numbering does not see them
}

// --- two users on one entry --------------------------------------------------------------

// Two stores on two connections to one file, each with its own editor state.
struct TwoUsers {
    // One fixture shared: both stores answer to the same ui and use the fixture's today.
    JournalFixture f;
    std::unique_ptr<jet::Database> otherDb = f.openAgain();
    EntryStore other{*otherDb, f.ui, test::fixtureToday};

    // A Modify draft stamped with the version the given store reads for entry 5 right now; the
    // save checks it to see whether the entry changed since.
    EntryDraft loadedDraft(EntryStore& store, const JournalEntry& entry) {
        EntryDraft draft = entry.draft(SaveMode::Modify);
        draft.loadedVersion = store.loadEntry(5)->version;
        return draft;
    }
    std::vector<std::string> lines() {
        return f.rows(
            "SELECT Cuenta, Debe, Haber FROM Asientos_Items WHERE Asiento = 5 ORDER BY ID");
    }
};

TEST(TwoUsers, TheSecondSaveOfAChangedEntryIsRefusedAndTheFirstStays) {
    TwoUsers u;
    u.f.save(cashSale(5));
    const auto mine = cashSale(5, u"250"_s), theirs = cashSale(5, u"999"_s);
    // Both users load before either saves, so both drafts carry the same version.
    const EntryDraft first = u.loadedDraft(u.f.store(), mine);
    const EntryDraft second = u.loadedDraft(u.other, theirs);
    // The first save changes the stored version, leaving the second draft stale.
    ASSERT_EQ(u.f.posting().post(first, mine.lines()).status, PostingResult::Status::Done);

    // The other user's posting, with its period read through its own connection.
    EntryPosting otherPosting(u.other, u.f.ui, ExercisePeriod::fromOptions(*u.otherDb));
    const PostingResult r = otherPosting.post(second, theirs.lines());
    EXPECT_EQ(r.status, PostingResult::Status::Failed);
    EXPECT_EQ(r.save.status, Status::ChangedMeanwhile);
    EXPECT_EQ(r.save.message, u"El asiento 0000005 fue modificado por otro usuario el 20/03/2024, "
                              u"desde que usted lo cargó."_s);
    // The refused save wrote nothing: the first user's 250 stays.
    EXPECT_EQ(u.lines(), (std::vector<std::string>{"1101|250|0", "4101|0|250"}));

    // Loaded again, the same user's save goes through.
    const EntryDraft reloaded = u.loadedDraft(u.other, theirs);
    EXPECT_EQ(otherPosting.post(reloaded, theirs.lines()).status, PostingResult::Status::Done);
    EXPECT_EQ(u.lines(), (std::vector<std::string>{"1101|999|0", "4101|0|999"}));
}

TEST(TwoUsers, AnEntryDeletedMeanwhileIsNeverWrittenBack) {
    TwoUsers u;
    u.f.save(cashSale(5));
    const auto theirs = cashSale(5, u"999"_s);
    const EntryDraft second = u.loadedDraft(u.other, theirs);
    // Deleted through the first store after the second one loaded it.
    ASSERT_TRUE(u.f.store().deleteEntry(5));

    EntryPosting otherPosting(u.other, u.f.ui, ExercisePeriod::fromOptions(*u.otherDb));
    // Switching the draft to Add does not get round the check: both modes return DeletedMeanwhile.
    for (SaveMode mode : {SaveMode::Modify, SaveMode::Add}) {
        EntryDraft draft = second;
        draft.mode = mode;
        const PostingResult r = otherPosting.post(draft, theirs.lines());
        EXPECT_EQ(r.save.status, Status::DeletedMeanwhile);
        EXPECT_EQ(r.save.message,
                  u"El asiento 0000005 fue eliminado por otro usuario desde que usted lo cargó."_s);
    }
    // Neither attempt recreates the entry or any of its lines.
    EXPECT_EQ(u.f.count("SELECT Count(*) FROM Asientos"), 0);
    EXPECT_TRUE(u.lines().empty());
}

} // namespace
} // namespace zorv
