// The factories of the chart, entry-type and account-renumbering windows.
#include "ui/accounts/account_windows.h"

#include "core/exercise/exercise_services.h"
#include "ui/accounts/chart_window.h"
#include "ui/accounts/entry_types_window.h"
#include "ui/accounts/renumber_window.h"
#include "ui/shell/menu_table.h"

namespace zorv::ui {

namespace {

// The factory keeps `context` and `ui` by reference, so both must outlive every window it makes;
// the window type is the only thing that differs between the three registrations.
template <typename Window>
WindowRegistry::Factory factoryOf(ExerciseContext& context, Interaction& ui) {
    return [&context, &ui](QWidget* parent) -> QWidget* {
        // The services are looked up on each call, so a window binds to the exercise open when it
        // is made, and a null result (no exercise) makes the factory return nullptr instead of a
        // window.
        const auto services = ExerciseServices::of(context);
        if (!services) return nullptr;
        return new Window(*services, ui, &context.pickerTexts(), parent);
    };
}

} // namespace

void registerAccountWindows(WindowRegistry& registry, ExerciseContext& context, Interaction& ui) {
    registry.add(command::chartOfAccounts, factoryOf<ChartWindow>(context, ui));
    // These two commands are given as literals, while the chart uses the name in `command`.
    registry.add(QStringLiteral("entryTypes"), factoryOf<EntryTypesWindow>(context, ui));
    registry.add(QStringLiteral("accountRenumbering"), factoryOf<RenumberWindow>(context, ui));
}

} // namespace zorv::ui
