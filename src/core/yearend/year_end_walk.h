// The year end as one walk: the checks of both exercises first, then the closing entry of
// the year that ends, the opening entry of the next from it, and a summary of what was
// carried. Each step refuses and changes nothing when its check fails.
#pragma once

#include "core/yearend/opening_entry.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace zorv {

struct YearEndWalkRequest {
    QString type;                  // the closing entry's entry type
    bool groupingEntries = false;  // close from the grouping entries only
    bool withoutInflation = false; // the user says the year has no R.E.I. entry on purpose
    OpeningSource source;          // the year that ends, as the opening reads it
    std::string password;          // of the exercise files
};

struct YearEndSummary {
    qint64 closingLines = 0;
    qint64 carriedLines = 0;     // balance-sheet lines carried to the new year
    jet::Currency carriedDebits; // their debit total in the opening
    jet::Currency result;        // the year's result: profit positive, loss negative
    QString accumulatedAccount;  // CuentaAper, which absorbed it
};

struct YearEndWalkResult {
    bool done = false;
    QStringList problems; // what the checks or a step refused with
    YearEndSummary summary;
};

class YearEndWalk {
public:
    // `from`: the year that ends (open with the source's file); `to`: the next year with
    // `scratch` for the account check. Questions go to `ui` (each step asks its own).
    YearEndWalk(jet::Database& from, jet::Database& to, jet::Database& scratch, Interaction& ui);

    // Every check, without writing: the book of `from` sound (balanced, accounts of the
    // chart, numbers, counter), its R.E.I. entry there unless `withoutInflation`, the entry
    // type known, the options of `to` complete, each account to close existing and
    // postable in `to`'s chart, no opening entry in `to` yet. Throws RetryCancelled.
    QStringList check(const YearEndWalkRequest& r);
    // The checks, then the closing, then the opening, then the summary.
    YearEndWalkResult run(const YearEndWalkRequest& r);

private:
    jet::Database& m_from;
    jet::Database& m_to;
    jet::Database& m_scratch;
    Interaction& m_ui;
};

// The walk for the desktop program, which has the new year open: the year that ends is
// opened here from its file (with the presence lock every handle takes) for as long as the
// service lives. Throws jet::Error when that file cannot be opened.
class YearEndWalkFromFile {
public:
    YearEndWalkFromFile(jet::Database& to, jet::Database& scratch, Interaction& ui,
                        const QString& fromPath, const std::string& password);
    ~YearEndWalkFromFile();
    QStringList check(const YearEndWalkRequest& r) { return m_walk.check(r); }
    YearEndWalkResult run(const YearEndWalkRequest& r) { return m_walk.run(r); }

private:
    std::unique_ptr<jet::Database> m_from;
    YearEndWalk m_walk;
};

// The summary as the one page the user reads ("Saldos trasladados: ...").
QString summaryText(const YearEndSummary& s);

} // namespace zorv
