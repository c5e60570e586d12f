// The currency, rate and index windows driven by keys on a fresh exercise, and the adjusted
// balance window on the books' exercise: what each writes (nothing on opening the rate
// grid, no row with a date that is not one), the year typed in two digits, and the closing
// index the adjusted balance runs with being the one of the month on screen.
#include "accounts_window_keys.h"
#include "core/common/formats.h"
#include "support/query_rows.h"
#include "ui/currency/currencies_window.h"
#include "ui/currency/indices_window.h"
#include "ui/currency/rates_window.h"
#include "ui/report/report_viewer.h"
#include "ui/report_fixtures.h"
#include "ui/reports/adjusted_balance_window.h"
#include "ui/widgets/account_field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace zorv::ui {
namespace {

// Fixture shared by the maintenance windows. The window is built in its member initializer after
// db and ui, but it is not shown until show() is called. press and type go to whichever widget has
// the focus inside the window.
template <typename Window> class CurrencyWindowTest : public testing::Test {
protected:
    void show() { test::showActive(*window); }
    void press(Qt::Key key) { QTest::keyClick(test::focused(*window), key); }
    void type(const QString& text) { test::type(test::focused(*window), text); }
    std::vector<std::string> rows(const std::string& sql) { return zorv::test::rows(*db, sql); }
    QStringList messages() const {
        QStringList texts;
        for (const auto& e : ui.eventsOf(ScriptedInteraction::Kind::Message))
            texts << e.text;
        return texts;
    }

    test::TempDir dir;
    std::unique_ptr<jet::Database> db = test::exerciseIn(dir);
    ScriptedInteraction ui;
    // Tests replace this window after inserting rows, so that the new window loads them.
    std::unique_ptr<Window> window = std::make_unique<Window>(ExerciseServices(*db), ui);
};

using RatesWindowTest = CurrencyWindowTest<RatesWindow>;

// Each F2 adds the day after the last date, with both rates NULL: after 31/12/2024 it gives
// 01/01/2025, then 02/01/2025. F11 on row 2, answered Yes, deletes 02/01/2025, which leaves 2
// rows.
TEST_F(RatesWindowTest, OpeningWritesNothingAndF2AddsADateWithoutRates) {
    show();
    EXPECT_EQ(rows("SELECT Count(*) FROM Cotizaciones"), std::vector<std::string>{"0"});
    EXPECT_EQ(window->grid()->rowCount(), 0);
    db->execute("INSERT INTO Cotizaciones (Fecha, Moneda2) VALUES (#12/31/2024#, 900)");
    window = std::make_unique<RatesWindow>(ExerciseServices(*db), ui);
    show();
    press(Qt::Key_F2);
    press(Qt::Key_F2);
    EXPECT_EQ(rows("SELECT Fecha, Moneda1, Moneda2 FROM Cotizaciones ORDER BY Fecha"),
              (std::vector<std::string>{"31/12/2024|NULL|900", "01/01/2025|NULL|NULL",
                                        "02/01/2025|NULL|NULL"}));
    ui.queueAnswer(Answer::Yes);
    window->grid()->setCurrentCell(2, 0);
    press(Qt::Key_F11);
    EXPECT_EQ(rows("SELECT Count(*) FROM Cotizaciones"), std::vector<std::string>{"2"});
}

// Leaving a row checks its date. An impossible date or a date already used by another row gives a
// message and keeps the current row at 0. A valid date lets the focus move to row 1 and writes the
// row over the old 01/03/2024. Column 2 holds Moneda2, and 1.5 reads back as 1,5.
TEST_F(RatesWindowTest, ARowIsCheckedWhenLeftAndABadDateStaysOnScreen) {
    db->execute("INSERT INTO Cotizaciones (Fecha, Moneda2) VALUES (#03/01/2024#, 100)");
    db->execute("INSERT INTO Cotizaciones (Fecha, Moneda2) VALUES (#04/01/2024#, 120)");
    window = std::make_unique<RatesWindow>(ExerciseServices(*db), ui);
    show();
    QTableWidget* g = window->grid();
    g->item(0, 0)->setText(u"31/02/2024"_s); // not a date
    g->setCurrentCell(1, 0);
    EXPECT_EQ(messages(), QStringList{u"La fecha es incorrecta"_s});
    EXPECT_EQ(g->currentRow(), 0);
    g->item(0, 0)->setText(u"01/04/2024"_s); // another row's date
    g->setCurrentCell(1, 0);
    EXPECT_EQ(messages().last(), u"Ya existe una cotización con esa fecha"_s);
    g->item(0, 0)->setText(u"02/03/2024"_s);
    g->item(0, 2)->setText(u"1.5"_s);
    g->setCurrentCell(1, 0);
    EXPECT_EQ(g->currentRow(), 1);
    EXPECT_EQ(rows("SELECT Fecha, Moneda2 FROM Cotizaciones ORDER BY Fecha"),
              (std::vector<std::string>{"02/03/2024|1,5", "01/04/2024|120"}));
}

using IndicesWindowTest = CurrencyWindowTest<IndicesWindow>;

// "04" becomes the year 2004 in adding mode, with every month box preset to "0". Boxes are
// numbered from 1, so box 1 is Enero. "1.234,56789" is stored as 1234,5679, rounded to four
// decimals, and is shown on reopening as "1.234,5679". Typing 2004 again finds the row and
// switches to modifying.
TEST_F(IndicesWindowTest, TwoDigitYearAddsTheMonthsTypedAndZeroIsNoIndex) {
    show();
    type(u"04"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(window->key(), u"2004"_s);
    EXPECT_EQ(window->mode(), MaintenanceWindow::Mode::Adding);
    EXPECT_EQ(window->monthBox(2)->text(), u"0"_s);
    window->monthBox(1)->setText(u"2.5"_s);
    window->monthBox(3)->setText(u"1.234,56789"_s);
    window->confirmChanges();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(rows("SELECT [Year], Enero, febrero, marzo FROM Indices"),
              std::vector<std::string>{"2004|2,5|0|1234,5679"});
    type(u"2004"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(window->mode(), MaintenanceWindow::Mode::Modifying);
    EXPECT_EQ(window->monthBox(2)->text(), u"0"_s);
    EXPECT_EQ(window->monthBox(3)->text(), u"1.234,5679"_s);
}

using CurrenciesWindowTest = CurrencyWindowTest<CurrenciesWindow>;

// Enter moves from the first name to the second. Esc asks first, and the No answer keeps the
// window and the typed name, so the confirm button can still write both names.
TEST_F(CurrenciesWindowTest, EnterWalksTheNamesAndEscAsksBeforeDroppingThem) {
    show();
    EXPECT_EQ(window->nameBox(0)->text(), u"Pesos"_s);
    press(Qt::Key_Return);
    type(u"Dólares"_s);
    ui.queueAnswer(Answer::No);
    press(Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible()); // No: the typed name stays
    EXPECT_EQ(window->nameBox(1)->text(), u"Dólares"_s);
    QTest::mouseClick(window->confirmButton(), Qt::LeftButton);
    EXPECT_EQ(rows("SELECT Moneda1, Moneda2 FROM Monedas"),
              std::vector<std::string>{"Pesos|Dólares"});
}

// Leaves a single entry on 15/01/2024: Debe 100 on 1101, which has adjustment type '1', and Haber
// 100 on 3101. The 2024 indices are 100 for January, 200 for March and 260 for December, and the
// REI account is 9101.
class AdjustedWindowTest : public testing::Test {
protected:
    AdjustedWindowTest()
        : data("books")
        , viewer(ui, data.directory()) {
        jet::Database& db = data.exercise();
        db.execute("DELETE FROM Asientos");
        db.execute("UPDATE PlanCuentas SET TipoAjuste = '1' WHERE Numero = '1101'");
        db.execute("UPDATE Opciones SET REI = '9101'");
        db.execute("INSERT INTO Indices ([Year], Enero, marzo, diciembre) "
                   "VALUES (2024, 100, 200, 260)");
        db.execute("INSERT INTO Asientos (Asiento, Fecha) VALUES (2, #01/15/2024#)");
        db.execute("INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber) VALUES "
                   "(2, #01/15/2024#, '1101', 100, 0)");
        db.execute("INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber) VALUES "
                   "(2, #01/15/2024#, '3101', 0, 100)");
    }
    test::LedgerExercise data;
    ScriptedInteraction ui;
    ReportViewer viewer;
};

TEST_F(AdjustedWindowTest, TheRunUsesTheIndexOfTheMonthOnScreen) {
    AdjustedBalanceWindow w(data.context(), ui, viewer);
    test::showActive(w);
    EXPECT_EQ(w.fromAccount()->text(), u"1"_s);
    // Two digits plus Tab expand to 2024. The label then shows the index of the month selected at
    // that moment, and it follows the later change to March.
    w.year()->setFocus();
    test::type(w.year(), u"24"_s);
    QTest::keyClick(w.year(), Qt::Key_Tab);
    EXPECT_EQ(w.year()->text(), u"2024"_s);
    EXPECT_EQ(w.indexLabel()->text(), u"100,0000"_s); // Enero
    w.month()->setCurrentIndex(2);                    // Marzo, after the year was left
    EXPECT_EQ(w.indexLabel()->text(), u"200,0000"_s);
    QStringList formulas;
    {
        // Each driver lives only inside its braces, so its handler does not answer a later run.
        // The two reports place the index line in different formulas (4 and 2), and their texts
        // differ by a double space before the year.
        test::WhenDialogOpens<ReportViewer> driver([&](ReportViewer* v) {
            for (int i = 0; i < 5; ++i)
                formulas << v->textSlots().formulas[std::size_t(i)];
            v->accept();
        });
        w.run();
    }
    EXPECT_EQ(formulas.value(4), u"Linea = 'Índice de Marzo de  2024: 200,0000'"_s);

    formulas.clear();
    w.workingPaper()->setChecked(true);
    {
        test::WhenDialogOpens<ReportViewer> paper([&](ReportViewer* v) {
            for (int i = 0; i < 3; ++i)
                formulas << v->textSlots().formulas[std::size_t(i)];
            v->accept();
        });
        w.run();
    }
    EXPECT_EQ(formulas.value(2), u"Linea = 'Índice de Marzo de 2024: 200,0000'"_s);
    w.workingPaper()->setChecked(false);

    w.generateRei()->setChecked(true); // 100 × 200 / 100 − 100 = 100 to Caja
    w.run();
    // The REI entry is number 9999998. Ordering by account puts Caja's debit before the Haber on
    // 9101.
    EXPECT_EQ(zorv::test::rows(data.exercise(), "SELECT Cuenta, Debe, Haber FROM Asientos_Items "
                                                "WHERE Asiento = 9999998 ORDER BY Cuenta"),
              (std::vector<std::string>{"1101|100|0", "9101|0|100"}));
}

} // namespace
} // namespace zorv::ui
