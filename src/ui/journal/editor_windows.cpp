// The factory of the entry editor.
#include "ui/journal/editor_windows.h"

#include "ui/journal/entry_editor_window.h"
#include "ui/shell/menu_table.h"

namespace zorv::ui {

void registerEntryEditorWindows(WindowRegistry& registry, ExerciseContext& context,
                                Interaction& ui) {
    registry.add(command::entryEditor, [&context, &ui](QWidget* parent) -> QWidget* {
        jet::Database* exercise = context.exercise();
        jet::Database* scratch = context.scratch();
        if (!exercise || !scratch) return nullptr;
        return new EntryEditorWindow(
            {*exercise, *scratch, ui, &context.pickerTexts(), context.exerciseName()}, {}, parent);
    });
}

} // namespace zorv::ui
