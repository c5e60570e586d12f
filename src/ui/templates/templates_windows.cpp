// The factory of the entry-templates window.
#include "ui/templates/templates_windows.h"

#include "ui/templates/entry_templates_window.h"

namespace zorv::ui {

void registerEntryTemplateWindows(WindowRegistry& registry, ExerciseContext& context,
                                  Interaction& ui) {
    registry.add(QStringLiteral("entryTemplates"), [&context, &ui](QWidget* parent) -> QWidget* {
        jet::Database* exercise = context.exercise();
        jet::Database* scratch = context.scratch();
        if (!exercise || !scratch) return nullptr;
        try {
            return new EntryTemplatesWindow(*exercise, *scratch, ui, &context.pickerTexts(),
                                            parent);
        } catch (const RetryCancelled&) {
            return nullptr; // the user gave up at the retry question
        }
    });
}

} // namespace zorv::ui
