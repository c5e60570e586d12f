// zorv-cli report sumas and report balance end to end on the books' small exercise: each
// in every format, the printed totals read back from the PDF, the options as flags, and
// the refusals with the windows' messages.
#include "books_cli_fixture.h"

namespace {

using zorv::test::BooksCli;
using zorv::test::CliRun;

// Runs the sumas, balance and control reports on the seeded exercise, in each format, through
// single tests and parameterised tables of outputs and refusals, using March 2024 as the usual
// date range.
const char* const kMarch = "--desde 01/03/2024 --hasta 31/03/2024";

TEST_F(BooksCli, TrialBalancePdfWithTheTotalsOfTheWholeRange) {
    const CliRun run =
        report("sumas", "pdf", "sumas.pdf", std::string(kMarch) + " --excluir-saldo-cero");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = pdfText("sumas.pdf");
    // 9101 (70 and 70, balance 0) is left out, its amounts stay in the totals.
    expectAll(text, {"BALANCE DE SUMAS Y SALDOS", "FECHAS: Desde 01/03/2024 Hasta 31/03/2024",
                     "CUENTAS: Desde 1 Hasta 9101", "Caja", "1.300,00", "1.155,00", "-555,62",
                     "Totales", "545,62"});
    EXPECT_EQ(text.find("Transitoria"), std::string::npos) << text;
}

TEST_F(BooksCli, BalancePdfIndentedWithItsTotals) {
    const CliRun run = report("balance", "pdf", "balance.pdf",
                              std::string(kMarch) + " --cuenta-desde 1 --cuenta-hasta 9101");
    ASSERT_EQ(run.status, 0) << run.err;
    expectAll(pdfText("balance.pdf"), {"Balance", "Desde 01/03/2024 Hasta 31/03/2024", "ACTIVO",
                                       "Caja y Bancos", "1101", "105,50", "-145,00", "-255,62"});
}

TEST_F(BooksCli, BalancingControlEveryEntryOrOnlyTheFaulty) {
    {
        // As an old file may hold it: the entry store refuses to write this.
        auto db = openExercise();
        db->execute("INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle) "
                    "VALUES (20, #06/01/2024#, 'FV', 'Un centavo de menos')");
        db->execute("INSERT INTO Asientos_Items (Asiento, Cuenta, Debe, Haber) "
                    "VALUES (20, '1101', 100, 0)");
        db->execute("INSERT INTO Asientos_Items (Asiento, Cuenta, Debe, Haber) "
                    "VALUES (20, '4101', 0, 99.99)");
    }
    // With no options, every entry is listed, the balanced ones with OK, so both error texts and
    // an OK line must appear.
    CliRun run = report("control", "pdf", "control.pdf", "");
    ASSERT_EQ(run.status, 0) << run.err;
    expectAll(pdfText("control.pdf"),
              {"CONTROL DE BALANCEO DE ASIENTOS", "Un centavo de menos",
               "Error: el asiento NO BALANCEA", "Error: no se encontró el cuerpo del asiento",
               "Apertura", "OK", "Asientos listados:"});
    // The second run lists only faulty entries, ordered by date and limited to entries 2 to 20.
    run = report("control", "txt", "control.txt",
                 "--con-inconvenientes --ordenar fecha --asiento-desde 2 --asiento-hasta 20");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = zorv::test::readFile(dir.file("control.txt"));
    // Entry 11 (06/05, without lines) before entry 20 (01/06); the balanced ones left out.
    const auto noLines = text.find("\t11\t");
    ASSERT_NE(noLines, std::string::npos) << text;
    EXPECT_LT(noLines, text.find("\t20\t")) << text;
    // No OK line means the balanced entries were left out.
    EXPECT_EQ(text.find("\tOK"), std::string::npos) << text;
}

// One row of the format table. An empty contains or lacks skips that check, because the code tests
// only its first character.
struct BookFormatCase {
    const char* name;
    const char* verb;
    const char* format;
    const char* options;
    const char* contains; // "" : none checked
    const char* lacks;    // "" : none checked
};

// Joins the books fixture with the parameter, so each case gets a fresh exercise.
class BooksCliFormats : public BooksCli, public testing::WithParamInterface<BookFormatCase> {};

TEST_P(BooksCliFormats, WritesTheFormat) {
    const BookFormatCase& c = GetParam();
    // The output file has no extension, so only --format picks what is written.
    const CliRun run = report(c.verb, c.format, "salida", std::string(kMarch) + " " + c.options);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string written = zorv::test::readFile(dir.file("salida"));
    EXPECT_FALSE(written.empty());
    if (*c.contains) {
        EXPECT_NE(written.find(c.contains), std::string::npos) << written;
    }
    if (*c.lacks) {
        EXPECT_EQ(written.find(c.lacks), std::string::npos) << written;
    }
}

// The lambda turns each case's name into its test name, which gtest accepts only if it is made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BooksCliFormats,
    testing::Values(
        BookFormatCase{"sumas_text_only_with_movements", "sumas", "txt", "--solo-con-movimientos",
                       "1102\tBanco Nacion  Cia", "Sin movimientos"},
        BookFormatCase{"sumas_grouping_entries", "sumas", "xls", "--agrupados", "999,00", "250,50"},
        BookFormatCase{"sumas_opening_separated", "sumas", "txt",
                       "--desde 01/01/2024 --separar-apertura --asiento-apertura 0", "1101\tCaja",
                       ""},
        BookFormatCase{"sumas_workbook", "sumas", "xls97", "", "", ""},
        BookFormatCase{"sumas_rtf", "sumas", "doc", "", "{\\rtf", ""},
        BookFormatCase{"balance_columns_for_a_spreadsheet", "balance", "xls",
                       "--excel --cuenta-desde 11 --cuenta-hasta 1102", "1101\t", "ACTIVO"},
        BookFormatCase{"balance_text", "balance", "txt", "--cuenta-desde 1 --cuenta-hasta 2",
                       "Caja y Bancos", "PATRIMONIO"},
        BookFormatCase{"balance_workbook", "balance", "xls97",
                       "--cuenta-desde 1 --cuenta-hasta 9101", "", ""},
        BookFormatCase{"balance_rtf", "balance", "doc", "--cuenta-desde 1 --cuenta-hasta 9101",
                       "{\\rtf", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// One refusal: the report verb, its flags, and a piece of the message expected on stderr.
struct RefusalCase {
    const char* name;
    const char* verb;
    const char* options;
    const char* message;
};

class BooksCliRefusals : public BooksCli, public testing::WithParamInterface<RefusalCase> {};

TEST_P(BooksCliRefusals, TellWhyAndWriteNothing) {
    const RefusalCase& c = GetParam();
    // Always asks for a PDF, so that the missing x.pdf proves nothing was written.
    const CliRun run = report(c.verb, "pdf", "x.pdf", c.options);
    // Exit status 2 is the refusal status that these tests and the backup tests share.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.pdf")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BooksCliRefusals,
    testing::Values(
        RefusalCase{"sumas_unknown_account", "sumas", "--cuenta-desde 8",
                    "El código no existe en el plan de cuentas"},
        RefusalCase{"sumas_bad_date", "sumas", "--hasta 30/02/2024", "La fecha es incorrecta"},
        RefusalCase{"sumas_no_account", "sumas", "--cuenta-desde 4102 --cuenta-hasta 1",
                    "No hay cuentas"},
        RefusalCase{"balance_without_accounts", "balance", "", "Debe ingresar la Cuenta Contable"},
        RefusalCase{"balance_bad_date", "balance",
                    "--cuenta-desde 1 --cuenta-hasta 2 --desde 32/01/2024",
                    "La fecha ingresada es incorrecta"},
        RefusalCase{"control_unknown_entry", "control", "--asiento-desde 77",
                    "Número de Asiento Inexistente: 77"},
        RefusalCase{"control_bad_number", "control", "--asiento-hasta 1x",
                    "El número de asiento es incorrecto"},
        RefusalCase{"control_unknown_order", "control", "--ordenar importe",
                    "El orden debe ser fecha, comprobante o asiento"},
        RefusalCase{"balance_no_movements", "balance",
                    "--cuenta-desde 1 --cuenta-hasta 2 --desde 01/06/2024 --hasta 30/06/2024",
                    "No hay movimientos"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
