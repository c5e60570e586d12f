// Stopping work that runs inside one transaction when the user asks to ("Interrumpir
// Proceso"): the step throws, so the transaction rolls back on the way out.
#pragma once

#include "core/common/interaction.h"

namespace zorv {

// Thrown out of a transaction when a step says the user asked to stop; the operation that
// began the transaction catches it.
struct ProgressStopped {};

// step() for work inside one transaction: throws ProgressStopped instead of returning false.
inline void stepOrStop(Progress& progress, qint64 done) {
    if (!progress.step(done)) throw ProgressStopped{};
}

} // namespace zorv
