// The options every zorv-cli command shares, end to end: one help text for them in every
// command, an exercise named by --exercise/--home or by --db, and the password from
// --password, --password-file, standard input or the environment.
#include "cli_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using zorv::test::CliInput;
using zorv::test::CliRun;
using zorv::test::runCli;

// The help from `heading` on: the shared part, which ends the help of every command.
std::string sharedPart(const std::string& help, const std::string& heading) {
    // Returns an empty string when the heading is missing, so such a help compares unequal to a
    // non-empty reference.
    const auto at = help.find(heading);
    return at == std::string::npos ? std::string() : help.substr(at);
}

TEST(SharedOptionsHelp, EveryCommandOnAnExerciseShowsTheSameOptions) {
    zorv::test::TempDir dir;
    // The options command's help is the reference. An empty reference would let every comparison
    // below pass, so the ASSERT stops the test first.
    const std::string reference = sharedPart(runCli(dir, "options --help").out, "Ejercicio (");
    ASSERT_NE(reference, "");
    for (const char* word : {"--exercise NOMBRE", "--home CARPETA", "--db ARCHIVO",
                             "--password CLAVE", "--password-file ARCHIVO", "lista de procesos"})
        EXPECT_NE(reference.find(word), std::string::npos) << word;
    for (const char* command :
         {"account", "entry", "entry-type", "sql", "repair", "upgrade", "report"}) {
        const CliRun help = runCli(dir, std::string(command) + " --help");
        EXPECT_EQ(help.status, 0) << command;
        // Each of these commands works on an exercise, so its help must end with the same block
        // and show the choice between --exercise and --db.
        EXPECT_EQ(sharedPart(help.out, "Ejercicio ("), reference) << command;
        EXPECT_NE(help.out.find("(--exercise NOMBRE | --db ARCHIVO)"), std::string::npos)
            << command;
    }
    // The others show the password options the same way.
    const std::string password = sharedPart(reference, "Contraseña");
    for (const char* command : {"exercise", "template", "render"})
        EXPECT_EQ(sharedPart(runCli(dir, std::string(command) + " --help").out, "Contraseña"),
                  password)
            << command;
}

// A program folder with one exercise, Empresa, whose password is "secreta".
class SharedOptions : public testing::Test {
protected:
    SharedOptions() {
        // dir is declared before file, so file is already built from dir when this runs.
        std::filesystem::create_directories(dir.file("Archivos"));
        // The exercise is made with the password secreta, and every case below opens it by that
        // file.
        const CliRun made = runCli(dir, {"template", file, "--password", "secreta"});
        EXPECT_EQ(made.status, 0) << made.err;
    }

    CliRun show(std::vector<std::string> args, const CliInput& input = {}) {
        // Prepends the subcommand, so each case passes only its own options.
        args.insert(args.begin(), {"options", "show"});
        return runCli(dir, args, input);
    }

    zorv::test::TempDir dir;
    std::string file = dir.file("Archivos/Empresa.mdb");
};

TEST_F(SharedOptions, AnExerciseByNameIsTheFileItNames) {
    // The same file, given by path and by name, must print the same output.
    const CliRun byFile = show({"--db", file, "--password", "secreta"});
    ASSERT_EQ(byFile.status, 0) << byFile.err;
    const CliRun byName =
        show({"--exercise", "Empresa", "--home", dir.path().string(), "--password", "secreta"});
    ASSERT_EQ(byName.status, 0) << byName.err;
    EXPECT_EQ(byName.out, byFile.out);
    EXPECT_NE(byName.out.find("EjerFecha1="), std::string::npos);

    const CliRun missing =
        show({"--exercise", "Otra", "--home", dir.path().string(), "--password", "secreta"});
    // A missing exercise is refused with an error and is not created.
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err.rfind("Error ", 0), 0u) << missing.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("Archivos/Otra.mdb")));
}

struct PasswordCase {
    const char* name;
    std::vector<std::string> args; // "FILE": a file holding `fileText`; "MISSING": none
    std::string fileText;
    CliInput input;
    int status;
    const char* says; // the start of the error output when refused
};

class SharedOptionsPassword : public SharedOptions,
                              public testing::WithParamInterface<PasswordCase> {};

TEST_P(SharedOptionsPassword, OpensOnlyWithTheRightOne) {
    const PasswordCase& c = GetParam();
    std::vector<std::string> args = c.args;
    std::ofstream(dir.file("clave.txt"), std::ios::binary) << c.fileText;
    for (std::string& a : args)
        if (a == "FILE" || a == "MISSING") a = dir.file(a == "FILE" ? "clave.txt" : "falta.txt");
    args.insert(args.begin(), {"--db", file});
    CliInput input = c.input;
    // A case that names XDG_CONFIG_HOME has it pointed into dir, and the settings file there gets
    // ZORV_TEST_SETTING as its stored password before the run.
    if (input.env.count("XDG_CONFIG_HOME")) { // the user's own settings, as the desktop's
        input.env["XDG_CONFIG_HOME"] = dir.file("config");
        zorv::UserSettings::fromFile(
            QString::fromStdString(dir.file("config/Estudio Brandel/Estudio Brandel.conf")))
            ->setDatabasePassword(QString::fromStdString(input.env["ZORV_TEST_SETTING"]));
    }
    const CliRun r = show(args, input);
    EXPECT_EQ(r.status, c.status) << r.err;
    // For successful cases says is empty, and rfind of "" at 0 is always 0.
    EXPECT_EQ(r.err.rfind(c.says, 0), 0u) << r.err;
    // The settings output must appear exactly when the exercise opened.
    EXPECT_EQ(r.out.find("EjerFecha1=") != std::string::npos, c.status == 0);
}

// An option beats the environment and the environment beats the user setting; with no source at
// all, the open fails with 3031.
const PasswordCase kPasswordCases[] = {
    {"OnTheCommandLine", {"--password", "secreta"}, "", {}, 0, ""},
    {"FromAFile", {"--password-file", "FILE"}, "secreta\n", {}, 0, ""},
    {"FromAFileWithoutNewline", {"--password-file", "FILE"}, "secreta", {}, 0, ""},
    {"FromAFileWithWindowsLineEnd", {"--password-file", "FILE"}, "secreta\r\nsobra\n", {}, 0, ""},
    {"FromStandardInput", {"--password-file", "-"}, "", {{}, "secreta\n"}, 0, ""},
    {"FromTheEnvironment", {}, "", {{{"ZORV_DB_PASSWORD", "secreta"}}, {}}, 0, ""},
    {"OptionBeatsTheEnvironment",
     {"--password", "secreta"},
     "",
     {{{"ZORV_DB_PASSWORD", "otra"}}, {}},
     0,
     ""},
    {"FromTheUserSetting",
     {},
     "",
     {{{"XDG_CONFIG_HOME", ""}, {"ZORV_TEST_SETTING", "secreta"}}, {}},
     0,
     ""},
    {"EnvironmentBeatsTheUserSetting",
     {},
     "",
     {{{"XDG_CONFIG_HOME", ""}, {"ZORV_TEST_SETTING", "otra"}, {"ZORV_DB_PASSWORD", "secreta"}},
      {}},
     0,
     ""},
    {"Wrong", {"--password", "otra"}, "", {}, 2, "Error 3031: "},
    {"WrongInTheFile", {"--password-file", "FILE"}, "otra\n", {}, 2, "Error 3031: "},
    {"NoneGiven", {}, "", {}, 2, "Error 3031: "},
    {"FileMissing",
     {"--password-file", "MISSING"},
     "",
     {},
     2,
     "No se puede leer la contraseña de "},
    {"StandardInputEmpty",
     {"--password-file", "-"},
     "",
     {},
     2,
     "No se puede leer la contraseña de la entrada estándar"},
};

INSTANTIATE_TEST_SUITE_P(Sources, SharedOptionsPassword, testing::ValuesIn(kPasswordCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
