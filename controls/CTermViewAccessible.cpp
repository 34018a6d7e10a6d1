/*
 * Presents a log pane to Qt's accessibility layer as read-only, multi-line text. TermViewFactory
 * creates the interface for a pane, and another for a menu whose parent is a pane. The text
 * methods keep no state and ask the pane when called, so answers follow its current text,
 * selection and caret. Positions are narrowed from qsizetype to int on the way out, and points and
 * rectangles are mapped between viewport and screen. An open context menu comes after the base
 * class's children, and childCount, child and indexOfChild must agree on that index.
 */
#include "CTermViewAccessible.h"

#include <QMenu>
#include <QWidget>
#include <algorithm>
#include <limits>

#include "CTermView.h"
#include "platform/PopupMenuAccessible.h"

namespace {

// Qt offers an object under its own class name first and then under those of its base classes, so
// a class derived from CTermView is served here too.
QAccessibleInterface* TermViewFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("CTermView") && object && object->isWidgetType()) {
        return new CTermViewAccessible(static_cast<CTermView*>(object));
    }
    // The pane's context menu hangs below the pane.
    if (className == QLatin1String("QMenu") && object &&
        qobject_cast<CTermView*>(object->parent()) != nullptr) {
        return new platform::PopupMenuAccessible(static_cast<QMenu*>(object));
    }
    // Null leaves the object to the other factories and to Qt's own.
    return nullptr;
}

// Offsets of the text interface are int; a pane with no limit can in principle hold more.
int ToOffset(qsizetype value) {
    // Without the cap 3,000,000,000 would turn negative in the cast; with it the result is
    // 2,147,483,647.
    return static_cast<int>(std::min<qsizetype>(value, std::numeric_limits<int>::max()));
}

}  // namespace

CTermViewAccessible::CTermViewAccessible(CTermView* view)
    : QAccessibleWidget(view, QAccessible::EditableText) {}

void CTermViewAccessible::InstallFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(TermViewFactory);
        return true;
    }();
    (void)installed;
}

CTermView* CTermViewAccessible::View() const {
    return static_cast<CTermView*>(widget());
}

QAccessible::Role CTermViewAccessible::role() const {
    return QAccessible::EditableText;
}

QAccessible::State CTermViewAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    state.editable = false;
    state.selectableText = true;
    state.focusable = true;
    return state;
}

QString CTermViewAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) {
        return View()->Text();
    }
    return QAccessibleWidget::text(t);
}

void* CTermViewAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TextInterface) {
        // The cast matters because the class has two bases: the caller reads the void* as a text
        // interface, and a plain this would point elsewhere in the object.
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(t);
}

QMenu* CTermViewAccessible::OpenContextMenu() const {
    // The pane owns the menus it opens (CTermView::ShowContextMenu); at most one is visible.
    for (QMenu* menu : View()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
        // A closed menu can still be a child of the pane, so visibility decides, not presence.
        if (menu->isVisible()) {
            return menu;
        }
    }
    return nullptr;
}

int CTermViewAccessible::childCount() const {
    return QAccessibleWidget::childCount() + (OpenContextMenu() ? 1 : 0);
}

QAccessibleInterface* CTermViewAccessible::child(int index) const {
    // The base's count is the first index past its own children: if it has 2, they are 0 and 1 and
    // the menu is 2.
    if (index == QAccessibleWidget::childCount()) {
        if (QMenu* menu = OpenContextMenu()) {
            return QAccessible::queryAccessibleInterface(menu);
        }
    }
    return QAccessibleWidget::child(index);
}

int CTermViewAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // The null test is needed because OpenContextMenu() is null while no menu is open, and an
    // interface without an object would then match it.
    if (child && child->object() != nullptr && child->object() == OpenContextMenu()) {
        return QAccessibleWidget::childCount();
    }
    return QAccessibleWidget::indexOfChild(child);
}

void CTermViewAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
    qsizetype start = 0;
    qsizetype end = 0;
    View()->GetSel(start, end);
    if (selectionIndex == 0 && start != end) {
        *startOffset = ToOffset(start);
        *endOffset = ToOffset(end);
    }
}

int CTermViewAccessible::selectionCount() const {
    qsizetype start = 0;
    qsizetype end = 0;
    View()->GetSel(start, end);
    return start != end ? 1 : 0;
}

void CTermViewAccessible::addSelection(int startOffset, int endOffset) {
    // One selection only, as in any text control: adding replaces it.
    setSelection(0, startOffset, endOffset);
}

void CTermViewAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) {
        // Equal ends make an empty selection, so this drops the selection and leaves the caret
        // where it was.
        const qsizetype caret = View()->CaretPosition();
        View()->SetSel(caret, caret);
    }
}

void CTermViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0) {
        View()->SetSel(startOffset, endOffset);
    }
}

int CTermViewAccessible::cursorPosition() const {
    return ToOffset(View()->CaretPosition());
}

void CTermViewAccessible::setCursorPosition(int position) {
    View()->SetSel(position, position);
}

QString CTermViewAccessible::text(int startOffset, int endOffset) const {
    return View()->TextRange(startOffset, endOffset);
}

QString CTermViewAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                          int* startOffset, int* endOffset) const {
    // Lines are known to the pane; the generic way would copy the whole text first.
    if (boundaryType == QAccessible::LineBoundary) {
        const CTermView* view = View();
        const qsizetype length = view->TextLength();
        // A negative offset asks for the first line and one past the end for the last; length
        // itself is allowed, as the caret can stand there.
        const qsizetype at = std::clamp<qsizetype>(offset, 0, length);
        const qsizetype line = view->LineOfPosition(at);
        const qsizetype start = view->LineStart(line);
        qsizetype end = view->LineEnd(line);
        // In "ab\ncd" (length 5) offset 1 gives start 0 and end 2, which becomes 3 to take in the
        // break; the last line ends at 5 and has none to add.
        if (end < length) {
            ++end;  // the line includes its break, as for the other text controls
        }
        *startOffset = ToOffset(start);
        *endOffset = ToOffset(end);
        return view->TextRange(start, end);
    }
    return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
}

int CTermViewAccessible::characterCount() const {
    return ToOffset(View()->TextLength());
}

QRect CTermViewAccessible::characterRect(int offset) const {
    const CTermView* view = View();
    const QRect local = view->CharacterRect(offset);
    // Only the corner is mapped to the screen; the size is the same in both systems.
    return QRect(view->viewport()->mapToGlobal(local.topLeft()), local.size());
}

int CTermViewAccessible::offsetAtPoint(const QPoint& point) const {
    const CTermView* view = View();
    const QPoint local = view->viewport()->mapFromGlobal(point);
    if (!view->viewport()->rect().contains(local)) {
        return -1;
    }
    return ToOffset(view->PositionAt(local));
}

void CTermViewAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // The start is asked for last, so that it wins when the range is larger than the viewport.
    View()->EnsureVisible(endIndex);
    View()->EnsureVisible(startIndex);
}

// Reports a single run from 0 to the character count whatever the offset, so a reader going from
// run to run is done after one.
QString CTermViewAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // All text of a pane is in the one format it was created with.
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}
