// Walks the table keeping the menu that each level adds to.
#include "ui/shell/menu_builder.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <array>

namespace zorv::ui {

namespace {

// The menus open at each level while the rows are walked: [0] a menu of the bar,
// [1] a submenu of it.
using OpenMenus = std::array<QMenu*, 2>;

QString objectNameFor(const MenuRow& row) {
    return row.command.isEmpty() ? QString() : QStringLiteral("mnu_") + row.command;
}

QMenu* addMenu(QMenuBar& bar, OpenMenus& open, const MenuRow& row) {
    QMenu* menu = row.level == 0 ? bar.addMenu(row.caption) : open[0]->addMenu(row.caption);
    menu->menuAction()->setVisible(!row.hidden);
    open[row.level] = menu;
    if (row.level == 0) open[1] = nullptr;
    return menu;
}

QMenu* parentOf(const MenuRow& row, const OpenMenus& open) {
    return row.level >= 2 && open[1] ? open[1] : open[0];
}

} // namespace

std::map<QString, QAction*> buildMenuBar(QMenuBar& bar, const std::vector<MenuRow>& rows,
                                         const MenuBuildHooks& hooks) {
    std::map<QString, QAction*> actions;
    OpenMenus open{};
    for (const MenuRow& row : rows) {
        if (row.kind == MenuRow::Kind::Menu) {
            addMenu(bar, open, row);
            continue;
        }
        // An item of level 1 ends the submenu before it.
        if (row.level == 1) open[1] = nullptr;
        QMenu* menu = parentOf(row, open);
        QAction* action = row.kind == MenuRow::Kind::Separator ? menu->addSeparator()
                                                               : menu->addAction(row.caption);
        action->setObjectName(objectNameFor(row));
        action->setVisible(!row.hidden);
        if (row.kind == MenuRow::Kind::Separator) continue;
        action->setEnabled(!row.hidden && hooks.available(row.command));
        if (row.hidden) continue;
        QObject::connect(action, &QAction::triggered, &bar, [run = hooks.run, row] { run(row); });
        actions[row.command] = action;
    }
    return actions;
}

} // namespace zorv::ui
