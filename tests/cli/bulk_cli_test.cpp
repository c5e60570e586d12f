// zorv-cli group, entry delete by range and account renumber end to end: what each prints and
// its exit status, the confirmation they ask for, and arguments refused before anything is
// written.
#include "bulk_book.h"
#include "core/journal/book_check.h"

#include <gtest/gtest.h>

namespace zorv::test {
namespace {

// Runs group, range-based entry delete and account renumber against a fresh bulk book with two
// sales a month, so 36 entries numbered 1 to 36. cli() appends --db for the book to each command.
// rows() reads query results as column values joined by '|'. book() snapshots every entry line
// with its grouping marks, to prove a refusal changed nothing, and clean() runs the book check
// after each change.
class BulkCli : public testing::Test {
protected:
    // Two sales a month give 3 entries per month, so March holds entries 7, 8 and 9.
    void SetUp() override { writeBulkBook(dir, file, 2); }
    CliRun cli(const std::string& args) { return runCli(dir, args + " --db '" + file + "'"); }
    std::vector<std::string> rows(const std::string& sql) {
        auto db = openBook(file);
        // The qualified name reaches the free rows function that this member of the same name
        // hides.
        return test::rows(*db, sql);
    }
    std::vector<std::string> book() {
        return rows("SELECT a.Asiento, a.Agrupado, a.IdAgrupado, i.Cuenta, i.Debe, i.Haber FROM "
                    "Asientos a, Asientos_Items i WHERE a.Asiento = i.Asiento ORDER BY i.ID");
    }
    bool clean() {
        auto db = openBook(file);
        return checkBook(*db).empty();
    }

    TempDir dir;
    // Declared after dir, so dir exists when file is built from it.
    const std::string file = dir.file("Bulk.mdb");
};

TEST_F(BulkCli, GroupGeneratesOncePerPeriodAndDeletesWithYes) {
    // March's two sales, each 121 / 100 / 21, sum to 242 / 200 / 42. The grouping entry is dated
    // at the period's end and gets the next free number, 37, printed with seven digits.
    const CliRun made = cli("group generate --from 01/03/2024 --to 31/03/2024 --type va");
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.out, "0000037\n");
    EXPECT_EQ(rows("SELECT Fecha, Detalle FROM Asientos WHERE Asiento = 37"),
              std::vector<std::string>{"31/03/2024|Ventas agrupadas "});
    EXPECT_EQ(rows("SELECT Cuenta, Debe, Haber FROM Asientos_Items WHERE Asiento = 37 ORDER BY ID"),
              (std::vector<std::string>{"1101|242|0", "4101|0|200", "2102|0|42"}));

    // With no --type, the second run finds nothing left to group in March, prints nothing and
    // still exits 0.
    const CliRun again = cli("group generate --from 01/03/2024 --to 31/03/2024");
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, "");

    const auto before = book();
    // Without --yes the deletion is refused with exit 2 and the book is unchanged.
    EXPECT_EQ(cli("group delete --from 01/03/2024 --to 31/03/2024").status, 2);
    EXPECT_EQ(book(), before);
    const CliRun removed = cli("group delete --from 01/03/2024 --to 31/03/2024 --yes");
    EXPECT_EQ(removed.status, 0) << removed.err;
    EXPECT_EQ(removed.out, "Se eliminaron 1 asientos agrupadores\n");
    // After the deletion, no entry has IdAgrupado above 0 or Agrupado 'S', so the March sales also
    // lost their marks.
    EXPECT_EQ(rows("SELECT Count(*) FROM Asientos WHERE IdAgrupado > 0 OR Agrupado = 'S'"),
              std::vector<std::string>{"0"});
    EXPECT_TRUE(clean());
}

TEST_F(BulkCli, GroupRefusals) {
    const auto before = book();
    struct Case {
        const char* args;
        const char* err;
    };
    for (const Case& c : {
             Case{"group generate --from 01/03/2024 --to 31/02/2024", "La fecha es incorrecta"},
             Case{"group generate --from 01/03/2024", "Falta --to"},
             Case{"group generate --from 01/03/2024 --to 31/03/2024 --date 01/01/2025",
                  "no está dentro del ejercicio"},
             Case{"group generate --monthly --type ZZ", "Tipo de comprobante inexistente"},
             Case{"group purge --from 01/03/2024 --to 31/03/2024", "Acción o argumentos"},
         }) {
        const CliRun r = cli(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << "\n" << r.err;
    }
    // A template that does not balance the sales: told, nothing saved, exit 2.
    openBook(file)->execute("DELETE FROM Modelos WHERE Cuenta = '2102'");
    const CliRun r = cli("group generate --monthly");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Aviso: El modelo del tipo de asiento agrupador VA"), std::string::npos)
        << r.err;
    EXPECT_EQ(book(), before);
}

TEST_F(BulkCli, EntryDeleteByRangeCountsAndNeedsYes) {
    const auto before = book();
    EXPECT_EQ(cli("entry delete --desde 01/01/2024 --hasta 31/12/2024").status, 2);
    // A --from of 2,5 is not an entry number, so the command is refused even with --yes.
    EXPECT_EQ(
        cli("entry delete --desde 01/01/2024 --hasta 31/12/2024 --from 2,5 --to 3 --yes").status,
        2);
    EXPECT_EQ(cli("entry delete --from 1 --to 3 --yes").status, 2) << "dates are needed";
    EXPECT_EQ(cli("entry delete 5 --desde 01/01/2024 --hasta 31/12/2024 --yes").status, 2)
        << "one number or a range, not both";
    EXPECT_EQ(book(), before);

    // No entry is numbered 0, so the run succeeds and reports 0.
    const CliRun none = cli("entry delete --desde 01/01/2024 --hasta 31/12/2024 --from 0 --to 0 "
                            "--yes");
    EXPECT_EQ(none.status, 0) << none.err;
    EXPECT_EQ(none.out, "Se eliminaron 0 Asientos\n");

    // February and March hold entries 4 to 9, and --from 1 --to 7 narrows that to 4, 5, 6 and 7.
    // Entries 1 to 3 are January's, and 8 lies past the range, so those stay.
    const CliRun some = cli("entry delete --desde 01/02/2024 --hasta 31/03/2024 --from 1 --to 7 "
                            "--yes");
    EXPECT_EQ(some.status, 0) << some.err;
    EXPECT_EQ(some.out, "Se eliminaron 4 Asientos\n");
    EXPECT_NE(some.err.find("Se eliminarán 4 asientos"), std::string::npos) << some.err;
    EXPECT_EQ(rows("SELECT Asiento FROM Asientos WHERE Asiento <= 8 ORDER BY Asiento"),
              (std::vector<std::string>{"1", "2", "3", "8"}));
    EXPECT_TRUE(clean());
}

TEST_F(BulkCli, AccountRenumberMovesTheTextRangeAndNeedsYes) {
    const auto before = book();
    EXPECT_EQ(cli("account renumber --from 1 --to 2 --into 3").status, 2);
    const CliRun grouping = cli("account renumber --from 10 --to 10 --into 1 --yes");
    EXPECT_EQ(grouping.status, 2);
    EXPECT_NE(grouping.err.find("La cuenta no debe ser una cuenta agrupadora"), std::string::npos);
    // An account code made of quotes and SQL words is refused like any code that does not exist.
    EXPECT_EQ(cli("account renumber --from \"'or''='\" --to 2 --into 3 --yes").status, 2);
    EXPECT_EQ(book(), before);

    // The codes compare as text, so 1 to 2 takes 1, 10, 1101, 1102, 1999 and 2, while 20 and 2102
    // sort after "2" and stay.
    const CliRun r = cli("account renumber --from 1 --to 2 --into 3 --yes");
    ASSERT_EQ(r.status, 0) << r.err;
    // 24 sales on 1101, and the purchases on 10, 1102 and 1999 (three months each).
    EXPECT_EQ(r.out, "Cuentas reenumeradas (33 renglones movidos)\n");
    EXPECT_EQ(rows("SELECT Cuenta, Count(*) FROM Asientos_Items GROUP BY Cuenta ORDER BY Cuenta"),
              (std::vector<std::string>{"20|3", "2102|24", "3|33", "4101|24", "5101|12"}));
    // The FC rows for 10 and 1102 join the existing row for 3, and a single FC|3 row is left.
    EXPECT_EQ(rows("SELECT Codigo, Cuenta FROM Modelos WHERE Codigo = 'FC'"),
              std::vector<std::string>{"FC|3"});
    // Subcuentas 1999 and 10 of concept 1 become a single 3, while 20 under concept 2 lies outside
    // the range.
    EXPECT_EQ(rows("SELECT CodConcepto, Subcuenta FROM EstadoResultados_Items ORDER BY 1"),
              (std::vector<std::string>{"1|3", "2|20"}));
    EXPECT_TRUE(clean());
}

} // namespace
} // namespace zorv::test
