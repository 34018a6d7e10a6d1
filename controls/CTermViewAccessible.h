#pragma once
// What screen readers and desktop automation see of a log pane: a read-only, multi-line text
// with its text, character count, selection and caret - the same as for a standard text control.
// While the pane's context menu is open it is the pane's last child, as a menu bar's open menu is
// the menu bar's: a pop-up window has no other place on the accessibility tree.

#include <QAccessibleWidget>

class CTermView;
class QMenu;

class CTermViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit CTermViewAccessible(CTermView* view);

    // Registers the factory once per process; the pane's constructor calls it.
    static void InstallFactory();

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    void* interface_cast(QAccessible::InterfaceType t) override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    CTermView* View() const;
    QMenu* OpenContextMenu() const;
};
