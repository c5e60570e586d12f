// The chart-of-accounts listing (Plan de Cuentas Contables): the accounts of a code range
// written into the work table `Informe` of the scratch database as an indented tree, with
// a page-break marker row before every grouping account but the first row.
#pragma once

#include "core/common/interaction.h"
#include "core/reports/report_build.h"

#include <QString>
#include <QStringList>

namespace jet {
class Database;
}

namespace zorv {

// The two code fields as typed; both blank lists the whole chart.
struct ChartListingRange {
    QString fromAccount;
    QString toAccount;
};

enum class ChartListingOutcome { Built, NoAccounts, Cancelled, Failed };

class ChartListing {
public:
    // Columns of the rows `Informe` holds: Col of a root row, and the step of each level.
    static constexpr int kRootColumn = 1;
    static constexpr int kIndentStep = 6;

    // `scratch` is the program's shared scratch handle. Everything must outlive the object.
    ChartListing(jet::Database& exercise, jet::Database& scratch, Interaction& ui);

    // Drops and fills `Informe`:
    //  1. both fields blank: every account; otherwise the trimmed codes from one field to
    //     the other, compared as text (a blank to-code therefore selects nothing);
    //  2. the first account is a root row; each later one is preceded by a marker row
    //     (NewPage = 1) when it is a grouping account, and is a child of its parent when
    //     the parent was already written (Col = parent's Col + 6), else a root row.
    // No account: tells the user "No hay cuentas" and gives NoAccounts. Database failures
    // go through the retry rule (Failed when the user cancels it); Cancelled when the
    // progress's cancel flag stops the build between two accounts.
    ChartListingOutcome build(const ChartListingRange& range, Progress& progress);

private:
    ReportOutcome fill(const ChartListingRange& range, WorkTableBuild& build);

    jet::Database& m_exercise;
    jet::Database& m_scratch;
    Interaction& m_ui;
};

// The viewer's title, the template file (in the program directory) and the formulas.
QString chartListingTitle();
QString chartListingTemplate();
QStringList chartListingFormulas(const QString& exerciseName);
// All three, for the viewer or the command line.
ReportHandOff chartListingHandOff(const QString& exerciseName);

} // namespace zorv
