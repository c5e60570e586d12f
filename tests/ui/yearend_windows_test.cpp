// The year-end windows and the income statement windows on the small ledger exercise, driven
// by keys and clicks: the closing entry's type field and run, the opening entry's list and
// its report of missing accounts, the income statement's page, and the design window's
// concepts, item editor, lookups and printed design.
#include "core/common/scripted_interaction.h"
#include "jet/database.h"
#include "ui/html/html_window.h"
#include "ui/income_statement/income_statement_design_window.h"
#include "ui/income_statement/income_statement_window.h"
#include "ui/report/report_viewer.h"
#include "ui/report_fixtures.h"
#include "ui/widgets/code_field.h"
#include "ui/widgets/date_field.h"
#include "ui/widgets/lookup_dialog.h"
#include "ui/widgets_test_helpers.h"
#include "ui/yearend/closing_window.h"
#include "ui/yearend/opening_window.h"
#include "ui/yearend/year_end_window.h"
#include "ui/yearend/yearend_windows.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zorv::ui {
namespace {

using Kind = ScriptedInteraction::Kind;

// Fixture for the year-end and income statement tests: gtest builds one per test, so each test
// starts from its own ledger exercise and its own ScriptedInteraction that records the messages
// and questions the windows raise.
class YearEndWindows : public testing::Test {
protected:
    // Adds entry type CI 'Cierre' to this exercise; the F1 lookup test expects it to be the
    // lookup's only row, and the closing tests type or set "CI".
    YearEndWindows() {
        data.exercise().execute(
            "INSERT INTO TipoComp (Codigo, Nombre, Agrupa) VALUES ('CI', 'Cierre', 'N')");
    }
    // Collects the text of each Message event, leaving questions out; tests compare the whole
    // list, so one unexpected message fails them.
    QStringList messages() const {
        QStringList out;
        for (const auto& e : ui.eventsOf(Kind::Message))
            out << e.text;
        return out;
    }
    // Another exercise beside this one, made from the empty template and filled by `sql`.
    QString otherExercise(const QString& name, std::initializer_list<const char*> sql) {
        // The file goes into the data directory's Archivos folder as name.mdb; the opening and
        // year-end windows list it there by that name, as "Anterior".
        const QString path = data.directory() + u"/Archivos/"_s + name + u".mdb"_s;
        // QFile::copy does not overwrite an existing file, so a name used twice in one test fails
        // here; EXPECT lets the test go on and report later failures too.
        EXPECT_TRUE(QFile::copy(QStringLiteral(ZORV_TEMPLATE_PATH), path));
        // Opened with the test password; the statements run in the order given, so later ones may
        // rely on rows added by earlier ones.
        auto db = jet::Database::open(path.toStdString(),
                                      {.password = test::databasePassword().toStdString()});
        for (const char* statement : sql)
            db->execute(statement);
        return path;
    }
    // Reads the first column of the first row as an integer, or -1 when the query returns no row,
    // which keeps "no row" apart from a count of zero.
    qint64 count(const std::string& sql) {
        jet::Cursor c = data.exercise().query(sql);
        return c.next() ? c.value(0).toInt() : -1;
    }
    // The exercise the windows work on; tests read it back through count() and stored().
    test::LedgerExercise data;
    // Answers each question from the queue of answers set up before the window asks, and keeps
    // every event for the checks.
    ScriptedInteraction ui;
};

TEST_F(YearEndWindows, TheClosingTypeFieldRefusesAnUnknownTypeAndKeepsTheFocus) {
    ClosingWindow window(data.context(), ui);
    test::showActive(window);
    // The type field is a composite widget; keys go to its inner line edit.
    QLineEdit* type = window.typeField()->lineEdit();
    type->setFocus();
    // "zz" names no entry type, so Return must refuse it.
    QTest::keyClicks(type, u"zz"_s);
    QTest::keyClick(type, Qt::Key_Return);
    EXPECT_EQ(messages(), QStringList{u"Tipo de comprobante inexistente"_s});
    // The refused code is cleared, not left in the field.
    EXPECT_EQ(type->text(), QString());
    // The focus stays in the field so the user can type again at once.
    EXPECT_TRUE(type->hasFocus());
    QTest::keyClicks(type, u"ci"_s);
    QTest::keyClick(type, Qt::Key_Return);
    // The field stores the code in upper case though "ci" was typed.
    EXPECT_EQ(type->text(), u"CI"_s);
    // The name comes from TipoComp for the accepted code.
    EXPECT_EQ(window.typeField()->name(), u"Cierre"_s);
}

// F1 in the type field picks an entry type from the lookup, and the field shows its name.
TEST_F(YearEndWindows, F1InTheClosingTypePicksFromTheLookup) {
    // Built with the default Insert handler, which this test never reaches.
    ClosingWindow window(data.context(), ui);
    test::showActive(window);
    window.typeField()->lineEdit()->setFocus();
    // If the Return below leaves the lookup open, Answering fails the test and rejects the dialog,
    // so a wrong key cannot hang the modal F1.
    test::Answering<LookupDialog> chooser([](LookupDialog* lookup) {
        // An ASSERT inside the lambda returns only from the lambda; the lookup then stays open and
        // Answering closes it with a failure.
        ASSERT_EQ(lookup->grid()->rowCount(), 1);
        EXPECT_EQ(lookup->grid()->item(0, 1)->text(), u"Cierre"_s);
        QTest::keyClick(lookup->grid(), Qt::Key_Return);
    });
    // F1 opens the lookup modally; the driver answers it, and once it closes the field holds the
    // picked code.
    QTest::keyClick(window.typeField()->lineEdit(), Qt::Key_F1);
    EXPECT_EQ(window.typeField()->text(), u"CI"_s);
    EXPECT_EQ(window.typeField()->name(), u"Cierre"_s);
}

// Insert in the type field opens the entry types window over the closing window; a type
// added there is taken by the field afterwards.
TEST_F(YearEndWindows, InsertInTheClosingTypeOpensTheEntryTypes) {
    // Holds each widget the Insert handler was asked to open over.
    std::vector<QWidget*> openedOver;
    // The third argument is called on Insert with the widget to open over; this one records it and
    // inserts type AJ, so the field must read TipoComp again afterwards to accept "aj".
    ClosingWindow window(data.context(), ui, [&](QWidget* over) {
        openedOver.push_back(over);
        data.exercise().execute(
            "INSERT INTO TipoComp (Codigo, Nombre, Agrupa) VALUES ('AJ', 'Ajuste', 'N')");
    });
    test::showActive(window);
    QLineEdit* type = window.typeField()->lineEdit();
    type->setFocus();
    QTest::keyClick(type, Qt::Key_Insert);
    // Exactly one call, and over the closing window itself.
    EXPECT_EQ(openedOver, std::vector<QWidget*>{&window});
    QTest::keyClicks(type, u"aj"_s);
    QTest::keyClick(type, Qt::Key_Return);
    EXPECT_EQ(window.typeField()->name(), u"Ajuste"_s);
    // Neither a message nor a question came up during the Insert and the accepted code.
    EXPECT_TRUE(ui.events().empty());
}

TEST_F(YearEndWindows, StartGeneratesTheClosingEntryAndClosesTheWindow) {
    ClosingWindow window(data.context(), ui);
    test::showActive(window);
    window.typeField()->setText(u"CI"_s);
    // The queued Yes is taken by the first question Start asks; without it the run is not
    // confirmed.
    ui.queueAnswer(Answer::Yes);
    QTest::mouseClick(window.startButton(), Qt::LeftButton);
    // Only the success message; a refusal would add another.
    EXPECT_EQ(messages(), QStringList{u"El asiento ha sido generado"_s});
    // The window closes itself as accepted after the entry is written.
    EXPECT_EQ(window.result(), QDialog::Accepted);
    // The closing entry is looked up under number 9999999, the number the opening test also gives
    // the source's closing entry.
    EXPECT_GT(count("SELECT Count(*) FROM Asientos_Items WHERE Asiento = 9999999"), 0);
    // Exactly one header, and it carries the type chosen in the field.
    EXPECT_EQ(count("SELECT Count(*) FROM Asientos WHERE Asiento = 9999999 AND TComp = 'CI'"), 1);
}

// The source's closing entry names an account this chart lacks: nothing is written and the
// viewer shows it from the scratch database's Informe with AsiAper.Rpt.
TEST_F(YearEndWindows, TheOpeningShowsTheAccountsToMendInTheReport) {
    // Balanced source closing entry: account 1101 credited 80 and 7777 debited 80; 1101 is in this
    // ledger's chart and 7777 is not.
    otherExercise(u"Anterior"_s,
                  {"INSERT INTO Asientos (Asiento, Fecha, Detalle) VALUES (9999999, "
                   "#12/31/2023#, 'ASIENTO DE CIERRE')",
                   "INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber) VALUES "
                   "(9999999, #12/31/2023#, '1101', 0, 80)",
                   "INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber) VALUES "
                   "(9999999, #12/31/2023#, '7777', 80, 0)"});
    // The opening window sends its report through this viewer, which the driver below catches when
    // it opens.
    ReportViewer viewer(ui, data.directory());
    OpeningWindow window(data.context(), ui, test::databasePassword(), viewer);
    test::showActive(window);
    // Exact match, so only the exercise made above is chosen.
    const auto found = window.exercises()->findItems(u"Anterior"_s, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    window.exercises()->setCurrentItem(found[0]);
    // Answers the confirmation Start asks before it reads the source.
    ui.queueAnswer(Answer::Yes);
    // Filled by the driver with the viewer's title and its first formula.
    QStringList seen;
    const QString pdf = data.directory() + u"/faltantes.pdf"_s;
    // Runs when the viewer opens modally: it records what was shown, exports the report to a PDF
    // for the text checks, then accepts so Start can return.
    test::WhenDialogOpens<ReportViewer> driver([&](ReportViewer* v) {
        seen << v->windowTitle() << v->textSlots().formulas[0];
        // On a failed export the viewer's own error text is printed.
        EXPECT_TRUE(v->exportReport(31, {}, pdf)) << v->lastErrorString().toStdString();
        v->accept();
    });
    QTest::mouseClick(window.startButton(), Qt::LeftButton);
    // value(0) gives an empty string when no message came, so the check fails instead of reading
    // past the list.
    EXPECT_TRUE(messages().value(0).startsWith(u"A continuación se emitirá un informe"_s));
    // The title and the first formula given to the viewer, in that order.
    EXPECT_EQ(seen, (QStringList{u"Cuentas inexistentes"_s, u"Empresa = 'Empresa'"_s}));
    const QString listed = test::pdfText(pdf);
    // The account missing from the chart is listed.
    EXPECT_TRUE(listed.contains(u"7777"_s)) << listed.toStdString();
    // The account the chart has is not.
    EXPECT_FALSE(listed.contains(u"1101"_s)) << listed.toStdString();
    // No opening entry is written while accounts are missing.
    EXPECT_EQ(count("SELECT Count(*) FROM Asientos WHERE Detalle = 'ASIENTO DE APERTURA'"), 0);
}

TEST_F(YearEndWindows, TheIncomeStatementPageIsWrittenToTheDataFolderAndShown) {
    // One level-1 concept 'Ventas' added with a '+' operation.
    data.exercise().execute("INSERT INTO EstadoResultados (CodConcepto, NombreConcepto, "
                            "Operacion, Posicion, Nivel) VALUES (1, 'Ventas', '+', 1, 1)");
    data.exercise().execute(
        "INSERT INTO EstadoResultados_Items (CodConcepto, Subcuenta) VALUES (1, '4101')");
    QStringList shown;
    // The callback receives the path of each page written; nothing is opened on screen.
    IncomeStatementWindow window(data.context(), ui, [&](const QString& path) { shown << path; });
    test::showActive(window);
    // The exercise period, not the calendar year.
    EXPECT_EQ(window.fromField()->text(), u"01/01/2024"_s);
    // The end of the exercise period, as set in the ledger exercise.
    EXPECT_EQ(window.toField()->text(), u"31/03/2024"_s);
    // 31 February is no date, so printing must stop at the check.
    window.fromField()->setText(u"31/02/2024"_s);
    QTest::mouseClick(window.printButton(), Qt::LeftButton);
    // The message names the Desde field, and no page is written or shown.
    EXPECT_EQ(messages(), QStringList{u"La Fecha Ingresada en el Campo Desde es Inválida"_s});
    EXPECT_TRUE(shown.isEmpty());
    window.fromField()->setText(u"01/01/2024"_s);
    QTest::mouseClick(window.printButton(), Qt::LeftButton);
    // One page, written into the data folder under a fixed name.
    ASSERT_EQ(shown, QStringList{data.directory() + u"/Estado de Resultados.html"_s});
    QFile page(shown[0]);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    // The concept's name is written with its font markup.
    EXPECT_TRUE(html.contains(u"<font size=4>Ventas</font>"_s)) << html.toStdString();
    // Two spaces stand between the first date and "hasta".
    EXPECT_TRUE(html.contains(u"Fechas 01/01/2024  hasta 31/03/2024"_s));
}

// The guided year end from the new year (the ledger's exercise): the year that ends is
// checked first, told what is missing, then closed and this one opened from it.
TEST_F(YearEndWindows, TheGuidedYearEndReviewsThenClosesAndOpens) {
    // The year that ends: a copy of the empty template, filled below.
    const QString previous = data.directory() + u"/Archivos/Anterior.mdb"_s;
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZORV_TEMPLATE_PATH), previous));
    {
        auto db = jet::Database::open(previous.toStdString(),
                                      {.password = test::databasePassword().toStdString()});
        // Two accounts, the CI type, one balanced purchase entry 2 of 70 on 1101 and 2101, the
        // entry counter at 2, and an exercise that ends on 31/12/2023.
        for (const char* sql :
             {"INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('1101', 'Caja', 0)",
              "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('2101', 'Prov', 0)",
              "INSERT INTO TipoComp (Codigo, Nombre, Agrupa) VALUES ('CI', 'Cierre', 'N')",
              "INSERT INTO Asientos (Asiento, Fecha, Detalle) VALUES (2, #06/01/2023#, 'Compra')",
              "INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber) VALUES (2, "
              "#06/01/2023#, '1101', 70, 0)",
              "INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber) VALUES (2, "
              "#06/01/2023#, '2101', 0, 70)",
              "UPDATE Numeros SET Asiento = 2", "UPDATE Opciones SET EjerFecha2 = #12/31/2023#"})
            db->execute(sql);
    }
    // The opening entry is taken under number 500 with 2101 as its opening account; the last check
    // counts its rows under 500.
    data.exercise().execute("UPDATE Opciones SET CuentaAper = '2101', AsiAper = 500");
    YearEndWindow window(data.context(), ui, test::databasePassword());
    test::showActive(window);
    // value(0) yields null when nothing is found, which leaves no current item.
    window.exercises()->setCurrentItem(
        window.exercises()->findItems(u"Anterior"_s, Qt::MatchExactly).value(0));
    window.typeField()->setText(u"CI"_s);
    // Review only reports; it writes nothing and asks nothing.
    window.review();
    // Its first finding is the missing R.E.I. entry, before any other.
    EXPECT_TRUE(window.findings()->toPlainText().startsWith(u"Falta el asiento R.E.I."_s))
        << window.findings()->toPlainText().toStdString();
    // The missing R.E.I. entry is waived by running without inflation adjustment.
    window.withoutInflation()->setChecked(true);
    // Start asks two questions here; each takes one queued Yes, in order.
    ui.queueAnswer(Answer::Yes);
    ui.queueAnswer(Answer::Yes);
    window.start();
    // The findings now start with the closing entry's report: two rows, one for each account the
    // purchase moved.
    EXPECT_TRUE(window.findings()->toPlainText().startsWith(u"Asiento de cierre: 2 renglones"_s))
        << window.findings()->toPlainText().toStdString();
    // The opening written into this exercise holds three rows.
    EXPECT_EQ(count("SELECT Count(*) FROM Asientos_Items WHERE Asiento = 500"), 3);
}

// --- the design window -------------------------------------------------------------------

class DesignWindow : public YearEndWindows {
protected:
    // Concept 1 'Ventas' is level 1 with account 4101; concept 2 'Bruto' is level 2 with item '1',
    // the item the tests check is still read as concept 1.
    DesignWindow() {
        // An imported design: concept 2 adds up concepts of level 1.
        for (const char* sql :
             {"INSERT INTO EstadoResultados (CodConcepto, NombreConcepto, Operacion, Posicion, "
              "Nivel) VALUES (1, 'Ventas', '+', 1, 1)",
              "INSERT INTO EstadoResultados (CodConcepto, NombreConcepto, Operacion, Posicion, "
              "Nivel) VALUES (2, 'Bruto', '-', 2, 2)",
              "INSERT INTO EstadoResultados_Items (CodConcepto, Subcuenta) VALUES (1, '4101')",
              "INSERT INTO EstadoResultados_Items (CodConcepto, Subcuenta) VALUES (2, '1')"})
            data.exercise().execute(sql);
    }
    // Each stored concept-item pair as "code|name|level|item", ordered by concept code; the inner
    // join leaves out a concept with no items.
    std::vector<std::string> stored() {
        std::vector<std::string> out;
        jet::Cursor c = data.exercise().query(
            "SELECT e.CodConcepto, e.NombreConcepto, e.Nivel, i.Subcuenta FROM EstadoResultados "
            "e INNER JOIN EstadoResultados_Items i ON e.CodConcepto = i.CodConcepto ORDER BY "
            "e.CodConcepto");
        while (c.next())
            out.push_back(c.value(0).toText() + "|" + c.value(1).toText() + "|" +
                          c.value(2).toText() + "|" + c.value(3).toText());
        return out;
    }
};

// Saving a level-2 concept from the window keeps it level 2: its item "1" stays concept 1
// instead of becoming account 1.
TEST_F(DesignWindow, EditingAnImportedConceptKeepsItsLevel) {
    IncomeStatementDesignWindow window(data.context(), ui);
    test::showActive(window);
    // "Last" moves to the last concept, Bruto.
    window.action(u"Last"_s)->trigger();
    ASSERT_EQ(window.descriptionField()->text(), u"Bruto"_s);
    // The row for item 1 shows the concept's name, Ventas, not an account's.
    EXPECT_EQ(window.items()->item(0, 1)->text(), u"Ventas"_s);
    window.action(u"Editar"_s)->trigger();
    window.descriptionField()->setText(u"Resultado bruto"_s);
    // F10 sent to the window saves the concept.
    QTest::keyClick(&window, Qt::Key_F10);
    // The save ends editing.
    EXPECT_EQ(window.mode(), IncomeStatementDesignWindow::Mode::Browsing);
    EXPECT_EQ(stored(), (std::vector<std::string>{"1|Ventas|1|4101", "2|Resultado bruto|2|1"}));
    // The save raised no message and asked nothing.
    EXPECT_TRUE(ui.events().empty());
}

TEST_F(DesignWindow, EscWhileAddingAsksBeforeThrowingTheConceptAway) {
    IncomeStatementDesignWindow window(data.context(), ui);
    test::showActive(window);
    // F2 starts a new concept.
    QTest::keyClick(&window, Qt::Key_F2);
    ASSERT_EQ(window.mode(), IncomeStatementDesignWindow::Mode::Adding);
    EXPECT_TRUE(window.windowTitle().endsWith(u" - [ALTA]"_s));
    QTest::keyClicks(window.descriptionField(), u"Gastos"_s);
    // No to the question Esc asks keeps the new concept.
    ui.queueAnswer(Answer::No);
    QTest::keyClick(window.descriptionField(), Qt::Key_Escape);
    // Esc asked exactly once.
    EXPECT_EQ(ui.eventsOf(Kind::Question).size(), 1u);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.mode(), IncomeStatementDesignWindow::Mode::Adding);
    EXPECT_EQ(window.descriptionField()->text(), u"Gastos"_s);
    // Saving it without items is refused and keeps it on screen.
    QTest::keyClick(&window, Qt::Key_F10);
    EXPECT_EQ(messages(), QStringList{u"Debe ingresar por lo menos un renglón."_s});
    EXPECT_EQ(window.descriptionField()->text(), u"Gastos"_s);
    // Yes this time: the new concept is thrown away.
    ui.queueAnswer(Answer::Yes);
    QTest::keyClick(window.descriptionField(), Qt::Key_Escape);
    EXPECT_EQ(window.mode(), IncomeStatementDesignWindow::Mode::Browsing);
    // Still the two concepts of the fixture; nothing of Gastos was stored.
    EXPECT_EQ(stored().size(), 2u);
}

TEST_F(DesignWindow, ANewConceptIsSavedWithItsItems) {
    IncomeStatementDesignWindow window(data.context(), ui);
    test::showActive(window);
    // The toolbar's "Nuevo" does what F2 does in the test above.
    window.action(u"Nuevo"_s)->trigger();
    window.descriptionField()->setText(u"Caja"_s);
    window.positionField()->setText(u"7"_s);
    // Index 1 of the operation list is '-', as the last check shows.
    window.operationField()->setCurrentIndex(1);
    // Account 9999 is not in the chart; Return in the code checks it.
    window.itemField()->setText(u"9999"_s);
    QTest::keyClick(window.itemField()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(messages(), QStringList{u"Cuenta Contable inexistente"_s});
    window.itemField()->setText(u"1101"_s);
    // addItem and save are called directly, without the keys.
    window.addItem();
    window.save();
    // The new concept gets code 3, after the highest stored code 2, at level 1 with its account.
    EXPECT_EQ(stored().back(), "3|Caja|1|1101");
    // The current concept reflects the fields as saved.
    EXPECT_EQ(window.current()->position, 7);
    EXPECT_EQ(window.current()->operation, QLatin1Char('-'));
}

// A whole concept typed from the keyboard: Enter moves from field to field and on into the
// item editor, the position takes digits only, Enter in the code moves to "Agregar" and Enter
// there adds the row.
TEST_F(DesignWindow, ANewConceptIsTypedWithEnterBetweenTheFields) {
    IncomeStatementDesignWindow window(data.context(), ui);
    test::showActive(window);
    // F2 starts a new concept, as in the Esc test.
    QTest::keyClick(&window, Qt::Key_F2);
    QTest::keyClicks(window.descriptionField(), u"Caja"_s);
    QTest::keyClick(window.descriptionField(), Qt::Key_Return);
    ASSERT_TRUE(window.positionField()->hasFocus());
    // The position field drops the 'x' and keeps "12".
    QTest::keyClicks(window.positionField(), u"1x2"_s);
    QTest::keyClick(window.positionField(), Qt::Key_Return);
    ASSERT_TRUE(window.operationField()->hasFocus());
    // Down selects the second operation, '-'.
    QTest::keyClick(window.operationField(), Qt::Key_Down);
    QTest::keyClick(window.operationField(), Qt::Key_Return);
    QLineEdit* code = window.itemField()->lineEdit();
    ASSERT_TRUE(code->hasFocus());
    // Two rows typed the same way.
    for (const QString& typed : {u"1101"_s, u"1102"_s}) {
        QTest::keyClicks(code, typed);
        // Return in the code moves the focus to "Agregar".
        QTest::keyClick(code, Qt::Key_Return);
        // Return on "Agregar", wherever the focus went, adds the row and sends the focus back to
        // the code.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(code->hasFocus());
    }
    QTest::keyClick(&window, Qt::Key_F10);
    EXPECT_EQ(stored().back(), "3|Caja|1|1102");
    // "1x2" was stored as 12.
    EXPECT_EQ(window.current()->position, 12);
    EXPECT_EQ(window.current()->operation, QLatin1Char('-'));
    // Both rows in the order they were added.
    EXPECT_EQ(window.current()->items, (QStringList{u"1101"_s, u"1102"_s}));
    EXPECT_TRUE(ui.events().empty());
}

// The import from the menu waits while a concept is being edited (its save would land on the
// imported design); once done, the open window shows the new design.
TEST_F(DesignWindow, AnImportWaitsForTheEditAndShowsInTheOpenWindow) {
    // Another exercise whose design has one concept, 'Ventas netas', with account 4101.
    const QString other = otherExercise(
        u"Otro"_s, {"INSERT INTO EstadoResultados (CodConcepto, NombreConcepto, Operacion, "
                    "Posicion, Nivel) VALUES (1, 'Ventas netas', '+', 1, 1)",
                    "INSERT INTO EstadoResultados_Items (CodConcepto, Subcuenta) VALUES (1, "
                    "'4101')"});
    IncomeStatementDesignWindow window(data.context(), ui);
    test::showActive(window);
    // The window is left editing Bruto.
    window.action(u"Last"_s)->trigger();
    window.action(u"Editar"_s)->trigger();
    // The import is the menu's, not the window's; it must see that the open window is editing.
    importIncomeStatementDesign(data.context(), ui, other);
    EXPECT_EQ(messages(),
              QStringList{u"Guarde o cancele el concepto que está editando en el "
                          u"diseño del Estado de Resultados antes de importar otro."_s});
    // Refused: both concepts are still stored.
    EXPECT_EQ(stored().size(), 2u);
    // "Cancelar" ends the edit.
    window.action(u"Cancelar"_s)->trigger();
    // The same import now goes through.
    importIncomeStatementDesign(data.context(), ui, other);
    EXPECT_EQ(messages().back(), u"El diseño se importó satisfactoriamente"_s);
    // The imported design replaces the stored one whole.
    EXPECT_EQ(stored(), std::vector<std::string>{"1|Ventas netas|1|4101"});
    // The open window shows the imported concept without being reopened.
    EXPECT_EQ(window.descriptionField()->text(), u"Ventas netas"_s);
    // The item's name column shows the chart's name for account 4101, Ventas.
    EXPECT_EQ(window.items()->item(0, 1)->text(), u"Ventas"_s);
}

// Eliminar asks (No keeps the concept); a concept that a higher one counts among its items is
// not deleted, or the higher one would lose it without a word.
TEST_F(DesignWindow, EliminarAsksAndKeepsAConceptAHigherOneCounts) {
    IncomeStatementDesignWindow window(data.context(), ui);
    test::showActive(window);
    // Yes answers the delete question for Ventas, the first concept shown.
    ui.queueAnswer(Answer::Yes);
    window.action(u"Eliminar"_s)->trigger();
    // Bruto counts Ventas among its items, so the delete is refused after the question.
    EXPECT_EQ(messages(), QStringList{u"El concepto no puede eliminarse: es renglón de 2 - Bruto. "
                                      u"Quítelo de allí primero."_s});
    window.action(u"Last"_s)->trigger();
    ui.queueAnswer(Answer::No);
    // No keeps Bruto.
    window.action(u"Eliminar"_s)->trigger();
    EXPECT_EQ(stored().size(), 2u);
    ui.queueAnswer(Answer::Yes);
    window.action(u"Eliminar"_s)->trigger();
    // Each of the three Eliminar calls asked, the refused one included.
    EXPECT_EQ(ui.eventsOf(Kind::Question).size(), 3u);
    EXPECT_EQ(stored(), std::vector<std::string>{"1|Ventas|1|4101"});
    // After the delete the window shows the concept that remains.
    EXPECT_EQ(window.descriptionField()->text(), u"Ventas"_s);
}

// "Modificar" loads the selected row into the editor and "Aceptar" writes it back, checked as
// adding is: a missing account is refused and the row kept; a grouping account is taken (the
// statement sums its descendants).
TEST_F(DesignWindow, ModificarChangesTheSelectedRowInPlace) {
    IncomeStatementDesignWindow window(data.context(), ui);
    test::showActive(window);
    // Editing Ventas, the concept shown first.
    window.action(u"Editar"_s)->trigger();
    QLineEdit* code = window.itemField()->lineEdit();
    code->setFocus();
    QTest::keyClicks(code, u"1101"_s);
    QTest::keyClick(code, Qt::Key_Return);
    // Return in the code moved the focus to "Agregar".
    ASSERT_EQ(QApplication::focusWidget(), window.itemButton(u"Agregar"_s));
    QTest::keyClick(window.itemButton(u"Agregar"_s), Qt::Key_Return);
    // 4101 and the added 1101.
    ASSERT_EQ(window.items()->rowCount(), 2);
    QTest::mouseClick(window.itemButton(u"Modificar"_s), Qt::LeftButton);
    // Modificar needs exactly one selected row; none is selected here.
    EXPECT_EQ(messages(), QStringList{u"Para modificar seleccione unicamente un solo renglón"_s});

    window.items()->selectRow(0);
    // With row 0 selected, Modificar loads it into the editor.
    QTest::mouseClick(window.itemButton(u"Modificar"_s), Qt::LeftButton);
    EXPECT_EQ(window.itemField()->text(), u"4101"_s);
    EXPECT_EQ(window.itemField()->name(), u"Ventas"_s);
    // While a row is being changed the add button is captioned "Aceptar".
    QPushButton* accept = window.itemButton(u"Aceptar"_s);
    ASSERT_NE(accept, nullptr);
    // The other row buttons stay disabled until the change is accepted or refused.
    for (const QString& name : {u"Modificar"_s, u"Buscar"_s, u"Borrar"_s})
        EXPECT_FALSE(window.itemButton(name)->isEnabled()) << name.toStdString();
    // 9999 is refused with a message and row 0 keeps 4101; 1 is accepted and row 0 becomes the
    // grouping account 1, ACTIVO, with no message.
    for (const auto& [typed, row, message] :
         {std::tuple{u"9999"_s, u"4101|Ventas"_s, u"Cuenta Contable inexistente"_s},
          std::tuple{u"1"_s, u"1|ACTIVO"_s, QString()}}) {
        // Messages raised before this pass, so each pass checks only its own.
        const qsizetype before = messages().size();
        // Selecting all makes the typed code replace the loaded one.
        code->selectAll();
        QTest::keyClicks(code, typed);
        QTest::mouseClick(accept, Qt::LeftButton);
        EXPECT_EQ(messages().mid(before), message.isEmpty() ? QStringList() : QStringList{message});
        EXPECT_EQ(window.items()->item(0, 0)->text() + u"|"_s + window.items()->item(0, 1)->text(),
                  row);
    }
    // The change replaced row 0; no row was added.
    EXPECT_EQ(window.items()->rowCount(), 2);
    // The same button is captioned "Agregar" again once the change is accepted.
    EXPECT_EQ(accept->text(), u"Agregar"_s);
    EXPECT_TRUE(window.itemButton(u"Modificar"_s)->isEnabled());
    // Saves the concept with both rows.
    QTest::keyClick(&window, Qt::Key_F10);
    EXPECT_EQ(stored(),
              (std::vector<std::string>{"1|Ventas|1|1", "1|Ventas|1|1101", "2|Bruto|2|1"}));
}

// A level-2 concept's items are concepts of the level below: the item lookup offers only
// those, and a concept of its own level is refused.
TEST_F(DesignWindow, ALevelTwoItemIsAConceptOfTheLevelBelow) {
    IncomeStatementDesignWindow window(data.context(), ui);
    test::showActive(window);
    // Bruto, the level-2 concept.
    window.action(u"Last"_s)->trigger();
    window.action(u"Editar"_s)->trigger();
    window.items()->selectRow(0);
    // Its only row, item 1, goes into the editor.
    QTest::mouseClick(window.itemButton(u"Modificar"_s), Qt::LeftButton);
    QLineEdit* code = window.itemField()->lineEdit();
    code->selectAll();
    // 2 is Bruto's own level, not the level below.
    QTest::keyClicks(code, u"2"_s);
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_EQ(messages(), QStringList{u"Concepto inexistente en un nivel inferior: 2"_s});
    // The item lookup offers only level-1 concepts: Ventas alone.
    test::Answering<LookupDialog> chooser([](LookupDialog* lookup) {
        ASSERT_EQ(lookup->grid()->rowCount(), 1);
        EXPECT_EQ(lookup->grid()->item(0, 1)->text(), u"Ventas"_s);
        QTest::keyClick(lookup->grid(), Qt::Key_Return);
    });
    // F1 in the code opens that lookup; Return picks Ventas.
    QTest::keyClick(code, Qt::Key_F1);
    // The picked concept's code.
    EXPECT_EQ(window.itemField()->text(), u"1"_s);
    EXPECT_EQ(window.itemField()->name(), u"Ventas"_s);
}

// The toolbar's "Buscar" (F1) finds a concept by the lookup and shows it.
TEST_F(DesignWindow, F1FindsAConceptThroughTheLookup) {
    IncomeStatementDesignWindow window(data.context(), ui);
    test::showActive(window);
    // The window opens on the first concept.
    ASSERT_EQ(window.descriptionField()->text(), u"Ventas"_s);
    // Both concepts are offered; End moves to the last row, Bruto.
    test::Answering<LookupDialog> chooser([](LookupDialog* lookup) {
        ASSERT_EQ(lookup->grid()->rowCount(), 2);
        QTest::keyClick(lookup->grid(), Qt::Key_End);
        QTest::keyClick(lookup->grid(), Qt::Key_Return);
    });
    // F1 sent to the window opens the concept lookup.
    QTest::keyClick(&window, Qt::Key_F1);
    EXPECT_EQ(window.descriptionField()->text(), u"Bruto"_s);
    // Bruto's row shows its item, concept 1, by name.
    EXPECT_EQ(window.items()->item(0, 1)->text(), u"Ventas"_s);
}

// F12 shows the stored design in the HTML window; not while a concept is being edited, when
// what would print is not what is on screen.
TEST_F(DesignWindow, F12PrintsTheStoredDesign) {
    QStringList shown;
    // The callback receives the path of each page written.
    IncomeStatementDesignWindow window(data.context(), ui,
                                       [&shown](const QString& path) { shown << path; });
    test::showActive(window);
    // F12 writes the design page and passes its path on.
    QTest::keyClick(&window, Qt::Key_F12);
    ASSERT_EQ(shown.size(), 1);
    // A fixed file name in the data folder.
    EXPECT_EQ(shown[0], data.directory() + u"/Diseño Estado de Resultados.html"_s);
    QFile page(shown[0]);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    // Concept names in bold, then each item with its kind, code and name.
    for (const QString& wanted : {u"<strong>Ventas</strong>"_s, u"Cuenta 4101 - Ventas"_s,
                                  u"<strong>Bruto</strong>"_s, u"Concepto 1 - Ventas"_s})
        EXPECT_TRUE(html.contains(wanted)) << wanted.toStdString();
    window.action(u"Editar"_s)->trigger();
    // F12 while editing is ignored.
    QTest::keyClick(&window, Qt::Key_F12);
    // No second page was written.
    EXPECT_EQ(shown.size(), 1);
    // The refusal is silent: no message, no question.
    EXPECT_TRUE(ui.events().empty());
}

// Esc while editing asks; No keeps every change on screen, Yes leaves the stored concept as it
// was, a row changed by "Modificar" included. A code typed and never added is not saved
// silently.
TEST_F(DesignWindow, EscWhileEditingAsksAndAnUnaddedCodeIsNotDropped) {
    IncomeStatementDesignWindow window(data.context(), ui);
    test::showActive(window);
    window.action(u"Editar"_s)->trigger();
    // The title carries the edit mode.
    ASSERT_TRUE(window.windowTitle().endsWith(u" - [EDICION]"_s));
    window.items()->selectRow(0);
    QTest::mouseClick(window.itemButton(u"Modificar"_s), Qt::LeftButton);
    QLineEdit* code = window.itemField()->lineEdit();
    code->selectAll();
    QTest::keyClicks(code, u"1102"_s);
    // 1102 typed over row 0's code but not accepted.
    QTest::keyClick(&window, Qt::Key_F10);
    // The save is refused and names the code left unadded.
    EXPECT_EQ(messages(), QStringList{u"El renglón 1102 no fue agregado: use \"Aceptar\" o borre "
                                      u"el código antes de guardar."_s});
    // The refused save keeps the window editing.
    EXPECT_EQ(window.mode(), IncomeStatementDesignWindow::Mode::Editing);
    // Now accepted: row 0 holds 1102 on screen only.
    QTest::mouseClick(window.itemButton(u"Aceptar"_s), Qt::LeftButton);
    ASSERT_EQ(window.items()->item(0, 0)->text(), u"1102"_s);
    ui.queueAnswer(Answer::No);
    // Esc asks; No keeps the change on screen.
    QTest::keyClick(code, Qt::Key_Escape);
    EXPECT_EQ(window.mode(), IncomeStatementDesignWindow::Mode::Editing);
    EXPECT_EQ(window.items()->item(0, 0)->text(), u"1102"_s);
    ui.queueAnswer(Answer::Yes);
    QTest::keyClick(code, Qt::Key_Escape);
    // Two questions, both from Esc; the refused save only raised a message.
    EXPECT_EQ(ui.eventsOf(Kind::Question).size(), 2u);
    EXPECT_EQ(window.mode(), IncomeStatementDesignWindow::Mode::Browsing);
    // Esc leaves edit mode, not the window.
    EXPECT_TRUE(window.isVisible());
    // The stored design is as in the fixture; the row changed to 1102 was not saved.
    EXPECT_EQ(stored(), (std::vector<std::string>{"1|Ventas|1|4101", "2|Bruto|2|1"}));
}

// Pictures of the design window while a row is changed, of its printed design and of the
// income statement of that design in the HTML window, for a person to look at: written only when
// ZORV_SCREENSHOT_DIR names a folder.
TEST_F(DesignWindow, Screenshots) {
    // The folder for the pictures, taken from the environment.
    const QString folder = qEnvironmentVariable("ZORV_SCREENSHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "ZORV_SCREENSHOT_DIR not set";
    QString page;
    // The callback keeps the last page path, for the HTML window below.
    IncomeStatementDesignWindow window(data.context(), ui,
                                       [&page](const QString& path) { page = path; });
    // A fixed size gives pictures of the same size on each run.
    window.resize(900, 560);
    test::showActive(window);
    // F12 first, while browsing; once editing it would write nothing.
    QTest::keyClick(&window, Qt::Key_F12);
    window.action(u"Editar"_s)->trigger();
    window.items()->selectRow(0);
    QTest::mouseClick(window.itemButton(u"Modificar"_s), Qt::LeftButton);
    // Lets pending paint events run before the window is grabbed.
    QTest::qWait(50);
    EXPECT_TRUE(window.grab().save(folder + u"/design_window.png"_s));
    HtmlWindow html(data.directory(), ui);
    // The design page written by F12.
    ASSERT_TRUE(html.load(page));
    html.resize(900, 500);
    test::showActive(html);
    QTest::qWait(50);
    EXPECT_TRUE(html.grab().save(folder + u"/design_page.png"_s));
    // Its callback replaces the path with the income statement's page.
    IncomeStatementWindow report(data.context(), ui, [&page](const QString& path) { page = path; });
    // print() writes the page without showing the report window.
    report.print();
    // The same HTML window now loads the income statement page.
    ASSERT_TRUE(html.load(page));
    QTest::qWait(50);
    EXPECT_TRUE(html.grab().save(folder + u"/income_statement_page.png"_s));
}

} // namespace
} // namespace zorv::ui
