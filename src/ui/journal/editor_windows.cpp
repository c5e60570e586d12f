// The factory of the entry editor.
#include "ui/journal/editor_windows.h"

#include "core/exercise/exercise_services.h"
#include "ui/journal/entry_editor_window.h"
#include "ui/shell/menu_table.h"

namespace zorv::ui {

void registerEntryEditorWindows(WindowRegistry& registry, ExerciseContext& context,
                                Interaction& ui) {
    // The date of the last entry saved lives as long as the program: a new editor proposes it.
    auto lastDate = std::make_shared<LastEntryDate>();
    registry.add(command::entryEditor, [&context, &ui, lastDate](QWidget* parent) -> QWidget* {
        const auto services = ExerciseServices::of(context, true);
        if (!services) return nullptr;
        return new EntryEditorWindow(
            {*services, ui, &context.pickerTexts(), context.exerciseName(), lastDate}, {}, parent);
    });
}

} // namespace zorv::ui
