#pragma once
// What screen readers and desktop automation see of a context menu that a widget opens: a pop-up
// menu whose parent is that widget, with its items as children. Qt gives a pop-up menu a place
// on the accessibility tree only below a menu bar; a context menu would have the application as
// its parent while the application does not list it, so a reader could neither reach it from the
// window nor follow it back. The widget's own interface lists the open menu as its last child.

#include <QAccessibleWidget>

class QMenu;

namespace platform {

class PopupMenuAccessible : public QAccessibleWidget {
public:
    explicit PopupMenuAccessible(QMenu* menu);

    QAccessibleInterface* parent() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;

private:
    QMenu* Menu() const;
};

}  // namespace platform
