// The ledger's reading of the book: for each account its sums before the period and its
// lines within it, in date, entry and line order, with what the ledger prints of their
// entries. Two readers give the same figures. One seeks each account in the account index
// and looks every line's row and entry up; it follows the lines printed, so a few accounts
// or a short period read little. The other reads the entries and the lines once, in file
// order, and keeps what the index lacks in memory; once the ledger covers a good share of
// the book that is several times faster than a lookup per line.
#pragma once

#include "core/reports/ledger_report.h"
#include "jet/value.h"

#include <QString>

#include <memory>
#include <vector>

namespace jet {
class Database;
}

namespace zorv {

struct LedgerPrevious {
    bool found = false; // some line before the period
    double unidad = 0;
    double preUni = 0;
    jet::Currency debe;
    jet::Currency haber;
};

// One line as the ledger prints it. Quantities and prices are 0 when the line has none;
// the line's own description is read only when the request prints it.
struct LedgerLine {
    jet::Value fecha, asiento, debe, haber;
    double preUni = 0, unidad = 0;
    jet::Value cuenDesc, tComp, nComp, detalle;
};

class LedgerLines {
public:
    virtual ~LedgerLines() = default;
    virtual LedgerPrevious previous(const QString& account) = 0;
    // Starts the lines of the period of `account`; next() gives them one by one.
    virtual void open(const QString& account) = 0;
    virtual bool next(LedgerLine& line) = 0;
};

// The reader for the accounts `accounts` (codes as the chart has them) of the request:
// the single pass when their lines up to the period's end are at least a sixth of the book.
std::unique_ptr<LedgerLines> openLedgerLines(jet::Database& exercise, const LedgerRequest& r,
                                             const std::vector<QString>& accounts);

// Each reader on its own, for tests and benchmarks that compare them.
std::unique_ptr<LedgerLines> seekingLedgerLines(jet::Database& exercise, const LedgerRequest& r);
std::unique_ptr<LedgerLines> singlePassLedgerLines(jet::Database& exercise, const LedgerRequest& r);

} // namespace zorv
