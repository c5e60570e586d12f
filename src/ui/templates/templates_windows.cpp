// The factory of the entry-templates window.
#include "ui/templates/templates_windows.h"

#include "core/exercise/exercise_context.h"
#include "core/exercise/exercise_services.h"
#include "ui/templates/entry_templates_window.h"
#include "ui/widgets/retry_outcome.h"

namespace zorv::ui {

void registerEntryTemplateWindows(WindowRegistry& registry, ExerciseContext& context,
                                  Interaction& ui) {
    registry.add(QStringLiteral("entryTemplates"), [&context, &ui](QWidget* parent) -> QWidget* {
        const auto services = ExerciseServices::of(context, true);
        if (!services) return nullptr;
        // Null when the user gave up at the retry question while the lists were made.
        return unlessCancelled(
            [&]() -> QWidget* {
                return new EntryTemplatesWindow(*services, ui, &context.pickerTexts(), parent);
            },
            nullptr);
    });
}

} // namespace zorv::ui
