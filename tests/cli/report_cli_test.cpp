// zorv-cli report mayor and report plan end to end: exercises in a program directory with
// the report templates, rendered to each format and read back (pdftotext for the PDF),
// with the period, the account range and the print options, and the refusals.
#include "cli_run.h"
#include "jet/database.h"
#include "support/sql_script.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using zorv::test::CliRun;

class ReportCli : public testing::Test {
protected:
    // Each test gets its own program directory. It holds Archivos/Empresa.mdb, made by the
    // template command and filled from the ledger seed, and beside Archivos a copy of each file of
    // the templates folder; this directory is what the reports receive as --home.
    void SetUp() override {
        namespace fs = std::filesystem;
        fs::create_directories(dir.path() / "Archivos");
        // A failed template ends SetUp before the seed is run on a missing file.
        ASSERT_EQ(cli("template '" + dir.file("Archivos/Empresa.mdb") + "'").status, 0);
        auto db = jet::Database::open(dir.file("Archivos/Empresa.mdb"),
                                      {.password = zorv::test::defaultPassword()});
        for (const auto& s : zorv::test::readScript(ZORV_SOURCE_DIR "/tests/data/ledger/seed.sql"))
            db->execute(s.sql);
        for (const auto& entry : fs::directory_iterator(ZORV_SOURCE_DIR "/templates"))
            fs::copy_file(entry.path(), dir.path() / entry.path().filename());
    }

    CliRun cli(const std::string& args) { return zorv::test::runCli(dir, args); }
    // The ledger of Empresa for the first quarter of 2024 into `file`, with `options`.
    CliRun ledger(const std::string& format, const std::string& file,
                  const std::string& options = {}) {
        // The options go last, after the fixed period, so a case may repeat one of those flags, as
        // only_with_movements does with --desde.
        return cli("report mayor --exercise Empresa --home '" + dir.path().string() +
                   "' --desde 01/01/2024 --hasta 31/03/2024 --format " + format + " --out '" +
                   dir.file(file) + "' " + options);
    }
    std::string pdfText(const std::string& file) {
        const std::string txt = dir.file(file + ".txt");
        // -layout keeps the columns of each line together.
        const std::string command = "pdftotext -layout '" + dir.file(file) + "' '" + txt + "'";
        // A missing or failing pdftotext gives empty text, so each expectation fails and shows
        // what was read.
        if (std::system(command.c_str()) != 0) return {};
        return zorv::test::readFile(txt);
    }

    zorv::test::TempDir dir;
};

TEST_F(ReportCli, WritesTheLedgerAsAPdfAnAccountantCanRead) {
    // The ledger of the first quarter; the expected names and amounts come from the seed.
    const CliRun run = ledger("pdf", "mayor.pdf");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = pdfText("mayor.pdf");
    for (const char* expected :
         {"Empresa", "LIBRO MAYOR", "CUENTAS: Desde 1 Hasta 4101", "Saldo anterior",
          "Venta contado", "1.000,00", "1.200,00", "1.150,00", "1.050,00", "Banco Nacion",
          "Proveedores", "Totales generales"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

struct FormatCase {
    const char* name;
    const char* format;
    const char* options;
    const char* contains;   // in the file as written ("" : none checked)
    const char* lacks;      // must not be in it ("" : none checked)
    const char* startsWith; // the file's first bytes ("" : none checked)
};

class ReportCliFormats : public ReportCli, public testing::WithParamInterface<FormatCase> {};

TEST_P(ReportCliFormats, WritesTheFormatWithTheOptions) {
    // A check with an empty string is skipped. An empty startsWith always passes, since rfind of
    // "" at 0 returns 0.
    const FormatCase& c = GetParam();
    const CliRun run = ledger(c.format, "salida", c.options);
    ASSERT_EQ(run.status, 0) << run.err;
    // Read back as bytes, so binary formats are checked on their first bytes.
    const std::string written = zorv::test::readFile(dir.file("salida"));
    if (*c.contains) {
        EXPECT_NE(written.find(c.contains), std::string::npos) << written;
    }
    if (*c.lacks) {
        EXPECT_EQ(written.find(c.lacks), std::string::npos) << written;
    }
    EXPECT_EQ(written.rfind(c.startsWith, 0), 0u) << c.name;
}

// Each test is named after its case's name field. lacks checks that the range or filter really
// left rows out, such as Proveedores outside 1101 .. 1101.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportCliFormats,
    testing::Values(
        FormatCase{"one_account_text", "txt", "--cuenta-desde 1101 --cuenta-hasta 1101",
                   "10/01/24\t2\tFC\t00123\tVenta contado\t200,00\t\t1.200,00", "Proveedores", ""},
        FormatCase{
            "excel_columns", "xls", "--excel --cuenta-desde 1101 --cuenta-hasta 1102",
            "1102\tBanco Nacion\t01/02/24\t4\tDP\t00008\tDeposito en banco\t100,00\t0,00\t100,00",
            "Ventas", ""},
        FormatCase{"account_descriptions", "txt",
                   "--descripcion-cuenta --cuenta-desde 1101 --cuenta-hasta 1101", "Cobro venta",
                   "Venta contado", ""},
        FormatCase{"only_with_movements", "txt",
                   "--solo-con-movimientos --desde 01/03/2024 --cuenta-desde 1101", "", "Caja", ""},
        FormatCase{"grouping_filter_reads_no_plain_entry", "txt", "--agrupados", "",
                   "Venta contado", ""},
        FormatCase{"workbook", "xls97", "", "", "", "\xD0\xCF\x11\xE0"},
        FormatCase{"rtf", "doc", "", "Caja", "", "{\\rtf"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportCli, RefusesWhatItCannotDo) {
    // An exercise with no file under Archivos is refused with 3024, the number sql gives for a
    // missing file.
    const CliRun missing = cli("report mayor --exercise NoExiste --home '" + dir.path().string() +
                               "' --format pdf --out '" + dir.file("x.pdf") + "'");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("Error 3024"), std::string::npos) << missing.err;
    // Each refusal exits 2 before writing anything: after all three, x.pdf must not exist.
    const CliRun badFormat = ledger("gif", "x.gif");
    EXPECT_EQ(badFormat.status, 2);
    EXPECT_NE(badFormat.err.find("--format"), std::string::npos);
    const CliRun badDate = ledger("pdf", "x.pdf", "--desde 31/02/2024");
    EXPECT_EQ(badDate.status, 2);
    EXPECT_NE(badDate.err.find("La fecha es incorrecta"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.pdf")));
    // An unknown report name exits 2 as well.
    EXPECT_EQ(cli("report balance").status, 2);
}

// The chart listing of a 50-account chart (exercise Estudio) in the same program directory.
class ChartListingCli : public ReportCli {
protected:
    // Runs the parent SetUp first, so Empresa and the templates are in place, then adds Estudio
    // beside it.
    void SetUp() override {
        ReportCli::SetUp();
        ASSERT_EQ(cli("template '" + dir.file("Archivos/Estudio.mdb") + "'").status, 0);
        auto db = jet::Database::open(dir.file("Archivos/Estudio.mdb"),
                                      {.password = zorv::test::defaultPassword()});
        for (const auto& s :
             zorv::test::readScript(ZORV_SOURCE_DIR "/tests/data/chart_listing/seed.sql"))
            db->execute(s.sql);
    }
    // Like ledger but without a period; the options still go last.
    CliRun plan(const std::string& format, const std::string& file,
                const std::string& options = {}) {
        return cli("report plan --exercise Estudio --home '" + dir.path().string() + "' --format " +
                   format + " --out '" + dir.file(file) + "' " + options);
    }
};

TEST_F(ChartListingCli, PrintsTheTreeWithAPagePerTopLevelGroup) {
    const CliRun run = plan("pdf", "plan.pdf");
    ASSERT_EQ(run.status, 0) << run.err;
    // A clean run writes nothing to standard error.
    EXPECT_EQ(run.err, "");
    const std::string text = pdfText("plan.pdf");
    // 19 grouping accounts under five top-level groups: a page each of those.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 5) << text;
    for (const char* expected :
         {"Estudio", "PLAN DE CUENTAS CONTABLES", "Hoja 1 de 5", "1 ACTIVO", "Agrupadora",
          "110103 Banco Nación cta. cte.", "Imputable", "5301 Fletes y acarreos",
          "Plan de Cuentas Contables - Hoja 5 de 5"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

// Codes compare as text: 110402 lies between 1104 and 110499, 110501 does not.
TEST_F(ChartListingCli, IndentsEachLevelInTheTextExport) {
    // The range runs from 1103 to 110499, compared as text.
    const CliRun run = plan("txt", "plan.txt", "--cuenta-desde 1103 --cuenta-hasta 110499");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string written = zorv::test::readFile(dir.file("plan.txt"));
    for (const char* line : {"1103  Créditos por ventas\t\tAgrupadora\n",
                             "\n       110301  Deudores por ventas\t1103\tImputable\n",
                             "\n1104  Otros créditos\t\tAgrupadora\n",
                             "\n       110402  Anticipos de Ganancias\t1104\tImputable\n"})
        EXPECT_NE(written.find(line), std::string::npos) << line << "\n" << written;
    EXPECT_NE(written.find("Hoja 2 de 2"), std::string::npos) << written;
    // 110501 sorts after 110499 as text, so it must be left out.
    EXPECT_EQ(written.find("110501"), std::string::npos) << written;
}

TEST_F(ChartListingCli, AFromCodeAloneFindsNoAccounts) {
    // Exits 2 with "No hay cuentas" and writes no file.
    const CliRun run = plan("pdf", "vacio.pdf", "--cuenta-desde 1");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("No hay cuentas"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("vacio.pdf")));
    // With only an upper code, 110101 is listed and 110102, just past it, is not.
    const CliRun upTo = plan("txt", "hasta.txt", "--cuenta-hasta 110101");
    ASSERT_EQ(upTo.status, 0) << upTo.err;
    const std::string written = zorv::test::readFile(dir.file("hasta.txt"));
    EXPECT_NE(written.find("110101  Caja"), std::string::npos) << written;
    EXPECT_EQ(written.find("110102"), std::string::npos) << written;
}

} // namespace
