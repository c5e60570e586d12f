// The start of the desktop program (Main): the regional check, Bases.ini, the exercise
// picker, the opening of the chosen exercise with its upgrade, and the main window.
#pragma once

#include "core/common/user_settings.h"
#include "core/exercise/exercise_context.h"
#include "core/exercise/startup_sequence.h"
#include "ui/shell/qt_interaction.h"
#include "ui/shell/window_registry.h"

namespace zorv::ui {

struct DesktopParts {
    const UserSettings& settings;
    ExerciseContext& context;
    QtInteraction& ui;
    StartupSequence& startup;
    const WindowRegistry& windows;
};

// Runs the start-up and then the event loop until the program ends; returns the process's
// exit code. Ends early, without a main window, when the regional formats are wrong (after
// the warning), when the user leaves the picker, or when the chosen exercise's file is
// missing (after the error).
int runDesktop(DesktopParts parts);

} // namespace zorv::ui
