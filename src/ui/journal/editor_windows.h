// The entry editor and the grouping-entries and bulk-deletion windows, plugged into the main
// window under the commands "entryEditor", "groupingEntries" and "bulkDeletion".
#pragma once

#include "core/common/interaction.h"
#include "core/exercise/exercise_context.h"
#include "ui/shell/window_registry.h"

namespace zorv::ui {

// The editor works on the exercise and the scratch database open when it is made; without
// them it does not open. The main window runs the regional and period checks before it.
// `context` and `ui` must outlive the registry's windows.
void registerEntryEditorWindows(WindowRegistry& registry, ExerciseContext& context,
                                Interaction& ui);

} // namespace zorv::ui
