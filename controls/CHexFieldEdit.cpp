#include "CHexFieldEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QScopedValueRollback>
#include <algorithm>
#include <limits>
#include <utility>

#include "platform/Dialog.h"

namespace {

const QColor kNavy(0, 0, 128);
const QColor kWhite(255, 255, 255);
const QColor kLightGrey(230, 230, 230);

// The digit row above the letters, not the keypad: the keypad's digits are refused, so that a
// number typed on the keypad out of habit does not land in a byte field.
bool IsMainRowDigitKey(const QKeyEvent& key) {
    if (key.modifiers() & Qt::KeypadModifier) {
        return false;
    }
    if (key.key() >= Qt::Key_0 && key.key() <= Qt::Key_9) {
        return true;
    }
    // With Shift (or on a layout whose digit row types symbols) the event carries the symbol.
    // It still counts as the digit key: it is typed, and the regrouping takes it out again. X
    // keycodes 10-19 are the digit row on every layout.
    const quint32 keycode = key.nativeScanCode();
    if (keycode != 0) {
        return keycode >= 10 && keycode <= 19;
    }
    // A synthesised event has no keycode: go by the symbols of the digit row of a US keyboard.
    return (key.modifiers() & Qt::ShiftModifier) && key.text().size() == 1 &&
           QStringView(u"!@#$%^&*()").contains(key.text().at(0));
}

// The editing shortcuts a user expects in any text field. Paste matters most: a pasted text is
// regrouped and cut like typed digits, so "0x1F, 2e" still becomes "01 F2".
bool IsEditingShortcut(const QKeyEvent& key) {
    return key.matches(QKeySequence::Paste) || key.matches(QKeySequence::Copy) ||
           key.matches(QKeySequence::Cut) || key.matches(QKeySequence::SelectAll) ||
           key.matches(QKeySequence::Undo) || key.matches(QKeySequence::Redo);
}

// The field keeps its separator as one Latin-1 character.
bool IsUsable(const hextext::FieldFormat& format) {
    return hextext::IsValidFieldFormat(format) && format.separator.unicode() <= 0xFF;
}

}  // namespace

CHexFieldEdit::CHexFieldEdit(QWidget* parent) : CHexFieldEdit(hextext::FieldFormat{}, parent) {}

CHexFieldEdit::CHexFieldEdit(const hextext::FieldFormat& format, QWidget* parent)
    : QLineEdit(parent) {
    // A setting the field cannot work with leaves it a plain, unformatted edit.
    if (IsUsable(format)) {
        m_bFormatted = format.formatted;
        m_bHexMode = format.hexMode;
        m_nByteCount = format.byteCount;
        m_bUseSeparator = format.useSeparator;
        m_chSeparator = format.separator.toLatin1();
    }
    // The field keeps to its size itself, after the regrouping: a pasted text with blanks, commas
    // or "0x" prefixes must arrive whole before it is cut, whatever its length.
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textEdited, this, [this] { m_bUserEdit = true; });
    connect(this, &QLineEdit::textChanged, this, &CHexFieldEdit::OnTextChanged);
    ApplyColours();
}

bool CHexFieldEdit::Configure(const hextext::FieldFormat& format) {
    if (!IsUsable(format)) {
        return false;
    }
    m_bFormatted = format.formatted;
    m_bHexMode = format.hexMode;
    m_nByteCount = format.byteCount;
    m_bUseSeparator = format.useSeparator;
    m_chSeparator = format.separator.toLatin1();
    ApplyColours();
    CommitField(false);
    return true;
}

void CHexFieldEdit::SetFieldText(const QString& text, int caret) {
    setText(text);
    if (caret >= 0) {
        setCursorPosition(std::min<qsizetype>(caret, this->text().size()));
    } else {
        deselect();
    }
}

QByteArray CHexFieldEdit::GetBytes(bool reverse) {
    if (!m_bFormatted) {
        return {};
    }
    QByteArray bytes;
    if (m_bHexMode) {
        // The separator the field shows goes, and the blank too, which a text set by code may
        // hold; neither can be a digit (IsValidFieldFormat).
        QString digits = hextext::RemoveChar(
            hextext::RemoveChar(text(), QChar(QLatin1Char(m_chSeparator))), u' ');
        if (digits.size() % 2 != 0) {
            // A lone digit is the low digit of the first byte ("AB C" is 0x0A 0xBC), and the
            // field shows the bytes it was read as.
            digits.prepend(u'0');
            SetFieldText(digits, -1);
        }
        bytes = hextext::HexPairsToBytes(digits);
    } else {
        bytes = text().toUtf8();
    }
    return reverse ? hextext::Reversed(bytes) : bytes;
}

void CHexFieldEdit::CommitField(bool cancelled) {
    if (m_bHexMode) {
        if (m_nByteCount <= 0) {
            SetReadOnlyState(true);
            SetFieldText(QString(), -1);
            selectAll();
        } else {
            // The text stays as it is: a field may hold fewer digits than its size.
            SetReadOnlyState(false);
        }
    }
    if (cancelled) {
        return;
    }
    int id = 0;
    if (platform::Dialog* dialog = platform::OwnerDialog(this)) {
        id = dialog->GetDlgCtrlID(this);
        // No window of the program handles the message; it is sent as the design's controls send
        // it, so that a dialog could act on a finished field without the field changing.
        dialog->SendMessage(WM_HEXFIELD_COMMIT, static_cast<platform::WPARAM>(id), 0);
    }
    emit Committed(id);
}

int CHexFieldEdit::MaxChars() const {
    return hextext::MaxChars(Format());
}

bool CHexFieldEdit::event(QEvent* event) {
    // Filtered here, before QLineEdit and before the Tab handling of QWidget: a refused key must
    // not type, and Return and Escape must not travel on to the dialog, whose default button
    // and Cancel they would press.
    if (m_bFormatted && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (FilterKey(*key)) {
            case KeyAction::Pass:
                break;
            case KeyAction::Commit:
                CommitField(false);
                key->accept();
                return true;
            case KeyAction::Cancel:
                CommitField(true);
                key->accept();
                return true;
            case KeyAction::Drop:
                key->accept();
                return true;
        }
    }
    return QLineEdit::event(event);
}

void CHexFieldEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // The field's own context menu takes the keyboard only while it is open; the user has not
    // left the field.
    if (event->reason() != Qt::PopupFocusReason) {
        CommitField(false);
    }
}

CHexFieldEdit::KeyAction CHexFieldEdit::FilterKey(const QKeyEvent& key) const {
    const int code = key.key();
    if (code == Qt::Key_Return || code == Qt::Key_Enter) {
        return KeyAction::Commit;
    }
    if (code == Qt::Key_Escape) {
        return KeyAction::Cancel;
    }
    // Alt and Meta combinations are commands (mnemonics reach their buttons as shortcuts before
    // this), never typing.
    if (key.modifiers() & (Qt::AltModifier | Qt::MetaModifier)) {
        return KeyAction::Drop;
    }
    if (IsEditingShortcut(key)) {
        return KeyAction::Pass;
    }
    if (IsMainRowDigitKey(key)) {
        return KeyAction::Pass;
    }
    if (code >= Qt::Key_A && code <= Qt::Key_F) {
        return m_bHexMode ? KeyAction::Pass : KeyAction::Drop;
    }
    switch (code) {
        case Qt::Key_Backspace:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_End:
        case Qt::Key_Home:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Delete:
            return KeyAction::Pass;
        default:
            // Space, Insert, Up, Down, the keypad's digits, G-Z, punctuation, function keys.
            return KeyAction::Drop;
    }
}

void CHexFieldEdit::OnTextChanged() {
    const bool userEdit = std::exchange(m_bUserEdit, false);
    if (m_bRegrouping || m_bReadOnly) {
        return;
    }
    const QString current = text();
    const int caret = hasSelectedText() ? selectionEnd() : cursorPosition();
    const std::optional<hextext::FieldText> regrouped =
        hextext::RegroupField(Format(), current, caret);
    if (!regrouped) {
        return;
    }
    // Text set by code ends with the caret at its end, as after any text set by code; the
    // caret rules are for the digit the user has just typed.
    const int newCaret = userEdit ? regrouped->caret : static_cast<int>(regrouped->text.size());
    // The change this makes is regrouped already: nothing to do for it.
    QScopedValueRollback<bool> guard(m_bRegrouping, true);
    SetFieldText(regrouped->text, newCaret);
}

void CHexFieldEdit::SetReadOnlyState(bool readOnly) {
    m_bReadOnly = readOnly;
    setReadOnly(readOnly);
    ApplyColours();
}

void CHexFieldEdit::ApplyColours() {
    // A disabled field keeps the disabled text colour, so that it still looks disabled; the
    // background follows the read-only state in every state.
    QPalette colours = palette();
    const QColor text = m_bHexMode ? kNavy : QColor(Qt::black);
    const QColor base = m_bHexMode && m_bReadOnly ? kLightGrey : kWhite;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Text, text);
    }
    colours.setColor(QPalette::Base, base);
    setPalette(colours);
}

hextext::FieldFormat CHexFieldEdit::Format() const {
    return hextext::FieldFormat{m_bFormatted, m_bHexMode, m_nByteCount, m_bUseSeparator,
                                QChar(QLatin1Char(m_chSeparator))};
}
