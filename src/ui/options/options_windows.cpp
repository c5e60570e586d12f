// The factory of the Options window.
#include "ui/options/options_windows.h"

#include "core/exercise/exercise_services.h"
#include "ui/shell/menu_table.h"

namespace zorv::ui {

void registerOptionsWindows(WindowRegistry& windows, ExerciseContext& context, Interaction& ui,
                            AccountPicker pickAccount) {
    // The lambda holds context and ui by reference but copies pickAccount, so the registry may
    // outlive the caller's picker object yet never context or ui.
    windows.add(command::options, [&context, &ui, pickAccount](QWidget* parent) -> QWidget* {
        const auto services = ExerciseServices::of(context);
        // When ExerciseServices::of yields nothing the factory returns null instead of a window.
        if (!services) return nullptr;
        const auto saved = [&context](const OptionsRecord& record) {
            context.setPeriod(record.firstDate, record.lastDate);
        };
        // pickerTexts points into context, so the window's lookups share the context's texts.
        return new OptionsWindow(
            {*services, ui, context.exercisePath(), pickAccount, &context.pickerTexts(), saved},
            parent);
    });
}

} // namespace zorv::ui
