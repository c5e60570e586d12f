// The inflation-adjusted balance (Balance Ajustado por Inflación): every movement of an
// adjustable account (TipoAjuste "1") restated by closing index ÷ index of its month, the
// other accounts at their recorded amounts, on the balance tree of the plain balance. The
// same restatement feeds the R.E.I. entry and the working paper, so the three agree.
//
// Where it departs from restating with whatever the lookups give:
//  1. a month without an index (Null, 0 or no row for its year) refuses the run, naming
//     every such month, instead of dividing by 1; the closing index likewise;
//  2. sums are exact: each day's movement is rounded to cents (halves away from zero),
//     restated at twelve decimals and the account's sum rounded once;
//  3. the movements and the recorded balances pass the same entry filter: the ordinary
//     entries (members of grouping entries included), never the grouping entries.
#pragma once

#include "core/common/interaction.h"
#include "core/currency/fine_amount.h"
#include "core/reports/report_build.h"

#include <QString>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace jet {
class Database;
}

namespace zorv {

struct AdjustedRequest {
    jet::DateTime from;
    jet::DateTime to;
    QString fromAccount; // blank: the first account of the chart
    QString toAccount;   // blank: the last one
    int closingMonth = 12;
    int closingYear = 0;
    // The opening entry restated from the index of the December before the period (its
    // balances are in that month's currency) instead of its own month's.
    bool openingFromDecember = false;
};

// One month of an account: its movements as recorded (each day rounded to cents) and
// restated with the month's index.
struct AdjustedMonth {
    int year = 0;
    int month = 0;
    bool opening = false; // the opening entry, when restated from December
    jet::Currency historical;
    jet::Currency index;
    FineAmount restated;
};

struct AdjustedAccount {
    QString code;
    bool adjustable = false;
    jet::Currency booked; // the exact sum of the movements, as the ledger shows it
    FineAmount adjusted;  // restated (adjustable) or recorded
    double unidad = 0;
    std::vector<AdjustedMonth> months; // adjustable accounts only, by month
};

struct Adjustment {
    // Why nothing can be restated: the missing months, the missing closing index.
    std::optional<QString> refusal;
    jet::Currency closingIndex;
    std::map<std::string, AdjustedAccount> accounts; // by accountKey(); accounts with lines
};

// The restatement of every account with movements in the period, whatever the account
// range of the report. An account whose TipoAjuste is Null is told about once (it is not
// restated). Throws jet::Error; runs inside the caller's step.
Adjustment computeAdjustment(jet::Database& exercise, const AdjustedRequest& request,
                             Interaction& ui);

// "Falta definir la cuenta R.E.I.  en las Opciones de Zorv Contable" when Opciones has no
// R.E.I. account, else nothing; `account` receives it. Throws jet::Error.
std::optional<QString> reiAccountMissing(jet::Database& exercise, QString& account);

// The recorded balance of `account` in the period with the same entry filter, the R.E.I.
// entry included. Throws jet::Error.
jet::Currency recordedBalance(jet::Database& exercise, const AdjustedRequest& request,
                              const QString& account);

class AdjustedBalanceReport {
public:
    // Everything must outlive the object.
    AdjustedBalanceReport(jet::Database& exercise, jet::Database& scratch, Interaction& ui);

    // The balance tree with the adjusted amounts; the R.E.I. account at its recorded
    // balance. Nothing with the refusals above, "No hay cuentas", "No hay movimientos";
    // Cancelled as the plain balance. The closing index found is kept for the hand-off.
    ReportOutcome build(const AdjustedRequest& request, Progress& progress);
    jet::Currency closingIndex() const { return m_closingIndex; }

private:
    ReportOutcome fill(const AdjustedRequest& request, WorkTableBuild& build);

    jet::Database& m_exercise;
    jet::Database& m_scratch;
    Interaction& m_ui;
    jet::Currency m_closingIndex;
};

// The first and the last account code of the chart (text order), for blank range ends.
// Throws jet::Error.
void fillAccountRange(jet::Database& exercise, QString& fromAccount, QString& toAccount);

// The same as a pair (from, to), for the windows' opening values. Throws jet::Error.
std::pair<QString, QString> chartAccountRange(jet::Database& exercise);

// Balance.Rpt (Balance2.Rpt) with the title "BALANCE AJUSTADO" and the line naming the
// closing month and its index.
ReportHandOff adjustedHandOff(const QString& exerciseName, const AdjustedRequest& request,
                              jet::Currency closingIndex, bool excelColumns);

} // namespace zorv
