// The ledger's work table on a small exercise: previous and running balances, the month
// restart, halves to even, the grouping filter, range and selection modes, accounts
// without lines, the cleaned descriptions and the cancel flag.
#include "core/common/scripted_interaction.h"
#include "core/reports/ledger_report.h"
#include "db_fixtures.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

// Dereferences the result, so only valid calendar dates can be passed.
jet::DateTime day(int y, int m, int d) {
    return *jet::DateTime::fromParts(y, m, d);
}

// Accounts: 1 (grouping), 1101 Caja, 1102 Banco (postable, no lines), 1103 Valores (Null
// IMPUTABLE, no lines), 2101 Proveedores. Entry 1 before the period gives Caja 1.000,00.
const char* const kFixture[] = {
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('1', 'ACTIVO', 1)",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('1101', 'Caja', 0)",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('1102', 'Banco', 0)",
    "INSERT INTO PlanCuentas (Numero, Nombre) VALUES ('1103', 'Valores')",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('2101', 'Proveedores', 0)",
    "INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle, NCOMP) "
    "VALUES (1, #12/15/2023#, 'AP', 'Apertura', 7)",
    "INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) "
    "VALUES (1, #12/15/2023#, '1101', 'Caja', 1000, 0)",
    "INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle, NCOMP) "
    "VALUES (2, #01/10/2024#, 'FC', 'Pago <urgente> & ''cheque''', 123)",
    "INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber, Unidad, PreUni) "
    "VALUES (2, #01/10/2024#, '1101', 'Ingreso caja', 200, 0, 4, 2.5)",
    "INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) "
    "VALUES (2, #01/10/2024#, '2101', 'Proveedor', 0, 200)",
    "INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle) VALUES (3, #01/31/2024#, 'RE', "
    "'Retiro')",
    "INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) "
    "VALUES (3, #01/31/2024#, '1101', 'Salida', 0, 50)",
    "INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle) VALUES (4, #02/01/2024#, 'VT', 'Venta')",
    "INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) "
    "VALUES (4, #02/01/2024#, '1101', 'Venta 1', 10.125, 0)",
    "INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) "
    "VALUES (4, #02/01/2024#, '1101', 'Venta 2', 10.375, 0)",
    // A grouping entry, read only with the grouping filter checked.
    "INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle, Agrupado) "
    "VALUES (5, #02/15/2024#, 'AG', 'Agrupador', 'S')",
    "INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) "
    "VALUES (5, #02/15/2024#, '2101', 'Resumen', 0, 99)",
    // After the period.
    "INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle) VALUES (6, #04/01/2024#, 'VT', 'Tarde')",
    "INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) "
    "VALUES (6, #04/01/2024#, '1101', 'Tarde', 1, 0)",
};

// Lets steps through while done is at most m_steps, then refuses. CancelAfter(2), for example,
// accepts step(1) and step(2) and refuses step(3). cancelled() stays false, so the stop comes only
// through step's return value.
class CancelAfter : public Progress {
public:
    explicit CancelAfter(qint64 steps)
        : m_steps(steps) {}
    void start(qint64, const QString&) override {}
    bool step(qint64 done) override { return done <= m_steps; }
    void finish() override {}
    bool cancelled() const override { return false; }

private:
    qint64 m_steps;
};

// Every test starts from the same fixture, a newly created scratch database and a recreated
// account selection. That way toggles made by one mode case never carry into another.
class LedgerTest : public testing::Test {
protected:
    void SetUp() override {
        m_exercise = test::freshExercise(m_dir);
        for (const char* sql : kFixture)
            m_exercise->execute(sql);
        jet::OpenOptions scratch;
        scratch.create = true;
        m_scratch = jet::Database::open(m_dir.file("Temporal.mdb"), scratch);
        m_selection = std::make_unique<LedgerSelection>(*m_exercise, *m_scratch, m_ui);
        m_selection->recreate();
    }

    // Spans the first quarter of 2024 and accounts 1 to 2999. Entry 1 (December 2023) falls before
    // the period and feeds the previous balance, and entry 6 (April) falls after it.
    LedgerRequest request() const {
        LedgerRequest r;
        r.from = day(2024, 1, 1);
        r.to = day(2024, 3, 31);
        r.fromAccount = u"1"_s;
        r.toAccount = u"2999"_s;
        return r;
    }

    // The two overloads differ only in progress. The one-argument form uses SilentProgress, which
    // never stops the build.
    LedgerOutcome build(const LedgerRequest& r, Progress& progress) {
        return LedgerReport(*m_exercise, *m_scratch, m_ui).build(r, progress);
    }
    LedgerOutcome build(const LedgerRequest& r) {
        SilentProgress progress;
        return build(r, progress);
    }

    // The rows of Informe, in the order written, as "Cuenta Fecha Debe Haber Saldo SaldoMes".
    std::vector<std::string>
    rows(const std::string& columns = "Cuenta & ' ' & Fecha & ' ' & Format(Debe, '0.00') & ' ' & "
                                      "Format(Haber, '0.00') & ' ' & Format(Saldo, '0.00') & ' ' & "
                                      "Format(SaldoMes, '0.00')") {
        // No ORDER BY is given, so the rows come in the order the report wrote them. The expected
        // texts show a comma as the decimal mark.
        return test::column(*m_scratch, "SELECT " + columns + " FROM Informe");
    }

    test::TempDir m_dir;
    std::unique_ptr<jet::Database> m_exercise;
    std::unique_ptr<jet::Database> m_scratch;
    std::unique_ptr<LedgerSelection> m_selection;
    ScriptedInteraction m_ui;
};

// Caja starts from its previous 1000: +200 gives 1200 (month 200) and -50 gives 1150 (month 150).
// February restarts the month. 10.125 shows as 10,12 and 10.375 as 10,38, halves going to the even
// digit. The running balance is 1160.125, shown 1160,12, then 1170.50, with month 20.50. Account
// 1102 gets one empty row, while account 1 and 1103 get none. Entry 5, a grouping entry, is left
// out by default.
TEST_F(LedgerTest, RunningBalanceFromThePreviousOneRestartingTheMonthAndHalvesToEven) {
    ASSERT_EQ(build(request()), LedgerOutcome::Built);
    EXPECT_EQ(rows(), (std::vector<std::string>{
                          "1101 10/01/24 200,00 0,00 1200,00 200,00",
                          "1101 31/01/24 0,00 50,00 1150,00 150,00",
                          "1101 01/02/24 10,12 0,00 1160,12 10,12",
                          "1101 01/02/24 10,38 0,00 1170,50 20,50",
                          "1102  0,00 0,00 0,00 0,00", // postable, no lines: its balance alone
                          "2101 10/01/24 0,00 200,00 -200,00 -200,00",
                      }));
    // Only 1101 has a previous balance, so only its rows carry the Acumulado label and AcuSaldo
    // 1000. 2101 has an empty label and 0. The lineless 1102 row has no month and entry 0.
    EXPECT_EQ(rows("Acumulado & '|' & Format(AcuSaldo, '0.00') & '|' & Mes & '|' & Asiento"),
              (std::vector<std::string>{"(Acumulado hasta 01/01/2024)|1000,00|01/24|2",
                                        "(Acumulado hasta 01/01/2024)|1000,00|01/24|3",
                                        "(Acumulado hasta 01/01/2024)|1000,00|02/24|4",
                                        "(Acumulado hasta 01/01/2024)|1000,00|02/24|4", "|0,00||0",
                                        "|0,00|01/24|2"}));
}

// Comprob pads NCOMP to five digits: 123 becomes 00123, and a missing number becomes 00000.
// Comentario drops <, >, & and quotes from the entry's Detalle, which leaves two spaces where " &
// " was. Cheque shows the line's Unidad (4) and TotPreUni its PreUni (2.5).
TEST_F(LedgerTest, HeaderColumnsAreCleanedAndTheVoucherHasFiveDigits) {
    ASSERT_EQ(build(request()), LedgerOutcome::Built);
    const std::string columns =
        "TipoComp & '|' & Comprob & '|' & Comentario & '|' & Cheque & '|' & "
        "Format(TotPreUni, '0.00')";
    EXPECT_EQ(rows(columns)[0], "FC|00123|Pago urgente  cheque|4,00|2,50");
    EXPECT_EQ(rows(columns)[1], "RE|00000|Retiro||2,50"); // no units: the month value stays

    LedgerRequest r = request();
    r.description = LedgerDescription::Account;
    // With the Account description, Comentario takes the line's CuenDesc instead of the entry's
    // Detalle.
    ASSERT_EQ(build(r), LedgerOutcome::Built);
    EXPECT_EQ(rows("Comentario")[0], "Ingreso caja");
}

// Each case is named for the test, changes the default request and the selection, and lists every
// row expected as Cuenta and Fecha.
struct ModeCase {
    const char* name;
    std::function<void(LedgerRequest&, LedgerSelection&)> setUp;
    std::vector<std::string> accounts; // Cuenta & Fecha of every row
};

class LedgerModes : public LedgerTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(LedgerModes, ChooseTheAccountsAndLines) {
    LedgerRequest r = request();
    GetParam().setUp(r, *m_selection);
    ASSERT_EQ(build(r), LedgerOutcome::Built);
    // Rows without lines show an empty date, hence entries such as "1102 " in the cases.
    EXPECT_EQ(rows("Cuenta & ' ' & Fecha"), GetParam().accounts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LedgerModes,
    testing::Values(ModeCase{"OnlyAccountsWithMovements",
                             [](LedgerRequest& r, LedgerSelection&) { r.onlyWithMovements = true; },
                             {"1101 10/01/24", "1101 31/01/24", "1101 01/02/24", "1101 01/02/24",
                              "2101 10/01/24"}},
                    ModeCase{"MarkedAccountsReplaceTheRange",
                             [](LedgerRequest& r, LedgerSelection& s) {
                                 // The range is narrowed to 1101 only to show that marked accounts
                                 // replace it: 1101 does not appear in the expected rows.
                                 r.fromAccount = r.toAccount = u"1101"_s;
                                 // toggle returns the count of marked accounts after the change:
                                 // 1, then 2.
                                 EXPECT_EQ(s.toggle(u"2101"_s), 1);
                                 EXPECT_EQ(s.toggle(u"1102"_s), 2);
                             },
                             {"1102 ", "2101 10/01/24"}},
                    ModeCase{"ResetSelectionReturnsToTheRange",
                             [](LedgerRequest& r, LedgerSelection& s) {
                                 r.fromAccount = r.toAccount = u"1101"_s;
                                 s.toggle(u"2101"_s);
                                 // After reset, no account is marked, so the build falls back to
                                 // the 1101 range.
                                 s.reset();
                                 EXPECT_EQ(s.count(), 0);
                             },
                             {"1101 10/01/24", "1101 31/01/24", "1101 01/02/24", "1101 01/02/24"}},
                    ModeCase{"GroupingEntriesOnly",
                             [](LedgerRequest& r, LedgerSelection&) {
                                 // Only the lines of grouping entries are read, so 2101's entry 5
                                 // is the only line. Together with onlyWithMovements, every other
                                 // account is dropped.
                                 r.groupingEntries = true;
                                 r.onlyWithMovements = true;
                             },
                             {"2101 15/02/24"}},
                    ModeCase{"RangeWithoutAccounts",
                             [](LedgerRequest& r, LedgerSelection&) {
                                 // No fixture account falls between 5 and 6; the build still
                                 // reports Built and writes no row.
                                 r.fromAccount = u"5"_s;
                                 r.toAccount = u"6"_s;
                             },
                             {}},
                    ModeCase{"LastDayIncluded",
                             [](LedgerRequest& r, LedgerSelection&) {
                                 // The period ends on 31/01/2024, and entry 3 of that day must
                                 // still be included.
                                 r.to = day(2024, 1, 31);
                                 r.onlyWithMovements = true;
                             },
                             {"1101 10/01/24", "1101 31/01/24", "2101 10/01/24"}}),
    [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST_F(LedgerTest, CancelStopsBetweenAccounts) {
    // Accounts are walked as 1, 1101, 1102 and so on. The refusal at the third step stops the
    // build before 1102.
    CancelAfter progress(2); // the grouping account 1, then 1101
    EXPECT_EQ(build(request(), progress), LedgerOutcome::Cancelled);
    // The four rows of 1101 stay in the table after the stop.
    EXPECT_EQ(rows("Cuenta").size(), 4u); // 1101 written, nothing after
}

TEST_F(LedgerTest, RebuildingReplacesTheWorkTable) {
    ASSERT_EQ(build(request()), LedgerOutcome::Built);
    ASSERT_EQ(build(request()), LedgerOutcome::Built);
    // A second build leaves 6 rows, not 12: the work table is replaced, not appended to.
    EXPECT_EQ(rows("Cuenta").size(), 6u);
}

TEST(LedgerTexts, TemplatesFormulasAndCount) {
    // When the first flag is true, the grouping template is chosen, whatever the others say.
    EXPECT_EQ(ledgerTemplate(true, true, true), u"asiento agrupado.rpt"_s);
    // With the first flag false, the second flag adds Ex and the third adds 2 to the Mayor name.
    EXPECT_EQ(ledgerTemplate(false, true, true), u"Mayor2Ex.Rpt"_s);
    EXPECT_EQ(ledgerTemplate(false, true, false), u"MayorEx.Rpt"_s);
    EXPECT_EQ(ledgerTemplate(false, false, true), u"Mayor2.Rpt"_s);
    EXPECT_EQ(ledgerTemplate(false, false, false), u"Mayor.Rpt"_s);
    EXPECT_EQ(
        ledgerSubtitleFormula(u"01/01/2024"_s, u"31/12/2024"_s, u"1"_s, u"9"_s),
        u"Subtitulo = 'FECHAS: Desde 01/01/2024 Hasta 31/12/2024  -  CUENTAS: Desde 1 Hasta 9'"_s);
    // The label is singular only for 1; 0 takes the plural.
    EXPECT_EQ(LedgerSelection::countLabel(1), u"1 cuenta seleccionada"_s);
    EXPECT_EQ(LedgerSelection::countLabel(0), u"0 cuentas seleccionadas"_s);
}

} // namespace
} // namespace zorv
