// What the year-end commands share: the end of a closing or opening run told on the
// console, and the exit status it gives.
#pragma once

#include "core/yearend/yearend_outcome.h"

#include <iosfwd>

namespace zorv::cli {

// Generated: the message and the entry on `out`, status 0. Any other outcome: the message
// ("Aviso: ..."), then the blocking lines, on `err`, status 2.
int finishYearEnd(const YearEndOutcome& outcome, std::ostream& out, std::ostream& err);

} // namespace zorv::cli
