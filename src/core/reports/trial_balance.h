// The trial balance of sums and balances (Balance de Sumas y Saldos): every account of a
// code range with its balance before the period, the period's debits and credits, the
// resulting balance and running totals, written into the work table `Informe` of the
// scratch database for Sumas.Rpt. Accounts carry only their own lines: nothing is rolled
// up into grouping accounts.
#pragma once

#include "core/common/interaction.h"
#include "core/reports/report_build.h"
#include "jet/value.h"

#include <QString>

namespace jet {
class Database;
}

namespace zorv {

struct TrialBalanceRequest {
    jet::DateTime from;
    jet::DateTime to;
    QString fromAccount; // both must exist in the chart (the window and the CLI check)
    QString toAccount;
    bool groupingEntries = false;     // "Asientos Agrupados"
    bool onlyWithMovements = false;   // "Mostrar solo Cuentas con Movimientos"
    bool excludeZeroBalances = false; // "Excluir Cuentas con saldo cero"
    // "Separar Asiento de Apertura en Saldo Inicial" and its "Asiento:" field (0 is 1).
    bool separateOpening = false;
    qint64 openingEntry = 1;
};

class TrialBalanceReport {
public:
    // Everything must outlive the object.
    TrialBalanceReport(jet::Database& exercise, jet::Database& scratch, Interaction& ui);

    // Drops and fills `Informe`, one row per account of the range in code order:
    //  1. SaldoIni: the account's lines before the period that pass the grouping filter;
    //     with the opening entry separated, that entry's lines instead of any of its own
    //     lines before the period (so it counts once), whatever its date and the filter;
    //  2. Debe, Haber: the period's lines passing the filter, without (separated) the
    //     opening entry, each sum rounded to cents half to even; Sumariza is the parent
    //     only for an account with lines in the period. The R.E.I. entry 9999998 counts
    //     as every entry does, in and before the period, so the totals are those of the
    //     journal book of the period and the balance does not depend on where it starts;
    //  3. Saldo = SaldoIni + Debe - Haber; Tot* the running totals of every account;
    //  4. "only with movements" leaves out rows whose Debe, Haber and Saldo are 0;
    //     "exclude zero balances" rows whose Saldo is 0. The totals still count them:
    //     the last row printed carries the totals of the whole range.
    // No account in the range: "No hay cuentas", Nothing.
    ReportOutcome build(const TrialBalanceRequest& request, Progress& progress);

private:
    ReportOutcome fill(const TrialBalanceRequest& request, WorkTableBuild& build);

    jet::Database& m_exercise;
    jet::Database& m_scratch;
    Interaction& m_ui;
};

// "Subtitulo = 'FECHAS: Desde ... Hasta ...  -  CUENTAS: Desde ... Hasta ...'" and the
// company: the viewer's title, Sumas.Rpt of the data root, the two formulas.
ReportHandOff trialBalanceHandOff(const QString& exerciseName, const QString& fromDate,
                                  const QString& toDate, const QString& fromAccount,
                                  const QString& toAccount);

} // namespace zorv
