#pragma once
// The one-line edit for data to send, in ASCII or in hex notation. In hex mode it keeps its text
// grouped as upper-case digit pairs while the user types; a mode switch converts the text so that
// it keeps meaning the same bytes where it can.

#include <QByteArray>
#include <QLineEdit>

#include "HexText.h"

class CHexAsciiEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CHexAsciiEdit(QWidget* parent = nullptr);

    // Any non-zero value selects hex mode. Switching converts the text in place; switching to the
    // mode the edit is in changes nothing.
    void SetHexMode(int hex);
    // The text as bytes, in the order of the text or last-first. In hex mode an odd number of
    // digits is completed with a "0" at the end first, and the field shows the completed text.
    QByteArray GetBytes(bool inOrder);

    // 1 = hex mode, 0 = ASCII mode. Read it freely; change it only through SetHexMode.
    int m_bHexMode = hextext::kHex;

signals:
    // Once for every change of the text, typed or set by code, when the regrouping is done: the
    // text read in a handler is the text the field shows.
    void TextChanged();

private:
    void OnTextChanged(const QString& text);

    bool m_bRegrouping = false;
    // The text the last TextChanged reported.
    QString m_notifiedText;
};
