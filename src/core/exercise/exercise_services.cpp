// The services of the open exercise, for the windows.
#include "core/exercise/exercise_services.h"

#include "core/exercise/exercise_context.h"
#include "jet/database.h"

#include <stdexcept>

namespace zorv {

std::optional<ExerciseServices> ExerciseServices::of(const ExerciseContext& context,
                                                     bool needsScratch) {
    if (!context.exercise() || (needsScratch && !context.scratch())) return std::nullopt;
    return ExerciseServices(*context.exercise(), context.scratch());
}

ExerciseServices ExerciseServices::openIn(const ExerciseContext& context) {
    const auto services = of(context, true);
    if (!services) throw std::logic_error("the exercise and its scratch database are not open");
    return *services;
}

QString ExerciseServices::storageMode() const {
    return QString::fromStdString(m_exercise->journalMode());
}

} // namespace zorv
