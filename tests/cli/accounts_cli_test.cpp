// zorv-cli account and entry-type end to end: the built program makes a chart in a tree,
// lists it as lines and as the lookup tree, refuses with the window's Spanish messages and
// changes nothing, loads a listed chart into another exercise whole or not at all, and
// designs the templates of grouping types.
#include "cli_run.h"
#include "jet/database.h"
#include "support/sql_script.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using zorv::test::CliRun;

// One exercise made by `zorv-cli template`, and zorv-cli run on it.
class AccountsCli : public testing::Test {
protected:
    // Every test starts from a fresh exercise made by `zorv-cli template`; a failure here stops
    // the test before any other step.
    void SetUp() override { ASSERT_EQ(cli("template '" + file + "'").status, 0); }

    // Runs zorv-cli with `args` (already quoted for the shell).
    CliRun cli(const std::string& args) { return zorv::test::runCli(dir, args); }
    // Appends --db with the test's own file unless another exercise path is given; either path is
    // single-quoted for the shell.
    CliRun on(const std::string& args, const std::string& exercise = {}) {
        return cli(args + " --db '" + (exercise.empty() ? file : exercise) + "'");
    }
    // Writes straight to the test's database, not through zorv-cli, to set up rows without the
    // program's own checks.
    void sql(const std::string& statement) {
        auto db = jet::Database::open(file, {.password = zorv::test::defaultPassword()});
        db->execute(statement);
    }
    // Builds the seven accounts of kChartList. Kinds are given both by name ('financieras',
    // 'resultado') and by number (2 for 1102), and both 'si' and 'sí' mark grouping accounts; the
    // listing shows all of these as Financieras, Resultado and S.
    void makeChart() {
        for (const char* args :
             {"account add 1 --name Activo --grouping si",
              "account add 11 --name 'Caja y Bancos' --grouping si --parent 1",
              "account add 1101 --name Caja --parent 11 --kind financieras",
              "account add 1102 --name 'Banco Nación' --parent 11 --kind 2 --adjust 0",
              "account add 2 --name Pasivo --grouping sí",
              "account add 2101 --name Proveedores --parent 2",
              "account add 5101 --name 'Mercaderías' --kind resultado --adjust 1"}) {
            const CliRun run = on(args);
            // The failing arguments and the error stream are printed so a broken setup step can be
            // identified.
            ASSERT_EQ(run.status, 0) << args << "\n" << run.err;
        }
    }

    zorv::test::TempDir dir;
    const std::string file = dir.file("Empresa.mdb");
};

// Expected `account list` output, tab separated: code, name, S/N for grouping, parent, kind and
// the --adjust value. Accounts added without --kind list as Otras, and those without --adjust as
// 0.
const char* const kChartList = "1\tActivo\tS\t\tOtras\t0\n"
                               "11\tCaja y Bancos\tS\t1\tOtras\t0\n"
                               "1101\tCaja\tN\t11\tFinancieras\t0\n"
                               "1102\tBanco Nación\tN\t11\tFinancieras\t0\n"
                               "2\tPasivo\tS\t\tOtras\t0\n"
                               "2101\tProveedores\tN\t2\tOtras\t0\n"
                               "5101\tMercaderías\tN\t\tResultado\t1\n";

TEST_F(AccountsCli, MakesAChartInATreeAndListsIt) {
    makeChart();
    EXPECT_EQ(on("account list").out, kChartList);
    // Grouping accounts start with '+ ' at the left margin; postable ones start with two spaces,
    // or four when they have a parent, as 1101 and 5101 show.
    EXPECT_EQ(on("account tree").out, "+ 1 - Activo\n"
                                      "+ 11 - Caja y Bancos\n"
                                      "    1101 - Caja\n"
                                      "    1102 - Banco Nación\n"
                                      "+ 2 - Pasivo\n"
                                      "    2101 - Proveedores\n"
                                      "  5101 - Mercaderías\n");
    // Moving 1101 under 1 is accepted because 1 is a grouping account; the list then shows the new
    // name and parent.
    const CliRun renamed = on("account modify 1101 --name 'Caja chica' --parent 1");
    ASSERT_EQ(renamed.status, 0) << renamed.err;
    EXPECT_NE(on("account list").out.find("1101\tCaja chica\tN\t1\tFinancieras\t0\n"),
              std::string::npos);
    // No movements are inserted in this test, so deleting 5101 with --yes succeeds.
    ASSERT_EQ(on("account delete 5101 --yes").status, 0);
    EXPECT_EQ(on("account list").out.find("5101"), std::string::npos);
}

// One refusal case: the suffix of the test's name, the CLI arguments, and a fragment that must
// appear in the error stream.
struct Refusal {
    const char* name;
    const char* args;
    const char* err; // a line of the error stream
};

class AccountsCliRefusals : public AccountsCli, public testing::WithParamInterface<Refusal> {};

TEST_P(AccountsCliRefusals, SayWhyAndChangeNothing) {
    makeChart();
    // Entry 2 posts to 1101, giving it the movement that DeleteWithMovements and
    // GroupingWithMovements rely on.
    sql("INSERT INTO Asientos (Asiento, Fecha, Detalle) VALUES (2, #3/1/2024#, 'Apertura')");
    sql("INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber) "
        "VALUES (2, #3/1/2024#, '1101', 10, 0)");
    const CliRun run = on(GetParam().args);
    // Status 2 marks a refusal, and the unchanged list shows the refused command wrote nothing.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(GetParam().err), std::string::npos) << run.err;
    EXPECT_EQ(on("account list").out, kChartList);
}

// The counts in the messages come from the chart: 11 groups 1101 and 1102, while 2 groups only
// 2101. NameTooLong uses a 41-character name. DeleteWithoutYes shows --yes is required even for an
// account that could be deleted.
INSTANTIATE_TEST_SUITE_P(
    Messages, AccountsCliRefusals,
    testing::Values(
        Refusal{"PostableParent", "account add 1103 --name Fondo --parent 1101",
                "Aviso: La Cuenta 1101 debe ser una cuenta agrupadora\n"},
        Refusal{"UnknownParent", "account add 1103 --parent 12",
                "Aviso: El código no existe en el plan de cuentas\n"},
        Refusal{"DeleteWithMovements", "account delete 1101 --yes",
                "Aviso: La cuenta tiene movimientos. No puede eliminarse.\n"},
        Refusal{"DeleteGroupingWithChildren", "account delete 11 --yes",
                "Aviso: La cuenta agrupa 2 cuentas. No puede eliminarse"},
        Refusal{"PostableWithChildren", "account modify 2 --grouping no",
                "Aviso: La cuenta agrupa 1 cuenta. Debe ser una cuenta agrupadora.\n"},
        Refusal{"GroupingWithMovements", "account modify 1101 --grouping si",
                "Aviso: La cuenta tiene asientos cargados\n"},
        Refusal{"ModifyUnknown", "account modify 77 --name x",
                "El código no existe en el plan de cuentas\n"},
        Refusal{"AddExisting", "account add 1101",
                "Aviso: El código ya existe en el plan de cuentas\n"},
        Refusal{"NameTooLong", "account add 9 --name 12345678901234567890123456789012345678901",
                "Aviso: El campo 'Nombre' es demasiado pequeño"},
        Refusal{"DeleteWithoutYes", "account delete 5101", "pide confirmación"},
        Refusal{"BadKind", "account add 9 --kind activo", "Valor no válido para --kind"},
        Refusal{"BlankCode", "account add ' '", "El código está en blanco"}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// A listing written by `account list` is itself valid input to `account load`, so the chart
// reaches a second exercise unchanged.
TEST_F(AccountsCli, LoadsAListedChartWholeOrNotAtAll) {
    makeChart();
    const std::string listed = dir.file("plan.txt");
    std::ofstream(listed) << on("account list").out;
    const std::string other = dir.file("Otra.mdb");
    ASSERT_EQ(cli("template '" + other + "'").status, 0);
    const CliRun loaded = on("account load '" + listed + "'", other);
    ASSERT_EQ(loaded.status, 0) << loaded.err;
    EXPECT_EQ(on("account list", other).out, kChartList);

    const std::string broken = dir.file("roto.txt");
    std::ofstream(broken) << "3\tPatrimonio\tS\t\tOtras\t0\n"
                          << "31\tCapital\tN\t3\tOtras\t0\n"
                          << "32\tResultados\tN\t31\tOtras\t0\n";
    const CliRun refused = on("account load '" + broken + "'", other);
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("Línea 3: Aviso: La Cuenta 31 debe ser una cuenta agrupadora"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(on("account list", other).out, kChartList);
}

TEST_F(AccountsCli, EntryTypesAndTheDesignOfGroupingTypes) {
    makeChart();
    // The entry with detail 'FC 0001-7' posts 10 to 5101 and 10 to 2101. generate-design for GC
    // then reports one type and two model lines, the same count as this entry's items.
    sql("INSERT INTO Asientos (Asiento, Fecha, Detalle) VALUES (2, #3/1/2024#, 'FC 0001-7')");
    sql("INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber) "
        "VALUES (2, #3/1/2024#, '5101', 10, 0)");
    sql("INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber) "
        "VALUES (2, #3/1/2024#, '2101', 0, 10)");
    ASSERT_EQ(on("entry-type add FC --name 'Factura de compra'").status, 0);
    ASSERT_EQ(on("entry-type add GC --name 'Agrupa compras' --grouping si --kind 1").status, 0);
    const CliRun designed = on("entry-type generate-design GC");
    ASSERT_EQ(designed.status, 0) << designed.err;
    EXPECT_EQ(designed.out, "Proceso Finalizado!! (1 tipo(s), 2 línea(s) de modelo)\n");
    // After its design is generated, GC's last column holds XC. XB, XC and XV were not added by
    // this test.
    EXPECT_EQ(on("entry-type list").out, "FC\tFactura de compra\tN\t1\t\n"
                                         "GC\tAgrupa compras\tS\t1\tXC\n"
                                         "XB\tASIENTOS DE CAJA Y B\tN\t1\t\n"
                                         "XC\tASIENTOS DE COMPRAS\tN\t1\t\n"
                                         "XV\tASIENTOS DE VENTAS\tN\t1\t\n");
    // GC cannot be deleted while its generated model exists, whereas FC, with no model, can.
    const CliRun refused = on("entry-type delete GC");
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("Aviso: Imposible eliminarlo. Tiene un modelo de asiento "
                               "relacionado; debe eliminar primero el modelo"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(on("entry-type delete FC").status, 0);
    // --all still reports one type after FC is deleted, and an unknown code ZZ is refused with
    // status 2.
    EXPECT_EQ(on("entry-type generate-design --all").out,
              "Proceso Finalizado!! (1 tipo(s), 2 línea(s) de modelo)\n");
    EXPECT_EQ(on("entry-type generate-design ZZ").status, 2);
}

} // namespace
