#pragma once
// What screen readers and desktop automation see of a one-line edit of a dialog.
// Qt's own interface (Qt 6.4) calls every line edit editable, read-only ones as well: a reader
// then announces a read field ("Channel read", "Port state") as a field to type into, and offers
// to edit it. Here a read-only edit is read-only and nothing else, and offers the text interface
// without the editable one; an edit that can be typed into is editable, as before. The edit's
// read-only flag is read each time, so the TX edit, read-only while a list is sent, tells the
// truth in both states and keeps its one interface (a reader's handle to it stays good).
// Edits inside a combo box stay Qt's: the box names them. While Qt's context menu of the edit
// (Undo ... Select All) is open it is the edit's last child, as a pane's menu is the pane's: Qt
// gives a pop-up no other place on the accessibility tree.

#include <QAccessibleWidget>

class QLineEdit;
class QMenu;

namespace platform {

class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit LineEditAccessible(QLineEdit* edit);

    // Registers the factory once per process; the dialog's constructor calls it.
    static void InstallFactory();

    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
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
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface: refused while the edit is read-only.
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    QLineEdit* Edit() const;
    QMenu* OpenContextMenu() const;
    // The text as a reader may have it: a password edit's characters hidden.
    QString ShownText() const;
    // The text with its validator's approval, as a user's typing needs it.
    bool Acceptable(const QString& text) const;
};

}  // namespace platform
