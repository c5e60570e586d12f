// What a year-end generator (closing or opening entry) tells its front end: how the run
// ended, the message to show with its icon, and the lines the user has to mend first.
#pragma once

#include "core/common/interaction.h"
#include "core/journal/entry_writer.h"
#include "jet/value.h"

#include <QString>

#include <vector>

namespace zorv {

// A line of the book that keeps the generation from running: its entry, its account and
// its net amount (debit - credit).
struct BlockingLine {
    qint64 entry = 0;
    QString account;
    jet::Currency amount;
};

struct YearEndOutcome {
    enum class Status {
        Generated, // the entry is written
        Declined,  // the user answered No
        Refused,   // a check failed: `message`, and `blocking` when lines are to blame
        Cancelled, // Cancel at the retry question: nothing was changed
    };
    Status status = Status::Cancelled;
    QString message;
    Icon icon = Icon::None;
    std::vector<BlockingLine> blocking;
    qint64 number = 0; // Generated: the entry's number
    qint64 lines = 0;  // Generated: how many lines it has

    bool generated() const { return status == Status::Generated; }
};

// "Asiento 0000012, cuenta 9999: 1.500,00", one per line.
QString blockingLinesText(const std::vector<BlockingLine>& lines);

// The day a generated entry takes when its exercise has no date for it: `today` when the
// caller gives one (tests fix it), else the system date.
jet::DateTime todayBy(const EntryWriter::Today& today);

} // namespace zorv
