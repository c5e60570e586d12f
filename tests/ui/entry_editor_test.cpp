// The entry editor driven by keys on the offscreen platform: an entry typed with a template,
// balanced with F1, saved, reloaded (by number and through the entry search), corrected and
// deleted; every refusal with its message and nothing written; grouping entries; lines
// removed with F5; the printed entry as a PDF.
#include "core/common/formats.h"
#include "core/common/scripted_interaction.h"
#include "core/journal/entry_store.h"
#include "jet/database.h"
#include "support/temp_dir.h"
#include "ui/journal/entry_editor_window.h"
#include "ui/journal/entry_grid.h"
#include "ui/journal/entry_printer.h"
#include "ui/journal/entry_search_dialog.h"
#include "ui/journal_editor_fixture.h"
#include "ui/ui_fixtures.h"
#include "ui/widgets/code_field.h"
#include "ui/widgets/date_field.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <deque>
#include <memory>

using namespace Qt::StringLiterals;

namespace zorv::test {
namespace {

using ui::EntryEditorWindow;

// The accountant's whole day with one entry, by keyboard alone.
TEST_F(EditorTest, TypeBalanceSaveReloadCorrectAndDeleteAnEntry) {
    // A fresh exercise holds no entries, yet the editor proposes 0000002: the number is padded to
    // seven digits, and the date is the hooks' today, 5 March 2024, shown as dd/MM/yyyy.
    EXPECT_EQ(window->numberField()->text(), u"0000002"_s) << "1 stays free for the opening";
    EXPECT_EQ(window->dateField()->text(), u"05/03/2024"_s);
    // openEntry types the number and presses Enter twice, past the number and past the date. Entry
    // 2 is not stored, so the editor opens it as new (ALTA) and locks its number.
    openEntry(u"0000002"_s);
    EXPECT_EQ(window->windowTitle(), u"Ingresar / Modificar Asientos (ALTA)"_s);
    EXPECT_FALSE(window->numberField()->isEnabled());
    ASSERT_EQ(focus(), window->typeField()->lineEdit());

    // The type is typed in lower case and shown in upper case. Enter fills the grid from the
    // type's template, three lines whose names come from the chart, and sends the focus on to the
    // description.
    type(u"fc"_s);
    enter(); // the template: 5101 and 1102 on the debit side, 2101 on the credit side
    EXPECT_EQ(window->typeField()->text(), u"FC"_s);
    EXPECT_EQ(window->typeField()->name(), u"Factura de compra"_s);
    ASSERT_EQ(rows(), 3);
    EXPECT_EQ(cell(1, ui::kNameColumn), u"Banco"_s);
    type(u"Compra de mercaderia"_s);
    // Enter in the description moves the focus into the grid.
    enter();
    ASSERT_EQ(focus(), window->grid());

    // Template lines: Enter on the account, a description, the amount on the template's side
    // ("." typed as the decimal comma), Enter on through the credit to the next line.
    const struct {
        QString description, amount;
    } templated[] = {
        {u"Mercaderia"_s, u"1000.5"_s}, {u"Transferencia"_s, u"210.1"_s}, {{}, u"500"_s}};
    // Each template line already holds its account, so the first Enter only leaves it. After a
    // debit amount, one more Enter passes the empty credit; a credit's Enter already ends the
    // line. Either way the cursor must land on the next row's account, which the two ASSERTs check
    // before the next pass.
    for (int i = 0; i < 3; ++i) {
        enter();
        ASSERT_EQ(column(), ui::kDescriptionColumn) << "line " << i;
        type(templated[i].description);
        enter();
        const int side = i < 2 ? ui::kDebitColumn : ui::kCreditColumn;
        ASSERT_EQ(column(), side) << "line " << i;
        type(templated[i].amount);
        enter();
        if (side == ui::kDebitColumn) enter();
        ASSERT_EQ(row(), i + 1);
        ASSERT_EQ(column(), ui::kAccountColumn);
    }
    // 1000.5 was typed; the cell shows it with a decimal comma and two decimals.
    EXPECT_EQ(cell(0, ui::kDebitColumn), u"1000,50"_s);
    // Lines typed by the user: no side, so Enter in the description goes to HABER.
    const struct {
        QString account, amount;
    } typed[] = {{u"1101"_s, u"300"_s}, {u"4101"_s, u"100"_s}};
    // Each typed line goes: its account, Enter to the description, Enter to HABER, the amount,
    // then Enter to the next row.
    for (const auto& line : typed) {
        type(line.account);
        enter();
        enter();
        ASSERT_EQ(column(), ui::kCreditColumn);
        type(line.amount);
        enter();
    }
    // The sixth line comes from the account tree (F1) and balances the entry with F1.
    accountsPicked.push_back(u"2101"_s);
    press(Qt::Key_F1);
    EXPECT_EQ(cell(5, ui::kNameColumn), u"Proveedores"_s);
    ASSERT_EQ(column(), ui::kDescriptionColumn);
    enter();
    ASSERT_EQ(column(), ui::kCreditColumn);
    EXPECT_NE(window->difference().units, 0);
    // F1 on the credit cell fills in the difference. Debit 1000,50 + 210,10 = 1210,60 stands
    // against credit 500 + 300 + 100 = 900, so 310,60 goes to this line and both totals read
    // 1.210,60, with a dot between thousands.
    press(Qt::Key_F1);
    EXPECT_EQ(cell(5, ui::kCreditColumn), u"310,60"_s);
    EXPECT_EQ(window->difference().units, 0);
    EXPECT_EQ(window->debitTotal()->text(), u"1.210,60"_s);
    EXPECT_EQ(window->creditTotal()->text(), u"1.210,60"_s);
    EXPECT_TRUE(window->debitTotal()->font().bold());

    // F10 saves. The header keeps the number without padding. The lines come back in ID order,
    // which is the grid's order, with amounts trimmed of trailing zeros (1000,5), 0 on the unused
    // side, and an empty description where none was typed.
    press(Qt::Key_F10);
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(stored("SELECT Asiento, Fecha, TComp, DETALLE FROM Asientos"),
              (std::vector<std::string>{"2|05/03/2024|FC|Compra de mercaderia"}));
    EXPECT_EQ(
        stored("SELECT Cuenta, CuenDesc, Debe, Haber FROM Asientos_Items ORDER BY ID"),
        (std::vector<std::string>{"5101|Mercaderia|1000,5|0", "1102|Transferencia|210,1|0",
                                  "2101||0|500", "1101||0|300", "4101||0|100", "2101||0|310,6"}));
    // A new entry follows, on the same day.
    EXPECT_EQ(window->numberField()->text(), u"0000003"_s);
    EXPECT_EQ(window->dateField()->text(), u"05/03/2024"_s);
    ASSERT_EQ(focus(), window->numberField());

    // Reload it and correct two amounts: 5101 1100,50 and 2101 600.
    openEntry(u"2"_s);
    EXPECT_EQ(window->windowTitle(), u"Ingresar / Modificar Asientos (MODIFICACION)"_s);
    ASSERT_EQ(rows(), 6);
    EXPECT_EQ(window->debitTotal()->text(), u"1.210,60"_s);
    // F6 puts the cursor on the first line; three Right presses reach its debit, where the typed
    // 1100,5 replaces 1000,5. Two Down presses then reach the third line's credit, where 600
    // replaces 500.
    press(Qt::Key_F6);
    ASSERT_EQ(row(), 0);
    press(Qt::Key_Right, 3);
    type(u"1100,5"_s);
    enter();
    press(Qt::Key_Down, 2);
    ASSERT_EQ(column(), ui::kCreditColumn);
    type(u"600"_s);
    enter();
    // The corrected entry still balances, so it saves without a message: debit 1100,50 + 210,10 =
    // 1310,60, and credit 600 + 300 + 100 + 310,60 = 1310,60.
    press(Qt::Key_F10);
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(stored("SELECT Cuenta, Debe, Haber FROM Asientos_Items ORDER BY ID"),
              (std::vector<std::string>{"5101|1100,5|0", "1102|210,1|0", "2101|0|600", "1101|0|300",
                                        "4101|0|100", "2101|0|310,6"}));
    // A correction rewrites entry 2 in place rather than adding a second header.
    EXPECT_EQ(count("SELECT Count(*) FROM Asientos"), 1);

    // Someone else saves entry 3; entry 2 is found again with F1 by its description, from
    // the last row of the search backwards, and deleted.
    saveEntry(3, u"1101"_s, u"4101"_s);
    {
        // Keys go to the dialog's own widgets: which window the offscreen platform has made
        // active when a modal dialog opens is not certain. The dialog's keyboard path, focus
        // included, is tested on its own.
        WhenDialogOpens<ui::EntrySearchDialog> search([](ui::EntrySearchDialog* d) {
            // End selects the last row, so the search runs backwards from there. Entry 3's
            // description is Guardado, so the first match going up is entry 2. The final Return on
            // the grid takes the found row.
            QTest::keyClick(d->grid(), Qt::Key_End);
            QTest::keyClicks(d->searchField(), u"mercaderia"_s);
            QTest::mouseClick(d->descriptionOption(), Qt::LeftButton);
            EXPECT_TRUE(d->descriptionOption()->isChecked());
            QTest::keyClick(d->descriptionOption(), Qt::Key_Return); // searches from the last row
            QTest::keyClick(d->grid(), Qt::Key_Return);
            if (d->isVisible()) d->reject(); // a failed step must not leave the window open
        });
        // F1 here opens the entry search; the callback above does the dialog's work while it is
        // open.
        press(Qt::Key_F1);
    }
    // The chosen entry loads in full, and the focus lands on its date.
    EXPECT_EQ(window->numberField()->text(), u"0000002"_s);
    EXPECT_EQ(window->descriptionField()->text(), u"Compra de mercaderia"_s);
    EXPECT_EQ(rows(), 6);
    EXPECT_EQ(focus(), window->dateField()->lineEdit());
    // The queued Yes answers the delete question. Afterwards only entry 3 and its lines remain,
    // and the next number proposed, 4, follows the stored 3.
    screen.queueAnswer(Answer::Yes);
    press(Qt::Key_F8);
    EXPECT_EQ(questions().last(), u"¿ ELIMINAR EL ASIENTO ?"_s);
    EXPECT_EQ(stored("SELECT Asiento FROM Asientos"), std::vector<std::string>{"3"});
    EXPECT_EQ(count("SELECT Count(*) FROM Asientos_Items WHERE Asiento = 2"), 0);
    EXPECT_EQ(window->numberField()->text(), u"0000004"_s);
}

// ---- refusals: the message, and nothing written

struct RefusalCase {
    // Names the instantiated test, so it must stay a valid gtest name: letters, digits and
    // underscores only.
    const char* name;
    std::function<void(EditorTest&)> act; // from the type field of entry 2
    // The first message expected; when empty, no message may be raised at all.
    QString message;
};

// Each RefusalCase runs as its own test on a fresh EditorTest, so its database starts without
// entries.
class EditorRefusals : public EditorTest, public testing::WithParamInterface<RefusalCase> {};

// From the type field or the grid: a line with `amount` on the credit side.
void typeLine(EditorTest& t, const QString& account, const QString& amount);

// Every case starts at entry 2's type field and ends with F10. Whatever it did, neither table may
// hold a row afterwards. The message is checked as the first one recorded, so a message raised
// while typing counts as well as one raised by F10.
TEST_P(EditorRefusals, ShowTheMessageAndWriteNothing) {
    openEntry(u"2"_s);
    GetParam().act(*this);
    press(Qt::Key_F10);
    if (GetParam().message.isEmpty())
        EXPECT_EQ(messages(), QStringList());
    else
        EXPECT_EQ(messages().value(0), GetParam().message);
    EXPECT_EQ(count("SELECT Count(*) FROM Asientos"), 0);
    EXPECT_EQ(count("SELECT Count(*) FROM Asientos_Items"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Editor, EditorRefusals,
    testing::Values(
        RefusalCase{"UnknownAccount",
                    [](EditorTest& t) {
                        // Two Enters go from the empty type through the description into the grid.
                        // 9999 is not in the chart, so the cell is emptied and the cursor stays on
                        // it.
                        t.enter();
                        t.enter();
                        t.type(u"9999"_s);
                        t.enter();
                        EXPECT_EQ(t.window->model()->cell(0, ui::kAccountColumn), QString());
                        EXPECT_EQ(t.window->grid()->currentIndex().column(), ui::kAccountColumn);
                    },
                    u"El código no existe en el plan de cuentas"_s},
        RefusalCase{"GroupingAccount",
                    [](EditorTest& t) {
                        // Account 1 is the seed's grouping account, and it is refused in the same
                        // way.
                        t.enter();
                        t.enter();
                        t.type(u"1"_s);
                        t.enter();
                        EXPECT_EQ(t.window->model()->cell(0, ui::kAccountColumn), QString());
                    },
                    u"La cuenta no debe ser una cuenta agrupadora"_s},
        RefusalCase{"UnknownType",
                    [](EditorTest& t) {
                        // An unknown type is cleared and keeps the focus, so another can be typed.
                        t.type(u"zz"_s);
                        t.enter();
                        EXPECT_EQ(t.window->typeField()->text(), QString());
                        EXPECT_EQ(QApplication::focusWidget(), t.window->typeField()->lineEdit());
                    },
                    u"El Tipo de Asiento no existe"_s},
        RefusalCase{"Unbalanced",
                    [](EditorTest& t) {
                        // The Enters go: type, description, the template's first account, its
                        // description, then 100 on the debit and two more to leave the line. The
                        // other template lines stay empty, so the totals are 100 against 0.
                        t.type(u"FC"_s); // its first line is on the debit side
                        t.enter();
                        t.enter();
                        t.enter();
                        t.enter();
                        t.type(u"100"_s);
                        t.enter();
                        t.enter();
                    },
                    u"El total del DEBE debe ser igual al total del HABER: DEBE 100,00, HABER "
                    u"0,00, diferencia 100,00"_s},
        RefusalCase{"DateOutsideTheExercise",
                    [](EditorTest& t) {
                        // Backtab goes back from the type to the date. 31/12/2023 falls a day
                        // before the exercise begins, since the seed sets 01/01/2024 as its first
                        // date.
                        t.press(Qt::Key_Backtab);
                        t.retype(u"31122023"_s);
                        t.press(Qt::Key_Tab);
                        typeLine(t, u"1101"_s, u"100"_s);
                    },
                    u"No se respetan las fechas configuradas para el ejercicio"_s},
        RefusalCase{"NothingOnTheDebitSide", [](EditorTest& t) { typeLine(t, u"1101"_s, {}); },
                    QString()}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// Two Enters go from the type field through the description into the grid. A user line has no
// side, so Enter in the description goes to the credit.
void typeLine(EditorTest& t, const QString& account, const QString& amount) {
    if (!t.window->grid()->hasFocus()) {
        t.enter();
        t.enter();
    }
    t.type(account);
    t.enter();
    t.enter();
    t.type(amount);
    t.enter();
}

// The number field has the focus when the editor opens. Zero is refused as the field is left, and
// the focus stays on it.
TEST_F(EditorTest, NumberAndDateAreCheckedAsTheyAreLeft) {
    retype(u"0"_s);
    enter();
    EXPECT_EQ(messages(), QStringList{u"El número de asiento debe ser superior a cero"_s});
    EXPECT_EQ(focus(), window->numberField());
    // A valid number moves on to the date. A 2025 date lies outside the period, so a second
    // message follows, and the date is cleared and keeps the focus.
    retype(u"2"_s);
    enter();
    retype(u"01012025"_s);
    enter();
    EXPECT_EQ(messages().value(1), u"La fecha no corresponde al período 01/01/2024 - 31/12/2024"_s);
    EXPECT_EQ(focus(), window->dateField()->lineEdit());
    EXPECT_TRUE(window->dateField()->isBlank());
}

// ---- lines

TEST_F(EditorTest, F5RemovesALineButNeverTheLastOne) {
    // FC gives three lines. The two Enters go through the description into the grid, and Down
    // moves to the second line.
    openEntry(u"2"_s);
    type(u"FC"_s);
    enter();
    enter();
    ASSERT_EQ(rows(), 3);
    press(Qt::Key_Down);
    screen.queueAnswer(Answer::Cancel);
    press(Qt::Key_F5);
    EXPECT_EQ(rows(), 3) << "Cancel keeps the line";
    // Three Ok answers follow. The first two remove the second and third lines in turn. The third
    // question is still asked, but the only line left stays. With the Cancel, that makes four
    // questions.
    for (int i = 0; i < 3; ++i) {
        screen.queueAnswer(Answer::Ok);
        press(Qt::Key_F5);
    }
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(cell(0, ui::kAccountColumn), u"5101"_s);
    const auto asked = screen.eventsOf(ScriptedInteraction::Kind::Question);
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0].text, u"¿ELIMINA LA IMPUTACION?"_s);
    EXPECT_EQ(asked[0].title, u"Borrar Imputación"_s);
    EXPECT_EQ(asked[0].buttons, Buttons::OkCancel);
}

// From the empty type, two Enters reach the grid. 1101 and Enter move to the description, where
// Caja chica is typed but not yet committed.
TEST_F(EditorTest, InsertGoesToTheLastLineAndEscStartsAgain) {
    openEntry(u"2"_s);
    enter();
    enter();
    type(u"1101"_s);
    enter();
    type(u"Caja chica"_s);
    // Insert commits the description and ends the line, which gives a second row with the cursor
    // on it.
    press(Qt::Key_Insert);
    EXPECT_EQ(rows(), 2) << "Insert acts as Enter in the last credit";
    EXPECT_EQ(row(), 1);
    EXPECT_EQ(cell(0, ui::kDescriptionColumn), u"Caja chica"_s);
    // Yes to the restart question empties the grid and returns the editor to a blank new entry on
    // its number field.
    screen.queueAnswer(Answer::Yes);
    press(Qt::Key_Escape);
    EXPECT_EQ(questions().last(), u"¿ Reiniciar al Asiento ?"_s);
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(window->windowTitle(), EntryEditorWindow::kCaption);
    EXPECT_TRUE(window->numberField()->isEnabled());
    EXPECT_EQ(focus(), window->numberField());
}

// ---- grouping entries

TEST_F(EditorTest, AMemberOfAGroupingEntryIsSavedOnlyWhenTheUserAgrees) {
    // Both entries are saved through the store; the SQL then makes 6 a grouping entry ('S') and 5
    // its member.
    const qint64 member = saveEntry(5, u"1101"_s, u"4101"_s);
    saveEntry(6, u"1101"_s, u"4101"_s);
    db->execute("UPDATE Asientos SET Agrupado = 'S' WHERE Asiento = 6");
    db->execute("UPDATE Asientos SET IdAgrupado = 6 WHERE Asiento = 5");
    openEntry(QString::number(member));
    EXPECT_EQ(window->groupingLabel()->text(), u"ASIENTO AGRUPADO EN ASIENTO NRO 0000006"_s);
    EXPECT_FALSE(window->groupingLabel()->isHidden());

    // Saving a member first asks whether to delete its grouping entry; No leaves both entries as
    // they were.
    screen.queueAnswer(Answer::No);
    press(Qt::Key_F10);
    EXPECT_EQ(questions().value(0),
              u"Esta acción ELIMINARA EL ASIENTO AGRUPADOR NRO 0000006 ¿ DESEA CONTINUAR ?"_s);
    EXPECT_EQ(count("SELECT Count(*) FROM Asientos"), 2) << "No leaves both entries";

    // Yes saves entry 5 and deletes 6, and 5 no longer points at a grouping entry (IdAgrupado 0).
    screen.queueAnswer(Answer::Yes);
    press(Qt::Key_F10);
    EXPECT_EQ(stored("SELECT Asiento, IdAgrupado FROM Asientos"),
              (std::vector<std::string>{"5|0"}));
    EXPECT_TRUE(window->groupingLabel()->isHidden()) << "the next entry carries no label";
}

TEST_F(EditorTest, AGroupingEntryIsShownReadOnlyAndCanOnlyBeDeleted) {
    saveEntry(5, u"1101"_s, u"4101"_s);
    saveEntry(6, u"1101"_s, u"4101"_s);
    db->execute("UPDATE Asientos SET Agrupado = 'S' WHERE Asiento = 6");
    db->execute("UPDATE Asientos SET IdAgrupado = 6 WHERE Asiento = 5");
    // From the focused number field, retype and a single Enter open entry 6.
    retype(u"6"_s);
    enter();
    EXPECT_EQ(window->groupingLabel()->text(), u"ASIENTO AGRUPADOR"_s);
    EXPECT_FALSE(window->grid()->isEnabled());
    EXPECT_FALSE(window->descriptionField()->isEnabled());
    EXPECT_EQ(rows(), 2);
    // F10 on a grouping entry neither asks nor saves.
    press(Qt::Key_F10);
    EXPECT_TRUE(questions().isEmpty());
    EXPECT_EQ(count("SELECT Count(*) FROM Asientos"), 2);
    // F8 deletes the grouping entry and releases its member; the editor then returns to an
    // editable new entry.
    screen.queueAnswer(Answer::Yes);
    press(Qt::Key_F8);
    EXPECT_EQ(stored("SELECT Asiento, IdAgrupado FROM Asientos"),
              (std::vector<std::string>{"5|0"}));
    EXPECT_TRUE(window->grid()->isEnabled());
}

// ---- printing

TEST_F(EditorTest, F4PrintsTheEntryAsShown) {
    // These keys give FC's first line, 5101, a debit of 10. The other two template lines stay
    // empty but are still printed.
    openEntry(u"2"_s);
    type(u"FC"_s);
    enter();
    type(u"Compra"_s);
    enter();
    enter();
    enter();
    type(u"10"_s);
    enter();
    // No to the print question prints nothing. Yes hands the shown entry to the print hook, which
    // the fixture keeps in printed.
    screen.queueAnswer(Answer::No);
    press(Qt::Key_F4);
    EXPECT_TRUE(printed.empty());
    screen.queueAnswer(Answer::Yes);
    press(Qt::Key_F4);
    EXPECT_EQ(questions().last(), u"¿ Imprime el Asiento ?"_s);
    ASSERT_EQ(printed.size(), 1u);
    const EntryPrintData& p = printed[0];
    EXPECT_EQ(p.exerciseName, u"Empresa 2024"_s);
    EXPECT_EQ(p.number, u"0000002"_s);
    EXPECT_EQ(p.date, u"05/03/2024"_s);
    EXPECT_EQ(p.description, u"Compra"_s);
    EXPECT_EQ(p.typeCode, u"FC"_s);
    EXPECT_EQ(p.typeName, u"Factura de compra"_s);
    ASSERT_EQ(p.lines.size(), 3u);
    EXPECT_EQ(p.lines[0].name, u"Compras"_s);
    EXPECT_EQ(p.lines[0].debit, u"10,00"_s);
}

// Runs pdftotext, which must be on the path, with -layout so that each row keeps its columns,
// writing to standard output. It waits up to 20 seconds. If the program is missing or fails, the
// result is empty.
QString pdfText(const QString& pdf) {
    QProcess run;
    run.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    run.waitForFinished(20000);
    return QString::fromUtf8(run.readAllStandardOutput());
}

// Where pictures of the editor go for a person to look at: the folder ZORV_SCREENSHOT_DIR
// names, as for every screenshot test; none when it is not set.
QString screensFolder() {
    return qEnvironmentVariable("ZORV_SCREENSHOT_DIR");
}

TEST_F(EditorTest, ThePrintedEntryReadsBackFromItsPdf) {
    EntryPrintData entry{u"Empresa 2024"_s,
                         u"0000012"_s,
                         u"05/03/2024"_s,
                         u"Compra de mercaderia"_s,
                         u"FC"_s,
                         u"Factura de compra"_s,
                         {}};
    // 80 debit lines of 1521,28 sum to 121702,40, the single credit below, so the entry balances.
    // With the credit that makes 81 lines, enough to need a second page.
    for (int i = 0; i < 80; ++i)
        entry.lines.push_back(
            {u"5101"_s, {}, u"Compras"_s, u"Renglon %1"_s.arg(i + 1), u"1521,28"_s, {}});
    entry.lines.push_back({u"2101"_s, {}, u"Proveedores"_s, {}, {}, u"121702,40"_s});
    const QString pdf = QString::fromStdString(dir.file("asiento.pdf"));
    ASSERT_TRUE(ui::writeEntryPdf(entry, pdf));
    const QString text = pdfText(pdf);
    ASSERT_FALSE(text.isEmpty()) << "pdftotext read nothing";
    // pdftotext ends each page with a form feed; skipping empty parts drops the piece after the
    // last page.
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2);
    for (int p = 0; p < 2; ++p) {
        EXPECT_TRUE(pages[p].contains(u"ASIENTO CONTABLE"_s));
        EXPECT_TRUE(pages[p].contains(u"Página %1"_s.arg(p + 1)));
        EXPECT_TRUE(pages[p].contains(u"ASIENTO: 0000012"_s));
        EXPECT_TRUE(pages[p].contains(u"T.Comp.: FC"_s));
    }
    EXPECT_TRUE(pages[0].contains(u"Detalle: Compra de mercaderia"_s));
    const QStringList first = pages[0].split(u'\n');
    // Returns the first line that holds the text, with runs of spaces collapsed, or an empty
    // string when none does.
    const auto lineWith = [](const QStringList& lines, const QString& text) {
        for (const QString& l : lines)
            if (l.contains(text)) return l.simplified();
        return QString();
    };
    // With -layout, a printed line reads in column order: account, name, description, debit.
    EXPECT_EQ(lineWith(first, u"Renglon 1 "_s), u"5101 Compras Renglon 1 1521,28"_s);
    EXPECT_TRUE(lineWith(first, u"Cuenta"_s).startsWith(u"Cuenta Nombre Descripción Adicional"_s));
    EXPECT_TRUE(pages[1].contains(u"Renglon 80"_s));
    // The credit line is the 81st, so it falls on the second page, and the last line there holds
    // both totals.
    EXPECT_FALSE(pages[0].contains(u"121702,40"_s));
    const QStringList last = pages[1].trimmed().split(u'\n');
    EXPECT_EQ(last.last().simplified(), u"121702,40 121702,40"_s) << "totals close the entry";
    // A copy is kept only when a screenshot folder is set.
    if (!screensFolder().isEmpty()) QFile::copy(pdf, screensFolder() + u"/entry_print.pdf"_s);
}

TEST_F(EditorTest, ScreenshotOfATypedEntry) {
    // The test runs only when a screenshot folder is set.
    if (screensFolder().isEmpty()) GTEST_SKIP() << "ZORV_SCREENSHOT_DIR not set";
    openEntry(u"2"_s);
    type(u"FC"_s);
    enter();
    type(u"Compra de mercaderia"_s);
    enter();
    // Each pass fills one debit line of the template. Enter leaves the account, the description is
    // typed, then the amount, and two Enters pass the credit to the next line.
    for (const char* amount : {"1000,5", "210,1"}) {
        enter();
        type(u"Factura 0001-00012345"_s);
        enter();
        type(QString::fromLatin1(amount));
        enter();
        enter();
    }
    // On the credit line, two Enters reach its credit, where F1 fills the difference, 1000,5 +
    // 210,1 = 1210,60, before the picture is taken.
    enter();
    enter();
    press(Qt::Key_F1);
    EXPECT_TRUE(window->grab().save(screensFolder() + u"/entry_editor.png"_s));
}

} // namespace
} // namespace zorv::test
