#pragma once
// One item of a PopupMenuAccessible: its name and shortcut from the item's text ("Copy\tCtrl+C"
// reads as "Copy" with the shortcut Ctrl+C), its place in the menu, and a press that chooses it
// as a click would, closing the menu.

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
