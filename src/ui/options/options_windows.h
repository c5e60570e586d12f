// Plugs the Options window into the main window: command::options opens frmActuParametros
// over the open exercise.
#pragma once

#include "core/common/interaction.h"
#include "core/exercise/exercise_context.h"
#include "ui/options/options_window.h"
#include "ui/shell/window_registry.h"

namespace zorv::ui {

// Registers the factory of command::options. The window works on `context`'s open
// exercise (none open: nothing opens); `pickAccount` is the chart-of-accounts lookup of
// the account fields (empty: the account tree over the open exercise's chart). A period
// saved there becomes `context`'s period at once. Everything passed must outlive the
// registry.
void registerOptionsWindows(WindowRegistry& windows, ExerciseContext& context, Interaction& ui,
                            AccountPicker pickAccount = {});

} // namespace zorv::ui
