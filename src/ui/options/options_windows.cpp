// The factory of the Options window.
#include "ui/options/options_windows.h"

#include "ui/shell/menu_table.h"

namespace zorv::ui {

void registerOptionsWindows(WindowRegistry& windows, ExerciseContext& context, Interaction& ui,
                            AccountPicker pickAccount) {
    windows.add(command::options, [&context, &ui, pickAccount](QWidget* parent) -> QWidget* {
        jet::Database* exercise = context.exercise();
        if (!exercise) return nullptr;
        const auto saved = [&context](const OptionsRecord& record) {
            context.setPeriod(record.firstDate, record.lastDate);
        };
        return new OptionsWindow(
            {*exercise, ui, context.exercisePath(), pickAccount, &context.pickerTexts(), saved},
            parent);
    });
}

} // namespace zorv::ui
