/*
 * Turns a packet's mode into its list text and back, and its value text into bytes, leaving the
 * character rules to hextext.
 */
#include "TxDataEntry.h"

#include "controls/HexText.h"

QString ModeText(int mode) {
    return mode == hextext::kAscii ? QStringLiteral("ASCII") : QStringLiteral("HEX");
}

int ModeFromText(const QString& text) {
    return text == QLatin1String("ASCII") ? 0 : 1;
}

QByteArray TextToBytes(const QString& text, int mode) {
    if (mode == hextext::kAscii) {
        return text.toUtf8();
    }
    QString digits = hextext::RemoveChar(text, u' ');
    // Padding follows the removal of blanks: "A B C" becomes ABC, then ABC0, giving AB and C0.
    if (digits.size() % 2 != 0) {
        digits.append(u'0');
    }
    QByteArray bytes;
    bytes.reserve(digits.size() / 2);
    for (qsizetype i = 0; i + 1 < digits.size(); i += 2) {
        bytes.append(
            static_cast<char>(HexDigitValue(digits[i]) * 16 + HexDigitValue(digits[i + 1])));
    }
    return bytes;
}

int HexDigitValue(QChar c) {
    return hextext::HexValue(c);
}
