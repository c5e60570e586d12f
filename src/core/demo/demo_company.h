// "Distribuidora Demo S.R.L.": a complete exercise of 2024 made with the program's own
// services, so that a newcomer sees real books at once and every rule of the books holds
// in it (the model chart, the options, entry types with templates, the year's entries
// through the posting rules, the inflation index of 2023 and 2024).
#pragma once

#include "core/common/interaction.h"
#include "core/manager/exercise_manager.h"
#include "jet/database.h"

#include <QString>

#include <optional>

namespace zorv {

// The exercise's name in the exercise folder, and the company's.
inline const QString kDemoExerciseName = QStringLiteral("DistribuidoraDemo2024");
inline const QString kDemoCompanyName = QStringLiteral("Distribuidora Demo S.R.L.");

struct DemoOutcome {
    bool created = false;
    int entries = 0; // entries saved
    // Why it was not created; empty when the manager already told the user (a name taken,
    // Template.mdb missing).
    QString problem;
};

// Adds the exercise kDemoExerciseName through `manager` and fills it in one transaction. A
// refusal of the manager (the exercise exists, no template) is said by it; any later
// failure (a rule refusing an entry, the engine, a cancelled retry question) undoes the
// filling, deletes the new exercise and comes back in `problem`: no half demo is left.
DemoOutcome createDemoCompany(ExerciseManager& manager, Interaction& ui);

// The filling alone, on an open exercise with an empty chart: nothing (and everything
// written) or the problem (and nothing written).
std::optional<QString> fillDemoCompany(jet::Database& exercise, Interaction& ui,
                                       int* entries = nullptr);

} // namespace zorv
