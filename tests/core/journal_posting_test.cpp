// The posting rules and the editor's save and delete sequences: each rule's refusal with its
// message and field, the question about a grouping entry and what each answer leaves, the
// rollback of a failed save, the period and the checks of accounts and types.
#include "core/journal/posting.h"
#include "journal_fixtures.h"
#include "printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

using test::cashSale;
using test::JournalEntry;
using test::JournalFixture;
using Status = PostingResult::Status;
using Kind = ScriptedInteraction::Kind;

// --- the rules, in the editor's order ----------------------------------------------------

struct RuleCase {
    const char* name;
    JournalEntry entry;
    bool groupingEntry;
    Status status;
    const char* message; // "" when none
    EntryField field;
    // Zero-based, -1 for none. The messages count from one, so index 1 is "renglón 2".
    int line = -1; // the refusal's line
};

class PostingRules : public testing::TestWithParam<RuleCase> {};

TEST_P(PostingRules, RefuseOrIgnoreBeforeAnythingIsWritten) {
    JournalFixture f;
    EntryDraft draft = GetParam().entry.draft();
    // The draft builder leaves groupingEntry at its default, so each case sets it here.
    draft.groupingEntry = GetParam().groupingEntry;
    const PostingResult r = f.posting().post(draft, GetParam().entry.lines());
    EXPECT_EQ(r.status, GetParam().status);
    const QString message = QString::fromUtf8(GetParam().message);
    EXPECT_EQ(r.refusal ? r.refusal->message : QString(), message);
    if (r.refusal) {
        EXPECT_EQ(r.refusal->field, GetParam().field);
        EXPECT_EQ(r.refusal->icon, Icon::Warning);
        EXPECT_EQ(r.refusal->line, GetParam().line);
    }
    // Only Done writes, and exactly one entry. Ignored and Refused leave the table empty.
    EXPECT_EQ(f.count("SELECT Count(*) FROM Asientos"), r.status == Status::Done ? 1 : 0);
    EXPECT_TRUE(f.ui.events().empty()); // refusals come back; the window shows them
}

const char* const kPeriod = "No se respetan las fechas configuradas para el ejercicio";
const char* const kBadDate = "La fecha es incorrecta";
const char* const kControl = "La descripción no puede contener saltos de línea, tabulaciones ni "
                             "otros caracteres de control.";
const char* const kLineControl = "La descripción de la línea no puede contener saltos de línea, "
                                 "tabulaciones ni otros caracteres de control.";

// The rules run in the editor's order, so PeriodBeforeBalance (out of period and also unbalanced)
// is reported as the date. Numbers show as seven digits (5 as 0000005) and lines count from one.
// The description limits are counted in characters, so 51 "ñ" exceed 50. An entry whose debit
// total is zero is Ignored without a message. The accepted number range is 1 to 9999997.
INSTANTIATE_TEST_SUITE_P(
    Cases, PostingRules,
    testing::Values(
        RuleCase{"Saved", cashSale(5), false, Status::Done, "", EntryField::None},
        RuleCase{"GroupingEntryIsNeverSaved", cashSale(5), true, Status::Ignored, "",
                 EntryField::None},
        RuleCase{"FirstDayOfTheExercise", cashSale(5).on(u"01/01/2024"_s), false, Status::Done, "",
                 EntryField::None},
        RuleCase{"LastDayOfTheExercise", cashSale(5).on(u"31/12/2024"_s), false, Status::Done, "",
                 EntryField::None},
        RuleCase{"DayBefore", cashSale(5).on(u"31/12/2023"_s), false, Status::Refused, kPeriod,
                 EntryField::Date},
        RuleCase{"DayAfter", cashSale(5).on(u"01/01/2025"_s), false, Status::Refused, kPeriod,
                 EntryField::Date},
        // A date that is no date is told as such, not as one outside the exercise.
        RuleCase{"NotADate", cashSale(5).on(u"31/02/2024"_s), false, Status::Refused, kBadDate,
                 EntryField::Date},
        RuleCase{"AWord", cashSale(5).on(u"hoy"_s), false, Status::Refused, kBadDate,
                 EntryField::Date},
        RuleCase{"Blank", cashSale(5).on(u"  /  /    "_s), false, Status::Refused, kBadDate,
                 EntryField::Date},
        RuleCase{"PeriodBeforeBalance", cashSale(5).on(u"01/01/2025"_s).credit(u"1102"_s, u"1"_s),
                 false, Status::Refused, kPeriod, EntryField::Date},
        // Texts are never cut nor split: refused with the reason and the field.
        RuleCase{"LineBreakInTheDescription", cashSale(5).detail(u"Compra\nde insumos"_s), false,
                 Status::Refused, kControl, EntryField::Description},
        RuleCase{"NulInTheDescription", cashSale(5).detail(u"Compra"_s + QChar(0) + u"x"_s), false,
                 Status::Refused, kControl, EntryField::Description},
        RuleCase{
            "TabInALine",
            JournalEntry{}.number(5).debit(u"1101"_s, u"1"_s, u"a\tb"_s).credit(u"4101"_s, u"1"_s),
            false, Status::Refused, kLineControl, EntryField::Lines, 0},
        RuleCase{"DescriptionOfItsSize", cashSale(5).detail(QString(100, u'x')), false,
                 Status::Done, "", EntryField::None},
        RuleCase{"DescriptionTooLong", cashSale(5).detail(QString(101, u'x')), false,
                 Status::Refused, "La descripción admite hasta 100 caracteres; el texto tiene 101.",
                 EntryField::Description},
        RuleCase{"LineDescriptionTooLong",
                 JournalEntry{}
                     .number(5)
                     .debit(u"1101"_s, u"1"_s, QString(51, u'ñ'))
                     .credit(u"4101"_s, u"1"_s),
                 false, Status::Refused,
                 "La descripción de la línea admite hasta 50 caracteres; el texto tiene 51.",
                 EntryField::Lines, 0},
        RuleCase{"ZeroDebitSaysNothing", JournalEntry{}.number(5).credit(u"4101"_s, u"100"_s),
                 false, Status::Ignored, "", EntryField::None},
        RuleCase{"Unbalanced", cashSale(5).credit(u"4101"_s, u"0,01"_s), false, Status::Refused,
                 "El total del DEBE debe ser igual al total del HABER: DEBE 100,00, HABER "
                 "100,01, diferencia 0,01",
                 EntryField::Lines},
        // What is stored balances exactly, not only as shown with two decimals.
        RuleCase{
            "UnequalInTheThirdDecimal",
            JournalEntry{}.number(5).debit(u"1101"_s, u"100,004"_s).credit(u"4101"_s, u"100"_s),
            false, Status::Refused,
            "El total del DEBE debe ser igual al total del HABER: DEBE 100,0040, HABER 100,00, "
            "diferencia 0,0040",
            EntryField::Lines},
        // The line is never dropped to make the rest look balanced.
        RuleCase{"AmountWithoutAccount",
                 JournalEntry{}.number(5).debit(u"1101"_s, u"100"_s).credit(u""_s, u"100"_s), false,
                 Status::Refused, "Asiento 0000005, renglón 2: tiene importe y no tiene cuenta",
                 EntryField::Lines, 1},
        RuleCase{"AmountThatDoesNotRead", cashSale(5).debit(u"1102"_s, u"12a"_s), false,
                 Status::Refused,
                 "Asiento 0000005, renglón 3: el importe del DEBE \"12a\" no es un importe válido",
                 EntryField::Lines, 2},
        // Lines from a template or a reloaded entry were never checked as typed.
        RuleCase{
            "AccountNotInTheChart",
            cashSale(5).debit(u"1101"_s, u"1"_s).debit(u"7777"_s, u"2"_s).credit(u"2101"_s, u"3"_s),
            false, Status::Refused,
            "Asiento 0000005, renglón 4: El código no existe en el plan de cuentas (cuenta "
            "7777)",
            EntryField::Lines, 3},
        RuleCase{"GroupingAccount",
                 JournalEntry{}.number(5).debit(u"1"_s, u"100"_s).credit(u"4101"_s, u"100"_s),
                 false, Status::Refused,
                 "Asiento 0000005, renglón 1: La cuenta no debe ser una cuenta agrupadora (cuenta "
                 "1)",
                 EntryField::Lines, 0},
        RuleCase{"NumberBeyondTheRange", cashSale(10000000), false, Status::Refused,
                 "El número de asiento 10000000 está fuera del rango de los asientos (1 a 9999997)",
                 EntryField::Number}),
    [](const auto& info) { return std::string(info.param.name); });

// Entry 40 is saved first, so the counter already stands at 40. Posting 6 afterwards must not
// lower it. The draft's groupMark "S" is what gets stored as Agrupado.
TEST(Posting, SavesRefreshesTheCounterAndStartsNoQuestion) {
    JournalFixture f;
    f.save(cashSale(40));
    const auto entry = cashSale(6).type(u"AG"_s);
    EntryDraft draft = entry.draft();
    draft.groupMark = u"S"_s;
    const PostingResult r = f.posting().post(draft, entry.lines());
    ASSERT_EQ(r.status, Status::Done);
    EXPECT_EQ(r.number, 6);
    EXPECT_EQ(f.rows("SELECT Agrupado, TComp FROM Asientos WHERE Asiento = 6"),
              std::vector<std::string>{"S|AG"});
    EXPECT_EQ(f.count("SELECT Asiento FROM Numeros"), 40); // the highest, not the one saved
}

// --- an entry grouped into another -------------------------------------------------------

struct GroupedCase {
    const char* name;
    Answer answer;
    Status status;
    std::vector<std::string> headers; // Asiento|Agrupado|IdAgrupado
    const char* firstLine;            // of entry 3
};

class PostingGroupedEntry : public testing::TestWithParam<GroupedCase> {};

// Entries 3 and 4 are members of 10. Modifying 3 with groupedInto 10 asks once, with Yes/No. On No
// nothing changes and entry 3 keeps its 100. On Yes, 10 is deleted, both members are freed and 3
// is rewritten with 250.
TEST_P(PostingGroupedEntry, AsksBeforeDeletingItsGroupingEntry) {
    JournalFixture f;
    for (qint64 n : {3, 4, 10})
        f.save(cashSale(n));
    f.group(10, {3, 4});
    const auto changed = cashSale(3, u"250"_s);
    EntryDraft draft = changed.draft(SaveMode::Modify);
    draft.groupedInto = 10;
    f.ui.queueAnswer(GetParam().answer);
    const PostingResult r = f.posting().post(draft, changed.lines());
    EXPECT_EQ(r.status, GetParam().status);
    const auto questions = f.ui.eventsOf(Kind::Question);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text,
              u"Esta acción ELIMINARA EL ASIENTO AGRUPADOR NRO 0000010 ¿ DESEA CONTINUAR ?"_s);
    EXPECT_EQ(questions[0].buttons, Buttons::YesNo);
    EXPECT_EQ(f.rows("SELECT Asiento, Agrupado, IdAgrupado FROM Asientos ORDER BY Asiento"),
              GetParam().headers);
    EXPECT_EQ(f.rows("SELECT Debe FROM Asientos_Items WHERE Asiento = 3 ORDER BY ID").front(),
              GetParam().firstLine);
    // No wait text remains afterwards, so any wait window shown was hidden again.
    EXPECT_FALSE(f.ui.waitText().has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PostingGroupedEntry,
    testing::Values(
        GroupedCase{"No", Answer::No, Status::Declined, {"3|N|10", "4|N|10", "10|S|0"}, "100"},
        GroupedCase{"Yes", Answer::Yes, Status::Done, {"3|N|0", "4|N|0"}, "250"}),
    [](const auto& info) { return std::string(info.param.name); });

// Deleting the grouping entry is wrapped in exactly one show and one hide of the wait window.
TEST(PostingGroupedEntry, ShowsTheWaitWindowWhileDeletingTheGroupingEntry) {
    JournalFixture f;
    for (qint64 n : {3, 10})
        f.save(cashSale(n));
    f.group(10, {3});
    EntryDraft draft = cashSale(3).draft(SaveMode::Modify);
    draft.groupedInto = 10;
    f.ui.queueAnswer(Answer::Yes);
    ASSERT_EQ(f.posting().post(draft, cashSale(3).lines()).status, Status::Done);
    const auto waits = f.ui.eventsOf(Kind::ShowWait);
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_EQ(waits[0].text, u"Borrando ASIENTO AGRUPADOR NRO. 0000010"_s);
    EXPECT_EQ(f.ui.eventsOf(Kind::HideWait).size(), 1u);
}

// A failed save rolls back the deletion of the grouping entry too.
TEST(PostingGroupedEntry, DuplicateNumberKeepsTheGroupingEntry) {
    // Number 4 already exists, so the Add fails after the answer Yes. The deletion of 10 is undone
    // with it: 3 stays linked to 10 and no line of amount 9 is written. Only 3 was grouped, so 4
    // shows IdAgrupado 0.
    JournalFixture f;
    for (qint64 n : {3, 4, 10})
        f.save(cashSale(n));
    f.group(10, {3});
    EntryDraft draft = cashSale(4).draft(SaveMode::Add);
    draft.groupedInto = 10;
    f.ui.queueAnswer(Answer::Yes);
    const PostingResult r = f.posting().post(draft, cashSale(4, u"9"_s).lines());
    EXPECT_EQ(r.status, Status::Failed);
    EXPECT_EQ(r.save.status, SaveResult::Status::DuplicateNumber);
    // Proposed inside the transaction, after 10 was deleted: 5 is free once it is back.
    EXPECT_EQ(r.save.proposedNumber, 5);
    EXPECT_EQ(r.save.message,
              u"El número de asiento 0000004 ya existe. Nuevo número asignado: 0000005. "
              "Intente grabar nuevamente"_s);
    EXPECT_EQ(f.rows("SELECT Asiento, Agrupado, IdAgrupado FROM Asientos ORDER BY Asiento"),
              (std::vector<std::string>{"3|N|10", "4|N|0", "10|S|0"}));
    EXPECT_EQ(f.count("SELECT Count(*) FROM Asientos_Items WHERE Debe = 9"), 0);
}

// --- delete (F8) -------------------------------------------------------------------------

struct RemoveCase {
    const char* name;
    qint64 number;
    const char* date;
    qint64 groupedInto;
    Answer answer;
    Status status;
    std::vector<std::string> left; // Asiento|Agrupado|IdAgrupado
};

class PostingRemove : public testing::TestWithParam<RemoveCase> {};

TEST_P(PostingRemove, ChecksThePeriodAsksAndDeletes) {
    JournalFixture f;
    for (qint64 n : {3, 4, 10})
        f.save(cashSale(n));
    f.group(10, {3, 4});
    EntryDraft draft = cashSale(GetParam().number)
                           .on(QString::fromLatin1(GetParam().date))
                           .draft(SaveMode::Modify);
    draft.groupedInto = GetParam().groupedInto;
    // Marks the draft as the grouping entry only when it is entry 10 itself.
    draft.groupingEntry = GetParam().number == 10;
    f.ui.queueAnswer(GetParam().answer);
    const PostingResult r = f.posting().remove(draft);
    EXPECT_EQ(r.status, GetParam().status);
    // A date outside the exercise is refused before any question is asked.
    if (r.status == Status::Refused) {
        EXPECT_EQ(r.refusal->message,
                  u"La fecha no entra dentro del rango de fechas del ejercicio"_s);
        EXPECT_TRUE(f.ui.eventsOf(Kind::Question).empty());
    } else {
        ASSERT_EQ(f.ui.eventsOf(Kind::Question).size(), 1u);
        EXPECT_EQ(f.ui.eventsOf(Kind::Question)[0].text, u"¿ ELIMINAR EL ASIENTO ?"_s);
    }
    EXPECT_EQ(f.rows("SELECT Asiento, Agrupado, IdAgrupado FROM Asientos ORDER BY Asiento"),
              GetParam().left);
}

// 01/01/2023 is outside the 2024 exercise. Deleting member 4 also deletes its grouping entry 10
// and frees 3, leaving only 3. Deleting 10 frees both members without deleting them.
INSTANTIATE_TEST_SUITE_P(Cases, PostingRemove,
                         testing::Values(RemoveCase{"OutsideThePeriod",
                                                    4,
                                                    "01/01/2023",
                                                    10,
                                                    Answer::Yes,
                                                    Status::Refused,
                                                    {"3|N|10", "4|N|10", "10|S|0"}},
                                         RemoveCase{"AnsweredNo",
                                                    4,
                                                    "01/03/2024",
                                                    10,
                                                    Answer::No,
                                                    Status::Declined,
                                                    {"3|N|10", "4|N|10", "10|S|0"}},
                                         RemoveCase{"MemberTakesItsGroupingEntry",
                                                    4,
                                                    "01/03/2024",
                                                    10,
                                                    Answer::Yes,
                                                    Status::Done,
                                                    {"3|N|0"}},
                                         RemoveCase{"GroupingEntryReleasesItsMembers",
                                                    10,
                                                    "01/03/2024",
                                                    0,
                                                    Answer::Yes,
                                                    Status::Done,
                                                    {"3|N|0", "4|N|0"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- accounts, types and the period ------------------------------------------------------

struct CheckCase {
    const char* name;
    bool account; // account or type
    const char* code;
    const char* message; // "" when accepted
};

class PostingChecks : public testing::TestWithParam<CheckCase> {};

// accountRefusal reports on the Lines field and typeRefusal on the Type field. No refusal compares
// as an empty message.
TEST_P(PostingChecks, NameWhatIsWrongWithACode) {
    JournalFixture f;
    const ChartLookup chart(f.db());
    const QString code = QString::fromLatin1(GetParam().code);
    const auto refusal =
        GetParam().account ? accountRefusal(chart, code) : typeRefusal(chart, code);
    EXPECT_EQ(refusal ? refusal->message : QString(), QString::fromUtf8(GetParam().message));
    if (refusal) {
        EXPECT_EQ(refusal->field, GetParam().account ? EntryField::Lines : EntryField::Type);
    }
}

// Codes are trimmed before lookup, and a blank code reads as unknown. An account with IMPUTABLE
// Null is postable like 0. Type codes match regardless of case.
INSTANTIATE_TEST_SUITE_P(
    Cases, PostingChecks,
    testing::Values(CheckCase{"Postable", true, "1101", ""},
                    CheckCase{"PostableWithBlanks", true, " 1101 ", ""},
                    CheckCase{"NullImputableIsPostable", true, "1102", ""},
                    CheckCase{"Grouping", true, "1", "La cuenta no debe ser una cuenta agrupadora"},
                    CheckCase{"Unknown", true, "9999", "El código no existe en el plan de cuentas"},
                    CheckCase{"Blank", true, "  ", "El código no existe en el plan de cuentas"},
                    CheckCase{"Type", false, "FC", ""},
                    CheckCase{"TypeInLowerCase", false, "fc", ""},
                    CheckCase{"UnknownType", false, "ZZ", "El Tipo de Asiento no existe"}),
    [](const auto& info) { return std::string(info.param.name); });

struct PeriodCase {
    const char* name;
    const char* first;
    const char* last;
    const char* date;
    bool inside;
};

class ExercisePeriodContains : public testing::TestWithParam<PeriodCase> {};

// Both ends count as inside. Empty or reversed options contain no date.
TEST_P(ExercisePeriodContains, IncludesBothEnds) {
    const ExercisePeriod period{QString::fromLatin1(GetParam().first),
                                QString::fromLatin1(GetParam().last)};
    EXPECT_EQ(period.contains(test::dateOf(GetParam().date)), GetParam().inside);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExercisePeriodContains,
    testing::Values(PeriodCase{"First", "01/07/2023", "30/06/2024", "01/07/2023", true},
                    PeriodCase{"Last", "01/07/2023", "30/06/2024", "30/06/2024", true},
                    PeriodCase{"Before", "01/07/2023", "30/06/2024", "30/06/2023", false},
                    PeriodCase{"After", "01/07/2023", "30/06/2024", "01/07/2024", false},
                    PeriodCase{"EmptyOptions", "", "", "01/07/2023", false},
                    PeriodCase{"Reversed", "30/06/2024", "01/07/2023", "01/01/2024", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The seed stored #12/31/2024# and it reads back as 31/12/2024 text, which confirms the Jet
// literals are month first.
TEST(ExercisePeriodContains, ReadsTheOptions) {
    JournalFixture f;
    const ExercisePeriod period = ExercisePeriod::fromOptions(f.db());
    EXPECT_EQ(period.first, u"01/01/2024"_s);
    EXPECT_EQ(period.last, u"31/12/2024"_s);
}

} // namespace
} // namespace zorv
