// Page numbers of reports whose sections force new pages: the tab-text export, laid out
// as one endless page, still counts the pages the breaks make, as the PDF does.
#include "report_fixture.h"

#include <gtest/gtest.h>

namespace zorv::test {
namespace {

// A page per account, its number and the count in the page header.
const char* const kPagePerAccount = R"(title "Cuentas"
table Informe
section page-header height=5
  page "Hoja {page} de {pages}" at=0,0 size=60,5
section detail height=5 show-if Asiento = '1' new-page-before
  field Cuenta at=0,0 size=20,5
section detail height=5
  field Comentario at=25,0 size=60,5
)";

std::vector<LedgerRow> threeAccounts() {
    return {{"1101", "Caja", "01/03/24", "1", "Apertura", 0, 0, 0},
            {"1101", "Caja", "02/03/24", "2", "Venta", 0, 0, 0},
            {"1102", "Banco", "03/03/24", "1", "Deposito", 0, 0, 0},
            {"1103", "Valores", "04/03/24", "1", "Cheque", 0, 0, 0}};
}

TEST(ReportForcedPages, TabTextCountsThePagesTheSectionsBreak) {
    ensureGuiApplication();
    ScratchTable table(threeAccounts());
    report::Report report(table.request(table.writeTemplate(QString::fromLatin1(kPagePerAccount))));
    QString error;
    ASSERT_TRUE(report.open(&error)) << error.toStdString();
    const std::string path = table.dir().file("Cuentas.txt");
    ASSERT_TRUE(report.writeTabText(QString::fromStdString(path), &error)) << error.toStdString();
    EXPECT_EQ(readFile(path), "\tHoja 1 de 3\n1101\n\tApertura\n\tVenta\n"
                              "\tHoja 2 de 3\n1102\n\tDeposito\n"
                              "\tHoja 3 de 3\n1103\n\tCheque\n");
    const std::string pdf = table.dir().file("Cuentas.pdf");
    ASSERT_TRUE(report.exportTo(report::ExportFormat::Pdf, QString::fromStdString(pdf), &error));
    EXPECT_NE(pdfText(pdf).find("Hoja 3 de 3"), std::string::npos);
}

} // namespace
} // namespace zorv::test
