// The field helpers and the composite fields driven by keys: Enter and Up moving across
// fields and tab pages, selection on entry and exit, inputs enabled at once, the date
// field's check and the code field's lookup and checks.
#include "core/common/scripted_interaction.h"
#include "ui/ui_fixtures.h"
#include "ui/widgets/code_field.h"
#include "ui/widgets/date_field.h"
#include "ui/widgets/field_helpers.h"
#include "ui/widgets/standard_buttons.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zorv::ui {
namespace {

// Parents the edit to `parent` and appends it to `parent`'s layout, so the parent must already
// have one: every page of TabbedWindow gets its QVBoxLayout before this is called.
QLineEdit* namedEdit(QWidget* parent, const QString& name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    parent->layout()->addWidget(edit);
    return edit;
}

// A window of three tab pages, the middle one hidden: a, b | (hidden) h | c, and a combo d.
class TabbedWindow : public QWidget {
public:
    // Pages are made and given layouts before any input is added, since namedEdit needs the
    // layout. The helpers run last, once all five inputs exist, and the tests below count on them
    // covering a, b, c and d.
    TabbedWindow() {
        auto* layout = new QVBoxLayout(this);
        tabs = new QTabWidget(this);
        layout->addWidget(tabs);
        // Makes pages at indexes 0, 1 and 2 in caption order. Each page is added without a parent
        // and is reparented by addTab.
        for (const QString& caption : {u"Uno"_s, u"Oculta"_s, u"Tres"_s}) {
            auto* page = new QWidget;
            page->setLayout(new QVBoxLayout);
            tabs->addTab(page, caption);
        }
        a = namedEdit(tabs->widget(0), u"a"_s);
        b = namedEdit(tabs->widget(0), u"b"_s);
        h = namedEdit(tabs->widget(1), u"h"_s);
        c = namedEdit(tabs->widget(2), u"c"_s);
        // The combo is built by hand rather than through namedEdit, which only makes line edits,
        // so it has no object name.
        d = new QComboBox(tabs->widget(2));
        d->addItems({u"x"_s, u"y"_s});
        tabs->widget(2)->layout()->addWidget(d);
        // Hiding the tab keeps its index, so "Tres" is still index 2 and h still exists. It is
        // only cut off from the user.
        tabs->setTabVisible(1, false);
        enterMovesOnAll(this);
        selectOnEntryAll(this);
    }
    // Public so the tests can focus inputs and read the current page directly.
    QTabWidget* tabs;
    QLineEdit *a, *b, *h, *c;
    QComboBox* d;
};

// Return and keypad Enter are both expected to move on. From b the next input is h on the hidden
// page, so the move must skip to page 2, switch the tab there and focus c.
TEST(FieldHelpers, EnterMovesOnAcrossVisiblePagesAndSkipsHiddenOnes) {
    TabbedWindow window;
    // The window has to be shown and active, or no widget in it can report hasFocus.
    test::showActive(window);
    window.a->setFocus();
    QTest::keyClick(window.a, Qt::Key_Return);
    EXPECT_TRUE(window.b->hasFocus());
    QTest::keyClick(window.b, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(window.tabs->currentIndex(), 2); // the hidden page is passed over
    EXPECT_TRUE(window.c->hasFocus());
    QTest::keyClick(window.c, Qt::Key_Return);
    EXPECT_TRUE(window.d->hasFocus());
    QTest::keyClick(window.d, Qt::Key_Return); // a drop-down list moves on too
    // Only leaving d is checked, because d is the last input and the test makes no claim about
    // where focus goes next.
    EXPECT_FALSE(window.d->hasFocus());
}

// Only b gets fieldKeys. The test shows that Up then moves focus to the input before it in focus
// order.
TEST(FieldHelpers, FieldKeysMoveBackWithUp) {
    TabbedWindow window;
    fieldKeys(window.b);
    test::showActive(window);
    window.b->setFocus();
    QTest::keyClick(window.b, Qt::Key_Up);
    EXPECT_TRUE(window.a->hasFocus());
}

// The text is set before showing, so the selection seen afterwards comes from entering the field
// and not from typing.
TEST(FieldHelpers, EnteringSelectsEverythingAndLeavingClearsTheSelection) {
    TabbedWindow window;
    window.a->setText(u"texto"_s);
    window.b->setText(u"1234"_s);
    test::showActive(window);
    window.b->setFocus();
    QTest::keyClick(window.b, Qt::Key_Tab, Qt::ShiftModifier);
    // Lets any work posted by the focus change run before the selection is read.
    QApplication::processEvents();
    ASSERT_TRUE(window.a->hasFocus());
    EXPECT_EQ(window.a->selectedText(), u"texto"_s);
    QTest::keyClick(window.a, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(window.b->selectedText(), u"1234"_s);
    EXPECT_FALSE(window.a->hasSelectedText());
    // Leaving must drop the selection and also put the cursor back at the start.
    EXPECT_EQ(window.a->cursorPosition(), 0);
}

// The lookup returns an empty string, meaning nothing chosen. It is set so the code field has a
// live search button for enableInputs to switch.
TEST(FieldHelpers, EnableInputsTreatsCompositeFieldsAsOneAndKeepsExceptions) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit(&window);
    auto* combo = new QComboBox(&window);
    auto* code = new CodeField(&window);
    code->setLookup([] { return QString(); });
    auto* kept = new QLineEdit(&window);
    for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(combo),
                       static_cast<QWidget*>(code), static_cast<QWidget*>(kept)})
        layout->addWidget(w);
    // The third argument lists widgets that keep their current state. kept stays enabled while
    // every other input goes off.
    enableInputs(&window, false, {kept});
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_FALSE(code->searchButton()->isEnabled());
    EXPECT_FALSE(code->isEnabled());
    EXPECT_FALSE(code->lineEdit()->isEnabled()); // off with its field
    EXPECT_TRUE(kept->isEnabled());
    // The call without exceptions turns everything back on, search button included.
    enableInputs(&window, true);
    EXPECT_TRUE(edit->isEnabled() && combo->isEnabled() && code->searchButton()->isEnabled());
}

// Only the fields set here are expected to change the grid. Italic is never set, so it must stay
// off.
TEST(FieldHelpers, GridAppearanceGivesFontLinesAndColour) {
    QTableWidget grid(2, 2);
    GridAppearance look;
    look.showLines = false;
    look.fontName = u"DejaVu Sans"_s;
    look.fontSize = 11;
    look.bold = true;
    look.underline = true;
    // Worked example: in 0xBBGGRR order the low byte 0xFF is red and the two upper bytes are zero,
    // so the expected colour is QColor(255, 0, 0).
    look.fontColor = 0x0000FF; // red, in the stored blue-green-red order
    applyGridAppearance(&grid, look);
    EXPECT_FALSE(grid.showGrid());
    EXPECT_EQ(grid.font().family(), u"DejaVu Sans"_s);
    EXPECT_EQ(grid.font().pointSize(), 11);
    EXPECT_TRUE(grid.font().bold());
    EXPECT_TRUE(grid.font().underline());
    EXPECT_FALSE(grid.font().italic());
    EXPECT_EQ(grid.palette().color(QPalette::Text), QColor(255, 0, 0));
}

// The child is the subwindow's content, so centreInMainWindow has to move the enclosing
// QMdiSubWindow. Its geometry is compared with the viewport's rect because subwindow geometry is
// in viewport coordinates.
TEST(FieldHelpers, ChildWindowsAreCentredInTheWorkArea) {
    QMdiArea area;
    area.resize(800, 600);
    auto* child = new QWidget;
    child->resize(200, 100);
    QMdiSubWindow* sub = area.addSubWindow(child);
    area.show();
    // The subwindow is shown before centring so it has its real frame size when it is placed.
    sub->show();
    centreInMainWindow(child);
    const QPoint middle = sub->geometry().center();
    // The 2-pixel margin allows for rounding when halving the sizes.
    EXPECT_NEAR(middle.x(), area.viewport()->rect().center().x(), 2);
    EXPECT_NEAR(middle.y(), area.viewport()->rect().center().y(), 2);
}

// Composite fields made in one order and placed in another with QWidget::setTabOrder, as
// the Options window does: Enter follows the order set, not the order of making.
TEST(FieldHelpers, TabOrderSetOnCompositeFieldsIsTheOrderEnterFollows) {
    // The DateField reports through this interaction, so it must outlive the field. It is declared
    // first for that reason.
    ScriptedInteraction ui;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // Creation order is last, code, date, first. The layout order is first, date, code, last, and
    // setTabOrder sets that same order. Enter must follow it.
    auto* last = new QLineEdit(&window);
    auto* code = new CodeField(&window);
    auto* date = new DateField(ui, &window);
    auto* first = new QLineEdit(&window);
    for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(date),
                       static_cast<QWidget*>(code), static_cast<QWidget*>(last)})
        layout->addWidget(w);
    QWidget::setTabOrder(first, date);
    QWidget::setTabOrder(date, code);
    QWidget::setTabOrder(code, last);
    enterMovesOnAll(&window);
    // Without this the empty date would refuse Enter and keep the focus, as
    // AWrongDateIsRefusedBlankedAndKeepsTheFocus shows for an empty entry.
    date->setBlankAllowed(true);
    test::showActive(window);
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    // Focus lands on the composite's inner line edit, not on the DateField widget itself.
    ASSERT_TRUE(date->lineEdit()->hasFocus());
    QTest::keyClick(date->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(code->lineEdit()->hasFocus());
    // The code field has no enter check and no lookup, so Return moves straight on.
    QTest::keyClick(code->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(last->hasFocus());
    // Shift+Tab walks the same order back.
    QTest::keyClick(last, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(code->lineEdit()->hasFocus());
    QTest::keyClick(code->lineEdit(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(date->lineEdit()->hasFocus());
}

// main is never shown; only its set geometry is used. Worked example: QRect::center of (100, 80,
// 800, 600) is (499, 379), so a 200x100 child centred on it has its top-left near (400, 330).
TEST(FieldHelpers, ATopLevelChildIsCentredOverTheMainWindow) {
    QWidget main;
    main.setGeometry(100, 80, 800, 600);
    QWidget child;
    child.resize(200, 100);
    centreInMainWindow(&child, &main);
    EXPECT_LE((child.geometry().center() - main.geometry().center()).manhattanLength(), 2);
}

// The timer is due after 10 ms. It can only fire if pause dispatches events while it waits, and
// the test needs 0.1 to span more than those 10 ms.
TEST(FieldHelpers, PauseKeepsTheEventsFlowing) {
    bool fired = false;
    QTimer::singleShot(10, [&fired] { fired = true; });
    pause(0.1);
    EXPECT_TRUE(fired);
}

// Each kind must set its own tooltip and a non-null icon while keeping the button's text. No two
// kinds may share a picture.
TEST(StandardButtons, EachKindHasItsPictureAndTooltip) {
    const std::pair<StandardButton, QString> kinds[] = {
        {StandardButton::Accept, u"Aceptar"_s},
        {StandardButton::Exit, u"Salir"_s},
        {StandardButton::Save, u"Guardar los cambios"_s},
        {StandardButton::Delete, u"Eliminarlo"_s},
    };
    std::vector<QImage> pictures;
    for (const auto& [kind, tooltip] : kinds) {
        QPushButton button(u"Texto"_s);
        setStandardButton(&button, kind);
        EXPECT_EQ(button.toolTip(), tooltip);
        EXPECT_EQ(button.text(), u"Texto"_s);
        ASSERT_FALSE(button.icon().isNull()) << tooltip.toStdString();
        // Each icon is rendered at 22 pixels so the images compare at one size.
        pictures.push_back(button.icon().pixmap(22).toImage());
    }
    // Compares each pair once with i < j: four kinds give six comparisons. The message names the
    // first kind of the pair.
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (std::size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_NE(pictures[i], pictures[j]) << kinds[i].second.toStdString();
}

// A date field between two line edits.
class DateFieldTest : public testing::Test {
protected:
    // The date is focused last, after the window is shown and active, so every test starts with
    // the focus in the date field.
    DateFieldTest() {
        auto* layout = new QVBoxLayout(&window);
        before = new QLineEdit(&window);
        date = new DateField(ui, &window);
        after = new QLineEdit(&window);
        layout->addWidget(before);
        layout->addWidget(date);
        layout->addWidget(after);
        test::showActive(window);
        date->setFocus();
    }
    // Types the characters as key clicks into the inner line edit, the path a user's keys take.
    void type(const QString& digits) { QTest::keyClicks(date->lineEdit(), digits); }

    // Declared before window so it is built first and destroyed last, outliving the DateField that
    // holds it.
    ScriptedInteraction ui;
    QWidget window;
    QLineEdit* before;
    DateField* date;
    QLineEdit* after;
};

// Eight digits are read day, month, year. "01032024" becomes "01/03/2024", which is 1 March 2024.
// Nothing is reported.
TEST_F(DateFieldTest, AValidDateMovesOn) {
    type(u"01032024"_s);
    QTest::keyClick(date->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(date->text(), u"01/03/2024"_s);
    EXPECT_EQ(date->date(), QDate(2024, 3, 1));
    EXPECT_TRUE(after->hasFocus());
    EXPECT_TRUE(ui.events().empty());
}

TEST_F(DateFieldTest, AWrongDateIsRefusedBlankedAndKeepsTheFocus) {
    // 31 February 2024 does not exist, a six-digit entry is refused, and an empty entry is refused
    // because a blank is not allowed by default.
    for (const QString& typed : {u"31022024"_s, u"290220"_s, u""_s}) {
        // Clears the field so no text from the previous round mixes with the new digits.
        date->clear();
        type(typed);
        QTest::keyClick(date->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(date->text(), DateField::kBlank) << typed.toStdString();
        EXPECT_TRUE(date->lineEdit()->hasFocus()) << typed.toStdString();
    }
    const auto messages = ui.eventsOf(ScriptedInteraction::Kind::Message);
    // Each refusal reports one message, so three inputs give three messages. Only the first one's
    // text and icon are checked.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].text, u"La fecha es incorrecta"_s);
    EXPECT_EQ(messages[0].icon, Icon::Warning);
}

TEST_F(DateFieldTest, BlanksInsideAPartAreReadAndBlankCanBeAllowed) {
    // The spaces inside the day and month parts are read past, so "1 /3 /2024" is still 1 March
    // 2024.
    date->setText(u"1 /3 /2024"_s);
    EXPECT_EQ(date->date(), QDate(2024, 3, 1));
    date->clear();
    EXPECT_TRUE(date->isBlank());
    // With a blank allowed, Enter on the cleared field moves on without a message.
    date->setBlankAllowed(true);
    QTest::keyClick(date->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(after->hasFocus());
    EXPECT_TRUE(ui.events().empty());
}

// A code field with a lookup that answers from a queue, and checks that record calls.
class CodeFieldTest : public testing::Test {
protected:
    // The second argument to CodeField is used as it stands. The lookup counts its calls and
    // returns `answer`, which is empty unless a test sets it and so stands for nothing chosen. The
    // leave check counts its calls, and codeChosen stores the code it sends.
    CodeFieldTest() {
        auto* layout = new QVBoxLayout(&window);
        code = new CodeField(&window, 8);
        after = new QLineEdit(&window);
        layout->addWidget(code);
        layout->addWidget(after);
        code->setLookup([this] {
            ++lookups;
            return answer;
        });
        code->setLeaveCheck([this] { ++leaves; });
        QObject::connect(code, &CodeField::codeChosen, [this](const QString& c) { chosen = c; });
        test::showActive(window);
        // Every test starts with the focus in the code field.
        code->setFocus();
    }
    QWidget window;
    CodeField* code;
    QLineEdit* after;
    QString answer;
    QString chosen;
    int lookups = 0;
    int leaves = 0;
};

// F1 must run the lookup once and put its answer in the field. It then emits codeChosen and runs
// the leave check once, as leaving would, while the focus stays in the field.
TEST_F(CodeFieldTest, F1PutsTheChosenCodeInAndChecksItAsOnLeaving) {
    answer = u"1101"_s;
    QTest::keyClick(code->lineEdit(), Qt::Key_F1);
    EXPECT_EQ(lookups, 1);
    EXPECT_EQ(code->text(), u"1101"_s);
    EXPECT_EQ(chosen, u"1101"_s);
    EXPECT_EQ(leaves, 1);
    EXPECT_TRUE(code->lineEdit()->hasFocus());
}

TEST_F(CodeFieldTest, NothingChosenLeavesTheFieldAlone) {
    code->setText(u"9"_s);
    // Both a double-click in the edit and a click on the search button run the lookup, which gives
    // two calls.
    QTest::mouseDClick(code->lineEdit(), Qt::LeftButton);
    QTest::mouseClick(code->searchButton(), Qt::LeftButton);
    EXPECT_EQ(lookups, 2);
    // An empty answer changes nothing: the typed "9" stays, no code is chosen and the leave check
    // does not run.
    EXPECT_EQ(code->text(), u"9"_s);
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_EQ(leaves, 0);
}

// With the check refusing, Return keeps the focus and skips the leave check. Once the check
// accepts, Return moves to `after` and the leave check runs once.
TEST_F(CodeFieldTest, EnterMovesOnOnlyWhenTheCheckAccepts) {
    bool accept = false;
    code->setEnterCheck([&accept] { return accept; });
    QTest::keyClick(code->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(code->lineEdit()->hasFocus());
    EXPECT_EQ(leaves, 0);
    accept = true;
    QTest::keyClick(code->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(after->hasFocus());
    EXPECT_EQ(leaves, 1); // moving on is leaving
}

// Tab goes straight from the edit to `after`, passing the search button by.
TEST_F(CodeFieldTest, TheSearchButtonIsShownOnlyWithALookupAndTabPassesItBy) {
    EXPECT_TRUE(code->searchButton()->isVisible());
    QTest::keyClick(code->lineEdit(), Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus()); // F1 is the keyboard's way to the lookup
    // An empty lookup hides the button, and F1 then does nothing.
    code->setLookup({});
    EXPECT_FALSE(code->searchButton()->isVisible());
    code->setFocus();
    QTest::keyClick(code->lineEdit(), Qt::Key_F1);
    EXPECT_EQ(lookups, 0);
}

// However wide the row, a code without its name keeps the code and its button together at
// the left, where the other fields of a form begin.
TEST(CodeFieldLayout, WithoutItsNameTheCodeAndButtonStayAtTheLeft) {
    // The 600-pixel width leaves plenty of room for the row to stretch. The code must stay at x 0,
    // with the button no more than 8 pixels past the edit's right edge.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* code = new CodeField(&window, 8);
    code->setLookup([] { return QString(); });
    code->setNameVisible(false);
    layout->addWidget(code);
    window.resize(600, 60);
    test::showActive(window);
    EXPECT_EQ(code->lineEdit()->x(), 0);
    EXPECT_LE(code->searchButton()->x() - code->lineEdit()->geometry().right(), 8);
}

} // namespace
} // namespace zorv::ui
