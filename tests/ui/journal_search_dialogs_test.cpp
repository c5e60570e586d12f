// The entry search and the line-description lookup driven by keys and clicks on the
// offscreen platform: the list, the search text with its two options, "Buscar >>", the
// "Agrupados" box, Home/End, Enter, double click and Esc.
#include "core/common/scripted_interaction.h"
#include "core/db/exercise_schema.h"
#include "jet/database.h"
#include "support/temp_dir.h"
#include "ui/journal/entry_search_dialog.h"
#include "ui/journal/line_description_dialog.h"
#include "ui/ui_fixtures.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace zorv::test {
namespace {

using ui::EntrySearchDialog;
using ui::LineDescriptionDialog;

// Each character is sent as key text with Qt::Key_unknown, so any character, an apostrophe or an
// accented letter included, reaches the widget as typed text without needing a matching Qt::Key.
void typeInto(QWidget* widget, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void enterIn(QWidget* widget) {
    QTest::keyClick(widget, Qt::Key_Return);
}

// Entries 2, 12, 45 and 120 (ordinary) and 7, 30 (grouping) of a fresh exercise.
class EntrySearchDialogTest : public testing::Test {
public:
    // Agrupado "S" marks a grouping entry. Entry 45 gets an empty marker, which is written as
    // NULL, and the opening test still lists it among the ordinary entries, so a NULL marker
    // counts as ordinary.
    void SetUp() override {
        const struct {
            qint64 number;
            const char* detail;
            const char* agrupado;
        } entries[] = {{2, "Apertura", "N"},        {12, "Compra a O'Brien", "N"},
                       {45, "Venta contado", ""},   {120, "Cobranza", "N"},
                       {7, "Agrupador enero", "S"}, {30, "Agrupador marzo", "S"}};
        for (const auto& e : entries)
            db->execute("INSERT INTO Asientos (Asiento, Detalle, Agrupado) VALUES (?, ?, ?)",
                        {jet::Value::integer(e.number), jet::Value::text(e.detail),
                         *e.agrupado ? jet::Value::text(e.agrupado) : jet::Value::null()});
        // The dialog is built only after the rows are inserted, because the opening test expects
        // them listed right after SetUp.
        dialog = std::make_unique<EntrySearchDialog>(ExerciseServices(*db), screen);
        showActive(*dialog);
    }

    // Reads the entry numbers from column 0, top to bottom, as the grid shows them.
    QStringList numbers() const {
        QStringList out;
        for (int row = 0; row < dialog->grid()->rowCount(); ++row)
            out << dialog->grid()->item(row, 0)->text();
        return out;
    }
    // currentRow is -1 when no row is current, which gives an empty text instead of reading
    // item(-1, 0).
    QString currentNumber() const {
        const int row = dialog->grid()->currentRow();
        return row < 0 ? QString() : dialog->grid()->item(row, 0)->text();
    }
    // Only Message events recorded by the scripted screen are collected, in the order they were
    // shown.
    QStringList messages() const {
        QStringList texts;
        for (const auto& e : screen.eventsOf(ScriptedInteraction::Kind::Message))
            texts << e.text;
        return texts;
    }
    // Types `text` in the search field and presses Enter there and on the option it moves to.
    void searchWithEnter(const QString& text) {
        dialog->searchField()->setFocus();
        // Ctrl+A selects any earlier text so the typing replaces it. The second search of the
        // apostrophe test relies on this: without it, its text would be appended to "o'brien".
        QTest::keyClick(dialog->searchField(), Qt::Key_A, Qt::ControlModifier);
        typeInto(dialog->searchField(), text);
        enterIn(dialog->searchField());
        // Enter in the search text only moves the focus to the checked option; the Enter sent
        // there runs the search.
        QWidget* next = QApplication::focusWidget();
        ASSERT_TRUE(next == dialog->numberOption() || next == dialog->descriptionOption())
            << "Enter in the search text moves on to the options";
        enterIn(next);
    }

    // Declared in this order so that, on teardown, the dialog goes first, then the screen, the
    // database and last the directory that holds its file.
    TempDir dir;
    std::unique_ptr<jet::Database> db =
        createExerciseDatabase(QString::fromStdString(dir.file("Empresa.mdb")), databasePassword());
    ScriptedInteraction screen;
    std::unique_ptr<EntrySearchDialog> dialog;
};

// On opening, only entries whose marker is not "S" are listed, the number option is checked, the
// grouping box is off, the search text takes at most 40 characters and the grid has the focus.
TEST_F(EntrySearchDialogTest, OpensOnTheOrdinaryEntriesSearchingByNumber) {
    EXPECT_EQ(dialog->windowTitle(), u"Buscar asientos"_s);
    EXPECT_EQ(numbers(), (QStringList{u"2"_s, u"12"_s, u"45"_s, u"120"_s}));
    EXPECT_EQ(dialog->grid()->item(1, 1)->text(), u"Compra a O'Brien"_s);
    EXPECT_EQ(dialog->grid()->horizontalHeaderItem(0)->text(), u"Nro. Asiento"_s);
    EXPECT_EQ(currentNumber(), u"2"_s);
    EXPECT_TRUE(dialog->numberOption()->isChecked());
    EXPECT_FALSE(dialog->groupingBox()->isChecked());
    EXPECT_EQ(dialog->searchField()->maxLength(), 40);
    EXPECT_EQ(QApplication::focusWidget(), dialog->grid());
}

// "12" by number: 12, then 120 on the next press, then back to 12 when nothing follows.
TEST_F(EntrySearchDialogTest, SearchByNumberMovesFromMatchToMatch) {
    searchWithEnter(u"12"_s);
    EXPECT_EQ(currentNumber(), u"12"_s);
    EXPECT_EQ(QApplication::focusWidget(), dialog->grid()) << "a found row takes the focus";
    // The search button searches again from the current row, so the second click goes from 12 to
    // 120 and the third wraps back to 12.
    QTest::mouseClick(dialog->searchButton(), Qt::LeftButton);
    EXPECT_EQ(currentNumber(), u"120"_s);
    QTest::mouseClick(dialog->searchButton(), Qt::LeftButton);
    EXPECT_EQ(currentNumber(), u"12"_s);
    EXPECT_TRUE(messages().isEmpty());
    // Enter on the grid accepts the dialog with the current row's number.
    enterIn(dialog->grid());
    EXPECT_EQ(dialog->chosenNumber(), u"12"_s);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(EntrySearchDialogTest, SearchByDescriptionTakesAnApostropheAsText) {
    // The D mnemonic switches the search to the description option.
    pressMnemonic(*dialog, Qt::Key_D);
    ASSERT_TRUE(dialog->descriptionOption()->isChecked());
    // The lower-case text finds "Compra a O'Brien", so the description search ignores case and the
    // apostrophe is matched as an ordinary character.
    searchWithEnter(u"o'brien"_s);
    EXPECT_EQ(currentNumber(), u"12"_s);
    EXPECT_TRUE(messages().isEmpty());
    // A text made of quotes and comparison words is matched literally, so no description contains
    // it. One information message appears and the current row stays on 12.
    searchWithEnter(u"') <> 0 or ('"_s);
    EXPECT_EQ(messages(), QStringList{u"Búsqueda No Encontrada"_s});
    EXPECT_EQ(screen.eventsOf(ScriptedInteraction::Kind::Message).at(0).icon, Icon::Information);
    EXPECT_EQ(currentNumber(), u"12"_s) << "nothing found leaves the current row";
}

TEST_F(EntrySearchDialogTest, AgrupadosListsTheGroupingEntriesInstead) {
    // Checking Agrupados swaps the list to the "S" entries 7 and 30, with the first row made
    // current.
    QTest::mouseClick(dialog->groupingBox(), Qt::LeftButton);
    EXPECT_EQ(numbers(), (QStringList{u"7"_s, u"30"_s}));
    EXPECT_EQ(currentNumber(), u"7"_s);
    // The number option is still checked, so "marzo" is compared with entry numbers and finds
    // nothing, even though entry 30's description contains it.
    searchWithEnter(u"marzo"_s);
    EXPECT_EQ(messages(), QStringList{u"Búsqueda No Encontrada"_s}) << "the number option is on";
    dialog->groupingBox()->setFocus();
    // Space on the focused box unchecks it and brings back the four ordinary entries.
    QTest::keyClick(dialog->groupingBox(), Qt::Key_Space);
    EXPECT_EQ(numbers(), (QStringList{u"2"_s, u"12"_s, u"45"_s, u"120"_s}));
}

TEST_F(EntrySearchDialogTest, HomeEndAndADoubleClickChoose) {
    dialog->grid()->setFocus();
    QTest::keyClick(dialog->grid(), Qt::Key_End);
    EXPECT_EQ(currentNumber(), u"120"_s);
    QTest::keyClick(dialog->grid(), Qt::Key_Home);
    EXPECT_EQ(currentNumber(), u"2"_s);
    QTableWidget* grid = dialog->grid();
    // Row 2 is entry 45. The single click makes it current, and the double click then chooses it
    // and closes the dialog.
    const QRect cell = grid->visualRect(grid->model()->index(2, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(dialog->chosenNumber(), u"45"_s);
    EXPECT_FALSE(dialog->isVisible());
}

// Each pass shows the dialog again, because the Esc of the previous pass hid it.
TEST_F(EntrySearchDialogTest, EscClosesWithNothingChosenFromAnyControl) {
    for (QWidget* from :
         {static_cast<QWidget*>(dialog->grid()), static_cast<QWidget*>(dialog->searchField()),
          static_cast<QWidget*>(dialog->groupingBox())}) {
        showActive(*dialog);
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible()) << from->metaObject()->className();
        EXPECT_EQ(dialog->chosenNumber(), QString());
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
    }
}

TEST(EntrySearchDialogEmpty, EnterOnAnEmptyListChoosesNothing) {
    TempDir dir;
    auto db =
        createExerciseDatabase(QString::fromStdString(dir.file("Empresa.mdb")), databasePassword());
    ScriptedInteraction screen;
    // Seeded with "stale" so that the empty dialogResult checked inside the callback shows the
    // runner cleared it when the window opened.
    PickerTexts texts{u"stale"_s, {}, {}};
    // Starts non-empty so the empty result at the end shows that runEntrySearch really returned
    // nothing.
    QString chosen = u"not run"_s;
    {
        // The callback runs while runEntrySearch shows the dialog, so it sees the empty grid
        // before the runner returns. The scope ends before the checks that follow.
        WhenDialogOpens<EntrySearchDialog> act([&](EntrySearchDialog* d) {
            EXPECT_EQ(texts.dialogResult, QString()) << "cleared as the window opens";
            EXPECT_EQ(d->grid()->rowCount(), 0);
            enterIn(d->grid());
        });
        chosen = ui::runEntrySearch(ExerciseServices(*db), screen, nullptr, &texts);
    }
    EXPECT_EQ(chosen, QString());
    EXPECT_EQ(texts.dialogResult, QString());
}

// ---- line descriptions

class LineDescriptionDialogTest : public testing::Test {
public:
    // Replacing the pointer destroys any dialog from an earlier call, so one test can open a fresh
    // dialog twice.
    void open(const QStringList& offered) {
        dialog = std::make_unique<LineDescriptionDialog>(offered);
        showActive(*dialog);
    }
    std::unique_ptr<LineDescriptionDialog> dialog;
};

TEST_F(LineDescriptionDialogTest, EnterChoosesTheCurrentText) {
    open({u"Compra"_s, u"Factura 0001"_s, u"Flete"_s});
    EXPECT_EQ(dialog->windowTitle(), u"Detalles"_s);
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::Tool));
    // End lands on "Flete" and Up moves back to "Factura 0001".
    QTest::keyClick(dialog->list(), Qt::Key_End);
    QTest::keyClick(dialog->list(), Qt::Key_Up);
    enterIn(dialog->list());
    EXPECT_EQ(dialog->chosenText(), u"Factura 0001"_s);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

// Esc rejects with no text chosen. A new dialog is then opened for the double click, because the
// rejected one is closed.
TEST_F(LineDescriptionDialogTest, EscOrADoubleClick) {
    open({u"Compra"_s, u"Flete"_s});
    QTest::keyClick(dialog->list(), Qt::Key_Escape);
    EXPECT_EQ(dialog->chosenText(), QString());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    open({u"Compra"_s, u"Flete"_s});
    QListWidget* list = dialog->list();
    const QPoint flete = list->visualItemRect(list->item(1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, flete);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, flete);
    EXPECT_EQ(dialog->chosenText(), u"Flete"_s);
}

// With nothing to offer, the first key, even a letter, closes the dialog with no choice.
TEST_F(LineDescriptionDialogTest, AnEmptyListClosesAtTheFirstKey) {
    open({});
    QTest::keyClick(dialog->list(), Qt::Key_X);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->chosenText(), QString());
}

// The editor's texts go through the scratch database: blank ones dropped, repeated ones
// offered once, in text order.
TEST(LineDescriptionLookup, OffersTheEntrysTextsOnce) {
    TempDir dir;
    auto scratch = jet::Database::open(
        dir.file("Temporal.mdb"), {.password = databasePassword().toStdString(), .create = true});
    ScriptedInteraction screen;
    QStringList shown;
    QString chosen;
    {
        WhenDialogOpens<LineDescriptionDialog> act([&](LineDescriptionDialog* d) {
            for (int i = 0; i < d->list()->count(); ++i)
                shown << d->list()->item(i)->text();
            // Shown as "Flete" then "Pago a O'Brien": the empty and blank texts are dropped, the
            // second "Flete" is offered once and the rest are sorted. Down therefore moves to
            // "Pago a O'Brien".
            QTest::keyClick(d->list(), Qt::Key_Down);
            enterIn(d->list());
        });
        // The lookup reads only the scratch database.
        chosen = ui::runLineDescriptionLookup(
            ExerciseServices(*scratch, scratch.get()),
            {u"Pago a O'Brien"_s, u"Flete"_s, QString(), u"  "_s, u"Flete"_s}, screen, nullptr);
    }
    EXPECT_EQ(shown, (QStringList{u"Flete"_s, u"Pago a O'Brien"_s}));
    EXPECT_EQ(chosen, u"Pago a O'Brien"_s);
}

} // namespace
} // namespace zorv::test
