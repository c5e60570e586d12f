// The entry-templates window, plugged into the main window under the command
// "entryTemplates".
#pragma once

#include "core/common/interaction.h"
#include "core/exercise/exercise_context.h"
#include "ui/shell/window_registry.h"

namespace zorv::ui {

// The window works on the exercise and the scratch database open when it is made; without
// them, or when its work tables cannot be made, it does not open. `context` and `ui` must
// outlive the registry's windows.
void registerEntryTemplateWindows(WindowRegistry& registry, ExerciseContext& context,
                                  Interaction& ui);

} // namespace zorv::ui
