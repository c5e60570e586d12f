// The factories of the entry editor and of the windows that change many entries at once.
#include "ui/journal/editor_windows.h"

#include "core/exercise/exercise_services.h"
#include "ui/journal/bulk_deletion_window.h"
#include "ui/journal/entry_editor_window.h"
#include "ui/journal/grouping_window.h"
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
    registry.add(QStringLiteral("groupingEntries"), [&context, &ui](QWidget* parent) -> QWidget* {
        const auto services = ExerciseServices::of(context);
        return services ? new GroupingWindow(*services, ui, &context.pickerTexts(), parent)
                        : nullptr;
    });
    registry.add(QStringLiteral("bulkDeletion"), [&context, &ui](QWidget* parent) -> QWidget* {
        const auto services = ExerciseServices::of(context);
        return services ? new BulkDeletionWindow(*services, ui, &context.pickerTexts(), parent)
                        : nullptr;
    });
}

} // namespace zorv::ui
