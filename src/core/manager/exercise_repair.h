// The repair of an exercise database: the SQL layer's repair given what it cannot know by
// itself, the exercise's structure and the rules of its book. Shared by the exercise manager
// and `zorv-cli repair`.
#pragma once

#include "jet/repair.h"

#include <QString>

namespace zorv {

// The current exercise schema for the tables a damaged file has lost, and the book check
// run on the result (its findings named in the report and the summary).
jet::RepairOptions exerciseRepairOptions();

// Repairs the exercise database at `path` with exerciseRepairOptions(). Throws jet::Error.
jet::RepairReport repairExercise(const QString& path, const QString& password);

} // namespace zorv
