// The trial balance (frmInfSumas), balance (frmInfBalance) and journal book
// (frmInfDiarioCopiativo) windows on the books' small exercise: their opening defaults, the checks
// before a run with their messages and focus, runs that end in the viewer (read back from a PDF),
// the options reaching the report, and their registration under the menu's commands.
#include "core/common/scripted_interaction.h"
#include "ui/report/report_viewer.h"
#include "ui/report_fixtures.h"
#include "ui/reports/balance_window.h"
#include "ui/reports/balancing_control_window.h"
#include "ui/reports/journal_book_window.h"
#include "ui/reports/report_windows.h"
#include "ui/reports/trial_balance_window.h"
#include "ui/widgets/account_field.h"
#include "ui/widgets/date_field.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zorv::ui {
namespace {

class BookWindowsTest : public testing::Test {
protected:
    // The "books" exercise holds the small ledger. The viewer is built on the same interaction and
    // directory.
    BookWindowsTest()
        : data("books")
        , viewer(ui, data.directory()) {}

    // Runs `w` and exports what the viewer shows to a PDF; returns its text.
    QString runToPdf(ReportParameterWindow& w) {
        // Each run's PDF replaces the previous one at the same path.
        const QString pdf = data.directory() + u"/libro.pdf"_s;
        // Records the viewer's title, report file name and first five formula slots in `seen`. It
        // exports to the PDF, reporting the viewer's error on failure, and accepts so the click
        // returns.
        test::WhenDialogOpens<ReportViewer> driver([&](ReportViewer* v) {
            seen << v->windowTitle() << QFileInfo(v->reportFileName()).fileName();
            for (int i = 0; i < 5; ++i)
                seen << v->textSlots().formulas[std::size_t(i)];
            EXPECT_TRUE(v->exportReport(31, {}, pdf)) << v->lastErrorString().toStdString();
            v->accept();
        });
        // The click returns only after the viewer is closed, so the PDF is complete when read.
        QTest::mouseClick(w.runButton(), Qt::LeftButton);
        return test::pdfText(pdf);
    }
    QStringList messages() const {
        QStringList out;
        for (const auto& e : ui.eventsOf(ScriptedInteraction::Kind::Message))
            out << e.text;
        return out;
    }

    test::LedgerExercise data;
    ScriptedInteraction ui;
    ReportViewer viewer;
    QStringList seen;
};

TEST_F(BookWindowsTest, TrialBalanceOpensWithThePeriodTheWholeChartAndOpeningEntryOne) {
    TrialBalanceWindow w(data.context(), ui, viewer);
    test::showActive(w);
    EXPECT_EQ(w.objectName(), u"frmInfSumas"_s);
    EXPECT_EQ(w.windowTitle(), u"Sumas y Saldos"_s);
    // The dates are the exercise's period and the accounts run over the whole chart, from 1 to
    // 9101.
    EXPECT_EQ(w.fromDate()->text(), u"01/01/2024"_s);
    EXPECT_EQ(w.toDate()->text(), u"31/03/2024"_s);
    EXPECT_EQ(w.fromAccount()->text(), u"1"_s);
    EXPECT_EQ(w.toAccount()->text(), u"9101"_s);
    EXPECT_EQ(w.toAccount()->name(), u"Transitoria"_s);
    EXPECT_FALSE(w.openingEntry()->isVisible());
    // Ticking the option shows the opening entry field and moves the focus to it.
    w.separateOpening()->setChecked(true);
    EXPECT_TRUE(w.openingEntry()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w.openingEntry());
    EXPECT_EQ(w.openingEntry()->text(), u"1"_s); // AsiAper 0 is entry 1
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(BookWindowsTest, TrialBalanceRunsWithItsOptionsIntoTheViewer) {
    TrialBalanceWindow w(data.context(), ui, viewer);
    test::showActive(w);
    // The subtitle slot carries the changed from-date and the unchanged account bounds.
    w.fromDate()->setText(u"01/03/2024"_s);
    w.excludeZeroBalances()->setChecked(true);
    const QString text = runToPdf(w);
    EXPECT_EQ(seen.mid(0, 4),
              (QStringList{u"Balance de Sumas y Saldos"_s, u"Sumas.Rpt"_s, u"Empresa = 'Empresa'"_s,
                           u"Subtitulo = 'FECHAS: Desde 01/03/2024 Hasta 31/03/2024  -  "
                           u"CUENTAS: Desde 1 Hasta 9101'"_s}));
    for (const QString& wanted : {u"1.155,00"_s, u"-555,62"_s, u"545,62"_s})
        EXPECT_TRUE(text.contains(wanted)) << wanted.toStdString() << "\n" << text.toStdString();
    // Transitoria, the chart's last account, is expected not to appear with zero balances
    // excluded.
    EXPECT_FALSE(text.contains(u"Transitoria"_s));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(BookWindowsTest, TrialBalanceRefusesAnUnknownAccountBeforeTheRun) {
    TrialBalanceWindow w(data.context(), ui, viewer);
    test::showActive(w);
    w.toAccount()->setText(u"8888"_s);
    // The unknown account stops the run before any viewer opens. The focus is put on the faulty
    // field.
    w.run();
    EXPECT_EQ(messages(), QStringList{u"El código no existe en el plan de cuentas"_s});
    EXPECT_EQ(QApplication::focusWidget(), w.toAccount()->lineEdit());
    EXPECT_TRUE(seen.isEmpty()); // no viewer
}

TEST_F(BookWindowsTest, BalanceAsksForTheAccountsThenShowsTheTree) {
    BalanceWindow w(data.context(), ui, viewer);
    test::showActive(w);
    EXPECT_EQ(w.objectName(), u"frmInfBalance"_s);
    EXPECT_TRUE(w.fromAccount()->text().isEmpty());
    // The balance opens with no accounts, so a run straight away is refused.
    w.run();
    EXPECT_EQ(messages(), QStringList{u"Debe ingresar la Cuenta Contable"_s});
    EXPECT_EQ(QApplication::focusWidget(), w.fromAccount()->lineEdit());

    w.fromAccount()->setText(u"1"_s);
    w.toAccount()->setText(u"2"_s);
    w.fromDate()->setText(u"01/03/2024"_s);
    const QString text = runToPdf(w);
    // All seven recorded values are compared: title, report file name and the five formula slots.
    EXPECT_EQ(seen, (QStringList{u"Balance"_s, u"Balance.Rpt"_s, u"Empresa = 'Empresa'"_s,
                                 u"Fechas = 'Desde 01/03/2024 Hasta 31/03/2024'"_s,
                                 u"Titulo = 'Balance'"_s, u"Subtitulo = ''"_s, u"Linea = ''"_s}));
    for (const QString& wanted : {u"Caja y Bancos"_s, u"105,50"_s, u"-145,00"_s})
        EXPECT_TRUE(text.contains(wanted)) << wanted.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(u"PATRIMONIO"_s));

    // Cleared so the second run's values start at index 0. The Excel columns option only changes
    // the report file.
    seen.clear();
    w.excelColumns()->setChecked(true);
    runToPdf(w);
    EXPECT_EQ(seen.value(1), u"Balance2.Rpt"_s);
}

TEST_F(BookWindowsTest, JournalBookFieldsRewriteTheirNumbers) {
    JournalBookWindow w(data.context(), ui, viewer);
    test::showActive(w);
    EXPECT_EQ(w.objectName(), u"frmInfDiarioCopiativo"_s);
    EXPECT_EQ(w.fromEntry()->text(), u"0000000"_s);
    EXPECT_EQ(w.toEntry()->text(), u"9999999"_s);
    w.fromEntry()->clear();
    // Enter pads the typed number to seven digits and moves the focus to the next field.
    QTest::keyClicks(w.fromEntry(), u"12"_s);
    QTest::keyClick(w.fromEntry(), Qt::Key_Return);
    EXPECT_EQ(w.fromEntry()->text(), u"0000012"_s);
    EXPECT_EQ(QApplication::focusWidget(), w.toEntry());
    // Leaving a field whose text is no number puts back its default, 9999999.
    w.toEntry()->setText(u"abc"_s);
    w.fromDate()->lineEdit()->setFocus(); // leaving a field that is no number
    EXPECT_EQ(w.toEntry()->text(), u"9999999"_s);
    EXPECT_FALSE(w.firstNumber()->isVisible());
    w.copiativo()->setChecked(true);
    EXPECT_TRUE(w.firstNumber()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w.firstNumber());
}

TEST_F(BookWindowsTest, JournalBookCopiativoRunsIntoTheViewer) {
    JournalBookWindow w(data.context(), ui, viewer);
    test::showActive(w);
    w.fromDate()->setText(u"01/03/2024"_s);
    w.copiativo()->setChecked(true);
    // The letter paper size selects Diario_Carta.Rpt. The first folio, 17, comes out as "Hoja 17".
    w.firstNumber()->setText(u"50"_s);
    w.carta()->setChecked(true);
    w.firstFolio()->setValue(17);
    const QString text = runToPdf(w);
    EXPECT_EQ(seen.mid(0, 2), (QStringList{u"Diario Copiativo"_s, u"Diario_Carta.Rpt"_s}));
    EXPECT_EQ(seen.value(3), u"Titulo = 'DIARIO COPIATIVO'"_s);
    // "Banco <Nacion> & Cia" checks that characters with markup meaning reach the PDF as typed.
    for (const QString& wanted : {u"DIARIO COPIATIVO"_s, u"Hoja 17"_s, u"Venta con deposito"_s,
                                  u"Totales generales"_s, u"Banco <Nacion> & Cia"_s})
        EXPECT_TRUE(text.contains(wanted)) << wanted.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(BookWindowsTest, BalancingControlChecksTheTypedNumbersOnEnter) {
    BalancingControlWindow w(data.context(), ui, viewer);
    test::showActive(w);
    EXPECT_EQ(w.objectName(), u"frmInfControlBalanceo"_s);
    EXPECT_TRUE(w.fromEntry()->text().isEmpty());
    EXPECT_TRUE(w.byEntry()->isChecked());
    // An entry that doesn't exist is refused on Enter: the field is emptied and the focus stays on
    // it.
    QTest::keyClicks(w.fromEntry(), u"77"_s);
    QTest::keyClick(w.fromEntry(), Qt::Key_Return);
    EXPECT_EQ(messages(), QStringList{u"Número de Asiento Inexistente"_s});
    EXPECT_TRUE(w.fromEntry()->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), w.fromEntry());
    // Entry 2 exists, so Enter only moves the focus on and adds no message.
    QTest::keyClicks(w.fromEntry(), u"2"_s);
    QTest::keyClick(w.fromEntry(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.toEntry());
    EXPECT_EQ(messages().size(), 1);
}

TEST_F(BookWindowsTest, BalancingControlRunsIntoTheViewer) {
    BalancingControlWindow w(data.context(), ui, viewer);
    test::showActive(w);
    w.fromEntry()->setText(u"2"_s); // the other bound blank: open
    // With only problems listed, a balanced entry such as "Venta de febrero" is expected to be
    // absent.
    w.onlyProblems()->setChecked(true);
    w.byDate()->setChecked(true);
    const QString text = runToPdf(w);
    EXPECT_EQ(seen.mid(0, 3), (QStringList{u"Control de Balanceo de Asientos"_s, u"ContBala.Rpt"_s,
                                           u"Empresa = 'Empresa'"_s}));
    for (const QString& wanted : {u"CONTROL DE BALANCEO DE ASIENTOS"_s, u"Sin lineas"_s,
                                  u"Error: no se encontró el cuerpo del asiento"_s})
        EXPECT_TRUE(text.contains(wanted)) << wanted.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(u"Venta de febrero"_s)) << text.toStdString();
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(BookWindowsTest, RegisteredUnderTheMenuCommandsOneAtATime) {
    WindowRegistry registry;
    // Registers every report window under its command name for this context.
    registerReportWindows(registry, data.context(), ui);
    QWidget main;
    for (const QString& command :
         {u"trialBalance"_s, u"balance"_s, u"journalBook"_s, u"entryBalancingControl"_s}) {
        // While the first window lives, a second create for the same command returns null.
        std::unique_ptr<QWidget> first(registry.create(command, &main));
        ASSERT_NE(first, nullptr) << command.toStdString();
        EXPECT_EQ(registry.create(command, &main), nullptr); // brought forward instead
    }
}

} // namespace
} // namespace zorv::ui
