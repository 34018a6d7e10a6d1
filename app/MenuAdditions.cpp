/*
 * Looks each row's command up afresh, so a row can be placed by an item that an earlier row added,
 * and leaves the inserting to the row's own add.
 */
#include "MenuAdditions.h"

#include <QMenu>
#include <QMenuBar>

// Searches only the items directly in the bar's menus, not submenus; the first match wins. An item
// without data reads as 0, so command 0 would match it.
std::pair<QMenu*, QAction*> MenuAdditions::Find(QMenuBar* bar, unsigned command) {
    for (QAction* top : bar->actions()) {
        QMenu* menu = top->menu();
        for (QAction* item : menu ? menu->actions() : QList<QAction*>()) {
            if (item->data().toUInt() == command) {
                return {menu, item};
            }
        }
    }
    return {nullptr, nullptr};
}

void MenuAdditions::Place(QMenuBar* bar, std::span<const Row> rows) {
    if (!bar) {
        return;
    }
    for (const Row& row : rows) {
        const auto [menu, item] = Find(bar, row.command);
        switch (row.where) {
            case Where::BeforeItem:
                if (menu) {
                    row.add({bar, menu, item});
                }
                break;
            case Where::MenuEnd:
                if (menu) {
                    row.add({bar, menu, nullptr});
                }
                break;
            case Where::BeforeMenu:
                // On the bar a menu is represented by its menuAction, so that is the action to
                // insert before.
                row.add({bar, nullptr, menu ? menu->menuAction() : nullptr});
                break;
        }
    }
}
