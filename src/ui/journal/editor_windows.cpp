// The factory of the entry editor.
#include "ui/journal/editor_windows.h"

#include "core/exercise/exercise_services.h"
#include "ui/journal/entry_editor_window.h"
#include "ui/shell/menu_table.h"

namespace zorv::ui {

void registerEntryEditorWindows(WindowRegistry& registry, ExerciseContext& context,
                                Interaction& ui) {
    registry.add(command::entryEditor, [&context, &ui](QWidget* parent) -> QWidget* {
        const auto services = ExerciseServices::of(context, true);
        if (!services) return nullptr;
        return new EntryEditorWindow(
            {*services, ui, &context.pickerTexts(), context.exerciseName()}, {}, parent);
    });
}

} // namespace zorv::ui
