// zorv-cli's year end from end to end: the closing entry of one exercise, the opening entry
// of the next from it, the book check clean on both, and the refusals' exit status.
#include "cli_run.h"
#include "jet/database.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace zorv::test {
namespace {

// The same chart goes into both exercises. IMPUTABLE 1 marks '1' as a grouping account and 0 marks
// the other four as postable. Tipo 1 puts only 4101 Ventas in the result kind, so it is the one
// balance folded into 3101 at year end rather than carried. The 'CI' row is the voucher type the
// closing tests pass with --type CI.
const char* const kChart[] = {
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('1', 'Activo', 1)",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Tipo) VALUES ('1101', 'Caja', 0, 0)",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Tipo) VALUES ('2101', 'Proveedores', "
    "0, 0)",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Tipo) VALUES ('3101', 'Resultados "
    "acumulados', 0, 0)",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Tipo) VALUES ('4101', 'Ventas', 0, 1)",
    "INSERT INTO TipoComp (Codigo, Nombre, Agrupa) VALUES ('CI', 'Cierre', 'N')",
};

// Builds two exercise files, E2024 and E2025, under Archivos in a temporary home. Only 2024 gets a
// journal entry, so the year-end commands have exactly one year of movement to close and carry
// forward.
class YearEndCli : public testing::Test {
protected:
    void SetUp() override {
        // The template command writes into Archivos, so the folder has to exist first. on() later
        // names the exercise E<year> and passes this directory as --home, which matches these file
        // names.
        std::filesystem::create_directories(dir.path() / "Archivos");
        for (const char* year : {"2024", "2025"}) {
            // An ASSERT here stops SetUp, so no test runs against a year whose file was never
            // created.
            ASSERT_EQ(cli(std::string("template '") + file(year) + "'").status, 0);
            auto db = open(year);
            for (const char* sql : kChart)
                db->execute(sql);
            // Jet date literals are month first, so #12/31/# is the last day of the year.
            // CuentaAper '3101' is the account that receives the folded result, as the expected
            // opening rows show.
            db->execute(std::string("UPDATE Opciones SET CuentaAper = '3101', AsiAper = 0, "
                                    "EjerFecha1 = #01/01/") +
                        year + "#, EjerFecha2 = #12/31/" + year + "#");
        }
        auto db = open("2024");
        // One balanced entry, number 2, dated 1 March. It debits Caja 1500.25 and credits Ventas
        // 1000 and Proveedores 500.25, and 1000 + 500.25 = 1500.25.
        db->execute("INSERT INTO Asientos (Asiento, Fecha, Detalle) VALUES (2, #03/01/2024#, "
                    "'Venta')");
        db->execute("INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber) VALUES "
                    "(2, #03/01/2024#, '1101', 1500.25, 0)");
        db->execute("INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber) VALUES "
                    "(2, #03/01/2024#, '4101', 0, 1000)");
        db->execute("INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber) VALUES "
                    "(2, #03/01/2024#, '2101', 0, 500.25)");
        // Sets the entry counter to 2, the highest entry number written by hand above.
        db->execute("UPDATE Numeros SET Asiento = 2");
    }
    std::string file(const std::string& year) { return dir.file("Archivos/E" + year + ".mdb"); }
    std::unique_ptr<jet::Database> open(const std::string& year) {
        // Each call opens a new connection. Callers drop it, through a temporary or reset(),
        // before the CLI touches the same file.
        return jet::Database::open(file(year), {.password = defaultPassword()});
    }
    CliRun cli(const std::string& args) { return runCli(dir, args); }
    CliRun on(const std::string& year, const std::string& args) {
        // The exercise and home flags go after the command's own arguments on every per-year call.
        return cli(args + " --exercise E" + year + " --home '" + dir.path().string() + "'");
    }
    // Returns one string per result row, with the columns joined by '|'. toText writes decimals
    // with a comma, for example 1500,25, and an empty cell comes out as nothing between the bars.
    std::vector<std::string> rows(const std::string& year, const std::string& sql) {
        std::vector<std::string> out;
        auto db = open(year);
        jet::Cursor c = db->query(sql);
        while (c.next()) {
            std::string row;
            for (int i = 0; i < int(c.columns().size()); ++i)
                row += (i ? "|" : "") + c.value(i).toText();
            out.push_back(row);
        }
        return out;
    }
    TempDir dir;
};

TEST_F(YearEndCli, ClosesOneYearAndOpensTheNextWithBothBooksClean) {
    // The closing has to run first, because the opening reads its balances from the closed 2024
    // exercise.
    const CliRun closing = on("2024", "closing generate --type CI");
    ASSERT_EQ(closing.status, 0) << closing.err;
    EXPECT_NE(closing.out.find("El asiento ha sido generado"), std::string::npos);
    const CliRun opening = on("2025", "opening generate --from E2024");
    ASSERT_EQ(opening.status, 0) << opening.err;
    // The opening is entry 1. Caja and Proveedores keep their balances, and Ventas' 1000 credit
    // lands on 3101, so 1500,25 = 500,25 + 1000 still balances.
    EXPECT_EQ(rows("2025", "SELECT Asiento, Cuenta, Debe, Haber FROM Asientos_Items ORDER BY ID"),
              (std::vector<std::string>{"1|1101|1500,25|0", "1|2101|0|500,25", "1|3101|0|1000"}));
    EXPECT_EQ(on("2024", "check").status, 0);
    EXPECT_EQ(on("2025", "check").status, 0);
    // Once is enough: a second opening is refused and changes nothing.
    const CliRun again = on("2025", "opening generate --from E2024");
    EXPECT_EQ(again.status, 2);
    EXPECT_NE(again.err.find("Ya existe un asiento de apertura creado"), std::string::npos);
    // The count stays at 3, so the refused run added no lines.
    EXPECT_EQ(rows("2025", "SELECT Count(*) FROM Asientos_Items"), std::vector<std::string>{"3"});
}

TEST_F(YearEndCli, RefusalsExitWithTheReasonAndChangeNothing) {
    struct Case {
        const char* year;
        const char* args;
        const char* reason;
    };
    // Each refusal is checked only by status 2 and a piece of its stderr text. One case is a
    // missing --type, one an unknown type, and one an opening before 2024 has any closing. One
    // opens from the exercise itself, and one names an exercise with no file.
    const Case cases[] = {
        {"2024", "closing generate --type ZZ", "Tipo de comprobante inexistente"},
        {"2024", "closing generate", "--type"},
        {"2025", "opening generate --from E2024", "no tiene el asiento '9999999'"},
        {"2025", "opening generate --from E2025", "mismo ejercicio"},
        {"2025", "opening generate --from E2019", "No se pudo abrir el ejercicio E2019"},
    };
    for (const Case& c : cases) {
        const CliRun run = on(c.year, c.args);
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.args << "\n" << run.err;
    }
    // Neither book changed: 2024 still holds only entry 2 and 2025 holds nothing.
    EXPECT_EQ(rows("2024", "SELECT Count(*) FROM Asientos"), std::vector<std::string>{"1"});
    EXPECT_EQ(rows("2025", "SELECT Count(*) FROM Asientos"), std::vector<std::string>{"0"});
}

TEST_F(YearEndCli, AMissingAccountIsListedAndStopsTheOpening) {
    // After the 2024 closing, 2101 is deleted from the 2025 chart. The Proveedores balance of
    // 500,25 then has no account to land in.
    ASSERT_EQ(on("2024", "closing generate --type CI").status, 0);
    open("2025")->execute("DELETE FROM PlanCuentas WHERE Numero = '2101'");
    const std::string pdf = dir.file("faltantes.pdf");
    // --informe writes the list of missing accounts to a PDF, in addition to the error text.
    const CliRun run = on("2025", "opening generate --from E2024 --informe '" + pdf + "'");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("Asiento 9999999, cuenta 2101: 500,25"), std::string::npos) << run.err;
    const std::string txt = dir.file("faltantes.txt");
    // pdftotext has to be installed. The checks read the PDF's visible text, not its bytes.
    ASSERT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + txt + "'").c_str()), 0);
    const std::string listed = readFile(txt);
    EXPECT_NE(listed.find("CUENTAS INEXISTENTES PARA LA APERTURA"), std::string::npos) << listed;
    EXPECT_NE(listed.find("2101"), std::string::npos) << listed;
    EXPECT_NE(listed.find("E2025"), std::string::npos) << listed;
    // One missing account stops the whole opening: 2025 stays empty.
    EXPECT_EQ(rows("2025", "SELECT Count(*) FROM Asientos"), std::vector<std::string>{"0"});
}

TEST_F(YearEndCli, TheWalkChecksFirstThenClosesOpensAndSummarises) {
    const std::string home = " --home '" + dir.path().string() + "'";
    // Clearing CuentaAper in 2025 makes the new exercise fail the walk's checks.
    open("2025")->execute("UPDATE Opciones SET CuentaAper = Null");
    const CliRun refused = cli("year-end --from E2024 --to E2025 --type CI" + home);
    EXPECT_EQ(refused.status, 2);
    // Both problems are reported in one run. The checks gather every reason before refusing
    // instead of stopping at the first.
    for (const char* reason : {"Falta el asiento R.E.I. 9999998",
                               "Ejercicio nuevo: La cuenta definida como Cuenta de Apertura"})
        EXPECT_NE(refused.err.find(reason), std::string::npos) << reason << "\n" << refused.err;
    // The refusal came before any closing. 2024 has no entry 9999999, the number the opening
    // refusal names as missing.
    EXPECT_EQ(rows("2024", "SELECT Count(*) FROM Asientos WHERE Asiento = 9999999"),
              std::vector<std::string>{"0"});
    open("2025")->execute("UPDATE Opciones SET CuentaAper = '3101'");
    // With the account restored and --sin-rei given, the same walk runs through.
    const CliRun done = cli("year-end --from E2024 --to E2025 --type CI --sin-rei" + home);
    ASSERT_EQ(done.status, 0) << done.err;
    // Three closing lines, one each for 1101, 4101 and 2101. Two accounts are carried: Ventas is
    // folded, not carried. The debit total is 1.500,25. Amounts use '.' for thousands and ',' for
    // decimals.
    EXPECT_EQ(done.out, "Asiento de cierre: 3 renglones\n"
                        "Saldos trasladados a la apertura: 2 cuentas, total del Debe 1.500,25\n"
                        "Resultado del ejercicio refundido en la cuenta 3101: 1.000,00\n");
    EXPECT_EQ(rows("2025", "SELECT Cuenta, Debe, Haber FROM Asientos_Items ORDER BY ID"),
              (std::vector<std::string>{"1101|1500,25|0", "2101|0|500,25", "3101|0|1000"}));
    EXPECT_EQ(on("2024", "check").status, 0);
    EXPECT_EQ(on("2025", "check").status, 0);
    // The walk is refused on the second run because the opening already exists.
    const CliRun again = cli("year-end --from E2024 --to E2025 --type CI --sin-rei" + home);
    EXPECT_EQ(again.status, 2);
    EXPECT_NE(again.err.find("Ya existe un asiento de apertura creado"), std::string::npos);
}

TEST_F(YearEndCli, TheIncomeStatementDesignTravelsAndItsReportIsWritten) {
    auto db = open("2024");
    // Concept 1 adds account 4101 and concept 2 subtracts the grouping account '1'. Each Items row
    // ties one account to one concept.
    db->execute("INSERT INTO EstadoResultados (CodConcepto, NombreConcepto, Operacion, Posicion, "
                "Nivel) VALUES (1, 'Ventas', '+', 1, 1)");
    db->execute("INSERT INTO EstadoResultados (CodConcepto, NombreConcepto, Operacion, Posicion, "
                "Nivel) VALUES (2, 'Resultado', '-', 2, 2)");
    db->execute("INSERT INTO EstadoResultados_Items (CodConcepto, Subcuenta) VALUES (1, '4101')");
    db->execute("INSERT INTO EstadoResultados_Items (CodConcepto, Subcuenta) VALUES (2, '1')");
    // The connection is released before the CLI opens the same file.
    db.reset();
    const CliRun imported = on("2025", "income-statement import --from E2024");
    ASSERT_EQ(imported.status, 0) << imported.err;
    const CliRun shown = on("2025", "income-statement export");
    // The export has one tab-separated line per concept and account pair, so a concept with two
    // accounts prints twice.
    EXPECT_EQ(shown.out, "CodConcepto\tNombreConcepto\tOperacion\tPosicion\tNivel\tSubcuenta\n"
                         "1\tVentas\t+\t1\t1\t4101\n2\tResultado\t-\t2\t2\t1\n");
    const std::string html = dir.file("resultados.html");
    const CliRun page = on("2024", "report resultados --format html --out '" + html + "'");
    ASSERT_EQ(page.status, 0) << page.err;
    const std::string text = readFile(html);
    // With no --desde the report covers the exercise dates set in SetUp, shown day first.
    EXPECT_NE(text.find("Fechas 01/01/2024  hasta 31/12/2024"), std::string::npos) << text;
    EXPECT_NE(text.find("<font size=4>-1.000,00</font>"), std::string::npos) << text;
    const std::string pdf = dir.file("resultados.pdf");
    const CliRun printed =
        on("2024", "report resultados --format pdf --desde 01/02/2024 --out '" + pdf + "'");
    ASSERT_EQ(printed.status, 0) << printed.err;
    // A PDF file starts with the bytes "%PDF".
    EXPECT_EQ(readFile(pdf).substr(0, 4), "%PDF");
    // What the page shows, title and dates included (a title left in the head shows nothing).
    const std::string txt = dir.file("resultados.txt");
    ASSERT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + txt + "'").c_str()), 0);
    const std::string shownText = readFile(txt);
    for (const char* wanted :
         {"Estado de Resultados", "Fechas 01/02/2024 hasta 31/12/2024", "Ventas"})
        EXPECT_NE(shownText.find(wanted), std::string::npos) << wanted << "\n" << shownText;
    const CliRun wrong =
        on("2024", "report resultados --format html --desde 31/02/2024 --out '" + html + "'");
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("La Fecha Ingresada en el Campo Desde es Inválida"),
              std::string::npos);
}

// The design changed one concept at a time, with the window's rules: each step's exit status
// and what it says, then the design left behind.
TEST_F(YearEndCli, TheDesignIsChangedOneConceptAtATime) {
    // One CLI call on the 2024 design, with its expected exit status.
    struct Step {
        const char* args;
        int status;
        const char* said; // in the output or the errors
    };
    // Steps run in order against the same file, so the numbers and contents depend on earlier
    // steps. For example, the two adds become concepts 1 and 2. The --operation value is accepted
    // as RESTA or resta and stored as '-'.
    const Step steps[] = {
        {"add --name Ventas --item 4101 --position 1", 0, "Concepto 1 guardado"},
        {"add --name Otros --item 9999", 2, "Cuenta Contable inexistente: 9999"},
        {"add --item 4101", 2, "Falta la descripción (--name)."},
        {"add --name Bruto --item 1101 --operation RESTA --position 2", 0, "Concepto 2 guardado"},
        {"modify 1 --item 4101 --item 1 --operation resta", 0, "Concepto 1 guardado"},
        {"modify 2 --position 1000", 2, "Valor no válido para --position."},
        {"modify 7 --name Nada", 2, "El concepto 7 no existe."},
        {"delete 2", 2, "agregue --yes"},
        {"delete 2 --yes", 0, "Concepto 2 eliminado"},
    };
    for (const Step& step : steps) {
        const CliRun run = on("2024", std::string("income-statement ") + step.args);
        EXPECT_EQ(run.status, step.status) << step.args << "\n" << run.err;
        EXPECT_NE((run.out + run.err).find(step.said), std::string::npos) << step.args << "\n"
                                                                          << run.out << run.err;
    }
    // After the steps, concept 2 is deleted. Concept 1 carries '-' and the two accounts that
    // modify gave it, 4101 and 1.
    EXPECT_EQ(on("2024", "income-statement export").out,
              "CodConcepto\tNombreConcepto\tOperacion\tPosicion\tNivel\tSubcuenta\n"
              "1\tVentas\t-\t1\t1\t4101\n1\tVentas\t-\t1\t1\t1\n");
}

} // namespace
} // namespace zorv::test
