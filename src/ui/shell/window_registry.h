// The windows the main window can open, by command name. Each area registers a factory
// for its windows when the program is put together; a command without one is offered
// disabled, so a window plugs in without touching the main window.
#pragma once

#include <QString>

#include <functional>
#include <map>

class QWidget;

namespace zorv::ui {

class WindowRegistry {
public:
    // Makes a new window; `parent` is the main window (a dialog centres on it, a child
    // window is reparented into its work area). Returns null when it decides not to open
    // (it has then told the user why).
    using Factory = std::function<QWidget*(QWidget* parent)>;

    // Registers (or replaces) the factory of `command`.
    void add(const QString& command, Factory factory);
    bool has(const QString& command) const;
    // A new window for `command`, or null when none is registered or the factory declined.
    QWidget* create(const QString& command, QWidget* parent) const;

private:
    std::map<QString, Factory> m_factories;
};

} // namespace zorv::ui
