// The ledger (Libro Mayor): the account selection table the window's grid shows, and the
// build of the work table `Informe` in the scratch database, account by account with the
// previous balance, the running balance and the month movement.
#pragma once

#include "core/common/interaction.h"
#include "core/reports/report_build.h"
#include "jet/value.h"

#include <QString>

#include <vector>

namespace jet {
class Database;
}

namespace zorv {

enum class LedgerDescription { Entry, Account }; // "Descripcion del Asiento" / "... de la Cuenta"

struct LedgerRequest {
    jet::DateTime from;
    jet::DateTime to;
    QString fromAccount; // the range, used when no account is marked
    QString toAccount;
    bool groupingEntries = false; // the "Asientos Agrupados" filter
    bool onlyWithMovements = false;
    LedgerDescription description = LedgerDescription::Entry;
};

// Built, Cancelled or Failed: the ledger always has something to print.
using LedgerOutcome = ReportOutcome;

// One row of the selection grid.
struct LedgerSelectionRow {
    bool marked = false; // Marca = "*"
    QString numero;
    QString nombre;
};

// The accounts offered for multiple selection: `Mayor_CuenTmp` in the scratch database.
// Every step follows the retry rule through `ui` and throws RetryCancelled when the user
// cancels at its question.
class LedgerSelection {
public:
    LedgerSelection(jet::Database& exercise, jet::Database& scratch, Interaction& ui);

    // Drops, creates and fills the table with every account in code order; no marks.
    void recreate();
    // Marks or unmarks `numero`; returns the new count of marked accounts.
    int toggle(const QString& numero);
    // Clears every mark.
    void reset();
    int count() const { return m_count; }
    // The rows of the table in code order, as the grid shows them.
    std::vector<LedgerSelectionRow> rows();
    // "1 cuenta seleccionada", "3 cuentas seleccionadas".
    static QString countLabel(int count);

private:
    void fill();

    jet::Database& m_exercise;
    jet::Database& m_scratch;
    RetryRule m_rule;
    int m_count = 0;
};

class LedgerReport {
public:
    LedgerReport(jet::Database& exercise, jet::Database& scratch, Interaction& ui);

    // Fills `Informe`. Marked accounts of `Mayor_CuenTmp` (when any) replace the range.
    // Failures go through the retry rule; Failed when the user cancels it. Cancelled
    // when the progress's cancel flag stops the build between two rows.
    LedgerOutcome build(const LedgerRequest& request, Progress& progress);

private:
    ReportOutcome fill(const LedgerRequest& request, WorkTableBuild& build);

    jet::Database& m_exercise;
    jet::Database& m_scratch;
    Interaction& m_ui;
};

// The template file (in the data root) for the mode and the two print options.
QString ledgerTemplate(bool groupingMode, bool excelColumns, bool pagePerAccount);
// The report's two formulas: the company, and the dates and accounts as the fields show them.
QString ledgerCompanyFormula(const QString& exerciseName);
QString ledgerSubtitleFormula(const QString& fromDate, const QString& toDate,
                              const QString& fromAccount, const QString& toAccount);
// The viewer's title, `templateFile` (of the data root) and the two formulas.
ReportHandOff ledgerHandOff(const QString& exerciseName, const QString& templateFile,
                            const QString& fromDate, const QString& toDate,
                            const QString& fromAccount, const QString& toAccount);

} // namespace zorv
