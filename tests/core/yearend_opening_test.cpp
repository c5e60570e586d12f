// The opening entry: what it carries from the closing entry of the year before (sides
// swapped, result accounts absorbed into the accumulated-results account, its number and
// date), the refusals that write nothing, and the source file left untouched.
#include "core/yearend/closing_entry.h"
#include "core/yearend/opening_entry.h"
#include "db_fixtures.h"
#include "journal_fixtures.h"
#include "support/read_only.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <sqlite3.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

using test::cashSale;
using test::JournalEntry;
using test::JournalFixture;
using Status = YearEndOutcome::Status;
using Lines = std::vector<std::string>;

// The 2025 options: the exercise's dates, 3101 as accumulated-results account and opening number
// 1; account 1 is the one with IMPUTABLE 1, which the refusal cases treat as grouping.
const char* const kNextYear[] = {
    "UPDATE Opciones SET EjerFecha1 = #01/01/2025#, EjerFecha2 = #12/31/2025#, "
    "CuentaAper = '3101', AsiAper = 1",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Tipo) VALUES ('1', 'Activo', 1, 0)",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('1101', 'Caja', 0)",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Tipo) VALUES ('1102', 'Banco', 0, 0)",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Tipo) VALUES ('2101', 'Proveedores', "
    "0, 0)",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Tipo) VALUES ('3101', 'Resultados "
    "acumulados', 0, 0)",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Tipo) VALUES ('4101', 'Ventas', 0, 1)",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Tipo) VALUES ('5101', 'Compras', 0, 2)",
    "INSERT INTO TipoComp (Codigo, Nombre, Agrupa) VALUES ('FC', 'Factura de compra', 'N')",
};

// Ordered by ID, so the lines come back in the order they were inserted.
const char* const kOpeningLines =
    "SELECT Asiento, Cuenta, Debe, Haber, Fecha FROM Asientos_Items ORDER BY ID";

// Joins the columns of each row with |, showing NULL for a null column.
Lines rowsOf(jet::Database& db, const std::string& sql) {
    Lines out;
    jet::Cursor c = db.query(sql);
    while (c.next()) {
        std::string row;
        for (int i = 0; i < int(c.columns().size()); ++i)
            row +=
                (i ? "|" : "") + (c.value(i).isNull() ? std::string("NULL") : c.value(i).toText());
        out.push_back(row);
    }
    return out;
}

// The year 2024 of JournalFixture and, beside it, the exercise of 2025 with the opening
// options set; 4101 Ventas is a result account there, 5101 Compras a financial one.
struct TwoYears : JournalFixture {
    // The 2025 file sits beside the fixture's 2024 file in the same folder.
    TwoYears()
        : next(test::freshExercise(dir, "Empresa2025.mdb")) {
        for (const char* sql : kNextYear)
            next->execute(sql);
    }
    // A failed closing throws with its message, so no test goes on to open from a year that has no
    // closing entry.
    void closeYear() {
        ui.queueAnswer(Answer::Yes);
        const YearEndOutcome out =
            ClosingEntry(db(), ui, test::fixtureToday).generate(u"FC"_s, false);
        if (!out.generated()) throw std::logic_error(out.message.toStdString());
    }
    // The source file is found by name in the shared folder, as from + ".mdb".
    YearEndOutcome open(const QString& from = u"Empresa2024"_s) {
        ui.queueAnswer(Answer::Yes);
        return OpeningEntry(*next, scratch(), ui, test::fixtureToday)
            .generate({from, QString::fromStdString(dir.file((from + u".mdb"_s).toStdString()))},
                      test::fixturePassword());
    }
    Lines nextRows(const std::string& sql) { return rowsOf(*next, sql); }
    std::unique_ptr<jet::Database> next;
};

JournalEntry purchase(qint64 number, const QString& amount) {
    return JournalEntry{}.number(number).debit(u"5101"_s, amount).credit(u"2101"_s, amount);
}

// --- what is carried ------------------------------------------------------------------------

struct CarryCase {
    const char* name;
    std::function<void(TwoYears&)> year;
    const char* options; // "" or an UPDATE of the new year's options
    Lines lines;         // Asiento|Cuenta|Debe|Haber|Fecha of the new year's book
};

class OpeningCarries : public testing::TestWithParam<CarryCase> {};

TEST_P(OpeningCarries, TheBalancesWithResultsAbsorbed) {
    TwoYears f;
    GetParam().year(f);
    // An empty options string means the new year's options stay as kNextYear set them.
    if (*GetParam().options) f.next->execute(GetParam().options);
    f.closeYear();
    const YearEndOutcome out = f.open();
    ASSERT_EQ(out.status, Status::Generated) << out.message.toStdString();
    EXPECT_EQ(out.message, u"El asiento de apertura ha sido creado"_s);
    EXPECT_EQ(f.nextRows(kOpeningLines), GetParam().lines);
    // Exactly one header is written.
    EXPECT_EQ(f.nextRows("SELECT Detalle, TComp FROM Asientos"), Lines{"ASIENTO DE APERTURA|FC"});
}

void saleAndPurchase(TwoYears& f) {
    f.save(cashSale(2, u"100"_s));
    f.save(purchase(3, u"30,5"_s));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpeningCarries,
    testing::Values(
        // Ventas (credit 100) and Compras (debit 30,5) net to a profit of 69,5.
        CarryCase{
            "ResultAccountsAreAbsorbedIntoTheAccumulatedResults",
            saleAndPurchase,
            "",
            {"1|1101|100|0|01/01/2025", "1|2101|0|30,5|01/01/2025", "1|3101|0|69,5|01/01/2025"}},
        CarryCase{"ALossGoesToTheDebitOfTheAccumulatedResults",
                  [](TwoYears& f) { f.save(purchase(2, u"30"_s)); },
                  "",
                  {"1|2101|0|30|01/01/2025", "1|3101|30|0|01/01/2025"}},
        CarryCase{
            "OnlyBalanceSheetAccountsLeaveAZeroBalancingLine",
            [](TwoYears& f) {
                f.save(
                    JournalEntry{}.number(2).debit(u"1101"_s, u"50"_s).credit(u"2101"_s, u"50"_s));
            },
            "",
            {"1|1101|50|0|01/01/2025", "1|2101|0|50|01/01/2025", "1|3101|0|0|01/01/2025"}},
        CarryCase{
            "ANullOpeningNumberMeansOne",
            saleAndPurchase,
            "UPDATE Opciones SET AsiAper = Null",
            {"1|1101|100|0|01/01/2025", "1|2101|0|30,5|01/01/2025", "1|3101|0|69,5|01/01/2025"}},
        CarryCase{
            "TheOpeningNumberAndDateOfTheOptions",
            saleAndPurchase,
            "UPDATE Opciones SET AsiAper = 5, EjerFecha1 = #02/01/2025#",
            {"5|1101|100|0|01/02/2025", "5|2101|0|30,5|01/02/2025", "5|3101|0|69,5|01/02/2025"}},
        CarryCase{
            "WithoutAFirstDayTheEntryIsDatedToday",
            saleAndPurchase,
            "UPDATE Opciones SET EjerFecha1 = Null",
            {"1|1101|100|0|20/03/2024", "1|2101|0|30,5|20/03/2024", "1|3101|0|69,5|20/03/2024"}}),
    [](const testing::TestParamInfo<CarryCase>& info) { return info.param.name; });

// --- refusals -------------------------------------------------------------------------------

struct RefusalCase {
    const char* name;
    const char* change; // on the new year, before the opening
    const char* from;
    const char* message;
    Lines missing; // what the account check writes to Informe
};

class OpeningRefusals : public testing::TestWithParam<RefusalCase> {};

// The closing is made first, so every refusal below comes from the case's change and not from a
// source without a closing entry.
TEST_P(OpeningRefusals, WriteNothingInEitherYear) {
    TwoYears f;
    saleAndPurchase(f);
    f.closeYear();
    if (*GetParam().change) f.next->execute(GetParam().change);
    // A snapshot of the 2024 lines, to show that a refused opening leaves the source book as it
    // was.
    const Lines before = f.rows("SELECT Asiento, Cuenta, Debe, Haber FROM Asientos_Items");
    const YearEndOutcome out = f.open(QString::fromUtf8(GetParam().from));
    EXPECT_EQ(out.status, Status::Refused);
    EXPECT_TRUE(out.message.startsWith(QString::fromUtf8(GetParam().message)))
        << out.message.toStdString();
    EXPECT_EQ(f.nextRows("SELECT Count(*) FROM Asientos_Items"), Lines{"0"});
    EXPECT_EQ(f.nextRows("SELECT Count(*) FROM Asientos"), Lines{"0"});
    EXPECT_EQ(f.rows("SELECT Asiento, Cuenta, Debe, Haber FROM Asientos_Items"), before);
    // Only the account-check refusals list accounts: the report rows go to Informe in the scratch
    // database, and the blocking list has the same count.
    if (!GetParam().missing.empty()) {
        EXPECT_EQ(rowsOf(f.scratch(), "SELECT Numero FROM Informe ORDER BY Numero"),
                  GetParam().missing);
        EXPECT_EQ(out.blocking.size(), GetParam().missing.size());
    }
}

// The common start of the message for refusals raised by the account check.
const char* const kCheckAccounts = "A continuación se emitirá un informe con las cuentas "
                                   "contables que requieren ser revisadas antes de generar la "
                                   "apertura";

INSTANTIATE_TEST_SUITE_P(
    Cases, OpeningRefusals,
    testing::Values(
        RefusalCase{"TheOpenExerciseItself", "", "Empresa2025",
                    "No se puede seleccionar el mismo ejercicio con el que se está trabajando"},
        RefusalCase{"AnAccountMissingInTheNewChart",
                    "DELETE FROM PlanCuentas WHERE Numero IN ('2101', '4101')",
                    "Empresa2024",
                    kCheckAccounts,
                    {"2101", "4101"}},
        RefusalCase{"AGroupingAccountInTheNewChart",
                    "UPDATE PlanCuentas SET IMPUTABLE = 1 WHERE Numero = '1101'",
                    "Empresa2024",
                    kCheckAccounts,
                    {"1101"}},
        RefusalCase{"NoAccumulatedResultsAccount", "UPDATE Opciones SET CuentaAper = Null",
                    "Empresa2024",
                    "La cuenta definida como Cuenta de Apertura en los Parámetros del Sistema "
                    "es incorrecta"},
        RefusalCase{"AnAccumulatedResultsAccountNotInTheChart",
                    "UPDATE Opciones SET CuentaAper = '3999'", "Empresa2024",
                    "La cuenta definida como Cuenta de Apertura en Herramientas \\ Opciones no "
                    "existe"},
        RefusalCase{"AGroupingAccumulatedResultsAccount", "UPDATE Opciones SET CuentaAper = '1'",
                    "Empresa2024",
                    "La cuenta definida como Cuenta de Apertura en Herramientas \\ Opciones es "
                    "una cuenta agrupadora: debe ser imputable"},
        RefusalCase{"TheClosingNumberAsOpeningNumber", "UPDATE Opciones SET AsiAper = 9999999",
                    "Empresa2024",
                    "El Número del Asiento de Apertura definido en los Parámetros del Sistema "
                    "es incorrecto"},
        RefusalCase{"TheInflationNumberAsOpeningNumber", "UPDATE Opciones SET AsiAper = 9999998",
                    "Empresa2024",
                    "El Número del Asiento de Apertura definido en los Parámetros del Sistema "
                    "es incorrecto"},
        RefusalCase{"NoOptionsRow", "DELETE FROM Opciones", "Empresa2024",
                    "Falta definir la Cuenta de Apertura en los Parámetros del Sistema"},
        RefusalCase{"ASourceThatDoesNotExist", "", "Empresa2019",
                    "No se pudo abrir el ejercicio Empresa2019: No se encuentra el archivo"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// No closing is made first, so the source lacks entry 9999999 and nothing is written.
TEST(OpeningEntry, ASourceWithoutClosingEntryIsRefused) {
    TwoYears f;
    saleAndPurchase(f);
    const YearEndOutcome out = f.open();
    EXPECT_EQ(out.status, Status::Refused);
    EXPECT_TRUE(
        out.message.startsWith(u"La base que Ud. seleccionó no tiene el asiento '9999999'"_s));
    EXPECT_EQ(f.nextRows("SELECT Count(*) FROM Asientos"), Lines{"0"});
}

// The first opening stays in place: the second run is refused and the lines compare equal.
TEST(OpeningEntry, ASecondRunIsToldTheOpeningExists) {
    TwoYears f;
    saleAndPurchase(f);
    f.closeYear();
    ASSERT_EQ(f.open().status, Status::Generated);
    const Lines first = f.nextRows(kOpeningLines);
    const YearEndOutcome again = f.open();
    EXPECT_EQ(again.status, Status::Refused);
    EXPECT_EQ(again.message,
              u"Ya existe un asiento de apertura creado. Eliminelo para poder crearlo de nuevo"_s);
    EXPECT_EQ(f.nextRows(kOpeningLines), first);
}

// A file that cannot be opened gives an empty digest, so two missing files compare as equal.
QByteArray digestOf(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// The source is read through a handle that cannot write: its file stays as it was, even
// when the user of that year has nothing open on it.
TEST(OpeningEntry, TheSourceFileIsNeverWritten) {
    TwoYears f;
    saleAndPurchase(f);
    f.closeYear();
    const std::string source = f.dir.file("Empresa2024.mdb");
    // A truncating checkpoint moves the log into the main file and empties the log, so the digests
    // taken next describe a settled file and any write by the opening would change one of them.
    ASSERT_EQ(sqlite3_wal_checkpoint_v2(f.db().handle(), nullptr, SQLITE_CHECKPOINT_TRUNCATE,
                                        nullptr, nullptr),
              SQLITE_OK);
    const QByteArray before = digestOf(source), log = digestOf(source + "-wal");
    ASSERT_EQ(f.open().status, Status::Generated);
    EXPECT_EQ(digestOf(source), before);
    EXPECT_EQ(digestOf(source + "-wal"), log);
}

// A year kept in a folder nobody may write (an archive, a read-only share). The presence lock
// needs a file beside the database, so today such a source is refused; whichever way it goes,
// the refusal is told with the folder, nothing is written to the new year, and the source
// stays as it was.
TEST(OpeningEntry, ASourceInAReadOnlyFolderIsReadOrToldWhole) {
    TwoYears f;
    saleAndPurchase(f);
    f.closeYear();
    ASSERT_EQ(sqlite3_wal_checkpoint_v2(f.db().handle(), nullptr, SQLITE_CHECKPOINT_TRUNCATE,
                                        nullptr, nullptr),
              SQLITE_OK);
    // The 2024 file is copied into a subfolder, then the folder is made read-only while locked is
    // in scope.
    const std::string folder = f.dir.file("archivo");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    const QString source = QString::fromStdString(folder + "/Empresa2024.mdb");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(f.dir.file("Empresa2024.mdb")), source));
    const QByteArray before = digestOf(source.toStdString());
    test::ReadOnlyPath locked(folder);
    // If the folder cannot be made read-only here, the test is skipped with the reason.
    if (!locked.made()) GTEST_SKIP() << locked.why();
    f.ui.queueAnswer(Answer::Yes);
    const YearEndOutcome out = OpeningEntry(*f.next, f.scratch(), f.ui, test::fixtureToday)
                                   .generate({u"Empresa2024"_s, source}, test::fixturePassword());
    // Either outcome passes, but a refusal must name the folder and write no header.
    if (out.status == Status::Generated) {
        EXPECT_EQ(f.nextRows("SELECT Count(*) FROM Asientos"), Lines{"1"});
    } else {
        EXPECT_EQ(out.status, Status::Refused);
        EXPECT_TRUE(out.message.contains(QString::fromStdString(folder)))
            << out.message.toStdString();
        EXPECT_EQ(f.nextRows("SELECT Count(*) FROM Asientos"), Lines{"0"});
    }
    // The copy in the read-only folder is unchanged whatever the outcome.
    EXPECT_EQ(digestOf(source.toStdString()), before);
}

TEST(OpeningEntry, NoAnswersNothing) {
    TwoYears f;
    saleAndPurchase(f);
    f.closeYear();
    // The No answers the confirmation question, so the run ends as Declined and no header is
    // written.
    f.ui.queueAnswer(Answer::No);
    EXPECT_EQ(
        OpeningEntry(*f.next, f.scratch(), f.ui)
            .generate({u"Empresa2024"_s, QString::fromStdString(f.dir.file("Empresa2024.mdb"))},
                      test::fixturePassword())
            .status,
        Status::Declined);
    EXPECT_EQ(f.nextRows("SELECT Count(*) FROM Asientos"), Lines{"0"});
}

} // namespace
} // namespace zorv
