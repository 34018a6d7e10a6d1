#pragma once
// One item of a menu (the menu bar's menus, the window menu, a PopupMenuAccessible): its name and
// shortcut from the item's text ("Copy\tCtrl+C" reads as "Copy" with the shortcut Ctrl+C), its
// place in the menu, and a press that chooses it as a click would, closing the menu. The item
// does its work a moment after the press, as Qt's buttons do for a screen reader: Qt's own menu
// items do it inside the reader's call, so an item that opens a modal window ("About...") kept
// the call from returning until the window closed and the reader hung meanwhile.

#include <QAccessibleInterface>
#include <QPointer>

class QAction;
class QMenu;

namespace platform {

class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The interface of action in menu, made and registered on first use; the registry drops it
    // when the action goes.
    static QAccessibleInterface* Of(QMenu* menu, QAction* action);
    // Registers the factory for the items of every menu once per process; the dialog's
    // constructor calls it.
    static void InstallFactory();

    MenuItemAccessible(QMenu* menu, QAction* action);

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleActionInterface
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QPointer<QMenu> m_menu;
    QPointer<QAction> m_action;
};

}  // namespace platform
