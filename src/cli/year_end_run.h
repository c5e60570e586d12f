// What the year-end commands share: the end of a closing or opening run told on the
// console, and the exit status it gives.
#pragma once

#include "cli/command_args.h"
#include "core/common/interaction.h"
#include "core/yearend/yearend_outcome.h"

#include <QString>

#include <iosfwd>

namespace zorv::cli {

// Generated: the message and the entry on `out`, status 0. Any other outcome: the message
// ("Aviso: ..."), then the blocking lines, on `err`, status 2.
int finishYearEnd(const YearEndOutcome& outcome, std::ostream& out, std::ostream& err);

// The database file of another exercise named by the value of --from: a path when it ends
// in ".mdb", otherwise the exercise of that name in the data directory of `a`.
QString otherExerciseFile(const CommandArgs& a, const std::string& password, Interaction& ui);

} // namespace zorv::cli
