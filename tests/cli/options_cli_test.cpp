// zorv-cli options end to end: a fresh exercise written by `template`, its options shown,
// set with the window's checks (all or nothing), and refusals on the error stream.
#include "cli_run.h"
#include "jet/database.h"
#include "support/sql_script.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

using CliRun = zorv::test::CliLinesRun;
using zorv::test::runCliLines;

// This is a whole-line match, so "Domicilio=" matches only an empty address and not one with a
// value; the refusal test relies on that.
bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Each test gets a fresh exercise in its own temporary directory. options() adds the subcommand
// and the quoted --db path, so tests pass only the action and its name/value pairs.
class CliOptions : public testing::Test {
protected:
    // file is set from dir, which is declared first and so already built. The template's failure
    // is an EXPECT because gtest's ASSERT cannot be used in a constructor.
    CliOptions()
        : file(dir.file("Empresa.mdb")) {
        const CliRun made = runCliLines(dir, "template '" + file + "'");
        EXPECT_EQ(made.status, 0) << made.err;
    }
    CliRun options(const std::string& args) {
        return runCliLines(dir, "options --db '" + file + "' " + args);
    }

    zorv::test::TempDir dir;
    std::string file;
};

TEST_F(CliOptions, SetsThePeriodAndCompanyAndShowsThemAsTheWindowDoes) {
    // One set carries several pairs. Values with spaces or an apostrophe are double-quoted inside
    // the shell string, so "O'Higgins 12" reaches the program as a single argument.
    const CliRun set = options("set EjerFecha1 1/7/2024 EjerFecha2 30/06/2025 CUIT 30712345671 "
                               "Provincia sf AsiAper 0 Domicilio \"O'Higgins 12\" "
                               "RazonSocial \"Distribuidora Demo S.R.L.\"");
    ASSERT_EQ(set.status, 0) << set.err;
    // A successful set still writes this notice to the error stream, so success is judged by the
    // status and not by an empty err.
    EXPECT_NE(set.err.find("Debe reiniciar Zorv Contable"), std::string::npos);
    const CliRun shown = options("show");
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_TRUE(has(shown.out, "EjerFecha1=01/07/2024"));
    EXPECT_TRUE(has(shown.out, "EjerFecha2=30/06/2025"));
    // show prints stored values in their display form: the 11 digits typed come back as 2-8-1
    // groups with dashes, and the province code upper-cased.
    EXPECT_TRUE(has(shown.out, "CUIT=30-71234567-1"));
    EXPECT_TRUE(has(shown.out, "RazonSocial=Distribuidora Demo S.R.L."));
    EXPECT_TRUE(has(shown.out, "Provincia=SF"));
    EXPECT_TRUE(has(shown.out, "AsiAper=00000001"));
    EXPECT_TRUE(has(shown.out, "Domicilio=O'Higgins 12"));
    // An option never set is still listed, with an empty value.
    EXPECT_TRUE(has(shown.out, "CtaMonedaExt="));
}

TEST_F(CliOptions, ARefusalChangesNothing) {
    // A valid period and CUIT are set first, so the refusals below have known values to leave in
    // place.
    ASSERT_EQ(options("set EjerFecha1 01/07/2024 EjerFecha2 30/06/2025 CUIT 30712345671").status,
              0);
    struct Case {
        std::string args, message;
    };
    // Each case must exit 2 with its message. The second pairs a valid Domicilio with an
    // impossible date, and the Domicilio= check below fails if any part of a refused set was
    // stored.
    for (const Case& c :
         {Case{"set EjerFecha2 01/07/2024", "La segunda fecha no puede ser inferior a la "
                                            "primera fecha del ejercicio"},
          Case{"set Domicilio Otro EjerFecha1 31/02/2024", "La fecha es incorrecta"},
          Case{"set Provincia ZZ", "La Provincia no existe"},
          Case{"set REI 9999", "El código no existe en el plan de cuentas"},
          Case{"set CUIT 30712345678", "El dígito verificador del C.U.I.T es incorrecto"},
          Case{"set Nada 1", "Opción desconocida: Nada"}}) {
        const CliRun refused = options(c.args);
        EXPECT_EQ(refused.status, 2) << c.args;
        EXPECT_NE(refused.err.find(c.message), std::string::npos) << c.args << ": " << refused.err;
    }
    // After every refusal, the period end set above and the empty address are unchanged.
    const CliRun shown = options("show");
    EXPECT_TRUE(has(shown.out, "EjerFecha2=30/06/2025"));
    EXPECT_TRUE(has(shown.out, "Domicilio="));
}

// A new exercise's CUIT was never typed: the period alone is set.
TEST_F(CliOptions, ThePeriodAloneIsSetOnANewExercise) {
    const CliRun set = options("set EjerFecha1 01/01/2024 EjerFecha2 31/12/2024");
    ASSERT_EQ(set.status, 0) << set.err;
    const CliRun shown = options("show");
    EXPECT_TRUE(has(shown.out, "EjerFecha1=01/01/2024"));
    // With no CUIT ever typed, show prints the mask's dashes with blanks in place of digits, and
    // setting the period alone still succeeds.
    EXPECT_TRUE(has(shown.out, "CUIT=  -        - "));
}

TEST_F(CliOptions, WrongUsageIsExplained) {
    // A name given without its value and a command with no --db are usage errors. A file that does
    // not exist also exits 2, with error 3024 in the message.
    EXPECT_EQ(options("set EjerFecha1").status, 2);
    EXPECT_EQ(runCliLines(dir, "options show").status, 2);
    const CliRun missing = runCliLines(dir, "options --db '" + dir.file("Nada.mdb") + "' show");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("Error 3024"), std::string::npos) << missing.err;
}

} // namespace
