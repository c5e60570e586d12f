// zorv-cli end to end for currencies and inflation: currency, rate and index (with the CSV
// import and its report), rei generate, and the reports ajustado, convertido and
// cotizaciones rendered to PDF.
#include "books_cli_fixture.h"

#include <fstream>

namespace zorv::test {
namespace {

// The books' chart with one adjustable account (1101 Caja), 9101 as the R.E.I. account,
// indices of January, March and December 2024 and one entry: D 1101 100 / H 3101 100 on
// 15/03/2024.
class CurrencyCli : public BooksCli {
protected:
    void SetUp() override {
        BooksCli::SetUp();
        auto db = openExercise();
        // Every entry the fixture brought is removed first, so the reports and the R.E.I. below
        // see only the one entry inserted here.
        db->execute("DELETE FROM Asientos");
        // All accounts are set to '0' before 1101 is set to '1'; in the other order the second
        // update would be undone and no account would be adjustable.
        db->execute("UPDATE PlanCuentas SET TipoAjuste = '0'");
        db->execute("UPDATE PlanCuentas SET TipoAjuste = '1' WHERE Numero = '1101'");
        db->execute("UPDATE Opciones SET REI = '9101'");
        // Jet date literals read month first, so #03/15/2024# is 15 March 2024, the date the
        // refusals and reports later name.
        db->execute(
            "INSERT INTO Asientos (Asiento, Fecha, Agrupado) VALUES (2, #03/15/2024#, 'N')");
        db->execute("INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber) VALUES "
                    "(2, #03/15/2024#, '1101', 100, 0)");
        db->execute("INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber) VALUES "
                    "(2, #03/15/2024#, '3101', 0, 100)");
    }
    // The string goes through the shell, so the home path is single-quoted; --exercise Libros and
    // --home come after the subcommand's own arguments.
    CliRun run(const std::string& args, const CliInput& input = {}) {
        return runCli(dir, args + " --exercise Libros --home '" + dir.path().string() + "'", input);
    }
    // March at 200 and December at 260 give the coefficient 260 / 200 = 1,3 for the March entry,
    // so 100 adjusts to 130 and the R.E.I. is 30.
    void indices() { ASSERT_EQ(run("index set 2024 1=100 3=200 12=260").status, 0); }
};

TEST_F(CurrencyCli, IndexSetShowAndImportWithItsReport) {
    indices();
    // The two-digit year 24 is read as 2024. Months without an index print 0, and set ones print
    // four decimals with a decimal comma.
    const CliRun shown = run("index show 24");
    EXPECT_EQ(shown.status, 0);
    EXPECT_NE(shown.out.find("Enero\t100,0000\nFebrero\t0\nMarzo\t200,0000\n"), std::string::npos)
        << shown.out;
    // This file has a header line, semicolons and a decimal comma. March already holds 200 and
    // counts as unchanged, and April is new, so the report gives one changed and one unchanged.
    std::ofstream(dir.file("ipc.csv")) << "anio;mes;indice\n2024;3;200\n2024;4;210,55\n";
    const CliRun dry = run("index import '" + dir.file("ipc.csv") + "' --dry-run");
    EXPECT_EQ(dry.out, "04/2024: sin índice -> 210,5500\n1 mes(es) agregado(s) o cambiado(s), "
                       "1 sin cambios\n");
    EXPECT_EQ(run("index show 2024").out.find("Abril\t210"), std::string::npos);
    // '-' reads the CSV from standard input. This text uses commas as separators and a decimal
    // point.
    const CliRun fromStdin = run("index import -", {{}, "2024,4,210.55\n2024,2,150\n"});
    EXPECT_EQ(fromStdin.status, 0) << fromStdin.err;
    EXPECT_NE(
        run("index show 2024").out.find("Febrero\t150,0000\nMarzo\t200,0000\nAbril\t210,5500"),
        std::string::npos);
    const CliRun bad = run("index import -", {{}, "2024,5,300\n2024,13,1\n"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("Línea 2: el mes debe ser de 1 a 12"), std::string::npos) << bad.err;
    EXPECT_NE(run("index show 2024").out.find("Mayo\t0\n"), std::string::npos);
}

TEST_F(CurrencyCli, CurrenciesAndRates) {
    EXPECT_EQ(run("currency set 2 Dólares").status, 0);
    EXPECT_EQ(run("currency set 3 NombreDemasiadoLargo").status, 2);
    // All five currency slots are listed, and unnamed ones show an empty name.
    EXPECT_EQ(run("currency list").out, "1\tPesos\n2\tDólares\n3\t\n4\t\n5\t\n");
    EXPECT_EQ(run("rate add 01/03/2024 --moneda2 100").status, 0);
    EXPECT_EQ(run("rate add 01/04/2024 --moneda2 1.200,5").status, 0);
    const CliRun twice = run("rate add 01/04/2024 --moneda2 7");
    EXPECT_EQ(twice.status, 2);
    EXPECT_NE(twice.err.find("Ya existe una cotización con esa fecha"), std::string::npos);
    EXPECT_EQ(run("rate add 02/04/2024 --moneda2 -1").status, 2);
    // Each row is the date followed by one column per currency 1 to 5. Only currency 2 has rates,
    // and 1.200,5 reads back as 1.200,5000.
    EXPECT_EQ(run("rate list").out,
              "01/03/2024\t\t100,0000\t\t\t\n01/04/2024\t\t1.200,5000\t\t\t\n");
    EXPECT_EQ(run("rate delete 01/04/2024").status, 0);
    EXPECT_EQ(run("rate delete 01/04/2024").status, 2);
}

TEST_F(CurrencyCli, ReiGenerateOnceAndRefusedWithoutIndices) {
    // With no indices the command names the months it needs: December as the closing month, and
    // March, the month of the only entry.
    const CliRun missing = run("rei generate --anio 2024");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("Faltan índices de inflación: Diciembre de 2024 (cierre), Marzo de "
                               "2024"),
              std::string::npos)
        << missing.err;
    indices();
    const CliRun generated = run("rei generate --anio 2024");
    EXPECT_EQ(generated.status, 0) << generated.err;
    EXPECT_EQ(generated.out, "1101\t30,00\t\n9101\t\t30,00\n");
    const CliRun again = run("rei generate --anio 2024 --mes 12");
    EXPECT_EQ(again.status, 2);
    // A second generation is refused because its entry, number 9999998, already exists.
    EXPECT_NE(again.err.find("El asiento 9999998 ya existe"), std::string::npos);
    EXPECT_EQ(cli("check --exercise Libros --home '" + dir.path().string() + "'").status, 0);
}

TEST_F(CurrencyCli, AdjustedConvertedAndRateReports) {
    indices();
    ASSERT_EQ(run("currency set 2 Dólares").status, 0);
    ASSERT_EQ(run("rate add 01/03/2024 --moneda2 100").status, 0);
    const std::string home;
    ASSERT_EQ(report("ajustado", "pdf", "a.pdf", "--anio 2024" + home).status, 0);
    expectAll(pdfText("a.pdf"), {"BALANCE AJUSTADO", "Desde el 01/01/2024 Hasta el 31/12/2024",
                                 "Índice de Diciembre de", "2024: 260,0000", "130,00"});
    ASSERT_EQ(report("planilla", "pdf", "p.pdf", "--anio 2024" + home).status, 0);
    expectAll(pdfText("p.pdf"), {"PLANILLA DE AJUSTE", "1101", "Marzo 2024", "200,0000", "1,3000",
                                 "130,00", "30,00", "Total de la cuenta"});
    // The 01/03/2024 rate of 100 applies to the 15/03/2024 entry, so its 100 converts to 1,00.
    ASSERT_EQ(report("convertido", "pdf", "c.pdf", "--moneda 2" + home).status, 0);
    expectAll(pdfText("c.pdf"), {"BALANCE CONVERTIDO", "Convertido a Dólares", "1,00"});
    // Currency 3 has no rate, so the report is refused and names the entry's date.
    const CliRun noRate = report("convertido", "pdf", "d.pdf", "--moneda 3" + home);
    EXPECT_EQ(noRate.status, 2);
    EXPECT_NE(noRate.err.find("No hay cotización de la moneda 3 para: 15/03/2024"),
              std::string::npos)
        << noRate.err;
    ASSERT_EQ(
        report("cotizaciones", "pdf", "r.pdf", "--anio-desde 2024 --anio-hasta 2024" + home).status,
        0);
    expectAll(pdfText("r.pdf"), {"LISTADO DE COTIZACIONES DE MONEDAS", "Dólares", "SIN NOMBRE",
                                 "01/03/2024", "100,0000"});
    EXPECT_EQ(
        report("cotizaciones", "pdf", "s.pdf", "--anio-desde 2025 --anio-hasta 2024" + home).status,
        2);
}

} // namespace
} // namespace zorv::test
