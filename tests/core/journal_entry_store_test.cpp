// The entry store on a real exercise: numbering, what a save writes in each mode, the
// refusals that come back (duplicate number, missing entry), the zero-total save, delete
// with the repair of grouping links, the balance check and loading into the work lines.
#include "core/journal/entry_store.h"
#include "jet/definitions.h"
#include "journal_fixtures.h"
#include "printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

using test::JournalEntry;
using test::JournalFixture;
using Status = SaveResult::Status;

// A balanced two-line entry: a debit on 1101 and a credit on 4101 of the same amount. Every entry
// built with `simple` writes exactly two lines.
JournalEntry simple(qint64 number, const QString& amount = u"100"_s) {
    return JournalEntry{}.number(number).debit(u"1101"_s, amount).credit(u"4101"_s, amount);
}

// --- numbering ---------------------------------------------------------------------------

struct NumberCase {
    const char* name;
    // Entries saved before the numbering is asked for, in the given order.
    std::vector<qint64> existing;
    qint64 proposed;          // nextNumber()
    const char* proposedText; // as the number field shows it
    qint64 takenByZero;       // what a save with number 0 takes
};

class EntryNumbering : public testing::TestWithParam<NumberCase> {};

TEST_P(EntryNumbering, ProposesAndTakesTheNextNumber) {
    JournalFixture f;
    for (qint64 n : GetParam().existing)
        f.save(simple(n));
    EXPECT_EQ(f.store().nextNumber(), GetParam().proposed);
    EXPECT_EQ(proposedNumberText(f.store().nextNumber()),
              QString::fromLatin1(GetParam().proposedText));
    const SaveResult saved =
        f.store().saveEntry(SaveMode::Add, simple(0).header(), simple(0).lines());
    EXPECT_EQ(saved.savedNumber(), GetParam().takenByZero);
}

// Gaps: the next number is the highest plus one (8), and gaps are not reused. Empty proposes 2,
// yet a save with 0 takes 1. Numbers 9999998 and 9999999 are ignored for numbering, so
// ReservedEntriesAreLeftOut behaves like Empty. The text is zero-padded to seven digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntryNumbering,
    testing::Values(
        NumberCase{"Empty", {}, 2, "0000002", 1}, NumberCase{"OpeningOnly", {1}, 2, "0000002", 2},
        NumberCase{"Gaps", {3, 7, 5}, 8, "0000008", 8},
        NumberCase{"ClosingEntryIsLeftOut", {4, 9999999}, 5, "0000005", 5},
        NumberCase{"ReservedEntriesAreLeftOut", {9999998, 9999999}, 2, "0000002", 1},
        NumberCase{"LastOrdinaryNumber", {9999996, 9999998}, 9999997, "9999997", 9999997},
        // Full: nothing to propose, and a save with number 0 is refused (see the rules).
        NumberCase{"OrdinaryRangeFull", {9999997, 9999999}, 0, "0000000", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- what a save writes ------------------------------------------------------------------

TEST(EntryStoreSave, WritesHeaderLinesAndCounterInLineOrder) {
    JournalFixture f;
    // The account has spaces around it. The amount uses a thousands dot and four decimals. A line
    // with a blank account and no amounts sits between two real lines, and 1102 has an empty
    // debit.
    const auto entry = JournalEntry{}
                           .number(12)
                           .on(u"15/03/2024"_s)
                           .type(u"fc"_s)
                           .detail(u"Compra de mercaderías"_s)
                           .debit(u" 5101 "_s, u"1.234,5678"_s, u"Mercaderías"_s)
                           .line({u"   "_s, {}, {}, u"renglón sin cuenta ni importe"_s, {}, {}})
                           .debit(u"1102"_s, u""_s)
                           .credit(u"2101"_s, u"1234,5678"_s, u"Proveedor SA"_s);
    const SaveResult r = f.store().saveEntry(SaveMode::Add, entry.header(), entry.lines());
    ASSERT_EQ(r.status, Status::Saved);
    EXPECT_EQ(r.number, 12);
    // On an add, Carga and Modificado both hold 20/03/2024, not the entry date, while FCOMP copies
    // Fecha. Pagado starts at 0, Agrupado at 'N' and IdAgrupado at 0. The type is stored lowercase
    // as typed.
    EXPECT_EQ(f.rows("SELECT Asiento, Fecha, TComp, Detalle, Carga, Modificado, Pagado, "
                     "Agrupado, IdAgrupado, FCOMP FROM Asientos"),
              (std::vector<std::string>{"12|15/03/2024|fc|Compra de mercaderías|20/03/2024|"
                                        "20/03/2024|0|N|0|15/03/2024"}));
    // The account is trimmed to 5101 and "1.234,5678" is stored as 1234,5678 with all four
    // decimals. The blank-account line is dropped. 1102 is kept with 0 on both sides, and each
    // line copies the entry date.
    EXPECT_EQ(f.rows("SELECT Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber FROM Asientos_Items "
                     "ORDER BY ID"),
              (std::vector<std::string>{"12|15/03/2024|5101|Mercaderías|1234,5678|0",
                                        "12|15/03/2024|1102||0|0",
                                        "12|15/03/2024|2101|Proveedor SA|0|1234,5678"}));
    // Numeros holds the saved number, 12.
    EXPECT_EQ(f.count("SELECT Asiento FROM Numeros"), 12);
}

struct ZeroCase {
    const char* name;
    JournalEntry entry;
};

class EntryStoreZeroTotal : public testing::TestWithParam<ZeroCase> {};

// The grouping generator can ask for such a save: it must see that nothing was saved.
TEST_P(EntryStoreZeroTotal, WritesNothingAndSaysSo) {
    JournalFixture f;
    const SaveResult r =
        f.store().saveEntry(SaveMode::Add, GetParam().entry.header(), GetParam().entry.lines());
    // A zero-total save returns NothingToSave with saved number 0. It writes no header and no
    // counter row, and shows no message.
    EXPECT_EQ(r.status, Status::NothingToSave);
    EXPECT_EQ(r.savedNumber(), 0);
    EXPECT_FALSE(r.saved());
    EXPECT_EQ(f.count("SELECT Count(*) FROM Asientos"), 0);
    EXPECT_EQ(f.count("SELECT Asiento FROM Numeros"), 0);
    EXPECT_TRUE(f.ui.events().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EntryStoreZeroTotal,
    testing::Values(
        ZeroCase{"NoLines", JournalEntry{}.number(5)},
        ZeroCase{"AllAmountsZero",
                 JournalEntry{}.number(5).debit(u"1101"_s, u"0"_s).credit(u"4101"_s, u"0,00"_s)},
        ZeroCase{"BlankLinesOnly",
                 JournalEntry{}.number(5).debit(u""_s, u"0"_s).credit(u" "_s, u""_s)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EntryStoreSave, ModifyReplacesLinesAndKeepsWhatTheEntryWasCreatedWith) {
    JournalFixture f;
    f.save(simple(7).type(u"FC"_s));
    // Carga, Pagado and Agrupado are set to values a save would not write, so that the modify
    // below can show they survive. The #2/1/2024# literal is month first and reads back as
    // 01/02/2024.
    f.db().execute("UPDATE Asientos SET Carga = #2/1/2024#, Pagado = 5, Agrupado = 'X'");
    const auto changed = JournalEntry{}
                             .number(7)
                             .on(u"02/04/2024"_s)
                             .detail(u"Corregido"_s)
                             .debit(u"5101"_s, u"50"_s)
                             .debit(u"1102"_s, u"25"_s)
                             .credit(u"2101"_s, u"75"_s);
    const SaveResult r = f.store().saveEntry(SaveMode::Modify, changed.header(), changed.lines());
    ASSERT_EQ(r.status, Status::Saved);
    // Fecha and Detalle take the new values and Modificado gets 20/03/2024. Carga, Pagado and
    // Agrupado stay as set. TComp stays FC even though the changed entry sets no type.
    EXPECT_EQ(
        f.rows("SELECT Fecha, TComp, Detalle, Carga, Modificado, Pagado, Agrupado FROM Asientos"),
        (std::vector<std::string>{"02/04/2024|FC|Corregido|01/02/2024|20/03/2024|5|X"}));
    // The old lines on 1101 and 4101 are gone, and the three new lines carry the new date.
    EXPECT_EQ(f.rows("SELECT Cuenta, Fecha, Debe, Haber FROM Asientos_Items ORDER BY ID"),
              (std::vector<std::string>{"5101|02/04/2024|50|0", "1102|02/04/2024|25|0",
                                        "2101|02/04/2024|0|75"}));
}

struct MissingCase {
    const char* name;
    qint64 number;
};

class EntryStoreModifyMissing : public testing::TestWithParam<MissingCase> {};

// Another user deleted it (an editor that loaded it is told so: see the two-user tests).
TEST_P(EntryStoreModifyMissing, RefusesAndLeavesEverythingAsItWas) {
    JournalFixture f;
    f.save(simple(3));
    // The closing number 9999999 is saved with amount 10. Neither 4 nor 9999997 exists.
    f.save(simple(9999999, u"10"_s));
    const auto before =
        f.rows("SELECT Asiento, Cuenta, Debe, Haber FROM Asientos_Items ORDER BY ID");
    const auto entry = simple(GetParam().number, u"55"_s);
    const SaveResult r = f.store().saveEntry(SaveMode::Modify, entry.header(), entry.lines());
    EXPECT_EQ(r.status, Status::MissingEntry);
    EXPECT_EQ(r.savedNumber(), 0);
    EXPECT_EQ(r.message, u"Número de Asiento Inexistente"_s);
    EXPECT_EQ(r.icon, Icon::Error);
    EXPECT_EQ(f.rows("SELECT Asiento, Cuenta, Debe, Haber FROM Asientos_Items ORDER BY ID"),
              before);
    // The counter still shows 9999999. It follows the highest stored number, including the closing
    // entry, unlike `nextNumber`.
    EXPECT_EQ(f.count("SELECT Asiento FROM Numeros"), 9999999);
}

INSTANTIATE_TEST_SUITE_P(Cases, EntryStoreModifyMissing,
                         testing::Values(MissingCase{"NeverSaved", 4},
                                         MissingCase{"BelowTheClosingEntry", 9999997}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DuplicateCase {
    const char* name;
    std::vector<qint64> existing;
    qint64 number;
    const char* message;
};

class EntryStoreDuplicate : public testing::TestWithParam<DuplicateCase> {};

TEST_P(EntryStoreDuplicate, ProposesTheNextNumberAndWritesNothing) {
    JournalFixture f;
    for (qint64 n : GetParam().existing)
        f.save(simple(n));
    const auto entry = simple(GetParam().number, u"77"_s);
    const SaveResult r = f.store().saveEntry(SaveMode::Add, entry.header(), entry.lines());
    EXPECT_EQ(r.status, Status::DuplicateNumber);
    EXPECT_EQ(r.savedNumber(), 0);
    EXPECT_EQ(r.message, QString::fromUtf8(GetParam().message));
    EXPECT_EQ(r.icon, Icon::Warning);
    EXPECT_EQ(f.count("SELECT Count(*) FROM Asientos_Items WHERE Debe = 77"), 0);
    // Two lines per existing entry, from `simple`, and none from the refused save.
    EXPECT_EQ(f.count("SELECT Count(*) FROM Asientos_Items"),
              2 * qint64(GetParam().existing.size()));
}

// Taken: with 2, 5 and 8, the next number offered is 9. Number 9999999 is left out of numbering,
// so with 2 it offers 3. Number 9999998 is left out too, so with 9999996 it offers 9999997. Both
// numbers in the message are zero-padded.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntryStoreDuplicate,
    testing::Values(
        DuplicateCase{"Taken",
                      {2, 5, 8},
                      5,
                      "El número de asiento 0000005 ya existe. Nuevo número asignado: 0000009. "
                      "Intente grabar nuevamente"},
        DuplicateCase{"ClosingEntryLeftOut",
                      {2, 9999999},
                      2,
                      "El número de asiento 0000002 ya existe. Nuevo número asignado: 0000003. "
                      "Intente grabar nuevamente"},
        DuplicateCase{"InflationEntryLeftOut",
                      {9999998, 9999997 - 1},
                      9999996,
                      "El número de asiento 9999996 ya existe. Nuevo número asignado: 9999997. "
                      "Intente grabar nuevamente"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- delete ------------------------------------------------------------------------------

struct DeleteCase {
    const char* name;
    qint64 deleted;
    std::vector<std::string> left; // Asiento|Agrupado|IdAgrupado in number order
};

class EntryStoreDelete : public testing::TestWithParam<DeleteCase> {};

// 10 groups 3 and 4; 6 points to a grouping entry 77 that is gone.
TEST_P(EntryStoreDelete, RemovesTheEntryAndRepairsGroupingLinks) {
    JournalFixture f;
    for (qint64 n : {3, 4, 5, 6, 10})
        f.save(simple(n));
    // Entry 10 becomes the grouping entry of 3 and 4 before any delete. Entry 6 then gets a link
    // to 77, a number that was never saved.
    f.group(10, {3, 4});
    f.db().execute("UPDATE Asientos SET IdAgrupado = 77 WHERE Asiento = 6");
    // Deleting a number that does not exist (42) still returns true.
    ASSERT_TRUE(f.store().deleteEntry(GetParam().deleted));
    EXPECT_EQ(f.rows("SELECT Asiento, Agrupado, IdAgrupado FROM Asientos ORDER BY Asiento"),
              GetParam().left);
    EXPECT_EQ(f.count("SELECT Count(*) FROM Asientos_Items WHERE Asiento = " +
                      std::to_string(GetParam().deleted)),
              0);
    EXPECT_EQ(f.count("SELECT Count(*) FROM Asientos WHERE IdAgrupado > 0 AND IdAgrupado NOT IN "
                      "(SELECT Asiento FROM Asientos)"),
              0);
}

// Every case ends with 6 at IdAgrupado 0, so each delete also clears links to missing grouping
// entries. Deleting member 3 leaves 10 marked 'S' with 4 still in it. Deleting 10 sets 3 and 4
// back to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntryStoreDelete,
    testing::Values(
        DeleteCase{"GroupingEntryReleasesItsMembers", 10, {"3|N|0", "4|N|0", "5|N|0", "6|N|0"}},
        DeleteCase{"MemberLeavesTheGroupingEntry", 3, {"4|N|10", "5|N|0", "6|N|0", "10|S|0"}},
        DeleteCase{"OrdinaryEntry", 5, {"3|N|10", "4|N|10", "6|N|0", "10|S|0"}},
        DeleteCase{
            "MissingNumberStillRepairs", 42, {"3|N|10", "4|N|10", "5|N|0", "6|N|0", "10|S|0"}}),
    [](const auto& info) { return std::string(info.param.name); });

// On an empty book the counter is 2. After saving 9 and then 4 it is 9, the highest number, not
// the last one saved. With Numeros emptied, refreshing writes exactly one row.
TEST(EntryStoreCounter, HoldsTheHighestNumberOrTwo) {
    JournalFixture f;
    ASSERT_TRUE(f.store().refreshCounter());
    EXPECT_EQ(f.count("SELECT Asiento FROM Numeros"), 2);
    f.save(simple(9));
    f.save(simple(4));
    ASSERT_TRUE(f.store().refreshCounter());
    EXPECT_EQ(f.count("SELECT Asiento FROM Numeros"), 9);
    f.db().execute("DELETE FROM Numeros");
    ASSERT_TRUE(f.store().refreshCounter());
    EXPECT_EQ(f.rows("SELECT Asiento FROM Numeros"), std::vector<std::string>{"9"});
}

// --- balance check -----------------------------------------------------------------------

struct ConfirmCase {
    const char* name;
    JournalEntry entry;
    bool balanced;
};

class EntryStoreConfirm : public testing::TestWithParam<ConfirmCase> {};

// The rows go in directly: the store itself never writes an unbalanced entry.
TEST_P(EntryStoreConfirm, TellsWhetherTheStoredEntryBalances) {
    JournalFixture f;
    // The #3/1/2024# literal is month first.
    f.db().execute("INSERT INTO Asientos (Asiento, Fecha) VALUES (5, #3/1/2024#)");
    // `postLines` turns the typed lines into posted amounts, which are inserted straight into
    // entry 5.
    for (const PostedLine& line : postLines(GetParam().entry.lines()).lines)
        f.db().execute(
            "INSERT INTO Asientos_Items (Asiento, Cuenta, Debe, Haber) VALUES (5, ?, ?, ?)",
            {jet::Value::text(line.account.toStdString()), jet::Value::currency(line.debit),
             jet::Value::currency(line.credit)});
    EXPECT_EQ(f.store().confirmEntry(5), GetParam().balanced);
    // Entry 6 has neither a header nor lines, and counts as not balanced.
    EXPECT_FALSE(f.store().confirmEntry(6)); // no lines at all
    EXPECT_TRUE(f.ui.events().empty());
}

// Balancing is exact to four decimals. A difference of 0,0001 fails, while 0,0001 on each side
// balances, and 33,33 + 66,67 equals 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntryStoreConfirm,
    testing::Values(
        ConfirmCase{"Balanced", simple(5, u"0,0001"_s), true},
        ConfirmCase{
            "OffByATenThousandth",
            JournalEntry{}.number(5).debit(u"1101"_s, u"100,0001"_s).credit(u"4101"_s, u"100"_s),
            false},
        ConfirmCase{"ManyLines",
                    JournalEntry{}
                        .number(5)
                        .debit(u"1101"_s, u"33,33"_s)
                        .debit(u"1102"_s, u"66,67"_s)
                        .credit(u"4101"_s, u"100"_s),
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EntryStoreConfirm, ShowsAnEngineErrorAndSaysNo) {
    JournalFixture f;
    f.save(simple(5));
    // Removing the stored query `qryTotalDebeHaberByAsiento` makes the balance check fail inside
    // the engine.
    jet::deleteQueryDef(f.db(), "qryTotalDebeHaberByAsiento");
    // On that failure `confirmEntry` returns false and shows one error message with text.
    EXPECT_FALSE(f.store().confirmEntry(5));
    const auto messages = f.ui.eventsOf(ScriptedInteraction::Kind::Message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].icon, Icon::Error);
    EXPECT_FALSE(messages[0].text.isEmpty());
}

// --- loading -----------------------------------------------------------------------------

TEST(EntryStoreLoad, FillsTheWorkLinesAsTheEditorShowsThem) {
    JournalFixture f;
    f.save(JournalEntry{}
               .number(5)
               .on(u"15/03/2024"_s)
               .type(u"FC"_s)
               .detail(u"Compra"_s)
               .debit(u"5101"_s, u"1234,567"_s, u"Mercaderías"_s)
               .debit(u"1102"_s, u"0,003"_s)
               .credit(u"2101"_s, u"1234,57"_s));
    // Account 1102 is removed from the chart so that its line loads with an empty name. IdAgrupado
    // 10 is set on every entry.
    f.db().execute("DELETE FROM PlanCuentas WHERE Numero = '1102'");
    f.db().execute("UPDATE Asientos SET IdAgrupado = 10");
    WorkLines work(f.scratch());
    work.create();
    const LoadedEntry loaded = f.store().loadIntoWorkLines(5, work);
    EXPECT_EQ(loaded.mode, SaveMode::Modify);
    ASSERT_TRUE(loaded.entry);
    EXPECT_EQ(loaded.entry->date, test::dateOf("15/03/2024"));
    EXPECT_EQ(loaded.entry->type, u"FC"_s);
    EXPECT_EQ(loaded.entry->description, u"Compra"_s);
    // `groupedInto` is the loaded IdAgrupado (10), and the entry is not a grouping entry.
    EXPECT_EQ(loaded.entry->groupedInto, 10);
    EXPECT_FALSE(loaded.entry->isGroupingEntry());
    const auto lines = work.read();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].account, u"5101"_s);
    // The name comes from the chart, "Compras", while the saved "Mercaderías" loads as the
    // description.
    EXPECT_EQ(lines[0].name, u"Compras"_s);
    EXPECT_EQ(lines[0].description, u"Mercaderías"_s);
    // Amounts load rounded to two decimals: 1234,567 shows as 1234,57. A zero side shows as empty.
    EXPECT_EQ(lines[0].debit, u"1234,57"_s);
    EXPECT_EQ(lines[0].credit, u""_s);
    EXPECT_EQ(lines[1].name, u""_s);  // the account left the chart
    EXPECT_EQ(lines[1].debit, u""_s); // 0,003 shows as 0,00: empty
    EXPECT_EQ(lines[2].credit, u"1234,57"_s);
}

struct EmptyLoadCase {
    const char* name;
    bool header;
};

class EntryStoreLoadEmpty : public testing::TestWithParam<EmptyLoadCase> {};

TEST_P(EntryStoreLoadEmpty, StartsAnAddWithOneBlankLine) {
    JournalFixture f;
    if (GetParam().header)
        f.db().execute("INSERT INTO Asientos (Asiento, Fecha, Detalle) VALUES (8, #3/5/2024#, 'Sin "
                       "renglones')");
    WorkLines work(f.scratch());
    work.create();
    // A work line placed before the load shows that loading replaces what the work lines held.
    work.append({u"1101"_s, {}, {}, {}, u"5"_s, {}});
    const LoadedEntry loaded = f.store().loadIntoWorkLines(8, work);
    EXPECT_EQ(loaded.mode, SaveMode::Add);
    // In Add mode the header is still returned when one exists, for example number 8 with its
    // description. A free number returns none.
    EXPECT_EQ(loaded.entry.has_value(), GetParam().header);
    if (loaded.entry) {
        EXPECT_EQ(loaded.entry->description, u"Sin renglones"_s);
    }
    const auto lines = work.read();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].account, u""_s);
    // The single blank line in Add mode has "0" on both sides, not empty texts.
    EXPECT_EQ(lines[0].debit, u"0"_s);
    EXPECT_EQ(lines[0].credit, u"0"_s);
}

INSTANTIATE_TEST_SUITE_P(Cases, EntryStoreLoadEmpty,
                         testing::Values(EmptyLoadCase{"HeaderWithoutLines", true},
                                         EmptyLoadCase{"FreeNumber", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zorv
