// The chart listing window (frmInfPlanDeCuentasGlobal) on the small ledger exercise, driven
// by keys: its opening, Enter on known, unknown and blank codes, F1 and the account tree,
// Esc, runs that end in the viewer (read back from a PDF) or in "No hay cuentas", and its
// registration.
#include "core/common/scripted_interaction.h"
#include "ui/accounts/account_tree_dialog.h"
#include "ui/report/report_viewer.h"
#include "ui/report_fixtures.h"
#include "ui/reports/chart_listing_window.h"
#include "ui/reports/report_windows.h"
#include "ui/widgets/account_field.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zorv::ui {
namespace {

// Fixture over the small ledger exercise with one window already shown and focused. Members are
// built in declaration order, so data exists before the viewer takes its directory, and ui exists
// before both the viewer and the window use it. seen collects the viewer values across every run
// in a test.
class ChartListingWindowTest : public testing::Test {
protected:
    // The Sumariza updates run before the window is built, so the window and its account tree open
    // on the two-level chart. In LIKE '11*' the asterisk is the wildcard, which catches 1101 and
    // 1102.
    ChartListingWindowTest()
        : viewer(ui, data.directory()) {
        // Caja and Banco under ACTIVO, Proveedores under PASIVO: a tree of two levels.
        data.exercise().execute("UPDATE PlanCuentas SET Sumariza = '1' WHERE Numero LIKE '11*'");
        data.exercise().execute("UPDATE PlanCuentas SET Sumariza = '2' WHERE Numero = '2101'");
        window = std::make_unique<ChartListingWindow>(data.context(), ui, viewer);
        test::showActive(*window);
    }

    // Returns only Message events, in the order they were recorded, so questions never show up
    // here.
    QStringList messages() const {
        QStringList out;
        for (const auto& e : ui.eventsOf(ScriptedInteraction::Kind::Message))
            out << e.text;
        return out;
    }
    // Focus comes first so the key clicks land in this field and Enter fires its code check.
    void typeAndEnter(AccountField* field, const QString& code) {
        field->lineEdit()->setFocus();
        QTest::keyClicks(field->lineEdit(), code);
        QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    }
    // Runs the window; the viewer's title, template and formula 0 as it opened, and the
    // text of its report exported to a PDF.
    QString runToPdf() {
        // The PDF has a fixed name in the exercise directory, so each run overwrites the one
        // before it.
        const QString pdf = data.directory() + u"/plan.pdf"_s;
        // The handler runs while the viewer is open during the click below. It pushes five values
        // into seen: the title, the report file, formulas 0 and 1, and the page count. It then
        // exports and accepts the viewer, so the click returns.
        test::WhenDialogOpens<ReportViewer> driver([&](ReportViewer* v) {
            seen << v->windowTitle() << v->reportFileName() << v->textSlots().formulas[0]
                 << v->textSlots().formulas[1] << QString::number(v->pageCount());
            EXPECT_TRUE(v->exportReport(31, {}, pdf)) << v->lastErrorString().toStdString();
            v->accept();
        });
        QTest::mouseClick(window->runButton(), Qt::LeftButton);
        // Returns the exported report read back as text, so the tests can check the listed lines.
        return test::pdfText(pdf);
    }

    test::LedgerExercise data;
    ScriptedInteraction ui;
    ReportViewer viewer;
    std::unique_ptr<ChartListingWindow> window;
    QStringList seen;
};

TEST_F(ChartListingWindowTest, OpensEmptyWithTheFocusOnTheFromCode) {
    EXPECT_EQ(window->objectName(), u"frmInfPlanDeCuentasGlobal"_s);
    EXPECT_EQ(window->windowTitle(), u"Plan de Cuentas"_s);
    EXPECT_TRUE(window->fromAccount()->text().isEmpty());
    EXPECT_TRUE(window->toAccount()->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), window->fromAccount()->lineEdit());
    EXPECT_FALSE(window->groupingCheck()->isVisible());
    EXPECT_FALSE(window->interruptButton()->isVisible());
    QStringList captions;
    // Only labels with a buddy count, so the captions are those of the two code fields, in child
    // order.
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy()) captions << label->text();
    EXPECT_EQ(captions, (QStringList{u"Desde &Cuenta:"_s, u"Hasta C&uenta:"_s}));
}

struct EnterCase {
    const char* name;
    const char* code;
    // Marks a code that is accepted: no message, the text is kept and the focus moves on to the to
    // code.
    bool known;
};

class ChartListingEnter : public ChartListingWindowTest,
                          public testing::WithParamInterface<EnterCase> {};

// A refused code raises a warning, clears the field and keeps the focus there. Because "11" is
// refused while "1101" exists, a code that is only the start of another one does not match.
TEST_P(ChartListingEnter, RefusesOnlyCodesOutsideTheChart) {
    const EnterCase& c = GetParam();
    typeAndEnter(window->fromAccount(), QString::fromLatin1(c.code));
    if (c.known) {
        EXPECT_TRUE(messages().isEmpty());
        EXPECT_EQ(window->fromAccount()->text(), QString::fromLatin1(c.code));
        EXPECT_EQ(QApplication::focusWidget(), window->toAccount()->lineEdit());
        return;
    }
    ASSERT_EQ(messages(), QStringList{u"El código no existe en el plan de cuentas"_s});
    EXPECT_EQ(ui.eventsOf(ScriptedInteraction::Kind::Message)[0].icon, Icon::Warning);
    EXPECT_TRUE(window->fromAccount()->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), window->fromAccount()->lineEdit());
}

// The last argument names each case after its name field, so every name must be unique and a valid
// identifier.
INSTANTIATE_TEST_SUITE_P(Cases, ChartListingEnter,
                         testing::Values(EnterCase{"grouping_account", "1", true},
                                         EnterCase{"postable_account", "2101", true},
                                         EnterCase{"blank_moves_on", "", true},
                                         EnterCase{"unknown_code", "9999", false},
                                         EnterCase{"prefix_of_a_code", "11", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Tab leaves the field with an unknown code, yet there is no message and the text stays; only
// Enter refused the code in the cases above.
TEST_F(ChartListingWindowTest, LeavingWithAnUnknownCodeSaysNothing) {
    window->toAccount()->lineEdit()->setFocus();
    QTest::keyClicks(window->toAccount()->lineEdit(), u"9999"_s);
    QTest::keyClick(window->toAccount()->lineEdit(), Qt::Key_Tab);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(window->toAccount()->text(), u"9999"_s);
}

// The tree opens on "1 - ACTIVO". Searching for Proveedores and pressing Enter on the tree copies
// 2101 into the field that had the focus when F1 was pressed.
TEST_F(ChartListingWindowTest, F1CopiesTheAccountChosenInTheTree) {
    QString first;
    test::WhenDialogOpens<AccountTreeDialog> pick([&first](AccountTreeDialog* dialog) {
        first = dialog->tree()->currentItem()->text(0);
        dialog->searchField()->setFocus();
        QTest::keyClicks(dialog->searchField(), u"Proveedores"_s);
        QTest::keyClick(dialog->searchField(), Qt::Key_Return);
        QTest::keyClick(dialog->tree(), Qt::Key_Return);
    });
    window->toAccount()->lineEdit()->setFocus();
    QTest::keyClick(window->toAccount()->lineEdit(), Qt::Key_F1);
    EXPECT_EQ(first, u"1 - ACTIVO"_s);
    EXPECT_EQ(window->toAccount()->text(), u"2101"_s);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(ChartListingWindowTest, EscClosesTheWindow) {
    QTest::keyClick(window->fromAccount()->lineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ChartListingWindowTest, RunsTheWholeChartIntoTheViewer) {
    const QString text = runToPdf();
    // The run sets the viewer's title, its PlanCuentas.Rpt template in the exercise directory and
    // the company name in formula 0. Formula 1 stays empty and the chart fills two pages, which
    // "Hoja 1 de 2" confirms.
    EXPECT_EQ(seen,
              (QStringList{u"Plan de Cuentas Contables"_s, data.directory() + u"/PlanCuentas.Rpt"_s,
                           u"Empresa = 'Empresa'"_s, QString(), u"2"_s}));
    for (const QString& expected :
         {u"PLAN DE CUENTAS CONTABLES"_s, u"Empresa"_s, u"Hoja 1 de 2"_s, u"1 ACTIVO"_s,
          u"1101 Caja"_s, u"1102 Banco Nacion"_s, u"2 PASIVO"_s, u"2101 Proveedores"_s,
          u"4101 Ventas"_s, u"Agrupadora"_s, u"Imputable"_s})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n"
                                             << text.toStdString();
    EXPECT_TRUE(messages().isEmpty());
    // Once the run is over, the interrupt button is hidden again and the run button can be used.
    EXPECT_FALSE(window->interruptButton()->isVisible());
    EXPECT_TRUE(window->runButton()->isEnabled());
}

// Both ends are included: 1102 and 2101 are listed, while 1101 (below the range) and 4101 (above
// it) are left out.
TEST_F(ChartListingWindowTest, ARangeListsItsAccountsOnly) {
    typeAndEnter(window->fromAccount(), u"1102"_s);
    typeAndEnter(window->toAccount(), u"2101"_s);
    const QString text = runToPdf();
    EXPECT_TRUE(text.contains(u"1102 Banco Nacion"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"2101 Proveedores"_s));
    EXPECT_FALSE(text.contains(u"Caja"_s));
    EXPECT_FALSE(text.contains(u"Ventas"_s));
}

// A blank to code does not mean the end of the chart here: the range finds nothing, no report
// reaches the viewer and the run button stays usable.
TEST_F(ChartListingWindowTest, AFromCodeWithoutAToCodeEndsInNoAccounts) {
    typeAndEnter(window->fromAccount(), u"1101"_s);
    QTest::mouseClick(window->runButton(), Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{u"No hay cuentas"_s});
    EXPECT_FALSE(viewer.hasReport());
    EXPECT_TRUE(window->runButton()->isEnabled());
}

// Two creations under one key give two separate windows. main is declared before the two pointers,
// so they delete their windows before main is destroyed.
TEST_F(ChartListingWindowTest, TheRegistryOpensANewListingEachTime) {
    WindowRegistry registry;
    registerReportWindows(registry, data.context(), ui);
    QWidget main;
    std::unique_ptr<QWidget> first(registry.create(u"chartListing"_s, &main));
    std::unique_ptr<QWidget> second(registry.create(u"chartListing"_s, &main));
    ASSERT_NE(qobject_cast<ChartListingWindow*>(first.get()), nullptr);
    ASSERT_NE(qobject_cast<ChartListingWindow*>(second.get()), nullptr);
    EXPECT_NE(first.get(), second.get());
}

} // namespace
} // namespace zorv::ui
