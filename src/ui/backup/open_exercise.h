// The exercise open in the main window, as the exercise manager and the restore window are
// given it, so that restoring it can let go of it and take it up again.
#pragma once

#include <QString>

#include <functional>

namespace zorv::ui {

struct OpenExercise {
    QString path;                 // its file
    std::function<bool()> close;  // false when a window with unsaved work kept it open
    std::function<void()> reopen; // opens it again and refreshes the main window
};

} // namespace zorv::ui
