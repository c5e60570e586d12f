// The entry-templates window driven by keys: a template typed into both lists and stored
// debit lines first, a stored one reopened locked and rewritten, deleted after the Yes/No
// question, refused types and accounts, Esc, the lookups, and a picture of the window.
#include "accounts_window_keys.h"
#include "core/accounts/entry_types.h"
#include "core/common/scripted_interaction.h"
#include "core/printers.h"
#include "ui/accounts/account_tree_dialog.h"
#include "ui/templates/entry_templates_window.h"
#include "ui/templates/template_list_view.h"
#include "ui/templates/templates_windows.h"
#include "ui/widgets/lookup_dialog.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zorv::ui {
namespace {

using Kind = ScriptedInteraction::Kind;
using Lines = std::vector<std::string>;

const char* const kChart[] = {
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('1', 'Activo', 1)",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza) VALUES ('1101', 'Caja', 0, '1')",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza) VALUES ('1102', 'Banco', 0, "
    "'1')",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('2101', 'Proveedores', 0)",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('4101', 'Ventas', 0)",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('5101', 'Compras', 0)",
    "INSERT INTO TipoComp (Codigo, Nombre, Agrupa) VALUES ('FC', 'Factura de compra', 'N')",
    "INSERT INTO TipoComp (Codigo, Nombre, Agrupa) VALUES ('FV', 'Factura de venta', 'N')",
};

// Opens an exercise database in `dir` and runs every statement of kChart in order. Each test
// therefore starts with six accounts and the types FC and FV; the type ZZ and the account 9999 are
// absent.
std::unique_ptr<jet::Database> chartIn(const test::TempDir& dir) {
    auto db = test::exerciseIn(dir);
    for (const char* sql : kChart)
        db->execute(sql);
    return db;
}

// Creates Temporal.mdb in the same folder with the exercise password. The window keeps its work
// tables Debe and Haber here, which work() reads back.
std::unique_ptr<jet::Database> scratchIn(const test::TempDir& dir) {
    return jet::Database::open(
        dir.file("Temporal.mdb"),
        {.password = test::databasePassword().toStdString(), .create = true});
}

// Joins each row's columns with '|' and reads a null as empty text. A line whose two columns are
// both null therefore reads "|", which is how a blank list line appears in the expectations.
Lines rowsOf(jet::Database& db, const std::string& sql) {
    Lines rows;
    jet::Cursor c = db.query(sql);
    while (c.next()) {
        std::string row;
        // For two columns the row reads "a|b"; the separator is only added before the second and
        // later columns.
        for (int i = 0; i < int(c.columns().size()); ++i)
            row += (i ? "|" : "") + (c.value(i).isNull() ? std::string() : c.value(i).toText());
        rows.push_back(row);
    }
    return rows;
}

// The window on an exercise with a small chart and the types FC and FV.
class TemplatesWindowTest : public testing::Test {
protected:
    // The window must be shown and active so that F1, F6, F7 and Esc reach it and focus() finds a
    // widget to type into.
    void SetUp() override { test::showActive(window); }

    // Keys always go to whatever has the focus at that moment. Once a cell editor opens, the next
    // characters go to the editor rather than to the list.
    QWidget* focus() { return test::focused(window); }
    // Each character goes to the widget that has the focus then: the first one typed in a
    // list opens the cell's editor.
    void type(const QString& text) {
        for (const QChar c : text)
            test::type(focus(), QString(c));
    }
    // Sends the key to the current focus widget, so a key pressed while a cell editor is open goes
    // to the editor.
    void press(Qt::Key key) { QTest::keyClick(focus(), key); }
    void enterType(const QString& code) {
        type(code);
        press(Qt::Key_Return);
    }
    // Each account is typed and then accepted with Return. When the account is accepted, the
    // cursor moves down to a blank line, ready for the next one.
    void enterAccounts(const QStringList& accounts) {
        for (const QString& account : accounts) {
            type(account);
            press(Qt::Key_Return);
        }
    }
    // Inserts one Modelos row. DH 0 is what the window stores for debit-list lines and 1 for
    // credit-list lines, as the first test's stored() expectation shows.
    void seed(const char* type, const char* account, int side) {
        db->execute("INSERT INTO Modelos (Codigo, Cuenta, DH) VALUES (?, ?, ?)",
                    {jet::Value::text(type), jet::Value::text(account), jet::Value::integer(side)});
    }
    // FC gets two debit lines and one credit line; FV gets one credit line. FV's row is inserted
    // last, which lets the modify test see that rewritten FC rows end up after it.
    void seedFcAndFv() {
        seed("FC", "5101", 0);
        seed("FC", "1102", 0);
        seed("FC", "2101", 1);
        seed("FV", "4101", 1);
    }

    // Modelos as Codigo|Cuenta|DH in stored order.
    Lines stored() { return rowsOf(*db, "SELECT Codigo, Cuenta, DH FROM Modelos"); }
    // A work table of the scratch database as Cuenta|Nombre.
    Lines work(const char* table) {
        // Reads a work table: Debe for the debit list, Haber for the credit list.
        return rowsOf(*scratch, std::string("SELECT Cuenta, Nombre FROM ") + table);
    }
    // What a list shows, as Cuenta|Nombre.
    Lines shown(TemplateSide side) {
        // Builds the same Cuenta|Nombre text from the list's own lines, so a blank line shows as
        // "|", just as in the work tables.
        Lines rows;
        for (const TemplateListLine& l : window.list(side)->lines()->lines())
            rows.push_back((l.account + u'|' + l.name).toStdString());
        return rows;
    }
    QModelIndex cursor(TemplateSide side) { return window.list(side)->currentIndex(); }
    // Collects the texts of the Message events that ScriptedInteraction recorded, in the order
    // they were raised.
    QStringList messages() const {
        QStringList texts;
        for (const auto& e : ui.eventsOf(Kind::Message))
            texts << e.text;
        return texts;
    }
    // Checks the resting state the window returns to after a confirm, a delete or an Esc. The
    // title has no mode suffix, the window is in key entry with neither bar shown, the key field
    // is empty and has the focus, and each list holds one blank line.
    void expectWaitingForAType() {
        EXPECT_EQ(window.windowTitle(), u"Modelos Prediseñados"_s);
        EXPECT_EQ(window.mode(), MaintenanceWindow::Mode::KeyEntry);
        EXPECT_FALSE(window.confirmBarShown());
        EXPECT_FALSE(window.modifyBarShown());
        EXPECT_EQ(window.key(), QString());
        EXPECT_EQ(window.keyField()->name(), QString());
        EXPECT_TRUE(window.keyField()->isAncestorOf(focus()));
        EXPECT_EQ(shown(TemplateSide::Debit), Lines{"|"});
        EXPECT_EQ(shown(TemplateSide::Credit), Lines{"|"});
    }

    // Members are built in declaration order. The folder comes first because both databases live
    // in it, and the window comes last because it is built from db, scratch, ui and texts; it is
    // also destroyed first.
    test::TempDir dir;
    std::unique_ptr<jet::Database> db = chartIn(dir);
    std::unique_ptr<jet::Database> scratch = scratchIn(dir);
    ScriptedInteraction ui;
    PickerTexts texts;
    // texts receives what the lookups hand back; the last test reads dialogResult from it.
    EntryTemplatesWindow window{ExerciseServices(*db, scratch.get()), ui, &texts};
};

TEST_F(TemplatesWindowTest, ANewTemplateIsTypedInBothListsAndStoredDebitFirst) {
    // The debit work table already holds one blank line before any type is entered.
    EXPECT_EQ(work("Debe"), Lines{"|"});
    enterType(u"FC"_s);
    EXPECT_EQ(window.windowTitle(), u"Modelos Prediseñados (ALTA)"_s);
    EXPECT_EQ(window.keyField()->name(), u"Factura de compra"_s);
    EXPECT_TRUE(window.confirmBarShown());
    // After a new type is accepted, the focus goes to the debit list, on its account column.
    EXPECT_EQ(focus(), window.list(TemplateSide::Debit));
    EXPECT_EQ(cursor(TemplateSide::Debit).column(), kTemplateAccountColumn);

    enterAccounts({u"5101"_s, u"1102"_s});
    const Lines debit{"5101|Compras", "1102|Banco", "|"};
    // Each accepted account is written to the list and to the Debe work table together with its
    // chart name. One blank line is always kept at the end, and row 2 is that blank line.
    EXPECT_EQ(shown(TemplateSide::Debit), debit);
    EXPECT_EQ(work("Debe"), debit);
    EXPECT_EQ(cursor(TemplateSide::Debit).row(), 2);

    // F7 switches the tab widget to the credit list and F6 switches back; the focus follows the
    // tab each time.
    press(Qt::Key_F7);
    EXPECT_EQ(window.sides()->currentWidget(), window.list(TemplateSide::Credit));
    EXPECT_EQ(focus(), window.list(TemplateSide::Credit));
    enterAccounts({u"2101"_s, u"5101"_s}); // an account may be on both sides
    EXPECT_EQ(work("Haber"), (Lines{"2101|Proveedores", "5101|Compras", "|"}));
    press(Qt::Key_F6);
    EXPECT_EQ(window.sides()->currentWidget(), window.list(TemplateSide::Debit));
    EXPECT_EQ(focus(), window.list(TemplateSide::Debit));

    window.confirmButton()->click();
    // Confirming stores the debit lines first, in typed order with DH 0, then the credit lines
    // with DH 1. Blank lines are not stored, and 5101 is accepted on both sides.
    EXPECT_EQ(stored(), (Lines{"FC|5101|0", "FC|1102|0", "FC|2101|1", "FC|5101|1"}));
    EXPECT_TRUE(messages().isEmpty());
    expectWaitingForAType();
}

TEST_F(TemplatesWindowTest, AStoredTemplateOpensLockedAndModifyRewritesIt) {
    seedFcAndFv();
    // FC already has rows, so entering it opens the window in modify mode. The lists show the
    // stored lines without a trailing blank line and are disabled, and the focus is on the modify
    // button.
    enterType(u"FC"_s);
    EXPECT_EQ(window.windowTitle(), u"Modelos Prediseñados (MODIFICACION)"_s);
    EXPECT_TRUE(window.modifyBarShown());
    EXPECT_EQ(focus(), window.modifyButton());
    EXPECT_EQ(shown(TemplateSide::Debit), (Lines{"5101|Compras", "1102|Banco"}));
    EXPECT_EQ(shown(TemplateSide::Credit), Lines{"2101|Proveedores"});
    EXPECT_FALSE(window.list(TemplateSide::Debit)->isEnabled());
    EXPECT_EQ(cursor(TemplateSide::Debit), window.list(TemplateSide::Debit)->lines()->index(0, 0));

    // Return on the modify button unlocks the lists and locks the key field, so the type cannot
    // change while its lines are being edited.
    press(Qt::Key_Return); // Modificar datos
    EXPECT_TRUE(window.confirmBarShown());
    EXPECT_FALSE(window.keyField()->isEnabled());
    EXPECT_EQ(focus(), window.list(TemplateSide::Debit));
    // Down moves to row 1 (1102). Typing 1101 there replaces that line, and a blank line is added
    // after it.
    press(Qt::Key_Down);
    enterAccounts({u"1101"_s});
    EXPECT_EQ(shown(TemplateSide::Debit), (Lines{"5101|Compras", "1101|Caja", "|"}));

    window.confirmButton()->click();
    // The old FC rows are gone, and the rewritten ones now follow FV's row in stored order.
    EXPECT_EQ(stored(), (Lines{"FV|4101|1", "FC|5101|0", "FC|1101|0", "FC|2101|1"}));
    expectWaitingForAType();
}

TEST_F(TemplatesWindowTest, DeletingAsksFirstAndThenFreesTheType) {
    seedFcAndFv();
    enterType(u"FC"_s);
    // The delete button asks the question first; with no answer queued, the test treats the reply
    // as No. Nothing is deleted and the window stays in Modifying mode.
    window.deleteButton()->click(); // no answer queued: No
    const auto questions = ui.eventsOf(Kind::Question);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text, u"¿ Desea eliminar el modelo prediseñado ?"_s);
    EXPECT_EQ(questions[0].buttons, Buttons::YesNo);
    EXPECT_EQ(stored().size(), 4u);
    EXPECT_EQ(window.mode(), MaintenanceWindow::Mode::Modifying);

    // With Yes queued, only FC's rows are deleted and the window goes back to waiting for a type.
    ui.queueAnswer(Answer::Yes);
    window.deleteButton()->click();
    EXPECT_EQ(stored(), Lines{"FV|4101|1"});
    expectWaitingForAType();
    // The test expects that, once its template rows are gone, the type FC can be removed.
    EXPECT_TRUE(EntryTypes(*db, ui).remove(u"FC"_s).ok());
}

TEST_F(TemplatesWindowTest, AnUnknownTypeIsRefusedWhetherLeftByEnterOrTab) {
    // The same refusal is checked when the key field is left by Enter and when it is left by Tab.
    // Each attempt raises one warning, so two messages are expected at the end.
    for (const Qt::Key leave : {Qt::Key_Return, Qt::Key_Tab}) {
        type(u"ZZ"_s);
        press(leave);
        QTest::qWait(0); // the focus comes back once the focus change is over
        EXPECT_EQ(window.key(), QString());
        EXPECT_EQ(window.keyField()->name(), QString());
        EXPECT_TRUE(window.keyField()->isAncestorOf(focus()));
        EXPECT_EQ(window.mode(), MaintenanceWindow::Mode::KeyEntry);
    }
    EXPECT_EQ(messages(), QStringList(2, u"Tipo de comprobante inexistente"_s));
    EXPECT_EQ(ui.eventsOf(Kind::Message).at(0).icon, Icon::Warning);
}

TEST_F(TemplatesWindowTest, SavingOnlyBlankLinesDeletesTheTemplate) {
    seedFcAndFv();
    enterType(u"FC"_s);
    press(Qt::Key_Return); // Modificar datos
    // Typing a space opens the cell's editor. Accepting a blank account is refused with a warning
    // and the cell is emptied, so three blanked cells give three messages.
    type(u" "_s);          // each cell blanked is refused and emptied
    press(Qt::Key_Return);
    press(Qt::Key_Down);
    type(u" "_s);
    press(Qt::Key_Return);
    press(Qt::Key_F7);
    type(u" "_s);
    press(Qt::Key_Return);
    EXPECT_EQ(messages(), QStringList(3, u"El código no existe en el plan de cuentas"_s));
    EXPECT_EQ(work("Debe"), (Lines{"|", "|"}));
    // Confirming when only blank lines are left removes FC's rows altogether, leaving only FV's.
    window.confirmButton()->click();
    EXPECT_EQ(stored(), Lines{"FV|4101|1"});
}

struct RefusedAccount {
    // Used as the test name suffix by the generator in INSTANTIATE_TEST_SUITE_P.
    const char* name;
    // When this is empty, Return is pressed on the blank line without typing anything.
    QString typed;
    QString message;
};

class RefusedAccountTest : public TemplatesWindowTest,
                           public testing::WithParamInterface<RefusedAccount> {};

// After one accepted line, the refused entry is made on row 1. The warning leaves row 1 blank,
// adds no further line and keeps the cursor at row 1, column 0.
TEST_P(RefusedAccountTest, IsWarnedAndEmptiedAndTheCursorStays) {
    enterType(u"FC"_s);
    enterAccounts({u"5101"_s});
    if (!GetParam().typed.isEmpty()) type(GetParam().typed);
    press(Qt::Key_Return);
    EXPECT_EQ(messages(), QStringList{GetParam().message});
    EXPECT_EQ(ui.eventsOf(Kind::Message).at(0).icon, Icon::Warning);
    EXPECT_EQ(shown(TemplateSide::Debit), (Lines{"5101|Compras", "|"}));
    EXPECT_EQ(work("Debe"), (Lines{"5101|Compras", "|"}));
    EXPECT_EQ(focus(), window.list(TemplateSide::Debit));
    EXPECT_EQ(cursor(TemplateSide::Debit), window.list(TemplateSide::Debit)->lines()->index(1, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Accounts, RefusedAccountTest,
    testing::Values(
        RefusedAccount{"NotInTheChart", u"9999"_s, u"El código no existe en el plan de cuentas"_s},
        RefusedAccount{"Blank", {}, u"El código no existe en el plan de cuentas"_s},
        RefusedAccount{"Grouping", u"1"_s, u"La cuenta no debe ser una cuenta agrupadora"_s}),
    [](const testing::TestParamInfo<RefusedAccount>& info) { return info.param.name; });

TEST_F(TemplatesWindowTest, EscResetsFromAnOpenCellAndClosesFromTheKey) {
    enterType(u"FC"_s);
    enterAccounts({u"5101"_s});
    press(Qt::Key_F7);
    // Typing "21" opens an editor and leaves it open, so the focus is no longer on the credit list
    // itself.
    type(u"21"_s); // the cell is still open
    ASSERT_NE(focus(), window.list(TemplateSide::Credit));
    // Esc from an open cell discards the whole entry: both work tables go back to a single blank
    // line and nothing is stored.
    press(Qt::Key_Escape);
    expectWaitingForAType();
    EXPECT_EQ(work("Debe"), Lines{"|"});
    EXPECT_EQ(work("Haber"), Lines{"|"});
    EXPECT_TRUE(stored().empty());
    // A second Esc, now from the key field, closes the window.
    press(Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(TemplatesWindowTest, F1AndTheCellButtonOpenTheLookups) {
    QStringList listed;
    // The driver lists the grid's first column and then picks the second row. Here that is FV,
    // because the lookup lists the types as FC, FV.
    test::WhenDialogOpens<LookupDialog> pickType([&listed](LookupDialog* dialog) {
        for (int row = 0; row < dialog->grid()->rowCount(); ++row)
            listed << dialog->grid()->item(row, 0)->text();
        QTest::keyClick(dialog->grid(), Qt::Key_Down);
        QTest::keyClick(dialog->grid(), Qt::Key_Return);
    });
    // F1 in the key field opens the type lookup; the chosen type is accepted as if it had been
    // typed.
    press(Qt::Key_F1);
    EXPECT_EQ(listed, (QStringList{u"FC"_s, u"FV"_s}));
    EXPECT_EQ(window.windowTitle(), u"Modelos Prediseñados (ALTA)"_s);
    EXPECT_EQ(window.keyField()->name(), u"Factura de venta"_s);
    ASSERT_EQ(focus(), window.list(TemplateSide::Debit));

    {
        // Searching the tree for "Banco" and pressing Return on it chooses 1102. The block scope
        // destroys the driver before the next step, so its check that the dialog really opened
        // runs at that point.
        test::WhenDialogOpens<AccountTreeDialog> pickAccount([](AccountTreeDialog* dialog) {
            dialog->searchField()->setFocus();
            test::type(dialog->searchField(), u"Banco"_s);
            QTest::keyClick(dialog->searchField(), Qt::Key_Return);
            QTest::keyClick(dialog->tree(), Qt::Key_Return);
        });
        // F1 pressed while in the debit list opens the account tree instead of the type lookup.
        press(Qt::Key_F1);
    }
    EXPECT_EQ(shown(TemplateSide::Debit), (Lines{"1102|Banco", "|"}));

    // A typed character opens the cell editor, a line edit limited to 8 characters with one
    // action, the cell's button.
    type(u"9"_s);
    auto* cell = qobject_cast<QLineEdit*>(focus());
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->maxLength(), 8);
    ASSERT_EQ(cell->actions().size(), 1);
    {
        test::WhenDialogOpens<AccountTreeDialog> pickAccount([](AccountTreeDialog* dialog) {
            dialog->searchField()->setFocus();
            test::type(dialog->searchField(), u"Caja"_s);
            QTest::keyClick(dialog->searchField(), Qt::Key_Return);
            QTest::keyClick(dialog->tree(), Qt::Key_Return);
        });
        // Triggering the cell's action opens the account tree. The chosen 1101 replaces the typed
        // "9", and the code is also left in texts.dialogResult.
        cell->actions().first()->trigger();
    }
    EXPECT_EQ(shown(TemplateSide::Debit), (Lines{"1102|Banco", "1101|Caja", "|"}));
    EXPECT_EQ(texts.dialogResult, u"1101"_s);
}

TEST(TemplatesWindowRegistry, OpensOnlyWithTheExerciseAndTheScratchDatabase) {
    test::TempDir dir;
    ScriptedInteraction ui;
    WindowRegistry windows;
    ExerciseContext context(AppPaths(QString::fromStdString(dir.path().string())));
    registerEntryTemplateWindows(windows, context, ui);
    context.setExercise(chartIn(dir));
    // The registry refuses to build the window while the scratch database is missing.
    EXPECT_EQ(windows.create(u"entryTemplates"_s, nullptr), nullptr);
    context.setScratch(scratchIn(dir));
    // The window is created without a parent, so the unique_ptr owns and destroys it.
    std::unique_ptr<QWidget> created(windows.create(u"entryTemplates"_s, nullptr));
    ASSERT_TRUE(qobject_cast<EntryTemplatesWindow*>(created.get()));
    EXPECT_EQ(created->objectName(), u"frmActuModelosDeAsientos"_s);
    EXPECT_EQ(created->windowTitle(), u"Modelos Prediseñados"_s);
    // Creating the window already prepares the Haber work table with one blank line.
    EXPECT_EQ(rowsOf(*context.scratch(), "SELECT Cuenta, Nombre FROM Haber"), Lines{"|"});
}

// A picture of the window with a stored template, for a person to look at.
TEST_F(TemplatesWindowTest, Screenshot) {
    // The picture is only taken when ZORV_SCREENSHOT_DIR is set; otherwise the test is skipped.
    const QString folder = qEnvironmentVariable("ZORV_SCREENSHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "ZORV_SCREENSHOT_DIR not set";
    seedFcAndFv();
    enterType(u"FC"_s);
    press(Qt::Key_Return); // Modificar datos
    press(Qt::Key_Down);
    press(Qt::Key_Return); // on to a new line
    enterAccounts({u"1101"_s});
    // The short wait lets pending paint events run before grab() takes the picture.
    QTest::qWait(50);
    EXPECT_TRUE(window.grab().save(QDir(folder).filePath(u"templates_window.png"_s)));
}

} // namespace
} // namespace zorv::ui
