// The repair of an exercise database: the SQL layer's repair given what it cannot know by
// itself, the exercise's structure and the rules of its book. Shared by the exercise manager
// and `zorv-cli repair`.
#pragma once

#include "core/journal/book_check.h"
#include "jet/repair.h"

#include <QString>

#include <vector>

namespace zorv {

// The current exercise schema for the tables a damaged file has lost, and the book check
// (checkBook) run on the result: the entries it names leave the journal, and what it still
// finds is named in the report and the summary.
jet::RepairOptions exerciseRepairOptions();

// Repairs the exercise database at `path` with exerciseRepairOptions(). Throws jet::Error.
jet::RepairReport repairExercise(const QString& path, const QString& password);

// What the book check still found after the repair: empty for a book that checks clean.
std::vector<BookProblem> remainingProblems(const jet::RepairReport& report);

} // namespace zorv
