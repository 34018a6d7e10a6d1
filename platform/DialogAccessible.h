#pragma once
// What screen readers and desktop automation see of a dialog with a window menu (Alt+Space): the
// dialog as Qt has it, with the window menu as its last child, open or not, as a menu bar lists
// its menus. The window menu is a pop-up of the dialog's own (the window manager's title bar
// has its menu), and Qt gives a pop-up no place on the accessibility tree: its items, the main
// window's "About" among them, were reachable with the keyboard and the mouse but by no reader.

#include <QAccessibleWidget>

class QMenu;

namespace platform {

class Dialog;

class DialogAccessible : public QAccessibleWidget {
public:
    explicit DialogAccessible(Dialog* dialog);

    // Registers the factory once per process; the dialog's constructor calls it.
    static void InstallFactory();

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    QMenu* WindowMenu() const;
};

}  // namespace platform
