// The rules every stored entry keeps, whoever writes it (the editor, the command line and
// every generator): the numbers each kind of entry may take, lines with an account and a
// readable amount, exact balance without overflow, postable accounts. The entry writer
// checks them inside the saving transaction; the editor's F10 and the book check reuse them.
#pragma once

#include "core/journal/chart_lookup.h"
#include "core/journal/work_lines.h"
#include "jet/value.h"

#include <QString>

#include <optional>
#include <vector>

namespace zorv {

// Entry numbers the system keeps for itself, and the ordinary range below them.
inline constexpr qint64 kClosingEntry = 9999999;   // the closing entry
inline constexpr qint64 kInflationEntry = 9999998; // the inflation-result entry "R.E.I."
inline constexpr qint64 kFirstOrdinaryEntry = 1;
inline constexpr qint64 kLastOrdinaryEntry = 9999997;

// Who writes an entry: ordinary writers (the editor, the command line, grouping, opening,
// renumbering) stay in 1..9999997; each reserved number has its own generator.
enum class NumberOwner { Ordinary, Inflation, Closing };

// The number of a reserved kind; 0 for Ordinary.
qint64 reservedNumber(NumberOwner kind);

// One line as it is stored: the account trimmed, the amounts read from their text.
struct PostedLine {
    QString account;
    QString description;
    jet::Currency debit;
    jet::Currency credit;
    int source = -1; // index of the work line it came from, -1 when built directly
};

// What is wrong with an entry: `line` is the index the caller knows the line by (the work
// line's, or the stored line's position), -1 when the fault is the whole entry's.
struct LineFault {
    int line = -1;
    QString what;
};

// "Asiento 0000005, renglón 3: <what>" (the line counted from 1 as the user sees it), or
// "Asiento 0000005: <what>"; without the entry's part while its number is not known (0).
QString faultMessage(qint64 entry, const LineFault& fault);

// The lines a save writes, or the first work line that cannot be written: an amount that
// does not read as an amount, or an amount on a line without account. Lines with neither
// account nor amount are left out.
struct PostedLines {
    std::vector<PostedLine> lines;
    std::optional<LineFault> fault;
};
PostedLines postLines(const std::vector<WorkLine>& lines);

// True when every amount is 0 (a save then writes nothing).
bool allZero(const std::vector<PostedLine>& lines);

// Σ debit = Σ credit exactly, each sum within the currency range. The fault names the
// first line whose amount overflows a sum, or the whole entry when the sums differ.
std::optional<LineFault> balanceFault(const std::vector<PostedLine>& lines);

// The first line whose account is unknown (string 3180) or a grouping account (3192).
// Engine errors reach the caller as jet::Error.
std::optional<LineFault> accountFault(const ChartLookup& chart,
                                      const std::vector<PostedLine>& lines);
// The same for one line: what is wrong with its account, nothing when it is postable.
std::optional<QString> accountFaultOf(const ChartLookup& chart, const QString& account);

// Whether `kind` may write `number`: ordinary entries 1..9999997, each reserved kind only
// its own number. The message says why not.
std::optional<QString> numberFault(qint64 number, NumberOwner kind);
// The refusal when no ordinary number is left.
QString fullRangeMessage();

} // namespace zorv
