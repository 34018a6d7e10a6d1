#include "MenuItemAccessible.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QTimer>
#include <QWindow>

namespace platform {

namespace {

// An item of a menu belongs to the menu it was added to; a menu's own action (its title in the
// menu bar) stays Qt's, whose press opens the menu.
QAccessibleInterface* MenuItemFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("QAction")) {
        return nullptr;
    }
    auto* action = static_cast<QAction*>(object);
    auto* menu = qobject_cast<QMenu*>(action->parent());
    if (menu == nullptr || menu->menuAction() == action) {
        return nullptr;
    }
    return new MenuItemAccessible(menu, action);
}

}  // namespace

void MenuItemAccessible::InstallFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(MenuItemFactory);
        return true;
    }();
    (void)installed;
}

QAccessibleInterface* MenuItemAccessible::Of(QMenu* menu, QAction* action) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(action);
    if (iface == nullptr) {
        iface = new MenuItemAccessible(menu, action);
        QAccessible::registerAccessibleInterface(iface);
    }
    return iface;
}

MenuItemAccessible::MenuItemAccessible(QMenu* menu, QAction* action)
    : m_menu(menu), m_action(action) {}

bool MenuItemAccessible::isValid() const {
    return m_menu && m_action;
}

QObject* MenuItemAccessible::object() const {
    return m_action;
}

QWindow* MenuItemAccessible::window() const {
    return m_menu ? m_menu->windowHandle() : nullptr;
}

QAccessibleInterface* MenuItemAccessible::parent() const {
    return QAccessible::queryAccessibleInterface(m_menu.data());
}

QAccessibleInterface* MenuItemAccessible::child(int) const {
    return nullptr;
}

int MenuItemAccessible::childCount() const {
    return 0;
}

int MenuItemAccessible::indexOfChild(const QAccessibleInterface*) const {
    return -1;
}

QAccessibleInterface* MenuItemAccessible::childAt(int, int) const {
    return nullptr;
}

QString MenuItemAccessible::text(QAccessible::Text t) const {
    if (!m_action) {
        return QString();
    }
    const QString full = m_action->text();
    const qsizetype tab = full.indexOf(u'\t');
    switch (t) {
        case QAccessible::Name:
            return QString(full.left(tab)).remove(u'&');
        case QAccessible::Accelerator:
            return tab >= 0 ? full.mid(tab + 1) : m_action->shortcut().toString();
        case QAccessible::Description:
            // The tool tip, which says why an item is disabled; Qt makes one of the text when
            // none was set, and that would only repeat the name.
            return m_action->toolTip() != text(QAccessible::Name) ? m_action->toolTip() : QString();
        default:
            return QString();
    }
}

void MenuItemAccessible::setText(QAccessible::Text, const QString&) {}

QRect MenuItemAccessible::rect() const {
    if (!m_menu || !m_action) {
        return QRect();
    }
    const QRect local = m_menu->actionGeometry(m_action);
    return QRect(m_menu->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::Role MenuItemAccessible::role() const {
    if (!m_action) {
        return QAccessible::MenuItem;
    }
    if (m_action->isSeparator()) {
        return QAccessible::Separator;
    }
    // The AT-SPI bridge of this Qt passes neither a check menu item's role nor the checkable
    // state, so a reader would say nothing of an unchecked choice; as a check box or a radio
    // button (one of an exclusive group) it says "not checked".
    if (m_action->isCheckable()) {
        const QActionGroup* group = m_action->actionGroup();
        return group != nullptr && group->isExclusive() ? QAccessible::RadioButton
                                                        : QAccessible::CheckBox;
    }
    return QAccessible::MenuItem;
}

QAccessible::State MenuItemAccessible::state() const {
    QAccessible::State state;
    if (!m_menu || !m_action) {
        state.invalid = true;
        return state;
    }
    state.invisible = !m_action->isVisible() || !m_menu->isVisible();
    state.disabled = !m_action->isEnabled();
    state.focusable = !m_action->isSeparator();
    state.focused = m_menu->activeAction() == m_action;
    state.hotTracked = state.focused;
    state.checkable = m_action->isCheckable();
    state.checked = m_action->isChecked();
    return state;
}

void* MenuItemAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::ActionInterface) {
        return static_cast<QAccessibleActionInterface*>(this);
    }
    return nullptr;
}

QStringList MenuItemAccessible::actionNames() const {
    if (!m_action || m_action->isSeparator() || !m_action->isEnabled()) {
        return {};
    }
    return {pressAction()};
}

void MenuItemAccessible::doAction(const QString& actionName) {
    if (actionName != pressAction() || !m_action || m_action->isSeparator() ||
        !m_action->isEnabled()) {
        return;
    }
    // As a click on the item, once the reader's call has returned: the menu closes, then the
    // item does its work. The items of a context menu go with the menu soon after it has
    // closed, so both happen in one deferred step while the item is still there.
    QTimer::singleShot(0, m_action.data(), [menu = m_menu, action = m_action] {
        if (menu) {
            menu->close();
        }
        if (action) {
            action->trigger();
        }
    });
}

QStringList MenuItemAccessible::keyBindingsForAction(const QString& actionName) const {
    const QString shortcut = text(QAccessible::Accelerator);
    if (actionName == pressAction() && !shortcut.isEmpty()) {
        return {shortcut};
    }
    return {};
}

}  // namespace platform
