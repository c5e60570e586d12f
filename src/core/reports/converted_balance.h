// The balance converted to another currency (Balance Convertido a otra Moneda): each day's
// movements of each account divided by the rate in force on that day for the chosen
// currency, summed exactly, on the balance tree of the plain balance. It reads the same
// entries as the plain balance (the grouping filter: grouping entries or their members,
// never both), and a day without a rate stops the run naming every such date instead of
// converting at 1 (the current currency, currency 1, is worth 1 where it has no rate).
#pragma once

#include "core/common/interaction.h"
#include "core/reports/report_build.h"

#include <QString>

namespace jet {
class Database;
}

namespace zorv {

struct ConvertedRequest {
    jet::DateTime from;
    jet::DateTime to;
    QString fromAccount; // blank: the first account of the chart
    QString toAccount;   // blank: the last one
    int currency = 0;    // 1..5; 0: none chosen
    bool groupingEntries = false;
};

class ConvertedBalanceReport {
public:
    // Everything must outlive the object.
    ConvertedBalanceReport(jet::Database& exercise, jet::Database& scratch, Interaction& ui);

    // Nothing with "Elegir la moneda a utilizar", "No hay cuentas", "No hay movimientos",
    // or the dates without a rate; Cancelled as the plain balance.
    ReportOutcome build(const ConvertedRequest& request, Progress& progress);

private:
    ReportOutcome fill(const ConvertedRequest& request, WorkTableBuild& build);

    jet::Database& m_exercise;
    jet::Database& m_scratch;
    Interaction& m_ui;
};

// Balance.Rpt (Balance2.Rpt) with "BALANCE CONVERTIDO" and "Convertido a <currency>".
ReportHandOff convertedHandOff(const QString& exerciseName, const ConvertedRequest& request,
                               const QString& currencyName, bool excelColumns);

} // namespace zorv
