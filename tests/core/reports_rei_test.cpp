// The R.E.I. entry 9999998: its lines from the adjustment over every adjustable account
// (whatever range a report prints), the same entry filter as the adjusted balance, the
// book afterwards (recorded + R.E.I. line = adjusted), and every refusal writing nothing.
#include "core/journal/book_check.h"
#include "core/reports/adjustment_paper.h"
#include "core/reports/balance_report.h"
#include "core/reports/rei_entry.h"
#include "reports_adjusted_fixture.h"

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

// Works on the fixture's adjusted exercise. Every generate call uses a new ReiEntry over the
// fixture's database and scripted interaction.
class ReiEntryTest : public test::AdjustedFixture {
protected:
    // Opening entry in January, purchases in March, and a grouping entry of March whose
    // amounts must not count.
    void seedYear() {
        entry(1, "01/01/2024", {{"1.1", "100", "0"}, {"3.1", "0", "100"}});
        entry(2, "15/03/2024", {{"1.2", "1000", "0"}, {"2.1", "0", "1000"}});
        // The trailing true marks entry 3 as the grouping entry. Its 1000 on 1.1 must stay out of
        // the adjustment.
        entry(3, "31/03/2024", {{"1.1", "1000", "0"}, {"2.1", "0", "1000"}}, true);
    }
    ReiResult generate(const AdjustedRequest& r) { return ReiEntry(db(), m_ui).generate(r); }
    // Sorted by account, so the comparison does not depend on the order the lines were written.
    std::vector<std::string> reiLines() {
        return test::rows(db(), "SELECT Cuenta, Debe, Haber FROM Asientos_Items "
                                "WHERE Asiento = 9999998 ORDER BY Cuenta");
    }
    // Adds the header rows and line rows of entry 9999998; zero means nothing at all was written.
    qint64 reiRows() {
        return std::stoll(test::rows(db(), "SELECT (SELECT Count(*) FROM Asientos WHERE "
                                           "Asiento = 9999998) + (SELECT Count(*) FROM "
                                           "Asientos_Items WHERE Asiento = 9999998)")[0]);
    }
};

// 1.1: 100 from January at index 100 is restated to 260, a difference of 160. 1.2: 1000 from March
// at index 200 becomes 1300, a difference of 300. 3.1, credited 100, moves 160 to Haber. Account
// 5.1 takes 300 on Haber, so Debe and Haber both total 460.
const std::vector<std::string> kYearLines = {"1.1|160|0", "1.2|300|0", "3.1|0|160", "5.1|0|300"};

TEST_F(ReiEntryTest, CarriesEveryAdjustableAccountToItsAdjustedBalance) {
    seedYear();
    const ReiResult r = generate(year());
    ASSERT_EQ(r.status, ReiResult::Status::Generated) << r.message.toStdString();
    EXPECT_EQ(r.message, u"Asiento R.E.I. 9999998 generado"_s);
    EXPECT_EQ(reiLines(), kYearLines);
    EXPECT_EQ(test::rows(db(), "SELECT Fecha, Detalle FROM Asientos WHERE Asiento = 9999998"),
              std::vector<std::string>{"31/12/2024|ASIENTO R.E.I."});
    // checkBook returns an empty list, so the new entry leaves the book without complaints.
    EXPECT_TRUE(checkBook(db()).empty());

    // Afterwards the books hold the adjusted balances: recorded (R.E.I. included) equals
    // adjusted for every adjustable account, and the adjusted balance is unchanged.
    BalanceRequest plain{year().from, year().to, u"1"_s, u"5.1"_s, false};
    ASSERT_EQ(BalanceReport(db(), scratch(), m_ui).build(plain, m_ui.progress()),
              ReportOutcome::Built);
    const auto recorded = test::rows(
        scratch(), "SELECT Cuenta, Saldo FROM Informe WHERE Cuenta IN ('1.1', '1.2', '3.1')");
    ASSERT_EQ(AdjustedBalanceReport(db(), scratch(), m_ui).build(year(), m_ui.progress()),
              ReportOutcome::Built);
    EXPECT_EQ(test::rows(scratch(),
                         "SELECT Cuenta, Saldo FROM Informe WHERE Cuenta IN ('1.1', '1.2', '3.1')"),
              recorded);
    // 100 + 160 = 260, 1000 + 300 = 1300 and -100 - 160 = -260.
    EXPECT_EQ(recorded, (std::vector<std::string>{"1.1|260", "1.2|1300", "3.1|-260"}));
}

TEST_F(ReiEntryTest, ARangeThatLeavesAccountsOutStillCarriesThemAll) {
    seedYear();
    // The range 2 to 2.9 holds none of the adjustable accounts, yet the entry carries the same
    // four lines.
    ASSERT_EQ(generate(year(12, "2", "2.9")).status, ReiResult::Status::Generated);
    EXPECT_EQ(reiLines(), kYearLines);
}

TEST_F(ReiEntryTest, GeneratingTwiceIsRefused) {
    seedYear();
    ASSERT_EQ(generate(year()).status, ReiResult::Status::Generated);
    const ReiResult again = generate(year());
    EXPECT_EQ(again.status, ReiResult::Status::Refused);
    EXPECT_EQ(again.message,
              u"El asiento 9999998 ya existe. No se puede generar el asiento R.E.I."_s);
    // The refusal leaves the first entry's lines as they were.
    EXPECT_EQ(reiLines(), kYearLines);
}

TEST_F(ReiEntryTest, EveryRefusalWritesNothing) {
    struct Case {
        const char* name;
        const char* change;
        int closingMonth;
        const char* message; // the start of it
    } cases[] = {
        {"no_rei_option", "UPDATE Opciones SET REI = ''", 12,
         "Falta definir la cuenta R.E.I.  en las Opciones de Zorv Contable"},
        {"rei_account_gone", "UPDATE Opciones SET REI = '5.9'", 12,
         "La cuenta R.E.I. 5.9 no existe en el plan de cuentas"},
        {"rei_account_grouping", "UPDATE Opciones SET REI = '2'", 12,
         "La cuenta R.E.I. 2 no es imputable"},
        {"nothing_adjustable", "UPDATE PlanCuentas SET TipoAjuste = '0'", 12,
         "No hay ninguna cuenta definida como ajustable"},
        {"missing_index", "UPDATE Indices SET marzo = 0", 12,
         "Faltan índices de inflación: Marzo de 2024."},
        {"closing_zero", "UPDATE Indices SET diciembre = 0", 12,
         "Faltan índices de inflación: Diciembre de 2024 (cierre)."},
        {"no_differences", "UPDATE Indices SET Enero = 200", 3,
         "Ninguna cuenta ajustable tiene diferencia de ajuste"},
        // An adjustable account turned into a grouping account after its movements: the
        // store refuses the line inside the transaction, no half entry stays.
        {"account_now_grouping", "UPDATE PlanCuentas SET IMPUTABLE = 1 WHERE Numero = '1.2'", 12,
         "No se pudo grabar el asiento R.E.I.: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs on its own database file, so one case's change never reaches the next.
        reset(std::string(c.name) + ".mdb");
        seedYear();
        db().execute(c.change);
        // no_differences closes in March at index 200. With January also set to 200, every factor
        // is 1 and no account has a difference.
        const ReiResult r = generate(year(c.closingMonth));
        EXPECT_EQ(r.status, ReiResult::Status::Refused);
        EXPECT_TRUE(r.message.startsWith(QString::fromUtf8(c.message))) << r.message.toStdString();
        EXPECT_EQ(reiRows(), 0);
    }
}

TEST_F(ReiEntryTest, WorkingPaperTotalsAreTheEntrysFigures) {
    seedYear();
    // Two 0.01 purchases in March: 0.02 historic at index 200 restates to 0.026, shown 0.03, which
    // adds 0.01 to 1.1's difference.
    entry(4, "20/03/2024", {{"1.1", "0.01", "0"}, {"2.1", "0", "0.01"}});
    entry(5, "21/03/2024", {{"1.1", "0.01", "0"}, {"2.1", "0", "0.01"}});
    ASSERT_EQ(AdjustmentPaper(db(), scratch(), m_ui).build(year(), m_ui.progress()),
              ReportOutcome::Built);
    EXPECT_EQ(test::rows(scratch(), "SELECT Cuenta, Mes, Historico, Indice, Reexpresado, "
                                    "Diferencia, TotReexpresado, TotDiferencia FROM Informe"),
              (std::vector<std::string>{"1.1|Enero 2024|100|100|260|160|260,03|160,01",
                                        "1.1|Marzo 2024|0,02|200|0,03|0,01|260,03|160,01",
                                        "1.2|Marzo 2024|1000|200|1300|300|1300|300",
                                        "3.1|Enero 2024|-100|100|-260|-160|-260|-160"}));
    ASSERT_EQ(generate(year()).status, ReiResult::Status::Generated);
    // The entry's 1.1 line equals the working paper's TotDiferencia, 160,01, and not the plain
    // year figure of 160.
    EXPECT_EQ(test::rows(db(), "SELECT Debe FROM Asientos_Items WHERE Asiento = 9999998 AND "
                               "Cuenta = '1.1'"),
              std::vector<std::string>{"160,01"});
}

} // namespace
} // namespace zorv
