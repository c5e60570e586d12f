// zorv-cli exercise end to end: the built program lists, adds (empty and inheriting),
// renames and deletes exercises of a program directory given with --home, and refuses to
// delete without --yes. A fresh program directory takes the shipped Template.mdb; the other
// cases run as a program that ships none, so that the folder holds only what they made.
#include "cli/cli_run.h"
#include "core/db/exercise_schema.h"
#include "core/model_chart/model_chart.h"
#include "manager_fixtures.h"
#include "support/sql_script.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <sstream>

namespace zorv {
namespace {

struct CliRun {
    int status = -1;
    std::vector<std::string> out; // lines, sorted: the listing follows the directory's order
    std::string err;
};

class ExerciseCli : public testing::Test {
protected:
    ExerciseCli() {
        // Bases.ini is made by the first run, naming the program directory itself.
        createExerciseDatabase(test::qPath(m_dir.file("Template.mdb")), test::qPassword());
    }

    CliRun cli(const std::string& args) {
        const test::CliLinesRun r =
            test::runCliLines(m_dir, "exercise " + args + " --home '" + m_dir.path().string() + "'",
                              {{{"ZORV_DB_PASSWORD", test::kPassword},
                                {"ZORV_SHARE_DIR", m_dir.file("sin-archivos")}},
                               {}});
        CliRun run{r.status, r.out, r.err};
        std::sort(run.out.begin(), run.out.end());
        return run;
    }
    std::vector<std::string> listed() { return cli("list").out; }
    QString file(const char* name) const {
        return test::qPath(m_dir.file("Archivos/" + std::string(name) + ".mdb"));
    }

    test::TempDir m_dir;
};

TEST_F(ExerciseCli, ListAddRenameDelete) {
    CliRun empty = cli("list");
    ASSERT_EQ(empty.status, 0) << empty.err;
    EXPECT_TRUE(empty.out.empty());
    EXPECT_EQ(test::readFile(m_dir.file("Bases.ini")), "RUTA_DB=" + m_dir.path().string() + "\r\n");

    ASSERT_EQ(cli("add Empresa").status, 0);
    test::ExerciseSeed{}
        .account("1101", "Caja")
        .entry(1, "1101", "1101", 5)
        .lastEntry(1)
        .addTo(*test::openExercise(file("Empresa")));
    CliRun inherited = cli("add Empresa2025 --inherit Empresa");
    ASSERT_EQ(inherited.status, 0) << inherited.err;
    EXPECT_NE(inherited.err.find("ya heredo el plan de:"), std::string::npos) << inherited.err;
    EXPECT_EQ(test::column(file("Empresa2025"), "SELECT Numero FROM PlanCuentas"),
              std::vector<std::string>{"1101"});
    EXPECT_EQ(test::column(file("Empresa2025"), "SELECT Count(*) FROM Asientos"),
              std::vector<std::string>{"0"});
    EXPECT_EQ(listed(), (std::vector<std::string>{"Empresa", "Empresa2025"}));

    CliRun taken = cli("add empresa");
    EXPECT_EQ(taken.status, 2);
    EXPECT_NE(taken.err.find("Ya existe un ejercicio con el nombre Empresa"), std::string::npos);

    ASSERT_EQ(cli("rename Empresa Empresa2024").status, 0);
    EXPECT_EQ(listed(), (std::vector<std::string>{"Empresa2024", "Empresa2025"}));

    CliRun unconfirmed = cli("delete Empresa2024");
    EXPECT_EQ(unconfirmed.status, 2);
    EXPECT_NE(unconfirmed.err.find("--yes"), std::string::npos) << unconfirmed.err;
    EXPECT_EQ(listed(), (std::vector<std::string>{"Empresa2024", "Empresa2025"}));

    CliRun deleted = cli("delete Empresa2024 --yes");
    ASSERT_EQ(deleted.status, 0) << deleted.err;
    EXPECT_NE(deleted.err.find("¿ ESTA REALMENTE SEGURO ?"), std::string::npos) << deleted.err;
    EXPECT_EQ(listed(), std::vector<std::string>{"Empresa2025"});
}

TEST_F(ExerciseCli, AddOnTheModelChart) {
    const CliRun added = cli("add Modelo --model");
    ASSERT_EQ(added.status, 0) << added.err;
    EXPECT_EQ(test::column(file("Modelo"), "SELECT Count(*) FROM PlanCuentas"),
              std::vector<std::string>{std::to_string(modelChart().accounts.size())});
    EXPECT_EQ(
        test::column(file("Modelo"), "SELECT REI & '/' & ADC & '/' & CuentaAper FROM Opciones"),
        std::vector<std::string>{"63001/61002/32002"});
    EXPECT_EQ(cli("add Otro --model --inherit Modelo").status, 2);
    EXPECT_EQ(listed(), std::vector<std::string>{"Modelo"});
}

// The shipped Template.mdb carries the default database password, as the build made it. The
// program folder may be empty or not exist yet.
TEST_F(ExerciseCli, AFreshProgramFolderTakesTheShippedTemplates) {
    for (const char* sub : {"", "nueva/casa/"}) {
        test::TempDir dir;
        const std::string home = dir.path().string() + "/" + sub;
        const test::CliLinesRun added =
            test::runCliLines(dir, "exercise add Empresa --home '" + home + "'");
        ASSERT_EQ(added.status, 0) << sub << added.err;
        EXPECT_TRUE(QFile::exists(test::qPath(home + "Archivos/Empresa.mdb"))) << sub;
        // Copied so that the user may change them; the build's own copies stay as they are.
        for (const char* shipped : {"Template.mdb", "Mayor.Rpt", "PlanCuentas.Rpt", "Sumas.Rpt"})
            EXPECT_TRUE(QFile::exists(test::qPath(home + shipped))) << sub << shipped;
    }
}

TEST_F(ExerciseCli, RefusalsEndWithStatusTwoAndTheReason) {
    QFile::remove(test::qPath(m_dir.file("Template.mdb")));
    CliRun noTemplate = cli("add Empresa");
    EXPECT_EQ(noTemplate.status, 2);
    EXPECT_NE(noTemplate.err.find("Template.mdb necesario para el correcto funcionamiento"),
              std::string::npos)
        << noTemplate.err;

    CliRun badName = cli("add 'Mi Empresa'");
    EXPECT_EQ(badName.status, 2);
    CliRun usage = cli("rename SoloUno");
    EXPECT_EQ(usage.status, 2);
    EXPECT_NE(usage.err.find("Uso: zorv-cli exercise"), std::string::npos);
    EXPECT_TRUE(listed().empty());
}

} // namespace
} // namespace zorv
