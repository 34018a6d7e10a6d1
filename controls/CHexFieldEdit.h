#pragma once
// A one-line field for a fixed number of bytes typed as hex digit pairs: it filters the keys,
// regroups the digits after every change, keeps to its size, shows by colour whether it can be
// edited, and tells its dialog when the user is done with it (WM_HEXFIELD_COMMIT).

#include <QByteArray>
#include <QLineEdit>

#include "HexText.h"
#include "platform/Messages.h"

class QKeyEvent;

// CHexFieldEdit -> its dialog: wparam = control id; the user is done with the field.
constexpr unsigned WM_HEXFIELD_COMMIT = platform::WM_USER + 10000;

class CHexFieldEdit : public QLineEdit {
    Q_OBJECT
public:
    // Unformatted until Configure: a plain edit that does no regrouping yet.
    explicit CHexFieldEdit(QWidget* parent = nullptr);
    // Takes the setting without committing the field; one it cannot work with leaves it
    // unformatted.
    explicit CHexFieldEdit(const hextext::FieldFormat& format, QWidget* parent = nullptr);

    // Applies a setting at once (state, colours) and commits the field, which notifies the
    // dialog. A byte count of 0 makes the field empty and read-only.
    // A setting the field cannot work with (hextext::IsValidFieldFormat) is refused: false, and
    // the field keeps the one it had; so is a separator beyond Latin-1.
    //   field.Configure({.formatted = true, .hexMode = true, .byteCount = 2,
    //                    .useSeparator = true, .separator = u' '});
    bool Configure(const hextext::FieldFormat& format);
    // Sets the text (which is regrouped like typed text) and puts the caret at caret; -1 only
    // drops the selection.
    void SetFieldText(const QString& text, int caret);
    // The digit pairs as bytes, last pair first with reverse. An odd number of digits is
    // completed with a "0" in front first and the field shows the completed text. No bytes for
    // an unformatted field; no fill up to the field's size.
    QByteArray GetBytes(bool reverse);
    // Sets the read-only state for the field's size; unless cancelled, sends WM_HEXFIELD_COMMIT
    // (wParam = the control id) to the dialog and emits Committed.
    void CommitField(bool cancelled);
    // The number of characters the field may hold.
    int MaxChars() const;

    // The setting; read it freely, change it through Configure.
    bool m_bFormatted = false;
    bool m_bHexMode = false;
    int m_nByteCount = 0;
    bool m_bUseSeparator = false;
    char m_chSeparator = '.';
    // Regrouping is suspended while set; set from construction until Configure clears it.
    bool m_bReadOnly = true;

signals:
    // After WM_HEXFIELD_COMMIT has been sent; id is the control id, 0 outside a dialog.
    void Committed(int id);

protected:
    bool event(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    enum class KeyAction { Pass, Commit, Cancel, Drop };
    KeyAction FilterKey(const QKeyEvent& key) const;
    void OnTextChanged();
    void SetReadOnlyState(bool readOnly);
    void ApplyColours();
    hextext::FieldFormat Format() const;

    bool m_bRegrouping = false;
    // Set by textEdited, which comes just before the textChanged of a change the user made.
    bool m_bUserEdit = false;
};
