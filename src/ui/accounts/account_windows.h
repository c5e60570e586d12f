// The windows of the chart of accounts and the entry types, plugged into the main window
// under the commands "chartOfAccounts" and "entryTypes".
#pragma once

#include "core/common/interaction.h"
#include "core/exercise/exercise_context.h"
#include "ui/shell/window_registry.h"

namespace zorv::ui {

// Each window works on the exercise open when it is made; without one it does not open.
// `context` and `ui` must outlive the registry's windows.
void registerAccountWindows(WindowRegistry& registry, ExerciseContext& context, Interaction& ui);

} // namespace zorv::ui
