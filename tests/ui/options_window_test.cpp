// The Options window on a real exercise, driven by keys: the whole form typed with Enter
// alone, the refusals of saving (message, focus, nothing stored), loading with a stale
// R.E.I. code, Esc, the province and account look-ups and checks, the calendar button, the
// hidden accounts kept, leaving unsaved, and the registry's window with the account tree.
#include "core/common/scripted_interaction.h"
#include "jet/database.h"
#include "ui/accounts/account_tree_dialog.h"
#include "ui/options/options_window.h"
#include "ui/options/options_windows.h"
#include "ui/ui_fixtures.h"
#include "ui/widgets/calendar_dialog.h"
#include "ui/widgets/code_field.h"
#include "ui/widgets/date_field.h"
#include "ui/widgets/lookup_dialog.h"
#include "ui/widgets_test_helpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zorv::ui {
namespace {

using Kind = ScriptedInteraction::Kind;

// Each test gets a fresh data directory with the exercise "Empresa", opened with the test
// password, and a non-imputable account 5101 added to its chart. That gives the account fields one
// code that exists, while codes such as 7777 or 9999 do not.
class OptionsWindowTest : public testing::Test {
protected:
    OptionsWindowTest() {
        data.addExercise(u"Empresa"_s);
        path = data.exerciseFile(u"Empresa"_s);
        db = jet::Database::open(path.toStdString(),
                                 {.password = test::databasePassword().toStdString()});
        db->execute(
            "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('5101', 'R.E.I.', 0)");
    }

    // Builds the window over the fixture's database, the scripted interaction whose recorded
    // events the tests read, the exercise path, an optional account picker and the shared picker
    // texts. It then shows and activates the window, so that key clicks and focus checks act on a
    // window that holds keyboard focus.
    std::unique_ptr<OptionsWindow> open(AccountPicker pickAccount = {}) {
        auto window = std::make_unique<OptionsWindow>(
            OptionsWindowServices{ExerciseServices(*db), ui, path, std::move(pickAccount), &texts});
        test::showActive(*window);
        return window;
    }
    // Selects a Jet expression from Opciones and returns the first row's first value as text. It
    // gives "NULL" for a null value and "<no row>" when there is no row. Joining columns with &
    // and '|' lets one comparison check several columns at once.
    std::string stored(const std::string& expression) {
        jet::Cursor rows = db->query("SELECT " + expression + " FROM Opciones");
        if (!rows.next()) return "<no row>";
        const jet::Value v = rows.value(0);
        return v.isNull() ? "NULL" : v.toText();
    }
    // Keeps only the Message events, in the order they were recorded, so other kinds of
    // interaction never change the comparisons.
    QStringList messages() const {
        QStringList texts;
        for (const auto& e : ui.eventsOf(Kind::Message))
            texts << e.text;
        return texts;
    }
    // Types `text` into the focused field and presses Enter.
    static void typeAndEnter(const QString& text) {
        // Keys go to whichever widget holds the focus, so a run of these calls follows the focus
        // chain the window moves along on each Enter; with no focused widget the test stops here.
        QWidget* field = QApplication::focusWidget();
        ASSERT_NE(field, nullptr);
        // With empty text only Enter is sent, which leaves the focused field as it is.
        if (!text.isEmpty()) QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    static bool focused(QWidget* w) { return test::hasKeyboard(w); }

    test::DataDirectory data;
    QString path;
    std::unique_ptr<jet::Database> db;
    ScriptedInteraction ui;
    PickerTexts texts;
};

// Four tabs exist but only two are visible. The database field shows the exercise path, and the
// focus starts on the first date.
TEST_F(OptionsWindowTest, ShowsGeneralAndMasDatosAndTheDatabasePath) {
    auto window = open();
    EXPECT_EQ(window->windowTitle(), u"Opciones"_s);
    QTabWidget* tabs = window->tabs();
    ASSERT_EQ(tabs->count(), 4);
    QStringList visible;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i)) visible << tabs->tabText(i);
    EXPECT_EQ(visible, (QStringList{u"General"_s, u"Mas datos"_s}));
    EXPECT_EQ(window->findChild<QLineEdit*>(u"txtBaseDatos"_s)->text(), path);
    EXPECT_TRUE(focused(window->firstDate()));
    EXPECT_TRUE(messages().isEmpty());
}

// The whole form is filled only through typeAndEnter, so each Enter must move the focus to the
// next field in this order, ending on the accept button.
TEST_F(OptionsWindowTest, AnAccountantSetsEverythingWithTheKeyboardAlone) {
    auto window = open();
    typeAndEnter(u"01072024"_s); // Desde
    typeAndEnter(u"30062025"_s); // Hasta
    typeAndEnter(u"Distribuidora Litoral S.R.L."_s);
    typeAndEnter(u"30123456781"_s);
    typeAndEnter(u"San Martin 100"_s);
    typeAndEnter(u"Rosario"_s);
    // Lower-case "sf" is expected to come back upper-cased as "SF" and named "Santa Fe".
    typeAndEnter(u"sf"_s);
    EXPECT_EQ(window->province()->text(), u"SF"_s);
    EXPECT_EQ(window->province()->name(), u"Santa Fe"_s);
    // Enter in the postal code moves to the tab at index 2, where the opening entry field sits.
    typeAndEnter(u"2000"_s); // Cód. Postal: on to the next page
    EXPECT_EQ(window->tabs()->currentIndex(), 2);
    ASSERT_TRUE(focused(window->openingEntry()));
    // A blank opening entry is shown as eight zeros, "00000000".
    typeAndEnter({}); // a blank opening entry
    EXPECT_EQ(window->openingEntry()->text(), u"00000000"_s);
    typeAndEnter({});        // Resultados Acumulados blank
    typeAndEnter(u"5101"_s); // R.E.I.
    typeAndEnter({});        // A.D.C. blank
    // After the last account field the focus must be on accept, so the Enter below is the one that
    // saves.
    ASSERT_TRUE(window->acceptButton()->hasFocus());
    QTest::keyClick(window->acceptButton(), Qt::Key_Return);

    // Saving shows one informational message and closes the window.
    EXPECT_EQ(messages(),
              QStringList{u"Debe reiniciar Zorv Contable para que los cambios surtan efecto."_s});
    EXPECT_EQ(ui.events().back().icon, Icon::Information);
    EXPECT_FALSE(window->isVisible());
    // The dates come back as dd/mm/yyyy. The CUIT typed as eleven digits, 30123456781, is stored
    // with dashes as 30-12345678-1.
    EXPECT_EQ(stored("EjerFecha1 & '|' & EjerFecha2"), "01/07/2024|30/06/2025");
    EXPECT_EQ(
        stored("RazonSocial & '|' & CUIT & '|' & Domicilio & '|' & Localidad & '|' & Provincia & "
               "'|' & CodPostal"),
        "Distribuidora Litoral S.R.L.|30-12345678-1|San Martin 100|Rosario|SF|2000");
    // The opening entry, left blank and shown as 00000000, is expected to be stored as 1.
    EXPECT_EQ(stored("AsiAper"), "1");
    EXPECT_EQ(stored("REI"), "5101");
}

// One refused save: the two dates and the CUIT, the object name of the field that must get the
// focus, and the one warning expected.
struct Refusal {
    const char* name;
    QString first, last, cuit;
    const char* focusField; // object name of the field that gets the focus
    QString message;
};

class OptionsRefusal : public OptionsWindowTest, public testing::WithParamInterface<Refusal> {};

// The values are set directly and accept is clicked. Because Jet's & treats Null as an empty
// string, "||" means neither date nor the CUIT was written.
TEST_P(OptionsRefusal, ShowsTheMessageFocusesTheFieldAndStoresNothing) {
    const Refusal& c = GetParam();
    auto window = open();
    window->firstDate()->setText(c.first);
    window->lastDate()->setText(c.last);
    window->cuit()->setText(c.cuit);
    QTest::mouseClick(window->acceptButton(), Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{c.message});
    EXPECT_EQ(ui.events().back().icon, Icon::Warning);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(focused(window->findChild<QWidget*>(QString::fromLatin1(c.focusField))));
    EXPECT_EQ(stored("EjerFecha1 & '|' & EjerFecha2 & '|' & CUIT"), "||");
}

// Each case takes its name as the test name's suffix. Equal dates are refused, so the last date
// must be later than the first. 31/02/2024 fails as an impossible date. "30-1" is refused as
// incomplete. "30-12345678-9" fails only on the check digit, since "30-12345678-1" is accepted
// elsewhere.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsRefusal,
    testing::Values(
        Refusal{"EqualDates", u"01/07/2024"_s, u"01/07/2024"_s, u"30-12345678-1"_s, "txtFechaHasta",
                u"La segunda fecha no puede ser inferior a la primera fecha del ejercicio"_s},
        Refusal{"WrongFirstDate", u"31/02/2024"_s, u"01/07/2024"_s, u"30-12345678-1"_s,
                "txtFechaDesde", u"La fecha es incorrecta"_s},
        Refusal{"BlankLastDate", u"01/07/2024"_s, u""_s, u"30-12345678-1"_s, "txtFechaHasta",
                u"La fecha es incorrecta"_s},
        Refusal{"HalfTypedCuit", u"01/07/2024"_s, u"30/06/2025"_s, u"30-1"_s, "mskCUIT",
                u"El número de C.U.I.T es incorrecto"_s},
        Refusal{"WrongCuitCheckDigit", u"01/07/2024"_s, u"30/06/2025"_s, u"30-12345678-9"_s,
                "mskCUIT", u"El dígito verificador del C.U.I.T es incorrecto"_s}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// Jet date literals are #mm/dd/yyyy#, so #12/31/2024# is 31 December. The stored R.E.I. code 9999
// is not in the chart, while the A.D.C. code 5101 is.
TEST_F(OptionsWindowTest, AStaleReiCodeIsReportedOnOpeningAndSavedBlank) {
    db->execute(
        "UPDATE Opciones SET EjerFecha1 = #01/01/2024#, EjerFecha2 = #12/31/2024#, "
        "REI = '9999', ADC = '5101', Provincia = 'CB', CUIT = '30-12345678-1', AsiAper = 3");
    auto window = open();
    // The stale code is reported as soon as the window opens, before any key is pressed.
    EXPECT_EQ(messages(), QStringList{u"El código no existe en el plan de cuentas"_s});
    // The rejected R.E.I. field is shown as eight spaces; A.D.C. keeps 5101 and the opening entry
    // 3 is padded to 00000003.
    EXPECT_EQ(window->reiAccount()->text(), u"        "_s);
    EXPECT_EQ(window->adcAccount()->text(), u"5101"_s);
    EXPECT_EQ(window->province()->name(), u"Córdoba"_s);
    EXPECT_EQ(window->openingEntry()->text(), u"00000003"_s);
    EXPECT_EQ(window->firstDate()->text(), u"01/01/2024"_s);
    QTest::mouseClick(window->acceptButton(), Qt::LeftButton);
    // Saving writes the blanked R.E.I. back as eight spaces and keeps the opening entry at 3.
    EXPECT_EQ(stored("'[' & REI & ']'"), "[        ]");
    EXPECT_EQ(stored("AsiAper"), "3");
}

// Esc in a field brings back the stored 'Mitre 1' over the typed 'Otra' and leaves the window
// open.
TEST_F(OptionsWindowTest, EscBringsBackTheStoredValues) {
    db->execute("UPDATE Opciones SET Domicilio = 'Mitre 1'");
    auto window = open();
    auto* address = window->findChild<QLineEdit*>(u"txtDomicilio"_s);
    address->setFocus();
    address->selectAll();
    QTest::keyClicks(address, u"Otra"_s);
    QTest::keyClick(address, Qt::Key_Escape);
    EXPECT_EQ(address->text(), u"Mitre 1"_s);
    EXPECT_TRUE(window->isVisible());
}

// Tab out of an unknown code triggers the check. The field is cleared and keeps the focus instead
// of passing it on.
TEST_F(OptionsWindowTest, AnUnknownProvinceIsClearedAndKeepsTheFocus) {
    auto window = open();
    window->province()->setFocus();
    QTest::keyClicks(window->province()->lineEdit(), u"zz"_s);
    QTest::keyClick(window->province()->lineEdit(), Qt::Key_Tab);
    EXPECT_EQ(messages(), QStringList{u"La Provincia no existe"_s});
    EXPECT_EQ(window->province()->text(), u""_s);
    EXPECT_TRUE(focused(window->province()));
}

// The Answering helper drives the look-up when it opens: the grid lists 24 provinces, End goes to
// the last row and Enter chooses it. The last row is expected to be TU, Tucumán, and the choice is
// also recorded in the picker texts.
TEST_F(OptionsWindowTest, F1InTheProvinceOpensTheLookupAndChecksTheChoice) {
    auto window = open();
    window->province()->setFocus();
    test::Answering<LookupDialog> chooser([](LookupDialog* lookup) {
        EXPECT_EQ(lookup->grid()->rowCount(), 24);
        QTest::keyClick(lookup->grid(), Qt::Key_End);
        QTest::keyClick(lookup->grid(), Qt::Key_Return);
    });
    QTest::keyClick(window->province()->lineEdit(), Qt::Key_F1);
    EXPECT_EQ(window->province()->text(), u"TU"_s);
    EXPECT_EQ(window->province()->name(), u"Tucumán"_s);
    EXPECT_EQ(texts.dialogResult, u"TU"_s);
    EXPECT_TRUE(focused(window->province()));
}

// The picker given here returns 9998, which is not in the chart. A single message in the end shows
// that the code chosen with F1 is not checked, unlike the typed 7777.
TEST_F(OptionsWindowTest, AccountFieldsCheckTheirCodeOnEnterAndTakeTheLookupsCode) {
    QString asked;
    auto window = open([&asked](QWidget*) {
        asked = u"preguntado"_s;
        return u"9998"_s; // taken as it comes, not checked
    });
    QLineEdit* rei = window->reiAccount()->lineEdit();
    window->tabs()->setCurrentIndex(2);
    rei->setFocus();
    rei->selectAll();
    QTest::keyClicks(rei, u"7777"_s);
    QTest::keyClick(rei, Qt::Key_Return);
    EXPECT_EQ(messages(), QStringList{u"El código no existe en el plan de cuentas"_s});
    // The rejected code leaves the field as eight spaces, and the focus stays in it.
    EXPECT_EQ(rei->text(), u"        "_s);
    EXPECT_TRUE(rei->hasFocus());
    QTest::keyClick(rei, Qt::Key_F1);
    EXPECT_EQ(asked, u"preguntado"_s);
    EXPECT_EQ(rei->text(), u"9998"_s);
    EXPECT_EQ(messages().size(), 1);
}

// A single typed digit is zero-padded to eight digits when the field is left, so "7" becomes
// "00000007".
TEST_F(OptionsWindowTest, TheOpeningEntryIsWrittenWithEightDigitsOnLeaving) {
    auto window = open();
    window->tabs()->setCurrentIndex(2);
    window->openingEntry()->setFocus();
    QTest::keyClicks(window->openingEntry(), u"7"_s);
    QTest::keyClick(window->openingEntry(), Qt::Key_Tab);
    EXPECT_EQ(window->openingEntry()->text(), u"00000007"_s);
}

// Exit closes without saving, so the first date typed is never written and EjerFecha1 stays NULL.
TEST_F(OptionsWindowTest, ExitLeavesWithoutSaving) {
    auto window = open();
    window->firstDate()->setText(u"01/07/2024"_s);
    QTest::mouseClick(window->exitButton(), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(stored("EjerFecha1"), "NULL");
}

// The helper opens June 2025 in the calendar and double-clicks the cell showing 30. The date lands
// only in the field whose button was pressed, the other date stays blank, and the focus returns to
// that field.
TEST_F(OptionsWindowTest, TheCalendarButtonPutsTheChosenDateInItsField) {
    auto window = open();
    test::Answering<CalendarDialog> chooser([](CalendarDialog* calendar) {
        calendar->showMonth(2025, 6);
        QTableWidget* grid = calendar->grid();
        QTableWidgetItem* day30 = grid->findItems(u"30"_s, Qt::MatchExactly).front();
        test::doubleClick(grid, grid->visualItemRect(day30).center());
    });
    QTest::mouseClick(window->lastDate()->calendarButton(), Qt::LeftButton);
    EXPECT_EQ(window->lastDate()->text(), u"30/06/2025"_s);
    EXPECT_EQ(texts.calendarResult, u"30/06/2025"_s);
    EXPECT_EQ(window->firstDate()->text(), DateField::kBlank);
    EXPECT_TRUE(focused(window->lastDate()));
}

// The eleven accounts of the hidden page "Asientos automáticos" go back as they came.
TEST_F(OptionsWindowTest, HiddenAccountsAreLoadedAndSavedAsTheyWere) {
    // Valid dates and a valid CUIT let accept pass its checks. Each automatic account column gets
    // its own code, 1101, 1102 and so on, so a swapped or lost column shows up in the comparison.
    db->execute("UPDATE Opciones SET EjerFecha1 = #01/01/2024#, EjerFecha2 = #12/31/2024#, "
                "CUIT = '30-12345678-1'");
    for (std::size_t i = 0; i < kAutomaticAccounts.size(); ++i)
        db->execute(std::string("UPDATE Opciones SET ") + kAutomaticAccounts[i].column + " = '" +
                    std::to_string(1101 + i) + "'");
    auto window = open();
    QTest::mouseClick(window->acceptButton(), Qt::LeftButton);
    // Accept must have closed the window; otherwise nothing was saved and the checks below would
    // be meaningless.
    ASSERT_FALSE(window->isVisible());
    for (std::size_t i = 0; i < kAutomaticAccounts.size(); ++i)
        EXPECT_EQ(stored(kAutomaticAccounts[i].column), std::to_string(1101 + i))
            << kAutomaticAccounts[i].column;
}

// Without an open exercise the registry yields no window. Once the exercise is set it yields an
// OptionsWindow named frmActuParametros.
TEST_F(OptionsWindowTest, TheRegistryOpensTheWindowOnlyWithAnOpenExercise) {
    WindowRegistry windows;
    ExerciseContext context(AppPaths(data.path()));
    registerOptionsWindows(windows, context, ui);
    EXPECT_EQ(windows.create(u"options"_s, nullptr), nullptr);
    context.setExercise(jet::Database::open(path.toStdString(),
                                            {.password = test::databasePassword().toStdString()}));
    std::unique_ptr<QWidget> created(windows.create(u"options"_s, nullptr));
    auto* window = qobject_cast<OptionsWindow*>(created.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), u"frmActuParametros"_s);
    // The desktop program registers it without a picker: F1 in an account field is the
    // account tree, and its choice lands in the picker texts of the context.
    test::showActive(*window);
    window->tabs()->setCurrentIndex(2);
    window->reiAccount()->setFocus();
    // The tree helper finds the item whose text contains 5101 at any depth, selects it and
    // confirms it with Return.
    test::Answering<AccountTreeDialog> chooser([](AccountTreeDialog* tree) {
        QTreeWidgetItem* rei =
            tree->tree()->findItems(u"5101"_s, Qt::MatchContains | Qt::MatchRecursive).front();
        tree->tree()->setCurrentItem(rei);
        QTest::keyClick(tree->tree(), Qt::Key_Return);
    });
    QTest::mouseClick(window->reiAccount()->searchButton(), Qt::LeftButton);
    EXPECT_EQ(window->reiAccount()->text(), u"5101"_s);
    // The code is written into the field and recorded in the context's picker texts.
    EXPECT_EQ(context.pickerTexts().dialogResult, u"5101"_s);
}

} // namespace
} // namespace zorv::ui
