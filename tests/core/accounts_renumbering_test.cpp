// Account renumbering: text ranges, the refusals that change nothing, codes that would break
// a spliced statement, the question naming what moves, and templates and income-statement
// concepts left without a duplicate account after a merge.
#include "core/accounts/account_renumbering.h"
#include "core/journal/book_check.h"
#include "journal_fixtures.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

using test::JournalEntry;

// The fixture's chart plus the postable accounts 10, 1999, 2, 20, 3 and 'or''=' (a code that
// a spliced statement would read as "every row"), each with one line of 10 against 5101.
class RenumberBook : public test::JournalFixture {
public:
    // 1103 gets no lines, so it can be a destination that starts empty. Codes are bound as
    // parameters, so the quotes in 'or''=' are stored literally.
    RenumberBook() {
        for (const char* code : {"10", "1999", "2", "20", "3", "'or''='", "1103"})
            db().execute("INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES (?, 'C', 0)",
                         {jet::Value::text(code)});
        // Nine debits of 10 against one credit of 90 to 5101 keep the entry balanced, and each
        // listed account gets exactly one line.
        JournalEntry e = JournalEntry{}.on(u"05/03/2024"_s);
        for (const char* code : {"10", "1101", "1102", "1999", "2", "20", "2101", "3", "'or''='"})
            e.debit(QString::fromLatin1(code), u"10"_s);
        save(e.credit(u"5101"_s, u"90"_s));
    }
    // "account|lines" for every account that has lines.
    std::vector<std::string> linesPerAccount() {
        // Accounts are ordered as text, so the code starting with an apostrophe sorts before the
        // digits.
        return rows("SELECT Cuenta, Count(*) FROM Asientos_Items GROUP BY Cuenta ORDER BY Cuenta");
    }
    // A new AccountRenumbering is built on each call, over the book's database and its scripted
    // interaction.
    RenumberResult renumber(const char* from, const char* to, const char* into) {
        return AccountRenumbering(db(), ui).renumber(
            {QString::fromLatin1(from), QString::fromLatin1(to), QString::fromLatin1(into)});
    }
};

struct MoveCase {
    const char* name;
    const char* from;
    const char* to;
    const char* into;
    qint64 moved;
    // The expected "account|lines" list after the move.
    std::vector<std::string> after; // lines per account
};

// The book is built inside each test rather than as a fixture, since the parameter is all the test
// class carries.
class RenumberMoves : public testing::TestWithParam<MoveCase> {};

TEST_P(RenumberMoves, MoveTheLinesOfTheTextRangeOnly) {
    RenumberBook f;
    const MoveCase& c = GetParam();
    // The Yes answer is queued for the confirmation question that every move asks.
    f.ui.queueAnswer(Answer::Yes);
    const RenumberResult r = f.renumber(c.from, c.to, c.into);
    ASSERT_EQ(r.outcome.status, MaintenanceStatus::Done) << r.outcome.message.toStdString();
    EXPECT_EQ(r.lines, c.moved);
    EXPECT_EQ(f.linesPerAccount(), c.after);
    // The chart count does not change, so merged accounts are kept in the chart.
    EXPECT_EQ(f.count("SELECT Count(*) FROM PlanCuentas"), 13) << "the chart keeps every account";
    // An empty book check means the book is still consistent after the lines move.
    EXPECT_TRUE(checkBook(f.db()).empty());
}

// OneToTwoAsText moves 10, 1101, 1102, 1999 and 2 into 3, giving 3 six lines. 20 and 2101 sort
// after "2" as text. In QuotedCodeIsOneAccount only the quoted code's line moves, and every other
// account is untouched. RangeWithoutLines still ends Done with 0 lines moved.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenumberMoves,
    testing::Values(
        // "1" <= code <= "2": 10, 1101, 1102, 1999 and 2, not 20 nor 2101.
        MoveCase{
            "OneToTwoAsText", "1", "2", "3", 5, {"'or''='|1", "20|1", "2101|1", "3|6", "5101|1"}},
        MoveCase{
            "OneAccount",
            "1101",
            "1101",
            "1102",
            1,
            {"'or''='|1", "10|1", "1102|2", "1999|1", "2|1", "20|1", "2101|1", "3|1", "5101|1"}},
        MoveCase{"QuotedCodeIsOneAccount",
                 "'or''='",
                 "'or''='",
                 "1103",
                 1,
                 {"10|1", "1101|1", "1102|1", "1103|1", "1999|1", "2|1", "20|1", "2101|1", "3|1",
                  "5101|1"}},
        MoveCase{"RangeWithoutLines",
                 "1",
                 "1",
                 "3",
                 0,
                 {"'or''='|1", "10|1", "1101|1", "1102|1", "1999|1", "2|1", "20|1", "2101|1", "3|1",
                  "5101|1"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The cases are: unknown codes in each field; from after to as text, "2" before "1"; a grouping
// destination; and destinations 1102 and 10, which both lie inside the range "1".."2". Each case
// gets a fresh book, and messages are compared by prefix only.
TEST(RenumberRefusals, ChangeNothingAndNameTheField) {
    struct Case {
        const char* from;
        const char* to;
        const char* into;
        RenumberField field;
        const char* message;
    };
    const char* unknown = "El código no existe en el plan de cuentas";
    for (const Case& c : {
             Case{"9", "2", "3", RenumberField::From, unknown},
             Case{"1", "9", "3", RenumberField::To, unknown},
             Case{"1", "2", "9", RenumberField::Destination, unknown},
             Case{"2", "1", "3", RenumberField::From, "No hay cuentas"},
             Case{"4101", "4101", "1", RenumberField::Destination,
                  "La cuenta no debe ser una cuenta agrupadora"},
             Case{"1", "2", "1102", RenumberField::Destination, "La cuenta destino no puede"},
             Case{"1", "2", "10", RenumberField::Destination, "La cuenta destino no puede"},
         }) {
        RenumberBook f;
        const auto before = f.rows("SELECT * FROM Asientos_Items ORDER BY ID");
        const RenumberResult r = f.renumber(c.from, c.to, c.into);
        const std::string what = std::string(c.from) + ".." + c.to + " -> " + c.into;
        EXPECT_EQ(r.outcome.status, MaintenanceStatus::Refused) << what;
        EXPECT_EQ(r.outcome.field, c.field) << what;
        EXPECT_TRUE(r.outcome.message.startsWith(QString::fromUtf8(c.message)))
            << what << ": " << r.outcome.message.toStdString();
        // A refusal comes before the confirmation question; none is asked.
        EXPECT_TRUE(f.ui.eventsOf(ScriptedInteraction::Kind::Question).empty()) << what;
        EXPECT_EQ(f.rows("SELECT * FROM Asientos_Items ORDER BY ID"), before) << what;
    }
}

// What the question names, and No.
TEST(Renumber, AsksNamingRangeDestinationAndLinesAndNoChangesNothing) {
    // The question's 5 lines are those of the OneToTwoAsText case. The account count, 7, covers
    // every chart account in the text range, including account 1, which has no lines.
    RenumberBook f;
    const auto before = f.rows("SELECT * FROM Asientos_Items ORDER BY ID");
    f.ui.queueAnswer(Answer::No);
    const RenumberResult r = f.renumber("1", "2", "3");
    EXPECT_EQ(r.outcome.status, MaintenanceStatus::Declined);
    const auto questions = f.ui.eventsOf(ScriptedInteraction::Kind::Question);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text, u"Se moverán 5 renglones de asientos y las referencias de las "
                                 u"cuentas 1 a 2 (7 cuentas) a la cuenta 3. ¿ Confirma ?"_s);
    // Answering No leaves every line as it was.
    EXPECT_EQ(f.rows("SELECT * FROM Asientos_Items ORDER BY ID"), before);
}

// Merging 1101..1102 into 1103. FC's two debit rows collapse into one 1103|0. AG's debit 1101
// merges with its existing 1103|0, while its credit 1102 becomes 1103|1, since the sides differ.
// Concept 1 keeps one 1103 beside 5101, and concept 2's 1101 joins its 1103. The single
// DiseñoAsientos row is simply renamed.
TEST(Renumber, MovesReferencesAndKeepsEachAccountOncePerTemplateSideAndConcept) {
    RenumberBook f;
    for (const char* sql : {
             "INSERT INTO Modelos (Codigo, Cuenta, DH) VALUES ('FC', '1101', 0)",
             "INSERT INTO Modelos (Codigo, Cuenta, DH) VALUES ('FC', '1102', 0)",
             "INSERT INTO Modelos (Codigo, Cuenta, DH) VALUES ('FC', '4101', 1)",
             "INSERT INTO Modelos (Codigo, Cuenta, DH) VALUES ('AG', '1103', 0)",
             "INSERT INTO Modelos (Codigo, Cuenta, DH) VALUES ('AG', '1101', 0)",
             "INSERT INTO Modelos (Codigo, Cuenta, DH) VALUES ('AG', '1102', 1)",
             "INSERT INTO EstadoResultados_Items (CodConcepto, Subcuenta) VALUES (1, '1101')",
             "INSERT INTO EstadoResultados_Items (CodConcepto, Subcuenta) VALUES (1, '1102')",
             "INSERT INTO EstadoResultados_Items (CodConcepto, Subcuenta) VALUES (1, '5101')",
             "INSERT INTO EstadoResultados_Items (CodConcepto, Subcuenta) VALUES (2, '1103')",
             "INSERT INTO EstadoResultados_Items (CodConcepto, Subcuenta) VALUES (2, '1101')",
             "INSERT INTO EstadoResultados_Items (CodConcepto, Subcuenta) VALUES (3, '4101')",
             "INSERT INTO DiseñoAsientos (TipoAsiento, NumeroCuenta) VALUES ('V', '1102')",
         })
        f.db().execute(sql);
    f.ui.queueAnswer(Answer::Yes);
    ASSERT_EQ(f.renumber("1101", "1102", "1103").outcome.status, MaintenanceStatus::Done);
    EXPECT_EQ(f.rows("SELECT Codigo, Cuenta, DH FROM Modelos ORDER BY Codigo, DH, Cuenta"),
              (std::vector<std::string>{"AG|1103|0", "AG|1103|1", "FC|1103|0", "FC|4101|1"}));
    EXPECT_EQ(f.rows("SELECT CodConcepto, Subcuenta FROM EstadoResultados_Items "
                     "ORDER BY CodConcepto, Subcuenta"),
              (std::vector<std::string>{"1|1103", "1|5101", "2|1103", "3|4101"}));
    EXPECT_EQ(f.rows("SELECT NumeroCuenta FROM DiseñoAsientos"), std::vector<std::string>{"1103"});
}

} // namespace
} // namespace zorv
