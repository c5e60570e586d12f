// The windows of currencies, exchange rates and inflation indices, plugged into the main
// window under the commands "currencies", "exchangeRates" and "inflationIndices".
#pragma once

#include "core/common/interaction.h"
#include "core/exercise/exercise_context.h"
#include "ui/shell/window_registry.h"

namespace zorv::ui {

// Each window works on the exercise open when it is made; without one it does not open.
// `context` and `ui` must outlive the registry's windows.
void registerCurrencyWindows(WindowRegistry& registry, ExerciseContext& context, Interaction& ui);

} // namespace zorv::ui
