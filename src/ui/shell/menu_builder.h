// Builds a menu bar from the rows of a menu table.
#pragma once

#include "ui/shell/menu_table.h"

#include <QString>

#include <functional>
#include <map>
#include <vector>

class QAction;
class QMenuBar;

namespace zorv::ui {

struct MenuBuildHooks {
    // Whether a command can run now; the others are shown disabled.
    std::function<bool(const QString& command)> available;
    // Runs when an item is chosen.
    std::function<void(const MenuRow& row)> run;
};

// Fills `bar` with the menus of `rows`: hidden rows become invisible, disabled actions.
// Returns each visible item's action by command name.
std::map<QString, QAction*> buildMenuBar(QMenuBar& bar, const std::vector<MenuRow>& rows,
                                         const MenuBuildHooks& hooks);

} // namespace zorv::ui
