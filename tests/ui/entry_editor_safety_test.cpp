// The entry editor never lets a wrong entry through nor loses what was typed, driven by keys
// on the offscreen platform: an amount the grid cannot read is refused in its cell; a
// number another user took meanwhile keeps the typed lines under the next number; Esc in
// the number field closes the whole sub-window; a period saved in Options counts at once in
// the open editor and in the menu's check before it.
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
    QString shown; // the text refused ("." types the decimal comma)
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
        UnreadableAmount{"TwoSeparatorsThenF10", u"1.234.56"_s, Qt::Key_F10, u"1,234,56"_s}),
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
    EXPECT_EQ(messages(), QStringList{u"El número de asiento 2 ya existe. Nuevo número asignado: "
                                      u"00000003. Intente grabar nuevamente"_s});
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
        context.setExercise(jet::Database::open(dir.file("Empresa.mdb"),
                                                {.password = databasePassword().toStdString()}));
        context.setScratch(
            jet::Database::open(dir.file("Scratch.mdb"),
                                {.password = databasePassword().toStdString(), .create = true}));
        context.setPeriod(u"01/01/2024"_s, u"31/12/2024"_s);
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
        options->cuit()->setText(u"30-12345678-9"_s);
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
