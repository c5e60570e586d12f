// The entry editor's amounts and defaults, typed as a user types them: thousands points
// before the decimal comma, negative amounts refused in their cell, totals shown as the
// cells, the difference in the unbalanced message, the save confirmed with its number and
// its date proposed for the next entry, also in a new editor.
#include "core/printers.h"
#include "ui/journal_editor_fixture.h"
#include "ui/widgets/date_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

namespace zorv::test {
namespace {

// Entry 2 from the number field: 1101 with `amount` typed in DEBE, "." and "," as keys.
void typeDebitLine(EditorTest& t, const QString& amount) {
    t.openEntry(u"2"_s);
    t.enter();
    t.enter();
    t.type(u"1101"_s);
    t.enter();
    t.press(Qt::Key_Right);
    t.type(amount);
    t.enter();
}

// Then 4101 with `amount` in HABER.
void typeCreditLine(EditorTest& t, const QString& amount) {
    t.enter();
    t.type(u"4101"_s);
    t.enter();
    t.enter();
    t.type(amount);
    t.enter();
}

struct TypedAmount {
    const char* name;
    QString typed;   // in DEBE
    QString stored;  // what the cell keeps; "" when refused
    QString shown;   // the cell and the debit total as shown
    QString message; // the refusal, if any
};

class EditorTypedAmounts : public EditorTest, public testing::WithParamInterface<TypedAmount> {};

TEST_P(EditorTypedAmounts, AreReadOrRefusedInTheirCell) {
    const TypedAmount& c = GetParam();
    typeDebitLine(*this, c.typed);

    EXPECT_EQ(messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    EXPECT_EQ(cell(0, ui::kDebitColumn), c.stored.isEmpty() ? u"0"_s : c.stored);
    EXPECT_EQ(window->model()
                  ->data(window->model()->index(0, ui::kDebitColumn), Qt::DisplayRole)
                  .toString(),
              c.shown);
    EXPECT_EQ(window->debitTotal()->text(), c.shown) << "the total reads as the cell";
}

INSTANTIATE_TEST_SUITE_P(
    Editor, EditorTypedAmounts,
    testing::Values(
        TypedAmount{
            "ThousandsPointsThenDecimalComma", u"1.500,50"_s, u"1500,50"_s, u"1.500,50"_s, {}},
        TypedAmount{"TwoThousandsPoints", u"1.234.567,8"_s, u"1234567,80"_s, u"1.234.567,80"_s, {}},
        TypedAmount{"ThousandsPointAlone", u"1.500"_s, u"1500,00"_s, u"1.500,00"_s, {}},
        TypedAmount{"KeypadPointAsDecimalSign", u"1500.5"_s, u"1500,50"_s, u"1.500,50"_s, {}},
        TypedAmount{"Negative",
                    u"-5"_s,
                    {},
                    u"0,00"_s,
                    u"El importe \"-5\" es negativo. Escriba el importe sin signo, en la "
                    u"columna que corresponde: DEBE o HABER"_s},
        TypedAmount{"ThousandsPointInTheWrongPlace",
                    u"1.50,5"_s,
                    {},
                    u"0,00"_s,
                    u"El importe \"1.50,5\" no es válido. Escríbalo con coma decimal y hasta "
                    u"cuatro decimales, por ejemplo 1521,28 o 1.521,28"_s}),
    [](const testing::TestParamInfo<TypedAmount>& info) { return info.param.name; });

TEST_F(EditorTest, TheUnbalancedMessageShowsTheTotalsAndTheDifference) {
    typeDebitLine(*this, u"1.500,50"_s);
    typeCreditLine(*this, u"1.500"_s);
    ASSERT_EQ(window->creditTotal()->text(), u"1.500,00"_s);

    press(Qt::Key_F10);

    EXPECT_EQ(messages(), QStringList{u"El total del DEBE debe ser igual al total del HABER: "
                                      u"DEBE 1.500,50, HABER 1.500,00, diferencia 0,50"_s});
    EXPECT_EQ(count("SELECT Count(*) FROM Asientos"), 0);
}

TEST_F(EditorTest, F1BalancesWithAPositiveAmountOnTheSideThatNeedsIt) {
    typeDebitLine(*this, u"100"_s);
    enter();
    type(u"4101"_s);
    enter();
    enter();
    press(Qt::Key_Left); // DEBE of a line whose entry already has more debit
    press(Qt::Key_F1);

    EXPECT_EQ(cell(1, ui::kDebitColumn), QString());
    EXPECT_EQ(cell(1, ui::kCreditColumn), u"100,00"_s);
    EXPECT_EQ(window->difference().units, 0);
}

// Editors that share the program's last saved date, as the main window opens them.
class EditorsSharingADate : public EditorTest {
public:
    std::unique_ptr<ui::EntryEditorWindow> newEditor() {
        return std::make_unique<ui::EntryEditorWindow>(
            ui::EntryEditorServices{ExerciseServices(*db, scratch.get()), screen, &texts,
                                    u"Empresa 2024"_s, lastDate},
            hooks());
    }
    void SetUp() override {
        window = newEditor();
        showActive(*window);
    }
    std::shared_ptr<ui::LastEntryDate> lastDate = std::make_shared<ui::LastEntryDate>();
};

TEST_F(EditorsSharingADate, ASavedEntryIsConfirmedAndItsDateProposedForTheNextOnes) {
    EXPECT_EQ(window->dateField()->text(), u"05/03/2024"_s) << "today, inside the exercise";
    window->dateField()->setText(u"15/03/2024"_s);
    typeDebitLine(*this, u"70"_s);
    typeCreditLine(*this, u"70"_s);

    press(Qt::Key_F10);

    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(window->statusBar()->currentMessage(), u"Asiento 0000002 grabado."_s);
    EXPECT_EQ(window->numberField()->text(), u"0000003"_s);
    EXPECT_EQ(window->dateField()->text(), u"15/03/2024"_s);
    screen.queueAnswer(Answer::Yes);
    window->dateField()->lineEdit()->setFocus();
    press(Qt::Key_Escape); // "¿ Reiniciar al Asiento ?"
    EXPECT_EQ(window->dateField()->text(), u"15/03/2024"_s);
    EXPECT_EQ(newEditor()->dateField()->text(), u"15/03/2024"_s) << "an editor opened later";
}

} // namespace
} // namespace zorv::test
