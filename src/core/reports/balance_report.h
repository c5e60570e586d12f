// The balance (Balance): the chart as an indented tree, each account with its balance for
// a date range and each grouping account with the sum of its subtree, cut to an account
// range, in the work table `Informe` for Balance.Rpt or Balance2.Rpt.
#pragma once

#include "core/common/interaction.h"
#include "core/reports/balance_tree.h"
#include "core/reports/report_build.h"

#include <QString>

namespace jet {
class Database;
}

namespace zorv {

struct BalanceRequest {
    jet::DateTime from;
    jet::DateTime to;
    QString fromAccount; // both required (the window and the CLI check)
    QString toAccount;
    bool groupingEntries = false; // "Asientos Agrupados"
};

// B3: per account, debits minus credits of the lines dated in the period that pass the
// grouping filter, and the sum of their quantities. Every entry counts, the R.E.I. entry
// 9999998 too: the balance agrees with the journal book and the trial balance of the
// same period (the inflation-adjusted balance reads its own movements without it).
BalanceAmounts periodBalances(jet::Database& exercise, const BalanceRequest& request);

// B4: asks, for each line (in entry order) whose account is not in the chart, whether to
// go on ("El asiento N tiene una imputación a una cuenta que no existe" ...). False when
// the user cancels.
bool confirmMissingAccounts(jet::Database& exercise, Interaction& ui);

// B5-B7 and the writing of the rows, the end every balance shares: the progress over the
// chart labelled `label`, Cancelled when stopped, Nothing after "Error de sumarización".
ReportOutcome fillBalanceTree(WorkTableBuild& build, const BalanceTree& tree,
                              const BalanceAmounts& amounts, const QString& fromAccount,
                              const QString& toAccount, const QString& label);

class BalanceReport {
public:
    // Everything must outlive the object.
    BalanceReport(jet::Database& exercise, jet::Database& scratch, Interaction& ui);

    // B1-B7: Nothing with "No hay cuentas" (empty chart) or "No hay movimientos" (no line
    // in the period); Cancelled when the user stops at a missing account or the cancel
    // flag; Nothing after "Error de sumarización".
    ReportOutcome build(const BalanceRequest& request, Progress& progress);

private:
    ReportOutcome fill(const BalanceRequest& request, WorkTableBuild& build);

    jet::Database& m_exercise;
    jet::Database& m_scratch;
    Interaction& m_ui;
};

// Whether Opciones has its row (the balance refuses to run without it).
bool hasOptionsRow(jet::Database& exercise);

// The viewer's title, Balance.Rpt (Balance2.Rpt for spreadsheet columns) of the data
// root and the five formulas: company, dates, title, an empty subtitle, an empty line.
ReportHandOff balanceHandOff(const QString& exerciseName, const QString& fromDate,
                             const QString& toDate, bool excelColumns);

} // namespace zorv
