// The three shared dialogs driven by keys: the generic lookup (search forward then
// backward, Enter anywhere, Esc, empty results, the picker texts), the calendar (the
// month grid, the year limits, choosing a day) and the input box.
#include "core/common/scripted_interaction.h"
#include "ui/ui_fixtures.h"
#include "ui/widgets/calendar_dialog.h"
#include "ui/widgets/input_box_dialog.h"
#include "ui/widgets/lookup_dialog.h"
#include "ui/widgets_test_helpers.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zorv::ui {
namespace {

LookupRows provinces() {
    // The third field of each row is its key, "key-" followed by the code, which is what
    // chosenKey() returns.
    LookupRows rows{u"Codigo"_s, u"Nombre"_s, {}};
    for (const auto& [code, name] :
         std::vector<std::pair<QString, QString>>{{u"BA"_s, u"Buenos Aires"_s},
                                                  {u"CB"_s, u"Córdoba"_s},
                                                  {u"SA"_s, u"Salta"_s},
                                                  {u"SF"_s, u"Santa Fe"_s},
                                                  {u"TU"_s, u"Tucumán"_s}})
        rows.rows.push_back({code, name, u"key-"_s + code});
    return rows;
}

class LookupTest : public testing::Test {
protected:
    LookupTest()
        : lookup(provinces(), ui) {
        // The lookup must be active so its keys and focus checks behave as they do for a user.
        test::showActive(lookup);
    }
    int currentRow() const { return lookup.grid()->currentRow(); }
    // Sets the text and then clicks the search button, which runs a search from the current row.
    void searchFor(const QString& text) {
        lookup.searchField()->setText(text);
        QTest::mouseClick(lookup.searchButton(), Qt::LeftButton);
    }
    ScriptedInteraction ui;
    LookupDialog lookup;
};

TEST_F(LookupTest, OpensOnTheFirstRowWithTheColumnsAsOptions) {
    EXPECT_EQ(lookup.windowTitle(), u"Buscar"_s);
    EXPECT_EQ(lookup.grid()->rowCount(), 5);
    EXPECT_EQ(currentRow(), 0);
    EXPECT_EQ(lookup.firstOption()->text(), u"Codigo"_s);
    EXPECT_EQ(lookup.secondOption()->text(), u"Nombre"_s);
    EXPECT_TRUE(lookup.firstOption()->isChecked());
    // The first option, Codigo, is checked when the lookup opens, and column 0 is 80 pixels wide.
    EXPECT_EQ(lookup.grid()->columnWidth(0), 80);
}

TEST_F(LookupTest, SearchesForwardThenBackwardAndFocusesTheGrid) {
    lookup.secondOption()->setChecked(true);
    // The search looks for the text inside the names regardless of case, starting after the
    // current row. From row 0, "sa" first matches Salta at row 2.
    searchFor(u"sa"_s); // Salta, after the first row
    EXPECT_EQ(currentRow(), 2);
    EXPECT_TRUE(lookup.grid()->hasFocus());
    searchFor(u"sa"_s);
    EXPECT_EQ(currentRow(), 3); // Santa Fe follows
    searchFor(u"sa"_s);
    // When no later row matches, the search falls back to the nearest earlier match. From Santa Fe
    // (row 3), "sa" goes back to Salta (row 2).
    EXPECT_EQ(currentRow(), 2); // nothing follows: back to Salta
    EXPECT_TRUE(ui.events().empty());
    // With no match anywhere, an Information message is shown and the current row does not move.
    searchFor(u"zz"_s);
    EXPECT_EQ(ui.eventsOf(ScriptedInteraction::Kind::Message).size(), 1u);
    EXPECT_EQ(ui.events().back().text, u"Búsqueda no encontrada"_s);
    EXPECT_EQ(ui.events().back().icon, Icon::Information);
    EXPECT_EQ(currentRow(), 2);
    QTest::keyClick(lookup.grid(), Qt::Key_End);
    EXPECT_EQ(currentRow(), 4);
    // From Tucumán (row 4), no later row exists. Going back, rows 3 and 2 have no "o" and row 1,
    // Córdoba, does.
    searchFor(u"o"_s); // Tucumán is current: back to the nearest earlier, Córdoba
    EXPECT_EQ(currentRow(), 1);
    QTest::keyClick(lookup.grid(), Qt::Key_Home);
    EXPECT_EQ(currentRow(), 0);
}

TEST_F(LookupTest, ApostrophesAreSearchedLiterally) {
    // Text containing an apostrophe finds nothing and only produces the not-found message; the
    // dialog stays open on row 0.
    searchFor(u"' OR 1=1 --"_s);
    EXPECT_EQ(currentRow(), 0);
    ASSERT_EQ(ui.eventsOf(ScriptedInteraction::Kind::Message).size(), 1u);
    EXPECT_EQ(ui.events().back().text, u"Búsqueda no encontrada"_s);
    EXPECT_TRUE(lookup.isVisible());
}

TEST_F(LookupTest, EnterInTheSearchFieldChoosesTheCurrentRowsKey) {
    // With Codigo checked, "SF" finds Santa Fe. Return in the search field then closes the dialog
    // with that row's key.
    searchFor(u"SF"_s);
    lookup.searchField()->setFocus();
    QTest::keyClick(lookup.searchField(), Qt::Key_Return);
    EXPECT_FALSE(lookup.isVisible());
    EXPECT_EQ(lookup.chosenKey(), u"key-SF"_s);
}

TEST_F(LookupTest, EnterOnAnOptionChoosesToo) {
    lookup.secondOption()->setFocus();
    // Return on an option chooses the current row, which is still row 0, Buenos Aires.
    QTest::keyClick(lookup.secondOption(), Qt::Key_Return);
    EXPECT_EQ(lookup.chosenKey(), u"key-BA"_s);
}

TEST_F(LookupTest, EscChoosesNothing) {
    QTest::keyClick(lookup.grid(), Qt::Key_Down);
    // Esc closes the dialog with an empty key, even after the cursor has moved.
    QTest::keyClick(lookup.grid(), Qt::Key_Escape);
    EXPECT_FALSE(lookup.isVisible());
    EXPECT_EQ(lookup.chosenKey(), u""_s);
}

TEST(Lookup, NoRowsShowAnEmptyGridAndChooseNothing) {
    ScriptedInteraction ui;
    // The picker texts start with non-empty values so the test can see runLookup clear them.
    PickerTexts texts{u"SELECT ..."_s, u"Codigo"_s, {}};
    test::Answering<LookupDialog> chooser([](LookupDialog* dialog) {
        EXPECT_EQ(dialog->grid()->rowCount(), 0);
        QTest::keyClick(dialog->grid(), Qt::Key_Return);
    });
    // Return on an empty grid chooses nothing. runLookup answers empty and also empties
    // dialogResult and lookupKeyColumn.
    EXPECT_EQ(runLookup(LookupRows{u"Codigo"_s, u"Nombre"_s, {}}, ui, nullptr, &texts), u""_s);
    EXPECT_EQ(texts.dialogResult, u""_s);
    EXPECT_EQ(texts.lookupKeyColumn, u""_s);
}

TEST(Lookup, TheChoiceIsHandedBackThroughThePickerTexts) {
    ScriptedInteraction ui;
    PickerTexts texts{u"SELECT ..."_s, u"Codigo"_s, {}};
    test::Answering<LookupDialog> chooser([](LookupDialog* dialog) {
        QTest::keyClick(dialog->grid(), Qt::Key_Down);
        QTest::keyClick(dialog->grid(), Qt::Key_Down);
        // The double click chooses the row under the pointer, not the one the keys reached.
        test::doubleClick(dialog->grid(),
                          dialog->grid()->visualItemRect(dialog->grid()->item(1, 1)).center());
    });
    // The double click is on row 1, Córdoba, so its key comes back both as the result and in
    // texts.dialogResult.
    EXPECT_EQ(runLookup(provinces(), ui, nullptr, &texts), u"key-CB"_s);
    EXPECT_EQ(texts.dialogResult, u"key-CB"_s);
}

// The day numbers of the grid as text, "." for blank cells.
QString gridDays(const CalendarDialog& calendar) {
    QString days;
    // Reads all 42 cells, six weeks of seven days, into one string separated by spaces. trimmed()
    // drops the final space.
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 7; ++column) {
            const QString text = calendar.grid()->item(row, column)->text();
            days += (text.isEmpty() ? u"."_s : text) + u' ';
        }
    return days.trimmed();
}

TEST(Calendar, OpensOnTodayAndDrawsTheMonthFromSunday) {
    CalendarDialog calendar(nullptr, QDate(2000, 2, 15));
    EXPECT_EQ(calendar.windowTitle(), u"Calendario"_s);
    EXPECT_EQ(calendar.yearField()->text(), u"2000"_s);
    EXPECT_EQ(calendar.monthList()->currentIndex(), 1);
    EXPECT_EQ(calendar.monthList()->count(), 12);
    EXPECT_EQ(calendar.selectedDate(), QDate(2000, 2, 15));
    // February 2000 begins on a Tuesday, so with Sunday as the first column the grid starts with
    // two blank cells.
    EXPECT_TRUE(gridDays(calendar).startsWith(u". . 1 2 3 4 5 6"_s));
    EXPECT_TRUE(gridDays(calendar).contains(u"28 29 . ."_s));
    EXPECT_FALSE(calendar.pickedSomething());
    EXPECT_EQ(calendar.result(), u""_s);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The dialog is centred on the primary screen, within 2 pixels measured as a Manhattan
    // distance.
    EXPECT_LE((calendar.geometry().center() - screen.center()).manhattanLength(), 2);
}

TEST(Calendar, AClickSelectsADayAndBlankCellsSelectNothing) {
    CalendarDialog calendar(nullptr, QDate(2000, 2, 15));
    test::showActive(calendar);
    QTableWidget* grid = calendar.grid();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, 0)).center()); // blank
    EXPECT_EQ(calendar.selectedDate(), QDate(2000, 2, 15));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(4, 2)).center()); // Tuesday 29
    EXPECT_EQ(calendar.selectedDate(), QDate(2000, 2, 29));
    EXPECT_FALSE(calendar.pickedSomething()); // a single click only selects
    EXPECT_TRUE(calendar.isVisible());
}

// How the year changes: typed into the year field (and left), or stepped by "<" and ">".
struct YearCase {
    const char* name;
    int openedOn;       // the year the calendar opens on (in February)
    const char* typed;  // typed into the year field, or null
    const char* button; // "cmdAnterior", "cmdSiguiente", or null
    int shown;          // the year shown afterwards
};

class CalendarYear : public testing::TestWithParam<YearCase> {};

TEST_P(CalendarYear, StaysBetween1900And9998AndRedrawsOnDayOne) {
    // Each case either types a year and leaves the field with Tab, or clicks one of the two step
    // buttons by object name.
    const YearCase& c = GetParam();
    CalendarDialog calendar(nullptr, QDate(c.openedOn, 2, 15));
    test::showActive(calendar);
    if (c.typed) {
        calendar.yearField()->setFocus();
        calendar.yearField()->selectAll();
        QTest::keyClicks(calendar.yearField(), QString::fromLatin1(c.typed));
        QTest::keyClick(calendar.yearField(), Qt::Key_Tab);
    }
    if (c.button)
        QTest::mouseClick(calendar.findChild<QPushButton*>(QString::fromLatin1(c.button)),
                          Qt::LeftButton);
    // Whatever changed the year, the result is clamped to 1900 to 9998. February stays the month,
    // and the selection moves to its first day.
    EXPECT_EQ(calendar.yearField()->text(), QString::number(c.shown));
    EXPECT_EQ(calendar.selectedDate(), QDate(c.shown, 2, 1));
    EXPECT_EQ(calendar.monthList()->currentIndex(), 1);
    // February of a leap year shows its 29th, of any other year not.
    EXPECT_EQ(gridDays(calendar).contains(u" 29"_s), QDate::isLeapYear(c.shown));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CalendarYear,
    testing::Values(YearCase{"TypedBelow1900", 2024, "1899", nullptr, 1900},
                    YearCase{"TypedAbove9998", 2024, "99999", nullptr, 9998},
                    YearCase{"TypedLeap", 2023, "2000", nullptr, 2000},
                    YearCase{"Typed1900HadNo29th", 2024, "1900", nullptr, 1900},
                    YearCase{"PreviousYear", 2024, nullptr, "cmdAnterior", 2023},
                    YearCase{"NextYear", 2023, nullptr, "cmdSiguiente", 2024},
                    YearCase{"NothingBefore1900", 1900, nullptr, "cmdAnterior", 1900},
                    YearCase{"NothingAfter9998", 9998, nullptr, "cmdSiguiente", 9998}),
    [](const testing::TestParamInfo<YearCase>& info) { return std::string(info.param.name); });

TEST(Calendar, ChoosingAnotherMonthSelectsItsFirstDay) {
    CalendarDialog calendar(nullptr, QDate(2024, 5, 20));
    test::showActive(calendar);
    calendar.monthList()->setFocus();
    // Moving from May to June selects 1 June rather than keeping the 20th.
    QTest::keyClick(calendar.monthList(), Qt::Key_Down); // June
    EXPECT_EQ(calendar.selectedDate(), QDate(2024, 6, 1));
}

TEST(Calendar, ADoubleClickOnTheSelectedDayChoosesIt) {
    PickerTexts texts{{}, {}, u"viejo"_s};
    test::Answering<CalendarDialog> chooser([](CalendarDialog* dialog) {
        // showMonth switches the grid to March 2024. The day text "15" appears exactly once, so
        // front() is that cell.
        dialog->showMonth(2024, 3);
        QTableWidget* grid = dialog->grid();
        QTableWidgetItem* day15 = grid->findItems(u"15"_s, Qt::MatchExactly).front();
        test::doubleClick(grid, grid->visualItemRect(day15).center());
    });
    // A double click on the selected day accepts it. pickDate returns the date, and calendarResult
    // is overwritten with dd/MM/yyyy text in place of "viejo".
    EXPECT_EQ(pickDate(nullptr, &texts), std::optional<QDate>(QDate(2024, 3, 15)));
    EXPECT_EQ(texts.calendarResult, u"15/03/2024"_s);
}

TEST(Calendar, ClosingOtherwiseLeavesTheResultEmpty) {
    PickerTexts texts{{}, {}, u"viejo"_s};
    test::Answering<CalendarDialog> closer(
        [](CalendarDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    // Closing with Esc returns no date and empties calendarResult.
    EXPECT_EQ(pickDate(nullptr, &texts), std::nullopt);
    EXPECT_EQ(texts.calendarResult, u""_s);
}

struct InputCase {
    const char* name;
    // A non-empty passwordChar makes the field echo as a password.
    QString initial, passwordChar;
    int maxLength;
    QString typed; // typed over the initial text, which is selected on entry
    Qt::Key key;
    QString answer;
};

class InputBoxCase : public testing::TestWithParam<InputCase> {};

TEST_P(InputBoxCase, AnswersTheFieldOnEnterAndNothingOnEsc) {
    const InputCase& c = GetParam();
    test::Answering<InputBoxDialog> typer([&c](InputBoxDialog* box) {
        EXPECT_EQ(box->windowTitle(), u"Clave"_s);
        EXPECT_EQ(box->findChild<QLabel*>(u"lblPrompt"_s)->text(), u"Ingrese la clave"_s);
        EXPECT_EQ(box->field()->echoMode(),
                  c.passwordChar.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
        EXPECT_EQ(box->field()->text(), c.initial);
        // Lets the dialog select the initial text first, so that the typed characters replace it
        // instead of being appended.
        QApplication::processEvents(); // the selection on entry
        if (!c.typed.isEmpty()) QTest::keyClicks(box->field(), c.typed);
        QTest::keyClick(box->field(), c.key);
    });
    EXPECT_EQ(inputBox(u"Ingrese la clave"_s, u"Clave"_s, c.initial, c.passwordChar, c.maxLength),
              c.answer);
}

// In the second case, "ab" is replaced by "cdefgh" but the limit of 5 keeps "cdefg". Esc always
// answers an empty string, whatever was typed.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputBoxCase,
    testing::Values(
        InputCase{"EnterKeepsTheInitialText", u"ab"_s, {}, 0, {}, Qt::Key_Return, u"ab"_s},
        InputCase{"TypingReplacesItUpToTheLimit", u"ab"_s, u"*"_s, 5, u"cdefgh"_s, Qt::Key_Return,
                  u"cdefg"_s},
        InputCase{"KeypadEnterAccepts", {}, {}, 0, u"x"_s, Qt::Key_Enter, u"x"_s},
        InputCase{"EscAnswersNothing", u"ab"_s, {}, 0, u"algo"_s, Qt::Key_Escape, u""_s}),
    [](const testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace zorv::ui
