// The preparation run every time an exercise database is opened: the late column
// Modificado, the two stored queries in their current text and the table DiseñoAsientos.
#pragma once

#include "core/common/interaction.h"
#include "core/common/retry.h"
#include "jet/database.h"
#include "jet/error.h"

#include <QString>

#include <chrono>
#include <optional>

namespace zorv {

struct PreparationOptions {
    // Opens the second handle, on the same file as the exercise database.
    QString password;
    // Its folder "Archivos" is made first (errors ignored); empty leaves that out.
    QString dataDirectory;
    // The retry rule's clock (tests move it on by hand).
    RetryRule::Clock clock = std::chrono::steady_clock::now;
};

// The steps, numbered as the start-up has always numbered them.
enum class PreparationStep {
    OpenSecondHandle = 2,
    ModifiedColumn = 3, // "Modificado" on Asientos, filled from "Carga"
    StoredQueries = 4,
    EntryDesignTable = 5, // "DiseñoAsientos"
};

struct PreparationResult {
    // Set when the user chose Cancel at the retry question: the step it was asked in, and
    // the error. The steps before it stay done; the later ones were not attempted.
    std::optional<PreparationStep> cancelledAt;
    std::optional<jet::Error> error;
    bool completed() const { return !cancelledAt; }
};

// Prepares the exercise open in `db`:
// 1. makes the folder data directory + "/Archivos" (errors ignored);
// 2. opens a second handle on the same file (shared, read-write) for step 3;
// 3. when Asientos has no column Modificado, adds it as DATETIME and copies Carga into it,
//    both through the second handle;
// 4. deletes "qrySaldoCuenta" or "qryTotalDebeHaberByAsiento" when its text contains
//    "AsiReng", and creates each of the two that is missing with its current text;
// 5. creates DiseñoAsientos when there is no such table;
// 6. closes the second handle.
// Every database call falls under the retry rule, with `ui` for its question; Cancel
// abandons the preparation there. The pointer shows busy meanwhile. Throws nothing for
// database errors.
PreparationResult prepareExercise(jet::Database& db, const PreparationOptions& options,
                                  Interaction& ui);

} // namespace zorv
