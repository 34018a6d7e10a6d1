#include "LineEditAccessible.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QValidator>
#include <algorithm>

#include "PopupMenuAccessible.h"

namespace platform {

namespace {

// The edits the interface below serves: every line edit but a combo box's.
QLineEdit* ServedEdit(QObject* object) {
    auto* edit = qobject_cast<QLineEdit*>(object);
    return edit && !qobject_cast<QComboBox*>(edit->parentWidget()) ? edit : nullptr;
}

QAccessibleInterface* LineEditFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("QMenu") && object && ServedEdit(object->parent())) {
        // Qt's context menu of the edit (Undo ... Select All), made as it opens.
        return new PopupMenuAccessible(static_cast<QMenu*>(object));
    }
    if (className != QLatin1String("QLineEdit") || !object->isWidgetType()) {
        return nullptr;
    }
    QLineEdit* edit = ServedEdit(object);
    return edit ? new LineEditAccessible(edit) : nullptr;
}

}  // namespace

LineEditAccessible::LineEditAccessible(QLineEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText) {}

// Has to run before an edit's interface is first asked for, because Qt caches the interface it
// made for an object. Repeated calls do nothing.
void LineEditAccessible::InstallFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(LineEditFactory);
        return true;
    }();
    (void)installed;
}

QLineEdit* LineEditAccessible::Edit() const {
    return static_cast<QLineEdit*>(widget());
}

// Outside Normal mode this is the masking characters, or nothing for NoEcho, never text() itself.
QString LineEditAccessible::ShownText() const {
    const QLineEdit* edit = Edit();
    return edit->echoMode() == QLineEdit::Normal ? edit->text() : edit->displayText();
}

// setText on the edit does not consult the validator, so it is asked here. It gets a copy because
// validate may alter its argument. Intermediate counts as refused: with a QIntValidator of 10 to
// 99, "5" does not pass.
bool LineEditAccessible::Acceptable(const QString& text) const {
    const QValidator* validator = Edit()->validator();
    QString candidate = text;
    int position = 0;
    return !validator || validator->validate(candidate, position) == QValidator::Acceptable;
}

QAccessible::State LineEditAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    const QLineEdit* edit = Edit();
    if (edit->isReadOnly()) {
        state.readOnly = true;
    } else {
        state.editable = true;
    }
    state.passwordEdit = edit->echoMode() != QLineEdit::Normal;
    state.selectableText = true;
    return state;
}

QString LineEditAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) {
        return ShownText();
    }
    const QString text = QAccessibleWidget::text(t);
    // An edit without a description of its own is described by its placeholder.
    if (text.isEmpty() && t == QAccessible::Description) {
        return Edit()->placeholderText();
    }
    return text;
}

QMenu* LineEditAccessible::OpenContextMenu() const {
    // Qt makes the menu a child of the edit when it opens and deletes it when it closes; one
    // closed but not yet deleted is no longer there for a reader.
    for (QMenu* menu : Edit()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
        if (menu->isVisible()) {
            return menu;
        }
    }
    return nullptr;
}

int LineEditAccessible::childCount() const {
    return QAccessibleWidget::childCount() + (OpenContextMenu() ? 1 : 0);
}

QAccessibleInterface* LineEditAccessible::child(int index) const {
    if (index == QAccessibleWidget::childCount()) {
        if (QMenu* menu = OpenContextMenu()) {
            return QAccessible::queryAccessibleInterface(menu);
        }
    }
    return QAccessibleWidget::child(index);
}

int LineEditAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (child && child->object() != nullptr && child->object() == OpenContextMenu()) {
        return QAccessibleWidget::childCount();
    }
    return QAccessibleWidget::indexOfChild(child);
}

void LineEditAccessible::setText(QAccessible::Text t, const QString& text) {
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
    } else if (!Edit()->isReadOnly() && Acceptable(text)) {
        Edit()->setText(text);
    }
}

// The result is a void pointer, so each cast must first select the matching base subobject. A
// read-only edit offers no editing interface, yet its text stays readable.
void* LineEditAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    if (t == QAccessible::EditableTextInterface) {
        return Edit()->isReadOnly() ? nullptr
                                    : static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(t);
}

// An edit has at most one selection, index 0; any other index reports 0 to 0.
void LineEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    const QLineEdit* edit = Edit();
    if (selectionIndex == 0 && edit->hasSelectedText()) {
        *startOffset = edit->selectionStart();
        *endOffset = edit->selectionEnd();
    }
}

int LineEditAccessible::selectionCount() const {
    return Edit()->hasSelectedText() ? 1 : 0;
}

void LineEditAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void LineEditAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) {
        Edit()->deselect();
    }
}

void LineEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0) {
        // The edit takes a length, not an end: offsets 2 and 5 select three characters.
        Edit()->setSelection(startOffset, endOffset - startOffset);
    }
}

int LineEditAccessible::cursorPosition() const {
    return Edit()->cursorPosition();
}

void LineEditAccessible::setCursorPosition(int position) {
    Edit()->setCursorPosition(position);
}

QString LineEditAccessible::text(int startOffset, int endOffset) const {
    // Without this check, 3 to 2 would give mid a length of -1, which means the whole rest of the
    // text.
    if (startOffset > endOffset) {
        return QString();
    }
    return ShownText().mid(startOffset, endOffset - startOffset);
}

int LineEditAccessible::characterCount() const {
    return static_cast<int>(ShownText().size());
}

QRect LineEditAccessible::characterRect(int offset) const {
    // Measured from the cursor, which the edit places itself (scrolled and aligned).
    const QLineEdit* edit = Edit();
    const QString shown = edit->displayText();
    if (offset < 0 || offset >= shown.size()) {
        return QRect();
    }
    const QRect cursor = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QFontMetrics metrics(edit->font());
    const int at = edit->cursorPosition();
    const int lo = std::min(at, offset);
    const int hi = std::max(at, offset);
    // With the cursor at 5 and offset 2, the width of characters 2 to 4 is subtracted from the
    // cursor's x.
    const int between = metrics.horizontalAdvance(shown.mid(lo, hi - lo));
    const int x = cursor.x() + (offset >= at ? between : -between);
    const QRect local(x, cursor.y(), metrics.horizontalAdvance(shown[offset]), cursor.height());
    return QRect(edit->mapToGlobal(local.topLeft()), local.size());
}

int LineEditAccessible::offsetAtPoint(const QPoint& point) const {
    QLineEdit* edit = Edit();
    const QPoint local = edit->mapFromGlobal(point);
    return edit->rect().contains(local) ? edit->cursorPositionAt(local) : -1;
}

// The edit scrolls by following its cursor. Visiting the end first and the start last keeps the
// start in view when the range is wider than the field.
void LineEditAccessible::scrollToSubstring(int startIndex, int endIndex) {
    Edit()->setCursorPosition(endIndex);
    Edit()->setCursorPosition(startIndex);
}

QString LineEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = offset;
    return QString();
}

void LineEditAccessible::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, QString());
}

void LineEditAccessible::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

// Works on text(), not ShownText, so masking characters are never written back. Equal offsets
// insert; 1 to 3 of "abcd" replaced by "X" gives "aXd". Offsets out of range change nothing.
void LineEditAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    QLineEdit* edit = Edit();
    const QString now = edit->text();
    if (edit->isReadOnly() || startOffset < 0 || endOffset < startOffset ||
        endOffset > now.size()) {
        return;
    }
    const QString changed = QString(now).replace(startOffset, endOffset - startOffset, text);
    // The validator judges the whole resulting text, not just the inserted piece.
    if (Acceptable(changed)) {
        edit->setText(changed);
    }
}

}  // namespace platform
