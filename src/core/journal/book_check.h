// The check of a whole exercise against the rules of the book: SQLite's integrity check,
// every entry balanced exactly within the currency range, every line on a postable
// account of the chart, numbers in range, grouping links and the entry counter. Run by
// `zorv-cli check` and after a repair, a restore or an upgrade.
#pragma once

#include "jet/database.h"

#include <QString>

#include <vector>

namespace zorv {

// One problem: `entry` is the entry's number and `line` the line's position in it counted
// from 1 (its order by ID, as the editor shows it), each 0 when not applicable.
struct BookProblem {
    qint64 entry = 0;
    qint64 line = 0;
    QString what;
};

// Every problem found, at most one per line and one per entry for its totals; empty for a
// sound exercise. A file too damaged to read ends the list with what stopped the check.
std::vector<BookProblem> checkBook(jet::Database& exercise);

// "Asiento 0000005, renglón 2: <what>", "Asiento 0000005: <what>" or "<what>".
QString problemText(const BookProblem& problem);

} // namespace zorv
