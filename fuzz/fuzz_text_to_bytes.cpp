// A multi-data row's texts against any text a user could have typed or pasted, and the display
// text of any bytes.
//
// Input: one byte that picks the notation and the line-feed byte, then the data, read both as
// bytes and as a UTF-8 text. Checked:
// - TextToBytes in HEX: the text without blanks, an odd count completed with a 0 at the end,
//   read in pairs (a character that is no hex digit counts as 0); in ASCII: the text's UTF-8;
// - a row made from bytes reads back as those bytes: HEX for any bytes, ASCII for any text;
// - ModeFromText undoes ModeText, and only "ASCII" is ASCII;
// - FormatBytes gives "%02X " per byte or the byte itself (none for 0x00), last-first when asked,
//   and FormatPaneBytes puts "\r\n" in front of every line-feed byte.

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Oracle.h"
#include "app/TxDataEntry.h"
#include "controls/HexText.h"

using fuzzing::Check;

namespace {

int DigitValue(QChar c) {
    static const QString kDigits = QStringLiteral("0123456789abcdef");
    const qsizetype at = c.unicode() < 0x80 ? kDigits.indexOf(c.toLower()) : -1;
    return at < 0 ? 0 : static_cast<int>(at);
}

QByteArray HexReading(const QString& text) {
    QString digits = text;
    digits.remove(u' ');
    if (digits.size() % 2 != 0) {
        digits.append(u'0');
    }
    QByteArray bytes;
    for (qsizetype i = 0; i < digits.size(); i += 2) {
        bytes.append(static_cast<char>(DigitValue(digits[i]) * 16 + DigitValue(digits[i + 1])));
    }
    return bytes;
}

std::string Display(int mode, const QByteArray& bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        if (mode != 0) {
            text += {kDigits[value >> 4], kDigits[value & 0x0F], ' '};
        } else if (value != 0) {
            text += byte;
        }
    }
    return text;
}

// A row's Value text, as the list shows it.
QString RowText(int mode, const QByteArray& bytes) {
    return QString::fromUtf8(
        hextext::FormatBytes(mode, reinterpret_cast<const uint8_t*>(bytes.constData()),
                             static_cast<int>(bytes.size()), true));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const int mode = data[0] & 1;
    const uint8_t lineFeed = data[0] & 2 ? hextext::kNoLineFeed : data[0] >> 2;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1,
                           static_cast<qsizetype>(size - 1));
    const QString text = QString::fromUtf8(bytes);
    const auto* raw = reinterpret_cast<const uint8_t*>(bytes.constData());
    const int count = static_cast<int>(bytes.size());

    Check(TextToBytes(text, 1) == HexReading(text), "HEX text misread");
    Check(TextToBytes(text, 0) == text.toUtf8(), "ASCII text is not its UTF-8");
    Check(TextToBytes(RowText(1, bytes), 1) == bytes, "a HEX row does not read back as its bytes");
    const QByteArray typed = text.toUtf8();
    if (!typed.contains('\0')) {
        Check(TextToBytes(RowText(0, typed), 0) == typed,
              "an ASCII row does not read back as its bytes");
    }
    for (int m : {0, 1, 2, -1}) {
        Check(ModeFromText(ModeText(m)) == (m == 0 ? 0 : 1), "ModeFromText does not undo ModeText");
    }
    Check(ModeFromText(text) == (text == QLatin1String("ASCII") ? 0 : 1),
          "a text other than ASCII read as ASCII");

    for (int m : {0, 1}) {
        QByteArray reversed = bytes;
        std::reverse(reversed.begin(), reversed.end());
        Check(hextext::FormatBytes(m, raw, count, true) == Display(m, bytes),
              "FormatBytes is not the display text");
        Check(hextext::FormatBytes(m, raw, count, false) == Display(m, reversed),
              "FormatBytes last-first is not the reversed display text");
    }
    std::string pane;
    hextext::FormatPaneBytes(mode, raw, count, lineFeed, pane);
    std::string expected;
    for (char byte : bytes) {
        if (lineFeed != hextext::kNoLineFeed && static_cast<uint8_t>(byte) == lineFeed) {
            expected += "\r\n";
        }
        expected += Display(mode, QByteArray(1, byte));
    }
    Check(pane == expected, "FormatPaneBytes misplaced a line break");
    return 0;
}
