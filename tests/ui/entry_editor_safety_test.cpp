// The entry editor never lets a wrong entry through nor loses what was typed, driven by keys
// on the offscreen platform: an amount the grid cannot read is refused in its cell; a
// number another user took meanwhile keeps the typed lines under the next number; accounts
// deleted or made grouping since they were put on a line are refused at F10 with the line
// selected; an entry another user changed or deleted meanwhile is reloaded or saved as a
// new one, never overwritten; Esc in the number field closes the whole sub-window; a period
// saved in Options counts at once in the open editor and in the menu's check before it.
#include "core/exercise/exercise_context.h"
#include "ui/journal/editor_windows.h"
#include "ui/journal/entry_grid.h"
#include "ui/journal_editor_fixture.h"
#include "ui/options/options_window.h"
#include "ui/options/options_windows.h"
#include "ui/shell/menu_table.h"
#include "ui/shell/window_registry.h"
#include "ui/widgets/code_field.h"
#include "ui/widgets/date_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

namespace zorv::test {
namespace {

// ---- amounts

struct UnreadableAmount {
    const char* name;
    QString typed;
    Qt::Key leave; // the key the user leaves the cell with
    QString shown; // the text refused
};

class EditorUnreadableAmounts : public EditorTest,
                                public testing::WithParamInterface<UnreadableAmount> {};

// A line on 1101 with 100 in DEBE; then the unreadable text typed over it.
TEST_P(EditorUnreadableAmounts, AreRefusedInTheirCellWhichKeepsItsAmount) {
    const UnreadableAmount& c = GetParam();
    openEntry(u"2"_s);
    enter();
    enter();
    type(u"1101"_s);
    enter();
    press(Qt::Key_Right);
    type(u"100"_s);
    enter();
    press(Qt::Key_Left);
    ASSERT_EQ(column(), ui::kDebitColumn);
    type(c.typed);
    press(c.leave);
    EXPECT_EQ(
        messages(),
        QStringList{u"El importe \"%1\" no es válido. Escríbalo con coma decimal y "
                    u"hasta cuatro decimales, por ejemplo 1521,28 o 1.521,28"_s.arg(c.shown)});
    EXPECT_EQ(cell(0, ui::kDebitColumn), u"100,00"_s) << "the refused text changed nothing";
    EXPECT_EQ(window->debitTotal()->text(), u"100,00"_s);
    QCoreApplication::processEvents(); // the cell opens again with what was typed
    EXPECT_EQ(row(), 0);
    EXPECT_EQ(column(), ui::kDebitColumn);
    auto* editor = qobject_cast<QLineEdit*>(focus());
    ASSERT_NE(editor, nullptr) << "the cell is open for the correction";
    EXPECT_EQ(editor->text(), c.shown);
    retype(u"12,34"_s);
    enter();
    EXPECT_EQ(cell(0, ui::kDebitColumn), u"12,34"_s);
    EXPECT_EQ(window->debitTotal()->text(), u"12,34"_s);
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(count("SELECT Count(*) FROM Asientos_Items"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Editor, EditorUnreadableAmounts,
    testing::Values(
        UnreadableAmount{"FiveDecimalsThenEnter", u"12,34567"_s, Qt::Key_Return, u"12,34567"_s},
        UnreadableAmount{"LetterThenTab", u"12a"_s, Qt::Key_Tab, u"12a"_s},
        UnreadableAmount{"TwoSeparatorsThenF10", u"1.234.56"_s, Qt::Key_F10, u"1.234.56"_s}),
    [](const testing::TestParamInfo<UnreadableAmount>& info) { return info.param.name; });

// ---- a number taken meanwhile

// From the type field: the FC template's three lines and three typed ones, balanced (5101
// 100 and 1102 50 in DEBE; 2101 60, 1101 40, 4101 30 and 2101 20 in HABER). The last
// amount is left open in its cell, as a user who presses F10 at once leaves it.
void typeSixLines(EditorTest& t) {
    t.type(u"FC"_s);
    t.enter();
    t.type(u"Compra"_s);
    t.enter();
    for (const QString& amount : {u"100"_s, u"50"_s, u"60"_s}) {
        t.enter();
        t.enter();
        t.type(amount);
        t.enter();
        if (t.column() == ui::kCreditColumn) t.enter(); // a debit line goes on from HABER
    }
    const struct {
        QString account, amount;
    } typed[] = {{u"1101"_s, u"40"_s}, {u"4101"_s, u"30"_s}, {u"2101"_s, u"20"_s}};
    for (const auto& line : typed) {
        ASSERT_EQ(t.column(), ui::kAccountColumn);
        t.type(line.account);
        t.enter();
        t.enter();
        t.type(line.amount);
        if (&line != &typed[2]) t.enter();
    }
}

TEST_F(EditorTest, ANumberTakenMeanwhileKeepsTheTypedLinesUnderTheNextNumber) {
    openEntry(u"2"_s);
    ASSERT_NO_FATAL_FAILURE(typeSixLines(*this));
    ASSERT_EQ(rows(), 6);
    saveEntry(2, u"1101"_s, u"4101"_s); // another user saves entry 2 first
    press(Qt::Key_F10);
    EXPECT_EQ(messages(),
              QStringList{u"El número de asiento 0000002 ya existe. Nuevo número asignado: "
                          u"0000003. Intente grabar nuevamente"_s});
    EXPECT_EQ(window->numberField()->text(), u"0000003"_s);
    ASSERT_EQ(rows(), 6) << "every typed line stays";
    EXPECT_EQ(cell(5, ui::kCreditColumn), u"20,00"_s);
    EXPECT_EQ(window->descriptionField()->text(), u"Compra"_s);
    EXPECT_EQ(window->typeField()->text(), u"FC"_s);
    EXPECT_EQ(count("SELECT Count(*) FROM Asientos_Items WHERE Asiento = 2"), 2);

    press(Qt::Key_F10); // saving again
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(
        stored("SELECT Cuenta, Debe, Haber FROM Asientos_Items WHERE Asiento = 3 ORDER BY ID"),
        (std::vector<std::string>{"5101|100|0", "1102|50|0", "2101|0|60", "1101|0|40", "4101|0|30",
                                  "2101|0|20"}));
    EXPECT_EQ(stored("SELECT Asiento, DETALLE, TComp FROM Asientos WHERE Asiento = 3"),
              std::vector<std::string>{"3|Compra|FC"});
    EXPECT_EQ(count("SELECT Count(*) FROM Asientos_Items WHERE Asiento = 2"), 2)
        << "the other user's entry is untouched";
    EXPECT_EQ(window->numberField()->text(), u"0000004"_s);
}

// ---- accounts checked again at F10

struct StaleAccount {
    const char* name;
    std::function<void(EditorTest&)> prepare; // ends in the type field of the entry to save
    const char* chartChange;                  // made by another user before F10
    int badLine;
    int lines;
};

class EditorStaleAccounts : public EditorTest, public testing::WithParamInterface<StaleAccount> {};

// Lines that were never typed (a template's, a reloaded entry's) are checked at F10: the
// first wrong one is selected and nothing is written.
TEST_P(EditorStaleAccounts, AreRefusedAtF10WithTheirLineSelected) {
    GetParam().prepare(*this);
    const auto before =
        stored("SELECT Asiento, Cuenta, Debe, Haber FROM Asientos_Items ORDER BY ID");
    db->execute(GetParam().chartChange);
    press(Qt::Key_F10);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].contains(u"plan de cuentas"_s) ||
                messages()[0].contains(u"agrupadora"_s))
        << messages()[0].toStdString();
    EXPECT_EQ(row(), GetParam().badLine);
    EXPECT_EQ(column(), ui::kAccountColumn);
    EXPECT_EQ(focus(), window->grid());
    EXPECT_EQ(stored("SELECT Asiento, Cuenta, Debe, Haber FROM Asientos_Items ORDER BY ID"),
              before);
    EXPECT_EQ(rows(), GetParam().lines) << "the lines stay";
}

INSTANTIATE_TEST_SUITE_P(
    Editor, EditorStaleAccounts,
    testing::Values(StaleAccount{"TemplateAccountDeleted",
                                 [](EditorTest& t) {
                                     t.openEntry(u"2"_s);
                                     ASSERT_NO_FATAL_FAILURE(typeSixLines(t));
                                 },
                                 "DELETE FROM PlanCuentas WHERE Numero = '1102'", 1, 6},
                    StaleAccount{"ReloadedAccountNowGrouping",
                                 [](EditorTest& t) {
                                     t.saveEntry(5, u"1101"_s, u"4101"_s);
                                     t.openEntry(u"5"_s);
                                 },
                                 "UPDATE PlanCuentas SET IMPUTABLE = 1 WHERE Numero = '4101'", 1,
                                 2}),
    [](const testing::TestParamInfo<StaleAccount>& info) { return info.param.name; });

// ---- two users on one entry

struct OtherUser {
    const char* name;
    bool deletes;  // the other user deletes entry 5, else saves it with 80 on each side
    Answer answer; // Yes reloads, No saves as a new entry, Cancel goes back to the entry
    qint64 newNumber;
};

class EditorTwoUsers : public EditorTest, public testing::WithParamInterface<OtherUser> {};

// Both load entry 5 (1101 50 / 4101 50); this user makes it 70 / 70 while the other one
// saves or deletes it first. The other user's work is never overwritten nor undone.
TEST_P(EditorTwoUsers, TheSecondSaveAsksToReloadOrSaveAsNew) {
    const OtherUser& c = GetParam();
    saveEntry(5, u"1101"_s, u"4101"_s);
    openEntry(u"5"_s);
    press(Qt::Key_F6);
    press(Qt::Key_Right, 3);
    type(u"70"_s);
    enter();
    press(Qt::Key_Down);
    ASSERT_EQ(column(), ui::kCreditColumn);
    type(u"70"_s);

    EntryStore other(*db, screen);
    if (c.deletes) {
        ASSERT_TRUE(other.deleteEntry(5));
    } else {
        EntryHeader header{5, *parseDate(u"11/03/2024"_s), u"Corregido"_s, {}, u"N"_s};
        ASSERT_TRUE(other
                        .saveEntry(SaveMode::Modify, header,
                                   {{u"1101"_s, {}, {}, {}, u"80"_s, {}},
                                    {u"4101"_s, {}, {}, {}, {}, u"80"_s}})
                        .saved());
    }
    const auto theirs =
        stored("SELECT Asiento, Cuenta, Debe, Haber FROM Asientos_Items ORDER BY ID");
    screen.queueAnswer(c.answer);
    press(Qt::Key_F10);
    ASSERT_EQ(questions().size(), 1);
    EXPECT_TRUE(questions()[0].startsWith(
        c.deletes ? u"El asiento 0000005 fue eliminado por otro usuario"_s
                  : u"El asiento 0000005 fue modificado por otro usuario"_s))
        << questions()[0].toStdString();
    EXPECT_TRUE(
        questions()[0].contains(u"No: graba lo que usted escribió como un asiento nuevo"_s));

    if (c.answer == Answer::No) {
        EXPECT_EQ(stored(("SELECT Cuenta, Debe, Haber FROM Asientos_Items WHERE Asiento = " +
                          std::to_string(c.newNumber) + " ORDER BY ID")
                             .c_str()),
                  (std::vector<std::string>{"1101|70|0", "4101|0|70"}));
        EXPECT_EQ(window->numberField()->text(), proposedNumberText(c.newNumber + 1));
    } else {
        EXPECT_EQ(stored("SELECT Asiento, Cuenta, Debe, Haber FROM Asientos_Items ORDER BY ID"),
                  theirs);
    }
    EXPECT_EQ(count("SELECT Count(*) FROM Asientos WHERE Asiento = 5"), c.deletes ? 0 : 1)
        << "never brought back";
    EXPECT_EQ(count("SELECT Count(*) FROM Asientos_Items WHERE Asiento = 5 AND Debe = 80"),
              c.deletes ? 0 : 1)
        << "never overwritten";
    if (c.answer == Answer::Yes) {
        if (c.deletes)
            EXPECT_NE(cell(0, ui::kDebitColumn), u"70,00"_s) << "reloaded: nothing stored";
        else
            EXPECT_EQ(cell(0, ui::kDebitColumn), u"80,00"_s) << "reloaded";
        EXPECT_EQ(window->windowTitle().endsWith(u"(MODIFICACION)"_s), !c.deletes);
    }
    if (c.answer == Answer::Cancel) {
        EXPECT_EQ(cell(0, ui::kDebitColumn), u"70,00"_s) << "the typed entry stays";
        EXPECT_EQ(window->numberField()->text(), u"0000005"_s);
    }
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorTwoUsers,
                         testing::Values(OtherUser{"ChangedThenReload", false, Answer::Yes, 0},
                                         OtherUser{"ChangedThenSaveAsNew", false, Answer::No, 6},
                                         OtherUser{"ChangedThenCancel", false, Answer::Cancel, 0},
                                         OtherUser{"DeletedThenReload", true, Answer::Yes, 0},
                                         OtherUser{"DeletedThenSaveAsNew", true, Answer::No, 2}),
                         [](const testing::TestParamInfo<OtherUser>& info) {
                             return info.param.name;
                         });

// ---- Esc in the number field

TEST_F(EditorTest, EscInTheNumberFieldClosesTheWholeSubWindow) {
    window.reset();
    QMdiArea area;
    auto* editor = new ui::EntryEditorWindow(
        {ExerciseServices(*db, scratch.get()), screen, &texts, u"Empresa 2024"_s}, hooks());
    QPointer<QMdiSubWindow> sub = area.addSubWindow(editor);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    showActive(area);
    sub->show();
    area.setActiveSubWindow(sub);
    editor->numberField()->setFocus();
    QTest::keyClick(editor->numberField(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sub.isNull()) << "no empty frame is left in the work area";
    EXPECT_TRUE(area.subWindowList().isEmpty());
    EXPECT_TRUE(questions().isEmpty());
}

// ---- the period saved in Options

// The editor and the Options window as the main window opens them: from their factories,
// over one exercise context. The fixture's own handle only reads what was stored.
class EditorWithOptionsTest : public EditorTest {
public:
    void SetUp() override {
        openInContext(dir, context);
        ui::registerEntryEditorWindows(windows, context, screen);
        ui::registerOptionsWindows(windows, context, screen);
        window.reset(qobject_cast<ui::EntryEditorWindow*>(
            windows.create(ui::command::entryEditor, nullptr)));
        ASSERT_NE(window, nullptr);
        showActive(*window);
    }
    // The Options window sets the period and saves it, while the editor stays open.
    void savePeriodInOptions(const QString& first, const QString& last) {
        std::unique_ptr<QWidget> created(windows.create(ui::command::options, nullptr));
        auto* options = qobject_cast<ui::OptionsWindow*>(created.get());
        ASSERT_NE(options, nullptr);
        showActive(*options);
        options->firstDate()->setText(first);
        options->lastDate()->setText(last);
        options->cuit()->setText(u"30-12345678-1"_s);
        QTest::mouseClick(options->acceptButton(), Qt::LeftButton);
        ASSERT_FALSE(options->isVisible()) << messages().join(u'\n').toStdString();
        showActive(*window);
    }

    ExerciseContext context{AppPaths(QString::fromStdString(dir.path().string()))};
    ui::WindowRegistry windows;
};

TEST_F(EditorWithOptionsTest, APeriodSavedInOptionsCountsAtOnceWithoutARestart) {
    retype(u"2"_s);
    enter();
    retype(u"15032025"_s);
    enter();
    EXPECT_EQ(messages(),
              QStringList{u"La fecha no corresponde al período 01/01/2024 - 31/12/2024"_s});

    ASSERT_NO_FATAL_FAILURE(savePeriodInOptions(u"01/01/2025"_s, u"31/12/2025"_s));
    EXPECT_EQ(context.firstDate(), u"01/01/2025"_s);
    EXPECT_EQ(context.lastDate(), u"31/12/2025"_s);
    EXPECT_TRUE(checkExercisePeriod(context, screen)) << "the menu opens the editor again";

    const qsizetype before = messages().size();
    window->dateField()->lineEdit()->setFocus();
    retype(u"15032025"_s);
    enter();
    EXPECT_EQ(messages().size(), before) << messages().last().toStdString();
    ASSERT_EQ(focus(), window->typeField()->lineEdit());
    enter();
    enter();
    type(u"1101"_s);
    enter();
    enter();
    press(Qt::Key_Left);
    type(u"100"_s); // DEBE
    enter();
    enter();
    type(u"4101"_s);
    enter();
    enter();
    type(u"100"_s); // HABER
    press(Qt::Key_F10);
    EXPECT_EQ(messages().size(), before);
    EXPECT_EQ(stored("SELECT Asiento, Fecha FROM Asientos"),
              std::vector<std::string>{"2|15/03/2025"});
}

} // namespace
} // namespace zorv::test
