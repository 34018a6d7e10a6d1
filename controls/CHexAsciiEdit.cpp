#include "CHexAsciiEdit.h"

#include <QScopedValueRollback>
#include <limits>

#include "HexText.h"

CHexAsciiEdit::CHexAsciiEdit(QWidget* parent) : QLineEdit(parent) {
    // Data to send has no size of its own: a long paste or a conversion that doubles a text's
    // length must arrive whole.
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textChanged, this, &CHexAsciiEdit::OnTextChanged);
}

void CHexAsciiEdit::SetHexMode(int hex) {
    const int mode = hex ? 1 : 0;
    if (mode == m_bHexMode) {
        return;
    }
    // The mode is stored first, so that the regrouping of the converted text already works in
    // the new mode.
    m_bHexMode = mode;
    if (m_bHexMode) {
        // The pairs go in without blanks; the regrouping puts them in.
        setText(hextext::BytesToHexPairs(text().toUtf8()));
        return;
    }
    QString digits = hextext::RemoveChar(text(), u' ');
    if (digits.isEmpty()) {
        setText(QString());
        return;
    }
    // The odd-digit completion of GetBytes, without showing the completed hex text: the ASCII
    // text replaces it at once, and the change handlers see one change only.
    if (digits.size() % 2 != 0) {
        digits.append(u'0');
    }
    setText(hextext::BytesToAscii(hextext::HexPairsToBytes(digits)));
}

QByteArray CHexAsciiEdit::GetBytes(bool inOrder) {
    QByteArray bytes;
    if (m_bHexMode) {
        QString digits = hextext::RemoveChar(text(), u' ');
        if (digits.size() % 2 != 0) {
            // A last unpaired digit is the high digit of the last byte, and the field shows
            // what was taken.
            digits.append(u'0');
            setText(digits);
        }
        bytes = hextext::HexPairsToBytes(digits);
    } else {
        // The desktop's code page is UTF-8: a character outside ASCII is sent as its UTF-8 bytes.
        bytes = text().toUtf8();
    }
    return inOrder ? bytes : hextext::Reversed(bytes);
}

void CHexAsciiEdit::OnTextChanged(const QString& text) {
    if (m_bRegrouping) {
        return;
    }
    if (m_bHexMode) {
        const QString regrouped = hextext::RegroupHexText(text);
        if (regrouped != text) {
            // setText leaves the caret at the end, where the user goes on typing.
            QScopedValueRollback<bool> guard(m_bRegrouping, true);
            setText(regrouped);
        }
    }
    // A keystroke that the regrouping takes back (a blank, a letter beyond F) leaves the text as
    // it was: no change to report.
    if (this->text() == m_notifiedText) {
        return;
    }
    m_notifiedText = this->text();
    emit TextChanged();
}
