// The factories of the currency, exchange-rate and index windows.
#include "ui/currency/currency_windows.h"

#include "core/exercise/exercise_services.h"
#include "ui/currency/currencies_window.h"
#include "ui/currency/indices_window.h"
#include "ui/currency/rates_window.h"

namespace zorv::ui {

namespace {

// The factory captures `context` and `ui` by reference. Services are looked up each time a window
// is opened, so the window binds to the exercise open at that moment; with none open it returns
// nullptr.
template <typename Window>
WindowRegistry::Factory factoryOf(ExerciseContext& context, Interaction& ui) {
    return [&context, &ui](QWidget* parent) -> QWidget* {
        const auto services = ExerciseServices::of(context);
        if (!services) return nullptr;
        return new Window(*services, ui, parent);
    };
}

} // namespace

// Each command is registered with its own window type; all three share the same context and
// interaction.
void registerCurrencyWindows(WindowRegistry& registry, ExerciseContext& context, Interaction& ui) {
    registry.add(QStringLiteral("currencies"), factoryOf<CurrenciesWindow>(context, ui));
    registry.add(QStringLiteral("exchangeRates"), factoryOf<RatesWindow>(context, ui));
    registry.add(QStringLiteral("inflationIndices"), factoryOf<IndicesWindow>(context, ui));
}

} // namespace zorv::ui
