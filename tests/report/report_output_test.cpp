// The sample template rendered to its destinations: tab-separated text compared exactly,
// the sheet the spreadsheet and word-processor writers get, and a three-page PDF read back
// with pdftotext.
#include "report_fixture.h"

#include <QFile>
#include <QPrinter>
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>

namespace zorv::test {
namespace {

using report::Report;

// Each test renders, and the renderers need the offscreen GUI application to exist first.
class ReportOutput : public ::testing::Test {
protected:
    void SetUp() override { ensureGuiApplication(); }

    // Opens the sample template with the two formulas its headers print. It returns a heap Report,
    // and checks with EXPECT because the function returns a value.
    std::unique_ptr<Report> openSample(const ScratchTable& table) {
        report::ReportRequest request = table.request(sampleTemplatePath());
        request.formulas = {QStringLiteral("Empresa = 'Zorv SA'"),
                            QStringLiteral("Subtitulo = 'Marzo de 2024'")};
        auto report = std::make_unique<Report>(request);
        QString error;
        EXPECT_TRUE(report->open(&error)) << error.toStdString();
        // An empty warning list also means both caller formulas matched formulas the sample
        // template defines.
        EXPECT_TRUE(report->warnings().isEmpty()) << report->warnings().join(u'\n').toStdString();
        return report;
    }
};

// "Banco Nación" carries a non-ASCII letter through every writer. Account 1101's Debe totals
// 1234.56 + 200 = 1434.56.
std::vector<LedgerRow> twoAccounts() {
    return {{"1101", "Caja", "01/03/24", "1", "Apertura", 1234.56, 0, 1234.56},
            {"1101", "Caja", "02/03/24", "2", "Venta contado", 200, 0, 1434.56},
            {"1102", "Banco Nación", "03/03/24", "3", "Pago proveedor", 0, 50.25, -50.25}};
}

// Each printed line becomes one text line, with a tab between its columns. Empty columns leave
// consecutive tabs, as in the leading "\t\t" of the header lines.
TEST_F(ReportOutput, TabTextHasOneLinePerPrintedLineInItsColumns) {
    ScratchTable table(twoAccounts());
    auto report = openSample(table);
    const std::string path = table.dir().file("Muestra.txt");
    QString error;
    ASSERT_TRUE(report->writeTabText(QString::fromStdString(path), &error)) << error.toStdString();
    EXPECT_EQ(readFile(path), "\t\tZorv SA\n"
                              "\t\tLibro Mayor\n"
                              "\t\tZorv SA\t\tPágina 1 de 1\n"
                              "\t\tLibro Mayor\n"
                              "\t\tMarzo de 2024\n"
                              "Fecha\tAsiento\tDescripción\tDebe\tHaber\tSaldo\n"
                              "1101\t\tCaja\n"
                              "01/03/24\t1\tApertura\t1.234,56\t\t1.234,56\n"
                              "02/03/24\t2\tVenta contado\t200,00\t\t1.434,56\n"
                              "\t\tTotal de la cuenta\t1.434,56\t0,00\n"
                              "1102\t\tBanco Nación\n"
                              "03/03/24\t3\tPago proveedor\t\t50,25\t-50,25\n"
                              "\t\tTotal de la cuenta\t0,00\t50,25\n"
                              "\t\tTotales generales\t1.434,56\t50,25\t3\n"
                              "\t\t\t\t\tmovimientos\n");
    const std::string csv = table.dir().file("Muestra.csv");
    // The third argument replaces the tab separator. In the detail line the empty Haber column
    // shows as ";;".
    ASSERT_TRUE(report->writeTabText(QString::fromStdString(csv), &error, QStringLiteral(";")));
    EXPECT_NE(readFile(csv).find("\n01/03/24;1;Apertura;1.234,56;;1.234,56\n"), std::string::npos);
}

// The sheet follows the same fifteen lines as the tab text: index 7 is the first detail line and
// index 13 is "Totales generales".
TEST_F(ReportOutput, SheetKeepsAmountsAsNumbersAndTotalsBold) {
    ScratchTable table(twoAccounts());
    auto report = openSample(table);
    const report::Sheet sheet = report->buildSheet();
    EXPECT_EQ(sheet.name, QStringLiteral("Libro Mayor de muestra"));
    ASSERT_EQ(sheet.columnWidthsPoints.size(), 6u);
    // Column 3 (Debe) is 25 mm, converted to points as 25 × 72 / 25.4 ≈ 70.87. 25.4 is a double,
    // so the division is not truncated.
    EXPECT_NEAR(sheet.columnWidthsPoints[3], 25 * 72 / 25.4, 0.01);
    ASSERT_EQ(sheet.rows.size(), 15u);
    const auto& detail = sheet.rows[7];
    EXPECT_EQ(std::get<QString>(detail[0].value), QStringLiteral("01/03/24"));
    EXPECT_DOUBLE_EQ(std::get<double>(detail[3].value), 1234.56);
    // A blank Haber becomes an empty cell (monostate), not an empty string or a zero.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(detail[4].value));
    const auto& total = sheet.rows[13];
    EXPECT_DOUBLE_EQ(std::get<double>(total[3].value), 1434.56);
    EXPECT_TRUE(total[3].bold);
    EXPECT_FALSE(detail[3].bold);
}

// Each exported file is checked only by its first bytes, plus one known text in the document.
TEST_F(ReportOutput, WorkbookAndDocumentGoThroughTheirWriters) {
    ScratchTable table(twoAccounts());
    auto report = openSample(table);
    const std::string xls = table.dir().file("Muestra.xls");
    const std::string doc = table.dir().file("Muestra.doc");
    QString error;
    ASSERT_TRUE(
        report->exportTo(report::ExportFormat::Excel97, QString::fromStdString(xls), &error))
        << error.toStdString();
    ASSERT_TRUE(report->exportTo(report::ExportFormat::Word, QString::fromStdString(doc), &error))
        << error.toStdString();
    // If the file is shorter than eight bytes, substr returns the shorter string and the
    // comparison fails without throwing.
    EXPECT_EQ(readFile(xls).substr(0, 8), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    const std::string rtf = readFile(doc);
    EXPECT_EQ(rtf.substr(0, 6), "{\\rtf1");
    EXPECT_NE(rtf.find("Totales generales"), std::string::npos);
}

// The lines of `text` that match `pattern`.
std::vector<std::string> linesMatching(const std::string& text, const std::regex& pattern) {
    // Matches anywhere in each line, because regex_search is used rather than regex_match.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (std::regex_search(line, pattern)) lines.push_back(line);
    return lines;
}

// 120 rows over 3 accounts fill three pages. "A transportar" is expected on exactly two lines, one
// for each of the two page breaks.
TEST_F(ReportOutput, PdfOfThreePagesReadsBackWithHeadersTotalsAndAlignedAmounts) {
    ScratchTable table(ledgerRows(3, 120));
    auto report = openSample(table);
    const std::string pdf = table.dir().file("Muestra.pdf");
    QString error;
    ASSERT_TRUE(report->writePdf(QString::fromStdString(pdf), &error)) << error.toStdString();
    const std::string text = pdfText(pdf);
    for (const char* expected :
         {"Página 1 de 3", "Página 2 de 3", "Página 3 de 3", "Zorv SA", "Marzo de 2024",
          "De transporte", "A transportar", "Total de la cuenta", "Totales generales", "Cuenta 3"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_EQ(linesMatching(text, std::regex("A transportar")).size(), 2u);
    // Every detail line ends with its balance; right-aligned, they all end in one column.
    const auto details = linesMatching(text, std::regex(R"(^\s*\d\d/03/24 )"));
    ASSERT_EQ(details.size(), 120u);
    // The index of each line's last non-space character; at most two distinct values are
    // tolerated.
    std::set<std::size_t> ends;
    for (const std::string& line : details)
        ends.insert(line.find_last_not_of(' '));
    EXPECT_LE(ends.size(), 2u) << "balances not aligned";
    // The first detail line: 1.000,50 in Debe, and as its balance.
    EXPECT_TRUE(
        std::regex_search(details[0], std::regex(R"(Movimiento 1\s+1\.000,50\s+1\.000,50$)")))
        << details[0];
}

// layoutPages is called with its default argument. After setOrientation(2), the same 120 records
// lay out on more, wider pages. recordCount does not depend on orientation.
TEST_F(ReportOutput, PagesForThePreviewMatchThePdf) {
    ScratchTable table(ledgerRows(3, 120));
    auto report = openSample(table);
    const auto pages = report->layoutPages();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].sizeMm.toSize(), QSize(210, 297));
    report->setOrientation(2);
    const auto landscape = report->layoutPages();
    EXPECT_GT(landscape.size(), 3u);
    EXPECT_EQ(landscape[0].sizeMm.toSize(), QSize(297, 210));
    EXPECT_EQ(report->recordCount(), 120);
}

// The report is printed to a QPrinter that writes a PDF. The page count is taken from a layout
// made after printing, with the same landscape setting.
TEST_F(ReportOutput, PrinterGetsThePagesOnTheReportsPaper) {
    ScratchTable table(ledgerRows(2, 60));
    auto report = openSample(table);
    report->setOrientation(2);
    const std::string pdf = table.dir().file("Impreso.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    QString error;
    ASSERT_TRUE(report->print(printer, &error)) << error.toStdString();
    const std::string text = pdfText(pdf);
    const std::string pages = std::to_string(report->layoutPages().size());
    EXPECT_EQ(pages, "3"); // landscape A4 holds fewer lines
    EXPECT_NE(text.find("Página 1 de " + pages), std::string::npos) << text;
    EXPECT_NE(text.find("Página 3 de " + pages), std::string::npos) << text;
    EXPECT_NE(text.find("Totales generales"), std::string::npos) << text;
    // print leaves the printer set to the report's own orientation.
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
}

// A plain test with no fixture: it only opens, so no GUI application is set up. The scratch
// database holds only the table Informe.
TEST(ReportOpen, MissingTemplateOrTableFailsWithTheReason) {
    ScratchTable table({});
    QString error;
    Report noTemplate(table.request(QStringLiteral("/no/existe/Mayor.Rpt")));
    EXPECT_FALSE(noTemplate.open(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("Mayor.Rpt")));
    report::ReportRequest request = table.request(sampleTemplatePath());
    request.tableName = QStringLiteral("Informe9");
    Report noTable(request);
    EXPECT_FALSE(noTable.open(&error));
    // The expected error text begins with this code, as the test states it.
    EXPECT_TRUE(error.startsWith(QStringLiteral("Error 3078"))) << error.toStdString();
}

// A description wider than its box is cut with an ellipsis instead of running into the
// amount beside it (trailing padding does not count); an amount wider than its box is
// printed whole.
TEST_F(ReportOutput, LongDescriptionIsCutAtItsBoxAmountsNever) {
    // The first Comentario is longer than its 30 mm box, and its Saldo is far wider than its 8 mm
    // box. The second Comentario is "Banco" padded to 50 characters with trailing spaces.
    ScratchTable table(
        {{"1101", "Caja", "01/03/24", "1", "Pago factura 0001-00001234 proveedor principal",
          1234.56, 0, 123456789.12},
         {"1102", "Banco", "01/03/24", "2", "Banco" + std::string(45, ' '), 1, 0, 0}});
    const QString path = table.writeTemplate(QStringLiteral(R"(title "Cortes"
table Informe
paper A4
orientation portrait
margins 15 12 15 12
font "DejaVu Sans" 8
section detail height=5
  field Comentario at=0,0 size=30,5
  field Debe at=31,0 size=25,5 align=right format=amount
  field Saldo at=60,0 size=8,5 align=right format=amount
)"));
    Report report(table.request(path));
    QString error;
    ASSERT_TRUE(report.open(&error)) << error.toStdString();
    const std::string pdf = table.dir().file("Cortes.pdf");
    ASSERT_TRUE(report.writePdf(QString::fromStdString(pdf), &error)) << error.toStdString();
    const std::string text = pdfText(pdf);
    EXPECT_NE(text.find("Pago factura"), std::string::npos) << text;
    EXPECT_NE(text.find("\u2026"), std::string::npos) << text;
    EXPECT_EQ(text.find("principal"), std::string::npos) << text;
    // A short text padded with spaces past its box is not cut: one ellipsis only.
    EXPECT_EQ(text.find("\u2026", text.find("\u2026") + 1), std::string::npos) << text;
    EXPECT_NE(text.find("Banco"), std::string::npos) << text;
    EXPECT_NE(text.find("1.234,56"), std::string::npos) << text;
    EXPECT_NE(text.find("123.456.789,12"), std::string::npos) << text;
}

} // namespace
} // namespace zorv::test
