// zorv-cli entry end to end: entries added from the text format come back from `show` in
// that format; each posting rule refuses with the editor's Spanish message and saves
// nothing; delete asks for --yes; and two processes saving 1 000 entries each into one
// exercise lose and duplicate nothing, every clash reported with the number's message.
#include "cli_run.h"
#include "jet/database.h"
#include "jet/defaults.h"
#include "support/sql_script.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using zorv::test::CliRun;

// An exercise for 2024 made by `zorv-cli template`, with a small chart and two types.
class EntryCli : public testing::Test {
protected:
    // The template's exercise gets the 2024 period and account 1 with IMPUTABLE = 1, which the
    // refusals treat as a grouping account. It also gets four postable accounts and the types FC
    // and AG.
    void SetUp() override {
        ASSERT_EQ(cli("template '" + file + "'").status, 0);
        for (const char* statement :
             {"UPDATE Opciones SET EjerFecha1 = #1/1/2024#, EjerFecha2 = #12/31/2024#",
              "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('1', 'Activo', 1)",
              "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('1101', 'Caja', 0)",
              "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('1102', 'Banco', 0)",
              "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('2101', 'Proveedores', "
              "0)",
              "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('5101', 'Compras', 0)",
              "INSERT INTO TipoComp (Codigo, Nombre, Agrupa) VALUES ('FC', 'Factura', 'N')",
              "INSERT INTO TipoComp (Codigo, Nombre, Agrupa) VALUES ('AG', 'Agrupador', 'S')"})
            sql(statement);
    }

    // Runs zorv-cli with `args` (already quoted for the shell).
    CliRun cli(const std::string& args) { return zorv::test::runCli(dir, args); }
    // Appends --db with the exercise path single-quoted, since the whole string goes through the
    // shell.
    CliRun entry(const std::string& args) { return cli("entry " + args + " --db '" + file + "'"); }
    // Each call overwrites entries.txt, so only the latest text is added.
    CliRun add(const std::string& text) {
        write("entries.txt", text);
        return entry("add '" + dir.file("entries.txt") + "'");
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir.file(name)) << text;
    }
    // Opens the exercise anew with the default password for each statement, between zorv-cli runs.
    void sql(const std::string& statement) {
        auto db = jet::Database::open(file, {.password = jet::kDefaultDatabasePassword});
        db->execute(statement);
    }
    // Each row of `statement` as its columns' texts joined by "|".
    std::vector<std::string> rows(const std::string& statement) {
        auto db = jet::Database::open(file, {.password = jet::kDefaultDatabasePassword});
        std::vector<std::string> out;
        jet::Cursor c = db->query(statement);
        while (c.next()) {
            std::string row;
            // Columns are joined with '|' and a null is written as NULL, so rows compare as plain
            // strings such as "1102|250,5|0".
            for (int i = 0; i < int(c.columns().size()); ++i)
                row += (i ? "|" : "") +
                       (c.value(i).isNull() ? std::string("NULL") : c.value(i).toText());
            out.push_back(row);
        }
        return out;
    }

    // dir is declared before file because file is initialized from dir.file(...), and members are
    // built in declaration order.
    zorv::test::TempDir dir;
    const std::string file = dir.file("Empresa2024.mdb");
};

// Entries are separated by a blank line, and '#' starts a comment. Each posting line is account |
// debit | credit | detail. The first entry has no number and gets the next free one (2 here),
// while the second asks for 9. The lowercase type fc comes back as FC.
const char* const kTwoEntries = "# compras de marzo\n"
                                "fecha: 15/03/2024\n"
                                "tipo: fc\n"
                                "detalle: Compra de mercaderías\n"
                                "5101 | 1.000,005 |  | Mercaderías\n"
                                "2101 |  | 1000 | Proveedor SA\n"
                                "\n"
                                "asiento: 9\n"
                                "fecha: 16/03/2024\n"
                                "detalle: Depósito\n"
                                "1102 | 250,5\n"
                                "1101 | | 250,50\n";

TEST_F(EntryCli, AddsEntriesAndShowsThemInTheSameFormat) {
    const CliRun added = add(kTwoEntries);
    ASSERT_EQ(added.status, 0) << added.err;
    // Each saved entry's number is printed on its own line with seven digits.
    EXPECT_EQ(added.out, "0000002\n0000009\n");
    const CliRun shown = entry("show 2");
    ASSERT_EQ(shown.status, 0) << shown.err;
    // Show adds the seven-digit number line and a closing '# totales' line with the debit and
    // credit sums.
    EXPECT_EQ(shown.out, "asiento: 0000002\n"
                         "fecha: 15/03/2024\n"
                         "tipo: FC\n"
                         "detalle: Compra de mercaderías\n"
                         "5101 | 1.000,00 |  | Mercaderías\n" // typed amounts keep two decimals
                         "2101 |  | 1.000,00 | Proveedor SA\n"
                         "# totales: 1.000,00 | 1.000,00\n");
    // The counter in Numeros holds 9, the highest number saved so far.
    EXPECT_EQ(rows("SELECT Asiento FROM Numeros"), std::vector<std::string>{"9"});
}

TEST_F(EntryCli, ShownEntryAddsBackUnderANewNumber) {
    ASSERT_EQ(add(kTwoEntries).status, 0);
    const std::string shown = entry("show 9").out;
    // Without its number line, the shown text is added as a new entry and gets 10, the number
    // after the counter's 9.
    const CliRun again = add(std::regex_replace(shown, std::regex("asiento: 0000009\n"), ""));
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, "0000010\n");
    // Stored amounts read back as 250,5, and the lines keep their order by ID.
    EXPECT_EQ(rows("SELECT Cuenta, Debe, Haber FROM Asientos_Items WHERE Asiento = 10 ORDER BY ID"),
              (std::vector<std::string>{"1102|250,5|0", "1101|0|250,5"}));
}

// name becomes the test's suffix through the lambda at the end of the instantiation.
struct RefusalCase {
    const char* name;
    const char* text;
    const char* message;
};

class EntryCliRefusals : public EntryCli, public testing::WithParamInterface<RefusalCase> {};

TEST_P(EntryCliRefusals, SayWhyAndSaveNothing) {
    // One sound entry, number 2, is saved first. It makes number 2 taken for GivenNumberTaken, and
    // the counts of 1 entry and 2 lines show that the refused text added nothing.
    ASSERT_EQ(add("asiento: 2\nfecha: 01/03/2024\n1101 | 5\n2101 | | 5\n").status, 0);
    const CliRun run = add(GetParam().text);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(rows("SELECT Count(*) FROM Asientos"), std::vector<std::string>{"1"});
    EXPECT_EQ(rows("SELECT Count(*) FROM Asientos_Items"), std::vector<std::string>{"2"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EntryCliRefusals,
    testing::Values(
        RefusalCase{"UnknownAccount", "fecha: 01/03/2024\n9999 | 5\n2101 | | 5\n",
                    "renglón 1: El código no existe en el plan de cuentas (cuenta 9999)"},
        RefusalCase{"GroupingAccount", "fecha: 01/03/2024\n1 | 5\n2101 | | 5\n",
                    "renglón 1: La cuenta no debe ser una cuenta agrupadora (cuenta 1)"},
        RefusalCase{"AmountWithoutAccount", "fecha: 01/03/2024\n1101 | 5\n | | 5\n",
                    "renglón 2: tiene importe y no tiene cuenta"},
        RefusalCase{"NumberBeyondTheRange",
                    "asiento: 99999999999\nfecha: 01/03/2024\n1101 | 5\n2101 | | 5\n",
                    "El número de asiento 99999999999 está fuera del rango de los asientos"},
        RefusalCase{"ClosingEntryNumber",
                    "asiento: 9999999\nfecha: 01/03/2024\n1101 | 5\n2101 | | 5\n",
                    "reservado para el asiento de cierre"},
        RefusalCase{"OverflowingTotals",
                    "fecha: 01/03/2024\n1101 | 900000000000000\n1102 | 900000000000000\n"
                    "2101 | | -44674407370955,16\n",
                    "renglón 2: los totales exceden el rango de la moneda"},
        RefusalCase{"UnknownType", "fecha: 01/03/2024\ntipo: ZZ\n1101 | 5\n2101 | | 5\n",
                    "El Tipo de Asiento no existe"},
        RefusalCase{"OutsideThePeriod", "fecha: 01/01/2025\n1101 | 5\n2101 | | 5\n",
                    "No se respetan las fechas configuradas para el ejercicio"},
        RefusalCase{"Unbalanced", "fecha: 01/03/2024\n1101 | 5\n2101 | | 4,99\n",
                    "El total del DEBE debe ser igual al total del HABER"},
        RefusalCase{"NoDebit", "fecha: 01/03/2024\n2101 | | 5\n", "el total del DEBE es 0"},
        RefusalCase{"GivenNumberTaken", "asiento: 2\nfecha: 01/03/2024\n1101 | 7\n2101 | | 7\n",
                    "El número de asiento 0000002 ya existe. Nuevo número asignado: 0000003. Intente "
                    "grabar nuevamente"},
        RefusalCase{"UnreadableAmount", "fecha: 01/03/2024\n1101 | 1e3\n2101 | | 5\n",
                    "Línea 2: no se entiende"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EntryCli, DeleteAsksForYesAndReleasesGroupedEntries) {
    ASSERT_EQ(add(kTwoEntries).status, 0);
    // Entry 9 is marked as a grouping entry and entry 2 as grouped into it, so deleting 9 must
    // release 2.
    sql("UPDATE Asientos SET Agrupado = 'S' WHERE Asiento = 9");
    sql("UPDATE Asientos SET IdAgrupado = 9 WHERE Asiento = 2");
    EXPECT_EQ(entry("delete 9").status, 2);
    const CliRun removed = entry("delete 9 --yes");
    ASSERT_EQ(removed.status, 0) << removed.err;
    // Entry 2 remains, with IdAgrupado reset to 0.
    EXPECT_EQ(rows("SELECT Asiento, IdAgrupado FROM Asientos"), std::vector<std::string>{"2|0"});
    EXPECT_EQ(rows("SELECT Count(*) FROM Asientos_Items WHERE Asiento = 9"),
              std::vector<std::string>{"0"});
    // Deleting 9 again fails with the missing-number message, and showing it fails too.
    const CliRun missing = entry("delete 9 --yes");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("Número de Asiento Inexistente"), std::string::npos);
    EXPECT_EQ(entry("show 9").status, 2);
}

// --- two processes at once -------------------------------------------------------------

constexpr int kPerProcess = 1000;

// Entry `seq` of process `who`: 2 to 4 lines, the last crediting the sum of the others.
std::string entryText(char who, int seq) {
    std::ostringstream text;
    // 1 + seq % 3 gives 1 to 3 debit lines plus one credit, and the day 1 + seq % 28 always falls
    // within March.
    const int debits = 1 + seq % 3;
    long total = 0;
    // The detail who-seq, such as A-5, is unique per entry and is parsed back when the saved rows
    // are checked.
    text << "fecha: " << (1 + seq % 28) << "/03/2024\ndetalle: " << who << "-" << seq << "\n";
    for (int l = 1; l <= debits; ++l) {
        // Each debit is 100 × seq + l cents, so seq 5 gives 501, 502 and 503, a total of 1506.
        const long cents = 100L * seq + l;
        total += cents;
        // Odd l debits 5101 and even l debits 1102. Cents below 10 get a leading 0, so 501 prints
        // 5,01 and the credit of 1506 prints 15,06.
        text << (l % 2 ? "5101" : "1102") << " | " << cents / 100 << ","
             << (cents % 100 < 10 ? "0" : "") << cents % 100 << "\n";
    }
    text << "2101 | | " << total / 100 << "," << (total % 100 < 10 ? "0" : "") << total % 100
         << "\n\n";
    return text.str();
}

TEST_F(EntryCli, TwoProcessesSaveEveryEntryOnceUnderItsOwnNumber) {
    for (char who : {'A', 'B'}) {
        std::string text;
        for (int seq = 0; seq < kPerProcess; ++seq)
            text += entryText(who, seq);
        write(std::string(1, who) + ".txt", text);
    }
    // Both at once, each adding its file's entries to the same exercise.
    std::vector<zorv::test::CliProcess> started;
    for (const char* w : {"A", "B"})
        started.push_back(zorv::test::startCli(
            dir, {"entry", "add", dir.file(std::string(w) + ".txt"), "--db", file}, {}, w));
    std::map<std::string, zorv::test::CliRun> runs;
    for (std::size_t i = 0; i < started.size(); ++i)
        runs[i == 0 ? "A" : "B"] = zorv::test::finishCli(started[i]);
    std::set<std::string> printed;
    for (const auto& [w, run] : runs) {
        EXPECT_EQ(run.status, 0) << run.err;
        std::istringstream out(run.out);
        for (std::string n; std::getline(out, n);)
            EXPECT_TRUE(printed.insert(n).second) << "printed twice: " << n;
    }
    // Numbers 2 to 2001, each entry once, whole and balanced.
    const auto headers = rows("SELECT a.Asiento, a.Detalle, Count(i.ID), Sum(i.Debe), Sum(i.Haber) "
                              "FROM Asientos AS a LEFT JOIN Asientos_Items AS i ON a.Asiento = "
                              "i.Asiento GROUP BY a.Asiento, a.Detalle ORDER BY a.Asiento");
    // There is one header row per entry of both files: 2000 in all.
    ASSERT_EQ(headers.size(), std::size_t(2 * kPerProcess));
    EXPECT_EQ(printed.size(), headers.size());
    std::set<std::string> details;
    for (std::size_t i = 0; i < headers.size(); ++i) {
        std::vector<std::string> cell;
        std::istringstream row(headers[i]);
        for (std::string c; std::getline(row, c, '|');)
            cell.push_back(c);
        ASSERT_EQ(cell.size(), 5u) << headers[i];
        // Numbers run without gaps from 2, so row i holds number i + 2.
        EXPECT_EQ(cell[0], std::to_string(i + 2));
        EXPECT_TRUE(details.insert(cell[1]).second) << "saved twice: " << cell[1];
        // The detail is who-seq, so skipping its first two characters gives seq back: "B-17"
        // yields 17.
        const int seq = std::stoi(cell[1].substr(2));
        // An entry for seq has 1 + seq % 3 debits plus one credit, so 2 + seq % 3 lines show it
        // was saved whole.
        EXPECT_EQ(cell[2], std::to_string(2 + seq % 3)) << headers[i];
        EXPECT_EQ(cell[3], cell[4]) << headers[i];
    }
    // Every clash was told, and told of a number the other process had saved.
    const std::regex told(
        "El número de asiento (\\d+) ya existe\\. Nuevo número asignado: (\\d{8})\\.");
    for (const auto& [w, run] : runs) {
        const std::string& err = run.err;
        for (std::sregex_iterator m(err.begin(), err.end(), told), end; m != end; ++m)
            EXPECT_EQ(printed.count(std::string(7 - (*m)[1].length(), '0') + (*m)[1].str()), 1u);
    }
    // The counter ends at 2001, the last number used.
    EXPECT_EQ(rows("SELECT Asiento FROM Numeros"), std::vector<std::string>{"2001"});
    const CliRun check = cli("check --db '" + file + "'");
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_EQ(check.out, "");
}

// --- zorv-cli check -----------------------------------------------------------------------

TEST_F(EntryCli, CheckOfASoundExercisePrintsNothing) {
    ASSERT_EQ(add(kTwoEntries).status, 0);
    const CliRun check = cli("check --db '" + file + "'");
    EXPECT_EQ(check.status, 0) << check.err;
    // A sound exercise makes check print nothing on either stream.
    EXPECT_EQ(check.out, "");
    EXPECT_EQ(check.err, "");
}

// Entries 2 to 8 saved sound, then each spoiled in its own way behind the store's back.
TEST_F(EntryCli, CheckListsEachProblemOnce) {
    // Entries 2 to 8 each debit 10 to 1101 and credit 10 to 2101. The updates below spoil 2 to 7,
    // each in a different way, and leave 8 sound.
    std::string text;
    for (int n = 2; n <= 8; ++n)
        text += "asiento: " + std::to_string(n) + "\nfecha: 01/03/2024\n1101 | 10\n2101 | | 10\n\n";
    ASSERT_EQ(add(text).status, 0);
    // Entry 2 loses its balance, 3 loses the credit's account, 4 gets an unknown account and 5
    // gets grouping account 1. Entry 6 points at a missing grouping entry 77 and entry 7
    // overflows. A header numbered 12345678 is added beyond the range, and the counter is set back
    // to 8.
    for (const char* statement :
         {"UPDATE Asientos_Items SET Haber = 9.99 WHERE Asiento = 2 AND Cuenta = '2101'",
          "UPDATE Asientos_Items SET Cuenta = '' WHERE Asiento = 3 AND Cuenta = '2101'",
          "UPDATE Asientos_Items SET Cuenta = '9999' WHERE Asiento = 4 AND Cuenta = '1101'",
          "UPDATE Asientos_Items SET Cuenta = '1' WHERE Asiento = 5 AND Cuenta = '1101'",
          "UPDATE Asientos SET IdAgrupado = 77 WHERE Asiento = 6",
          // 900 000 000 000 000 twice wraps round to the negative credit.
          "UPDATE Asientos_Items SET Debe = 900000000000000 WHERE Asiento = 7",
          "UPDATE Asientos_Items SET Haber = -44674407370955.1616, Debe = 900000000000000 "
          "WHERE Asiento = 7 AND Cuenta = '2101'",
          "INSERT INTO Asientos (Asiento, Fecha) VALUES (12345678, #3/1/2024#)",
          "UPDATE Numeros SET Asiento = 8"})
        sql(statement);
    const CliRun check = cli("check --db '" + file + "'");
    // Check reports problems on standard output with status 2 and leaves standard error empty.
    EXPECT_EQ(check.status, 2);
    EXPECT_EQ(check.err, "");
    // Line problems come first, per entry in number order. Then come the exercise-wide sum spoiled
    // by entry 7, the out-of-range number, the dangling grouping and the counter. The unbalanced
    // amounts show four decimals.
    EXPECT_EQ(
        check.out,
        "Asiento 0000002: El total del DEBE (10,0000) debe ser igual al total del HABER "
        "(9,9900)\n"
        "Asiento 0000003, renglón 2: tiene importe y no tiene cuenta\n"
        "Asiento 0000004, renglón 1: El código no existe en el plan de cuentas (cuenta 9999)\n"
        "Asiento 0000005, renglón 1: La cuenta no debe ser una cuenta agrupadora (cuenta 1)\n"
        "Asiento 0000007, renglón 2: los totales exceden el rango de la moneda\n"
        "la suma de los importes del ejercicio excede el rango de la moneda\n"
        "Asiento 12345678: el número está fuera del rango de los asientos (1 a 9999999)\n"
        "Asiento 0000006: está agrupado en el asiento 0000077, que no existe\n"
        "el contador de asientos (Numeros) dice 8 y el último asiento es el 12345678\n");
}

} // namespace
