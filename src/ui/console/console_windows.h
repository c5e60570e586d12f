// The factory of the SQL console window ("Herramientas" › "Mini Access").
#pragma once

#include "core/common/interaction.h"
#include "core/common/user_settings.h"
#include "core/exercise/exercise_context.h"
#include "ui/shell/window_registry.h"

namespace zorv::ui {

// Registers "sqlConsole": the access code first, then the window on the open exercise.
void registerConsoleWindows(WindowRegistry& windows, ExerciseContext& context,
                            const UserSettings& settings, Interaction& ui);

} // namespace zorv::ui
