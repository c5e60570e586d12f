// The command-name to window-factory table.
#include "ui/shell/window_registry.h"

namespace zorv::ui {

void WindowRegistry::add(const QString& command, Factory factory) {
    m_factories[command] = std::move(factory);
}

bool WindowRegistry::has(const QString& command) const {
    return m_factories.count(command) != 0;
}

QWidget* WindowRegistry::create(const QString& command, QWidget* parent) const {
    const auto found = m_factories.find(command);
    return found == m_factories.end() ? nullptr : found->second(parent);
}

} // namespace zorv::ui
