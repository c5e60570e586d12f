// zorv-cli render end to end: the sample template over a scratch work table, written as
// tab text under .xls and .txt names, as PDF, with what it leaves out on the error output.
#include "cli_run.h"
#include "jet/database.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Rendered = zorv::test::CliRun;

// Reads the whole file in binary, so tabs and newlines compare byte for byte; a file that cannot
// be opened yields an empty string.
std::string contentsOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Each test builds a scratch database with an Informe table of two rows for the sample template to
// read: one debit row and one credit row with a negative balance.
class RenderCli : public testing::Test {
protected:
    void SetUp() override {
        auto db = jet::Database::open(scratch,
                                      {.password = zorv::test::defaultPassword(), .create = true});
        // Fecha and Asiento are text, so they print as stored. Debe, Haber and Saldo are doubles,
        // printed with Spanish separators: 1234.5 becomes 1.234,50.
        db->execute("Create Table Informe (Cuenta TEXT(8), Nombre TEXT(40), Fecha TEXT(10), "
                    "Asiento TEXT(9), Comentario TEXT(50), Debe DOUBLE, Haber DOUBLE, "
                    "Saldo DOUBLE)");
        db->execute("INSERT INTO Informe VALUES ('1101', 'Caja', '01/03/24', '1', 'Apertura', "
                    "1234.5, 0, 1234.5)");
        db->execute("INSERT INTO Informe VALUES ('1102', 'Banco', '02/03/24', '2', 'Pago', "
                    "0, 99.99, -99.99)");
    }

    // Runs `zorv-cli render` with the sample template, the scratch database and `args`;
    // arguments go to the program as they are, without a shell.
    Rendered render(std::vector<std::string> args) {
        // The subcommand, template and --db go in front of the caller's arguments, so every test
        // renders the same template over the same scratch file.
        args.insert(args.begin(), {"render", "--template", ZORV_SOURCE_DIR "/templates/Muestra.Rpt",
                                   "--db", scratch});
        return zorv::test::runCli(dir, args);
    }

    zorv::test::TempDir dir;
    std::string scratch = dir.file("Temporal.mdb");
};

TEST_F(RenderCli, TabTextUnderBothNamesWithTheFormulasGiven) {
    // An .xls name and a .txt name must both yield the same tab-separated text.
    for (const char* format : {"xls", "txt"}) {
        const std::string out = dir.file(std::string("Muestra.") + format);
        // The leading minus in --sort orders Informe.Cuenta descending, so 1102 must print before
        // 1101.
        const Rendered r = render({"--format", format, "--out", out, "--formula",
                                   "Empresa = 'Zorv SA'", "--sort", "-{Informe.Cuenta}"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const std::string text = contentsOf(out);
        // The first line is two empty cells and then the formula's value; the first 10 characters
        // cover exactly "\t\tZorv SA\n".
        EXPECT_EQ(text.substr(0, 10), "\t\tZorv SA\n") << text;
        // Sorted by account, descending, after the template's own (data) order.
        EXPECT_LT(text.find("1102\t\tBanco\n"), text.find("1101\t\tCaja\n")) << text;
        // Traced for the first row: Debe 1234.5 prints as 1.234,50, the zero Haber as an empty
        // cell, then Saldo 1.234,50.
        EXPECT_NE(text.find("01/03/24\t1\tApertura\t1.234,50\t\t1.234,50\n"), std::string::npos)
            << text;
        // The totals line sums Debe over both rows (1.234,50) and Haber over both rows (99,99).
        EXPECT_NE(text.find("\t\tTotales generales\t1.234,50\t99,99\t2\n"), std::string::npos)
            << text;
    }
}

TEST_F(RenderCli, PdfReadsBackAndLeftOutPartsAreReported) {
    const std::string out = dir.file("Muestra.pdf");
    // An unknown formula name is skipped, not fatal: status stays 0 and err holds exactly one
    // Omitido line naming it.
    const Rendered r = render({"--format", "pdf", "--out", out, "--formula", "Empresa = 'Zorv SA'",
                               "--formula", "Otra = 'x'", "--orientation", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "Omitido: fórmula desconocida: Otra\n");
    // pdftotext writes its text to stdout ("-") and the deleter pcloses the pipe. If popen fails,
    // the loop is skipped and text stays empty, so the checks below fail and print it.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(
        popen(("pdftotext -layout '" + out + "' -").c_str(), "r"), pclose);
    std::string text;
    std::array<char, 4096> buffer;
    while (pipe && std::fgets(buffer.data(), int(buffer.size()), pipe.get()))
        text += buffer.data();
    EXPECT_NE(text.find("Página 1 de 1"), std::string::npos) << text;
    EXPECT_NE(text.find("Zorv SA"), std::string::npos) << text;
    // The second row's negative Saldo must survive into the PDF text.
    EXPECT_NE(text.find("-99,99"), std::string::npos) << text;
}

TEST_F(RenderCli, FailuresExitWithStatusTwoAndTheReason) {
    const std::string out = dir.file("x.txt");
    // A table that does not exist makes err start with this code; rfind at position 0 is a
    // starts-with test.
    const Rendered noTable = render({"--table", "Informe7", "--format", "txt", "--out", out});
    EXPECT_EQ(noTable.status, 2);
    EXPECT_EQ(noTable.err.rfind("Error 3078: ", 0), 0u) << noTable.err;
    // An unknown format brings the usage text, and --format given without a value also exits 2.
    const Rendered badFormat = render({"--format", "odt", "--out", out});
    EXPECT_EQ(badFormat.status, 2);
    EXPECT_NE(badFormat.err.find("Uso: zorv-cli render"), std::string::npos);
    const Rendered missingValue = render({"--format"});
    EXPECT_EQ(missingValue.status, 2);
}

} // namespace
