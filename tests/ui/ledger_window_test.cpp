// The ledger window (frmInfMayor) on a small exercise, driven by keys: its opening in both
// modes, marking accounts with Space and the count label, Home/End/Enter, the search with
// its wrap, the reset, the template choice, and runs that end in the viewer as a PDF read
// back with pdftotext.
#include "core/common/scripted_interaction.h"
#include "ui/report/report_viewer.h"
#include "ui/report_fixtures.h"
#include "ui/reports/ledger_window.h"
#include "ui/reports/report_windows.h"
#include "ui/widgets/account_field.h"
#include "ui/widgets/date_field.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zorv::ui {
namespace {

// Each test gets a fresh small exercise, a scripted screen and one viewer shared by the windows it
// opens.
class LedgerWindowTest : public testing::Test {
protected:
    // data and ui are declared before viewer, so both are already built when the viewer is
    // constructed from them.
    LedgerWindowTest()
        : viewer(ui, data.directory()) {}

    // grouping picks the mode: false gives the ordinary ledger, true the grouped-entries ledger.
    std::unique_ptr<LedgerWindow> open(bool grouping = false) {
        auto w = std::make_unique<LedgerWindow>(data.context(), ui, viewer, grouping);
        test::showActive(*w);
        return w;
    }
    // A marked row shows "*" in column 0, and its account code is read from column 1.
    static QStringList marks(QTableWidget* grid) {
        QStringList out;
        for (int i = 0; i < grid->rowCount(); ++i)
            if (grid->item(i, 0)->text() == u"*"_s) out << grid->item(i, 1)->text();
        return out;
    }
    // Runs the window and exports what the viewer shows to a PDF; returns its text.
    QString runToPdf(LedgerWindow& w, const QString& screenshot = {}) {
        const QString pdf = data.directory() + u"/mayor.pdf"_s;
        // The driver runs when the run opens the viewer. It records the title and template,
        // exports to the PDF and accepts the viewer so the click returns.
        test::WhenDialogOpens<ReportViewer> driver([&](ReportViewer* v) {
            viewerTitle = v->windowTitle();
            viewerTemplate = v->reportFileName();
            EXPECT_TRUE(v->exportReport(31, {}, pdf)) << v->lastErrorString().toStdString();
            if (!screenshot.isEmpty()) save(*v, screenshot);
            v->accept();
        });
        QTest::mouseClick(w.runButton(), Qt::LeftButton);
        // The text comes from the file the driver wrote, so a failed export shows up here as
        // missing text.
        return test::pdfText(pdf);
    }
    // Does nothing unless ZORV_SCREENSHOT_DIR is set. The short wait lets pending paint events be
    // processed before the grab.
    static void save(QWidget& w, const QString& name) {
        const QString dir = qEnvironmentVariable("ZORV_SCREENSHOT_DIR");
        if (dir.isEmpty()) return;
        QTest::qWait(50);
        EXPECT_TRUE(w.grab().save(QDir(dir).filePath(name + u".png"_s)));
    }

    test::LedgerExercise data;
    ScriptedInteraction ui;
    ReportViewer viewer;
    QString viewerTitle, viewerTemplate;
};

// The window opens on the exercise's dates and the full range from account 1 to 4101, with all six
// accounts listed and none marked.
TEST_F(LedgerWindowTest, OpensWithTheExerciseDefaultsAndEveryAccount) {
    auto w = open();
    EXPECT_EQ(w->windowTitle(), u"Mayor"_s);
    EXPECT_EQ(w->fromDate()->text(), u"01/01/2024"_s);
    EXPECT_EQ(w->toDate()->text(), u"31/03/2024"_s);
    EXPECT_EQ(w->fromAccount()->text(), u"1"_s);
    EXPECT_EQ(w->toAccount()->text(), u"4101"_s);
    EXPECT_EQ(w->toAccount()->name(), u"Ventas"_s);
    EXPECT_EQ(w->grid()->rowCount(), 6);
    EXPECT_EQ(w->grid()->item(2, 2)->text(), u"Banco Nacion"_s);
    EXPECT_EQ(w->countLabel()->text(), u"0 cuentas seleccionadas"_s);
    EXPECT_TRUE(w->pagePerAccount()->isVisible());
    EXPECT_FALSE(w->groupByAccount()->isVisible());
    EXPECT_TRUE(w->entryDescription()->isChecked());
    EXPECT_FALSE(w->groupingCheck()->isChecked());
}

// The grouping mode hides the page-per-account and entry-description options. With Excel columns
// checked, it still uses its single grouping template.
TEST_F(LedgerWindowTest, GroupingModeShowsAccountDescriptionsAndItsTemplate) {
    auto w = open(true);
    EXPECT_EQ(w->windowTitle(), u"Asientos Agrupados"_s);
    EXPECT_FALSE(w->pagePerAccount()->isVisible());
    EXPECT_FALSE(w->entryDescription()->isVisible());
    EXPECT_TRUE(w->accountDescription()->isChecked());
    EXPECT_TRUE(w->groupByAccount()->isVisible());
    w->excelColumns()->setChecked(true);
    EXPECT_EQ(w->templateFile(), u"asiento agrupado.rpt"_s);
}

TEST_F(LedgerWindowTest, SpaceMarksAccountsAndTheLabelCountsThem) {
    auto w = open();
    QTableWidget* grid = w->grid();
    grid->setFocus();
    // Down moves to row 1, account 1101. Later, End reaches row 5, account 4101, and marking it
    // makes two marks. A second Space on the same row unmarks it, so the label goes back to the
    // singular form.
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(w->countLabel()->text(), u"1 cuenta seleccionada"_s);
    QTest::keyClick(grid, Qt::Key_End);
    EXPECT_EQ(grid->currentRow(), 5);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(marks(grid), (QStringList{u"1101"_s, u"4101"_s}));
    EXPECT_EQ(w->countLabel()->text(), u"2 cuentas seleccionadas"_s);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(w->countLabel()->text(), u"1 cuenta seleccionada"_s);
    QTest::keyClick(grid, Qt::Key_Home);
    EXPECT_EQ(grid->currentRow(), 0);
    // Enter on the grid does not mark a row; it moves the focus to the run button.
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->runButton());

    // Reset clears every mark and the count label.
    QTest::mouseClick(w->resetButton(), Qt::LeftButton);
    EXPECT_TRUE(marks(grid).isEmpty());
    EXPECT_EQ(w->countLabel()->text(), u"0 cuentas seleccionadas"_s);
}

struct SearchCase {
    const char* name;
    bool byName;
    const char* text;
    // Each entry is the current row after one search. Searching starts from row 0 and goes on from
    // the current row.
    std::vector<int> rows; // the current row after each search, from row 0
};

class LedgerSearch : public LedgerWindowTest, public testing::WithParamInterface<SearchCase> {};

TEST_P(LedgerSearch, FindsTheNextMatchAndWraps) {
    const SearchCase& c = GetParam();
    auto w = open();
    (c.byName ? w->searchByName() : w->searchByCode())->setChecked(true);
    w->searchField()->setFocus();
    QTest::keyClicks(w->searchField(), QString::fromLatin1(c.text));
    std::vector<int> rows;
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
        // Only the first search is made with Enter in the text; each later one is a click on the
        // search button.
        if (i == 0)
            QTest::keyClick(w->searchField(), Qt::Key_Return); // Enter in the text searches
        else
            QTest::mouseClick(w->searchButton(), Qt::LeftButton);
        rows.push_back(w->grid()->currentRow());
    }
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(QApplication::focusWidget(), w->grid());
}

// "2" by code matches rows 3 and 4, then wraps to 3. "11" matches rows 1 and 2. "NACION" by name
// finds only row 2 whatever the case, so a second search stays there. "9" finds nothing, and row 0
// stays current.
INSTANTIATE_TEST_SUITE_P(Cases, LedgerSearch,
                         testing::Values(SearchCase{"code_prefix_wraps", false, "2", {3, 4, 3}},
                                         SearchCase{"code_prefix_11", false, "11", {1, 2, 1}},
                                         SearchCase{
                                             "name_contains_any_case", true, "NACION", {2, 2}},
                                         SearchCase{"nothing_stays", false, "9", {0}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TemplateCase {
    bool excel, pagePerAccount;
    const char* file;
};

TEST_F(LedgerWindowTest, TheOptionsChooseTheTemplate) {
    auto w = open();
    for (const TemplateCase& c :
         {TemplateCase{false, false, "Mayor.Rpt"}, TemplateCase{false, true, "Mayor2.Rpt"},
          TemplateCase{true, false, "MayorEx.Rpt"}, TemplateCase{true, true, "Mayor2Ex.Rpt"}}) {
        // Both checks are set before templateFile is read, so each case shows the file for that
        // exact pair of options.
        w->excelColumns()->setChecked(c.excel);
        w->pagePerAccount()->setChecked(c.pagePerAccount);
        EXPECT_EQ(w->templateFile(), QString::fromLatin1(c.file));
    }
}

// A run with the defaults covers the whole range. Once the viewer is closed, the interrupt button
// is hidden and the run button is enabled again.
TEST_F(LedgerWindowTest, RunsTheLedgerIntoTheViewer) {
    auto w = open();
    save(*w, u"ledger_window"_s);
    const QString text = runToPdf(*w, u"ledger_viewer"_s);
    EXPECT_EQ(viewerTitle, u"Libro Mayor"_s);
    EXPECT_EQ(viewerTemplate, data.directory() + u"/Mayor.Rpt"_s);
    for (const QString& expected :
         {u"Empresa"_s, u"LIBRO MAYOR"_s, u"FECHAS: Desde 01/01/2024 Hasta 31/03/2024"_s,
          u"CUENTAS: Desde 1 Hasta 4101"_s, u"1101"_s, u"Caja"_s, u"Saldo anterior"_s,
          u"Venta contado"_s, u"1.000,00"_s, u"1.200,00"_s, u"1.150,00"_s, u"1.050,00"_s,
          u"Banco Nacion"_s, u"Totales de la cuenta"_s, u"Totales generales"_s})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n"
                                             << text.toStdString();
    EXPECT_FALSE(w->interruptButton()->isVisible());
    EXPECT_TRUE(w->runButton()->isEnabled());
}

TEST_F(LedgerWindowTest, MarkedAccountsReplaceTheRange) {
    auto w = open();
    w->grid()->setFocus();
    QTest::keyClick(w->grid(), Qt::Key_Down);
    QTest::keyClick(w->grid(), Qt::Key_Down);
    // Down twice reaches row 2. Once an account is marked, the report holds only that account's
    // movements, so other accounts' lines are absent even though they lie inside the default
    // range.
    QTest::keyClick(w->grid(), Qt::Key_Space); // 1102 Banco Nacion
    const QString text = runToPdf(*w);
    EXPECT_TRUE(text.contains(u"Banco Nacion"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Deposito en banco"_s));
    EXPECT_FALSE(text.contains(u"Proveedores"_s));
    EXPECT_FALSE(text.contains(u"Venta contado"_s));
}

TEST_F(LedgerWindowTest, TheRegistryKeepsOneLedgerWindowAndSwitchesItsMode) {
    WindowRegistry registry;
    registerReportWindows(registry, data.context(), ui);
    // main is declared before the created windows, so they are destroyed before it.
    QWidget main;
    std::unique_ptr<QWidget> first(registry.create(u"ledger"_s, &main));
    ASSERT_NE(first, nullptr);
    auto* ledger = qobject_cast<LedgerWindow*>(first.get());
    ASSERT_NE(ledger, nullptr);
    EXPECT_FALSE(ledger->groupingMode());
    // While a ledger window exists, asking for the grouped variant creates nothing and switches
    // the existing window to grouping mode instead.
    EXPECT_EQ(registry.create(u"groupedEntriesLedger"_s, &main), nullptr);
    EXPECT_TRUE(ledger->groupingMode());
    EXPECT_EQ(ledger->windowTitle(), u"Mayor"_s); // the controls of its opening
    // Destroying the first window lets the next request create a new window, which opens in
    // ordinary mode.
    first.reset();
    std::unique_ptr<QWidget> again(registry.create(u"ledger"_s, &main));
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(qobject_cast<LedgerWindow*>(again.get())->groupingMode());
}

} // namespace
} // namespace zorv::ui
