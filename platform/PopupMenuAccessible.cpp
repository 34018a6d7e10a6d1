/*
 * Presents a menu's actions as accessible children, fetched from the QMenu at each request, so
 * that no copy can go stale. Counting, child and indexOfChild use the same actions() list,
 * separators and hidden items included, so their indexes agree. The child objects come from
 * MenuItemAccessible::Of.
 */
#include "PopupMenuAccessible.h"

#include <QMenu>

#include "MenuItemAccessible.h"

namespace platform {

PopupMenuAccessible::PopupMenuAccessible(QMenu* menu)
    : QAccessibleWidget(menu, QAccessible::PopupMenu) {}

QMenu* PopupMenuAccessible::Menu() const {
    return static_cast<QMenu*>(widget());
}

QAccessibleInterface* PopupMenuAccessible::parent() const {
    return QAccessible::queryAccessibleInterface(Menu()->parentWidget());
}

int PopupMenuAccessible::childCount() const {
    return static_cast<int>(Menu()->actions().size());
}

QAccessibleInterface* PopupMenuAccessible::child(int index) const {
    const QList<QAction*> actions = Menu()->actions();
    if (index < 0 || index >= actions.size()) {
        return nullptr;
    }
    return MenuItemAccessible::Of(Menu(), actions[index]);
}

int PopupMenuAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (child == nullptr) {
        return -1;
    }
    // An interface whose object is no QAction casts to null, which is not in the list, so the
    // answer is -1, as for an action of another menu.
    return static_cast<int>(Menu()->actions().indexOf(qobject_cast<QAction*>(child->object())));
}

QAccessibleInterface* PopupMenuAccessible::childAt(int x, int y) const {
    QAction* action = Menu()->actionAt(Menu()->mapFromGlobal(QPoint(x, y)));
    return action ? MenuItemAccessible::Of(Menu(), action) : nullptr;
}

QString PopupMenuAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name && !Menu()->title().isEmpty()) {
        return QString(Menu()->title()).remove(u'&');
    }
    return QAccessibleWidget::text(t);
}

}  // namespace platform
