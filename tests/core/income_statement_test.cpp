// The income statement: the design's numbering, saving and import, and the report of a
// two-level design with both signs against amounts computed by hand.
#include "core/income_statement/income_statement_design.h"
#include "core/income_statement/income_statement_design_page.h"
#include "core/income_statement/income_statement_report.h"
#include "db_fixtures.h"
#include "journal_fixtures.h"
#include "support/fault_vfs.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

using test::cashSale;
using test::JournalEntry;
using test::JournalFixture;
using Lines = std::vector<std::string>;

// Builds a concept without setting its code, so saving it adds a new concept numbered by the
// design; to rewrite a stored concept, set code or start from design.find, as the tests below do.
Concept conceptOf(const QString& name, int level, QChar operation, qint64 position,
                  QStringList items) {
    Concept c;
    c.name = name;
    c.level = level;
    c.operation = operation;
    c.position = position;
    c.items = std::move(items);
    return c;
}

// --- the design -------------------------------------------------------------------------------

TEST(IncomeStatementDesign, NumbersFollowTheHighestConcept) {
    JournalFixture f;
    IncomeStatementDesign design(f.db(), f.ui);
    EXPECT_EQ(design.nextCode(), 1);
    ASSERT_EQ(design.save(conceptOf(u"Ventas"_s, 1, u'+', 1, {u"4101"_s})).code, 1);
    // Written around the design, so the next number has to come from the highest code in the
    // table: 10 + 1 gives 11, not the 2 that would follow the last save.
    f.db().execute("INSERT INTO EstadoResultados (CodConcepto, NombreConcepto, Nivel) VALUES "
                   "(10, 'Diez', 1)");
    EXPECT_EQ(design.save(conceptOf(u"Compras"_s, 1, u'-', 2, {u"5101"_s})).code, 11);
}

TEST(IncomeStatementDesign, SavingRefusesAndWritesNothing) {
    struct Case {
        const char* name;
        Concept given;
        const char* message;
    };
    // The items are checked against the concept's level: 4999 is refused though the valid 4101
    // comes before it, and at level 2 an item must be the number of an existing concept, so
    // "4101x" and "9" fail with different messages.
    const Case cases[] = {
        {"NoItems", conceptOf(u"Ventas"_s, 1, u'+', 1, {}),
         "Debe ingresar por lo menos un renglón."},
        {"AccountNotInTheChart", conceptOf(u"Ventas"_s, 1, u'+', 1, {u"4101"_s, u"4999"_s}),
         "Cuenta Contable inexistente: 4999"},
        {"ConceptItemThatIsNoNumber", conceptOf(u"Bruto"_s, 2, u'+', 1, {u"4101x"_s}),
         "El renglón \"4101x\" debe ser el número de un concepto del nivel inferior"},
        {"ConceptItemNamingNoConcept", conceptOf(u"Bruto"_s, 2, u'+', 1, {u"9"_s}),
         "Concepto inexistente en un nivel inferior: 9"},
    };
    for (const Case& c : cases) {
        // A fresh fixture per case, so no concept or item left by an earlier case can hide a
        // write.
        JournalFixture f;
        const ConceptResult r = IncomeStatementDesign(f.db(), f.ui).save(c.given);
        EXPECT_EQ(r.status, ConceptResult::Status::Refused) << c.name;
        EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.name;
        // Both tables still empty shows that a refused save leaves no concept row behind, not only
        // no items.
        EXPECT_EQ(f.count("SELECT Count(*) FROM EstadoResultados"), 0) << c.name;
        EXPECT_EQ(f.count("SELECT Count(*) FROM EstadoResultados_Items"), 0) << c.name;
    }
}

// What an item may name depends on its concept's level: an account (grouping ones too, whose
// descendants the statement sums) for level 1, a concept of a lower level above, since only
// those are evaluated before it.
TEST(IncomeStatementDesign, AnItemMustNameWhatItsLevelCountsOn) {
    JournalFixture f;
    IncomeStatementDesign design(f.db(), f.ui);
    // Ventas gets code 1 and Bruto code 2; their positions run the other way, so the lookups below
    // show ordering by position rather than by code.
    design.save(conceptOf(u"Ventas"_s, 1, u'+', 2, {u"4101"_s}));
    design.save(conceptOf(u"Bruto"_s, 2, u'+', 1, {u"1"_s}));
    // One read of the design, passed to checkItem and itemName for every case.
    const std::vector<Concept> concepts = design.concepts();
    struct Case {
        const char* item;
        int level;
        ItemCheck check;
        const char* name;
    };
    // "1" reads as the grouping account Activo at level 1 and as the concept Ventas at level 2;
    // "2" at level 2 is Bruto itself, of the same level and so not below, yet itemName still
    // returns its name.
    const Case cases[] = {
        {"4101", 1, ItemCheck::Fits, "Ventas"},
        {"1", 1, ItemCheck::Fits, "Activo"},
        {"4999", 1, ItemCheck::NoAccount, ""},
        {"1", 2, ItemCheck::Fits, "Ventas"},
        {"2", 2, ItemCheck::NoConceptBelow, "Bruto"},
        {"2", 3, ItemCheck::Fits, "Bruto"},
        {"9", 2, ItemCheck::NoConceptBelow, ""},
        {"x1", 2, ItemCheck::NotANumber, ""},
        {" ", 1, ItemCheck::Invalid, ""},
        {"123456789", 1, ItemCheck::Invalid, ""},
    };
    for (const Case& c : cases) {
        const QString item = QString::fromUtf8(c.item);
        EXPECT_EQ(design.checkItem(item, c.level, concepts), c.check) << c.item << " " << c.level;
        EXPECT_EQ(design.itemName(item, c.level, concepts), QString::fromUtf8(c.name))
            << c.item << " " << c.level;
    }
    // The lookups: every concept by position, or those a level-2 item may name.
    const LookupRows all = design.conceptRows();
    // Position 1 puts Bruto, code 2, first, so its key and second text read "2Bruto".
    ASSERT_EQ(all.rows.size(), 2u);
    EXPECT_EQ(all.firstHeader, u"CodConcepto"_s);
    EXPECT_EQ(all.rows[0].key + all.rows[0].second, u"2Bruto"_s);
    // With a level given, only concepts below it are offered: for level 2 just Ventas, key "1".
    const LookupRows below = design.conceptRows(2);
    ASSERT_EQ(below.rows.size(), 1u);
    EXPECT_EQ(below.rows[0].key, u"1"_s);
    // Saving, checking and the lookups raised nothing for the user.
    EXPECT_TRUE(f.ui.events().empty());
}

// The printed design, in position order: each concept, and under it each item with what it
// names, an item naming nothing said so; texts escaped for the page.
TEST(IncomeStatementDesign, ThePrintedDesignNamesEveryItem) {
    JournalFixture f;
    IncomeStatementDesign design(f.db(), f.ui);
    // The name carries &, < and > so the page must show them escaped; its items are the account
    // 4101 and the grouping account 1.
    design.save(conceptOf(u"Ventas & <otras>"_s, 1, u'+', 2, {u"4101"_s, u"1"_s}));
    design.save(conceptOf(u"Bruto"_s, 2, u'-', 1, {u"1"_s}));
    // Written directly, an item naming account 49, which is not in the chart, the case the page
    // prints as "(inexistente)".
    f.db().execute("INSERT INTO EstadoResultados_Items (CodConcepto, Subcuenta) VALUES (1, '49')");
    // A fixed time makes the generated-on footer exact.
    const QString page = designPage(printedDesign(design), u"Empresa2024"_s,
                                    QDateTime(QDate(2024, 4, 2), QTime(9, 5, 7)));
    // Each text must be found at or after the previous one, so the list also checks order: Bruto
    // at position 1 with RESTA and its item Concepto 1 comes before Ventas with SUMA and its three
    // accounts 4101, 1 and 49.
    qsizetype at = 0;
    for (const QString& wanted :
         {u"Empresa2024"_s, u"<strong>Bruto</strong>"_s, u"RESTA"_s,
          u"Concepto 1 - Ventas &amp; &lt;otras&gt;"_s,
          u"<strong>Ventas &amp; &lt;otras&gt;</strong>"_s, u"SUMA"_s, u"Cuenta 4101 - Ventas"_s,
          u"Cuenta 1 - Activo"_s, u"Cuenta 49 - (inexistente)"_s,
          u"Informe Generado el 02/04/2024 a las 09:05:07"_s}) {
        const qsizetype found = page.indexOf(wanted, at);
        EXPECT_GE(found, at) << wanted.toStdString() << "\n" << page.toStdString();
        // On a miss indexOf gives -1; taking the max keeps the search point, so the later texts
        // are still checked.
        at = std::max(at, found);
    }
}

// Saving a level-2 concept again keeps its level: written as level 1, its concept numbers
// would be read as account codes and the statement would change behind the user's back.
TEST(IncomeStatementDesign, SavingKeepsTheStoredLevelAndRewritesTheItems) {
    JournalFixture f;
    IncomeStatementDesign design(f.db(), f.ui);
    design.save(conceptOf(u"Ventas"_s, 1, u'+', 1, {u"4101"_s}));
    design.save(conceptOf(u"Compras"_s, 1, u'-', 2, {u"5101"_s}));
    // Bruto gets code 3 with items naming concepts 1 and 2.
    ASSERT_TRUE(design.save(conceptOf(u"Bruto"_s, 2, u'+', 3, {u"1"_s, u"2"_s})).saved());
    Concept again = *design.find(3);
    again.name = u"Resultado bruto"_s;
    // The stored list is replaced, not merged: afterwards only "2" remains for concept 3.
    again.items = {u"2"_s};
    ASSERT_TRUE(design.save(again).saved());
    EXPECT_EQ(f.rows("SELECT CodConcepto, NombreConcepto, Nivel FROM EstadoResultados WHERE "
                     "CodConcepto = 3"),
              Lines{"3|Resultado bruto|2"});
    EXPECT_EQ(f.rows("SELECT Subcuenta FROM EstadoResultados_Items WHERE CodConcepto = 3"),
              Lines{"2"});
    // Nivel forced to 0 outside the design; saving the concept found for code 1 writes Nivel 1
    // again.
    f.db().execute("UPDATE EstadoResultados SET Nivel = 0 WHERE CodConcepto = 1");
    ASSERT_TRUE(design.save(*design.find(1)).saved());
    EXPECT_EQ(f.rows("SELECT Nivel FROM EstadoResultados WHERE CodConcepto = 1"), Lines{"1"});
}

// Each write of a save fails in turn and the user cancels at the retry question: the concept
// keeps all its old items or has all the new ones, never a half-rewritten list.
TEST(IncomeStatementDesign, ADiskFailureNeverLeavesHalfTheItems) {
    // Installed before the faulty connection is opened under the fault layer's name.
    test::FaultVfs::install();
    JournalFixture f;
    // The old state every failed round must leave: concept 1 named Ventas with the single item
    // 4101.
    IncomeStatementDesign(f.db(), f.ui).save(conceptOf(u"Ventas"_s, 1, u'+', 1, {u"4101"_s}));
    auto faulty =
        jet::Database::open(f.dir.file("Empresa2024.mdb"),
                            {.password = test::fixturePassword(), .vfs = test::FaultVfs::kName});
    // Code 1 makes this save rewrite that concept's name and replace one item with three.
    Concept changed = conceptOf(u"Ventas y caja"_s, 1, u'+', 1, {u"4101"_s, u"1101"_s, u"1102"_s});
    changed.code = 1;
    int failed = 0;
    // Round nth fails the nth write; a round that sees no failure means the save needed fewer
    // writes, so it must have saved everything and the loop ends.
    for (int nth = 1;; ++nth) {
        test::FaultVfs::reset();
        test::FaultVfs::failAfter(nth, SQLITE_IOERR_WRITE);
        // Queued each round so the retry question asked after the failed write is answered with
        // Cancel.
        f.ui.queueAnswer(Answer::Cancel);
        const ConceptResult r = IncomeStatementDesign(*faulty, f.ui).save(changed);
        // Read before reset clears the count.
        const int failures = test::FaultVfs::failureCount();
        // Cleared before the checks read back the tables.
        test::FaultVfs::reset();
        const auto items = f.rows("SELECT Subcuenta FROM EstadoResultados_Items");
        if (failures == 0) {
            EXPECT_TRUE(r.saved());
            EXPECT_EQ(items, (std::vector<std::string>{"4101", "1101", "1102"}));
            break;
        }
        ++failed;
        EXPECT_EQ(r.status, ConceptResult::Status::Cancelled) << "write " << nth;
        EXPECT_EQ(items, std::vector<std::string>{"4101"}) << "write " << nth;
        EXPECT_EQ(f.rows("SELECT NombreConcepto FROM EstadoResultados"),
                  std::vector<std::string>{"Ventas"});
        // Stops a save that never runs out of writes from looping forever.
        ASSERT_LT(nth, 100);
    }
    // At least one write failed, so the all-or-nothing rule was exercised and not only the final
    // clean save.
    EXPECT_GT(failed, 0);
}

TEST(IncomeStatementDesign, ImportReplacesTheWholeDesignOrNothing) {
    JournalFixture f;
    IncomeStatementDesign design(f.db(), f.ui);
    design.save(conceptOf(u"Propio"_s, 1, u'+', 1, {u"4101"_s}));
    // A second exercise file holding a different design: concept 7, level 2, position 5, with one
    // item naming concept 3.
    auto other = test::freshExercise(f.dir, "Otro.mdb");
    other->execute("INSERT INTO EstadoResultados (CodConcepto, NombreConcepto, Operacion, "
                   "Posicion, Nivel) VALUES (7, 'Bruto', '-', 5, 2)");
    other->execute("INSERT INTO EstadoResultados_Items (CodConcepto, Subcuenta) VALUES (7, '3')");
    const std::string password = test::fixturePassword();
    const QString path = QString::fromStdString(f.dir.file("Otro.mdb"));
    // Import replaces the whole design: Propio is gone afterwards and only concept 7 with its item
    // remains, every column as in the source.
    const ConceptResult imported = design.importFrom(path, password);
    EXPECT_EQ(imported.message, u"El diseño se importó satisfactoriamente"_s);
    EXPECT_EQ(f.rows("SELECT CodConcepto, NombreConcepto, Operacion, Posicion, Nivel FROM "
                     "EstadoResultados"),
              Lines{"7|Bruto|-|5|2"});
    EXPECT_EQ(f.rows("SELECT CodConcepto, Subcuenta FROM EstadoResultados_Items"), Lines{"7|3"});
    // A source that cannot be read changes nothing.
    other->execute("DROP TABLE EstadoResultados_Items");
    const ConceptResult failed = design.importFrom(path, password);
    EXPECT_EQ(failed.status, ConceptResult::Status::Refused);
    EXPECT_TRUE(failed.message.startsWith(u"Importar Estado de Resultados: "_s));
    EXPECT_EQ(f.rows("SELECT CodConcepto FROM EstadoResultados"), Lines{"7"});
    // An empty design imported leaves the design empty.
    other->execute("CREATE TABLE EstadoResultados_Items (CodConcepto LONG, Subcuenta TEXT(8))");
    other->execute("DELETE FROM EstadoResultados");
    EXPECT_TRUE(design.importFrom(path, password).saved());
    EXPECT_EQ(f.count("SELECT Count(*) FROM EstadoResultados"), 0);
}

// --- the report -------------------------------------------------------------------------------

// A book of March 2024: sales 1000 (cash 600, bank 400), purchases 300, one sale of 50 in
// April outside the period, and a grouping entry of 77 with its members.
struct StatementFixture : JournalFixture {
    StatementFixture() {
        db().execute("UPDATE PlanCuentas SET Sumariza = '1' WHERE Numero IN ('1101', '1102')");
        save(cashSale(2, u"600"_s));
        save(JournalEntry{}.number(3).debit(u"1102"_s, u"400"_s).credit(u"4101"_s, u"400"_s));
        save(JournalEntry{}.number(4).debit(u"5101"_s, u"300"_s).credit(u"2101"_s, u"300"_s));
        // Dated in April, outside the March period built below.
        save(cashSale(5, u"50"_s).on(u"02/04/2024"_s));
        // Entry 6 is then made a grouping entry; it is read only when the grouping option is on.
        save(cashSale(6, u"77"_s));
        group(6, {});
        IncomeStatementDesign design(db(), ui);
        // Codes 1 to 5 follow save order; positions 5, 6, 10, 20 and 30 set the report order, so
        // Disponibilidades and Caja come first.
        design.save(conceptOf(u"Ventas"_s, 1, u'+', 10, {u"4101"_s}));
        design.save(conceptOf(u"Costo de ventas"_s, 1, u'-', 20, {u"5101"_s}));
        design.save(conceptOf(u"Resultado bruto"_s, 2, u'+', 30, {u"1"_s, u"2"_s}));
        // Item 1 is the grouping account, whose descendants 1101 and 1102 give 600 + 400 = 1000;
        // the characters <&'> are dropped from the description the report returns.
        design.save(conceptOf(u"Disponibilidades <&'>"_s, 1, u'+', 5, {u"1"_s}));
        // The same account listed twice counts twice: 600 + 600 = 1200.
        design.save(conceptOf(u"Caja dos veces"_s, 1, u'+', 6, {u"1101"_s, u"1101"_s}));
        // Saving refuses an item that names no concept; an imported design may still hold one.
        for (const char* sql :
             {"INSERT INTO EstadoResultados (CodConcepto, NombreConcepto, Operacion, Posicion, "
              "Nivel) VALUES (6, 'Sin resultado', '-', 40, 3)",
              "INSERT INTO EstadoResultados_Items (CodConcepto, Subcuenta) VALUES (6, '3')",
              "INSERT INTO EstadoResultados_Items (CodConcepto, Subcuenta) VALUES (6, '99')"})
            db().execute(sql);
    }
    // Builds for March 2024, with grouping choosing between ordinary and grouping entries, and
    // passes the book name that the scratch rows store.
    std::vector<StatementRow> build(bool grouping = false) {
        return IncomeStatementReport(db(), scratch(), ui)
            .build({test::dateOf("01/03/2024"), test::dateOf("31/03/2024"), grouping},
                   u"Empresa2024.mdb"_s);
    }
};

// Each row as code|description|amount|level, the amount with four decimals.
Lines textOf(const std::vector<StatementRow>& rows) {
    Lines out;
    for (const StatementRow& r : rows)
        out.push_back(std::to_string(r.code) + "|" + r.description.toStdString() + "|" +
                      r.amount.toString() + "|" + std::to_string(r.level));
    return out;
}

TEST(IncomeStatementReport, TwoLevelsAndBothSignsAsComputedByHand) {
    StatementFixture f;
    // Ventas: credit 1000 -> -1000; Costo: debit 300 -> 300, entering above as -300;
    // Resultado bruto = -1000 - 300; Disponibilidades sums the grouping account 1 (cash 600
    // and bank 400); Caja counted twice; level 3 takes concept 3 ("+") and 99 (no concept,
    // 0): -1300. April's sale and the grouping entry are left out.
    EXPECT_EQ(textOf(f.build()),
              (Lines{"4|Disponibilidades |1000.0000|1", "5|Caja dos veces|1200.0000|1",
                     "1|Ventas|-1000.0000|1", "2|Costo de ventas|300.0000|1",
                     "3|Resultado bruto|-1300.0000|2", "6|Sin resultado|-1300.0000|3"}));
    EXPECT_EQ(f.count("SELECT Count(*) FROM EstadoResultados"), 6);
    // The report also writes its rows into the scratch database's EstadoResultados, each carrying
    // the book name given to build; concept 3 holds -1300.
    jet::Cursor table = f.scratch().query(
        "SELECT BaseDatos, Concepto, Saldo FROM EstadoResultados WHERE CodConcepto = 3");
    ASSERT_TRUE(table.next());
    EXPECT_EQ(table.value(0).toText(), "Empresa2024.mdb");
    EXPECT_EQ(table.value(2).toCurrency().toString(), "-1300.0000");
}

TEST(IncomeStatementReport, TheGroupingOptionReadsOnlyGroupingEntries) {
    StatementFixture f;
    // Index 2 is Ventas by position; only entry 6 is read, so sales are -77.
    EXPECT_EQ(textOf(f.build(true))[2], "1|Ventas|-77.0000|1");
}

TEST(IncomeStatementReport, TheClosingEntryDoesNotZeroTheYearsResults) {
    StatementFixture f;
    // The closing entry of the year cancels every result account on the last day.
    f.db().execute("INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle) "
                   "VALUES (9999999, #03/31/2024#, 'CI', 'Cierre')");
    for (const char* line : {"'4101', 1000, 0", "'5101', 0, 300", "'1101', 0, 700"})
        f.db().execute(std::string("INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, "
                                   "Haber) VALUES (9999999, #03/31/2024#, ") +
                       line + ")");
    // Ventas and Costo keep their March amounts, so the report leaves this entry out.
    const Lines rows = textOf(f.build());
    EXPECT_EQ(rows[2], "1|Ventas|-1000.0000|1");
    EXPECT_EQ(rows[3], "2|Costo de ventas|300.0000|1");
}

TEST(IncomeStatementReport, ThePageListsTheConceptsByPositionAndIsWrittenWhole) {
    StatementFixture f;
    const QString page =
        incomeStatementPage(f.build(), u"Empresa2024.mdb"_s, u"01/03/2024"_s, u"31/03/2024"_s,
                            QDateTime(QDate(2024, 4, 2), QTime(9, 5, 7)));
    // Two spaces stand between the dates.
    EXPECT_TRUE(page.contains(u"Fechas 01/03/2024  hasta 31/03/2024"_s));
    // The heading shows the book name without its .mdb extension.
    EXPECT_TRUE(page.contains(u"<strong>Empresa2024</strong>"_s));
    EXPECT_TRUE(page.contains(u"Informe Generado el 02/04/2024 a las 09:05:07"_s));
    QStringList order;
    for (const char* name : {"Disponibilidades ", "Caja dos veces", "Ventas", "Costo de ventas",
                             "Resultado bruto", "Sin resultado"})
        order << QString::fromUtf8(name);
    qsizetype at = 0;
    for (const QString& name : order) {
        // Each concept's name in its own cell; found must pass at, so each name sits after the
        // previous one and the first not at the very start.
        const qsizetype found = page.indexOf(u"<font size=4>"_s + name + u"</font>"_s, at);
        EXPECT_GT(found, at) << name.toStdString();
        at = found;
    }
    // Amounts on the page use a dot for thousands and a comma with two decimals: -1300.0000
    // becomes -1.300,00.
    EXPECT_TRUE(page.contains(u"<font size=4>-1.300,00</font>"_s));
    QString error;
    const auto path =
        writeIncomeStatementPage(page, QString::fromStdString(f.dir.path().string()), error);
    ASSERT_TRUE(path) << error.toStdString();
    QFile file(*path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file holds the page in UTF-8 followed by CRLF.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), page + u"\r\n"_s);
}

TEST(IncomeStatementReport, AnEmptyDesignGivesOnlyTheHeading) {
    JournalFixture f;
    const auto rows = IncomeStatementReport(f.db(), f.scratch(), f.ui)
                          .build({test::dateOf("01/01/2024"), test::dateOf("31/12/2024"), false},
                                 u"Empresa2024.mdb"_s);
    EXPECT_TRUE(rows.empty());
    const QString page = incomeStatementPage(rows, u"Empresa2024.mdb"_s, u"01/01/2024"_s,
                                             u"31/12/2024"_s, QDateTime::currentDateTime());
    // No row of the table is printed; the heading still is.
    EXPECT_FALSE(page.contains(u"<tr bgcolor=>"_s));
    EXPECT_TRUE(page.contains(u"<strong>Empresa2024</strong>"_s));
}

} // namespace
} // namespace zorv
