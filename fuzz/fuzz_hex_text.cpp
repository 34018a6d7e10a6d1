// The hex text rules against any typed or pasted text, in the helpers and in the two real edits.
//
// Input: the text (UTF-8) first; the last bytes choose the field's setting and the caret. Each
// result is checked against what a reader of the rules expects, worked out here on its own:
// - grouping keeps exactly the hex digits, upper-cased, with one separator before each new pair;
// - digit pairs to bytes and bytes to pairs invert each other; ASCII keeps 0x01-0x7F only;
// - a field's regrouped text is its grouped digits cut to MaxChars, regrouping it again changes
//   nothing, and the caret moves by at most the one separator it runs over;
// - MaxChars is the length of a full field's text (a field of 0 bytes holds nothing to check);
// - GetBytes of the hex/ASCII edit completes an odd digit at the end, that of the field edit in
//   front, both show the completed text, the reverse flag reverses, and ASCII text survives a
//   switch to hex and back to bytes.

#include <fuzzer/FuzzedDataProvider.h>

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "Oracle.h"
#include "controls/CHexAsciiEdit.h"
#include "controls/CHexFieldEdit.h"
#include "controls/HexText.h"

using fuzzing::Check;

namespace {

constexpr qsizetype kEditedChars = 512;

int DigitValue(QChar c) {
    static const QString kDigits = QStringLiteral("0123456789ABCDEF");
    return static_cast<int>(kDigits.indexOf(c.toUpper()));  // -1 for any other character
}

// The hex digits of text, upper-cased, every other character left out.
QString DigitsOf(const QString& text) {
    QString digits;
    for (QChar c : text) {
        if (c.unicode() < 0x80 && DigitValue(c) >= 0) {
            digits.append(c.toUpper());
        }
    }
    return digits;
}

// Digits in pairs, one separator between two pairs.
QString Grouped(const QString& digits, std::optional<QChar> separator) {
    QString text;
    for (qsizetype i = 0; i < digits.size(); i += 2) {
        if (separator && i > 0) {
            text.append(*separator);
        }
        text.append(digits.mid(i, 2));
    }
    return text;
}

// Byte i from characters 2i and 2i + 1; a character that is no hex digit counts as 0.
QByteArray PairsToBytes(const QString& text) {
    QByteArray bytes;
    for (qsizetype i = 0; i + 1 < text.size(); i += 2) {
        const int high = text[i].unicode() < 0x80 ? std::max(DigitValue(text[i]), 0) : 0;
        const int low = text[i + 1].unicode() < 0x80 ? std::max(DigitValue(text[i + 1]), 0) : 0;
        bytes.append(static_cast<char>(high * 16 + low));
    }
    return bytes;
}

QByteArray ReversedCopy(QByteArray bytes) {
    std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

QString Without(const QString& text, QChar c) {
    QString result = text;
    result.remove(c);
    return result;
}

void CheckHelpers(const QString& text, const QByteArray& raw) {
    const QString digits = DigitsOf(text);
    Check(hextext::GroupHexDigits(text, std::nullopt) == digits, "GroupHexDigits kept other text");
    Check(hextext::GroupHexDigits(text, QChar(u'.')) == Grouped(digits, QChar(u'.')),
          "GroupHexDigits put a separator out of place");
    const QString regrouped = hextext::RegroupHexText(text);
    Check(regrouped == Grouped(digits, QChar(u' ')), "RegroupHexText is not the grouped digits");
    Check(hextext::RegroupHexText(regrouped) == regrouped, "RegroupHexText changed its own text");
    Check(hextext::HexPairsToBytes(text) == PairsToBytes(text), "HexPairsToBytes misread a pair");

    const QString pairs = hextext::BytesToHexPairs(raw);
    Check(pairs.size() == 2 * raw.size() && DigitsOf(pairs) == pairs,
          "BytesToHexPairs gave other than two upper-case digits a byte");
    Check(hextext::HexPairsToBytes(pairs) == raw, "bytes to pairs and back changed the bytes");
    QString ascii;
    for (char byte : raw) {
        if (byte >= 0x01) {  // 0x80-0xFF are negative as char
            ascii.append(QLatin1Char(byte));
        }
    }
    Check(hextext::BytesToAscii(raw) == ascii, "BytesToAscii kept a byte outside 0x01-0x7F");
    Check(hextext::Reversed(raw) == ReversedCopy(raw), "Reversed is not last-first");
}

void CheckMaxChars(int byteCount) {
    const QString full = QString(2 * byteCount, u'F');
    const std::pair<hextext::FieldFormat, qsizetype> cases[] = {
        {{true, true, byteCount, true, u' '}, Grouped(full, QChar(u' ')).size()},
        {{true, true, byteCount, false, u'.'}, full.size()},
        {{true, false, byteCount, false, u'.'}, byteCount},
    };
    for (const auto& [format, expected] : cases) {
        Check(hextext::MaxChars(format) == expected, "MaxChars is not a full field's length");
    }
}

void CheckRegroupField(const hextext::FieldFormat& format, const QString& text, int caret) {
    const std::optional<hextext::FieldText> result = hextext::RegroupField(format, text, caret);
    const QString shown = result ? result->text : text;
    const int maxChars = hextext::MaxChars(format);
    const bool separated = format.formatted && format.hexMode && format.useSeparator;
    QString expected = text;
    if (format.formatted && format.hexMode) {
        const QString source = separated ? Without(text, format.separator) : text;
        expected = Grouped(DigitsOf(source),
                           separated ? std::optional<QChar>(format.separator) : std::nullopt);
    }
    if (format.byteCount > 0) {
        expected.truncate(maxChars);
    }
    Check(shown == expected, "RegroupField gave other than the grouped digits cut to size");
    Check(!result || result->text != text, "RegroupField reported a change that changes nothing");
    Check(!hextext::RegroupField(format, shown, 0) &&
              !hextext::RegroupField(format, shown, static_cast<int>(shown.size())),
          "RegroupField changed its own text");
    if (result) {
        Check(result->caret == caret || (separated && result->caret == caret + 1),
              "RegroupField moved the caret by more than a separator");
    }
}

void CheckHexAsciiEdit(const QString& text) {
    const QString digits = DigitsOf(text);
    const QString completed = digits.size() % 2 != 0 ? digits + u'0' : digits;

    // The edits live for the whole run (a new widget per input would spend the time in font
    // look-ups); each check empties them first, as a text equal to the one shown is no change.
    static CHexAsciiEdit hex;
    hex.clear();
    hex.SetHexMode(hextext::kHex);
    hex.setText(text);
    Check(hex.text() == Grouped(digits, QChar(u' ')), "the hex edit does not show the pairs");
    const QByteArray bytes = hex.GetBytes(true);
    Check(bytes == PairsToBytes(completed), "hex edit GetBytes misread the digits");
    Check(hex.text() == Grouped(completed, QChar(u' ')),
          "the hex edit does not show the completed digits");
    Check(hex.GetBytes(false) == ReversedCopy(bytes), "hex edit GetBytes(false) is not reversed");

    static CHexAsciiEdit ascii;
    ascii.clear();
    ascii.SetHexMode(hextext::kAscii);
    ascii.setText(text);
    const QByteArray utf8 = text.toUtf8();
    Check(ascii.GetBytes(true) == utf8, "ASCII edit GetBytes is not the text's bytes");
    ascii.SetHexMode(hextext::kHex);
    Check(ascii.GetBytes(true) == utf8, "switching to hex changed the bytes");
}

void CheckHexFieldEdit(int byteCount, bool useSeparator, const QString& text) {
    static CHexFieldEdit field;
    field.clear();
    field.Configure({.formatted = true,
                     .hexMode = true,
                     .byteCount = byteCount,
                     .useSeparator = useSeparator,
                     .separator = useSeparator ? ' ' : '.'});
    field.setText(text);
    const std::optional<QChar> separator =
        useSeparator ? std::optional<QChar>(QChar(u' ')) : std::nullopt;
    const QString source = useSeparator ? Without(text, u' ') : text;
    const QString digits = DigitsOf(source).left(2 * byteCount);
    Check(field.text() == Grouped(digits, separator), "the field does not show its pairs");
    const QString completed = digits.size() % 2 != 0 ? u'0' + digits : digits;
    const QByteArray bytes = field.GetBytes(false);
    Check(bytes == PairsToBytes(completed), "field GetBytes misread the digits");
    Check(bytes.size() <= byteCount, "field GetBytes gave more bytes than the field holds");
    Check(field.text() == Grouped(completed, separator),
          "the field does not show the completed digits");
    Check(field.GetBytes(true) == ReversedCopy(bytes), "field GetBytes(true) is not reversed");

    static CHexFieldEdit plain;
    plain.setText(text);
    Check(plain.GetBytes(false).isEmpty(), "an unformatted field gave bytes");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const uint8_t setting = input.ConsumeIntegral<uint8_t>();
    const int byteCount = input.ConsumeIntegralInRange<int>(0, 20);
    const uint16_t caretSeed = input.ConsumeIntegral<uint16_t>();
    const QByteArray raw = QByteArray::fromStdString(input.ConsumeRemainingBytesAsString());
    const QString text = QString::fromUtf8(raw);

    static const QChar kSeparators[] = {u' ', u'.', u':', u'-'};
    const hextext::FieldFormat format{(setting & 1) != 0, (setting & 2) != 0, byteCount,
                                      (setting & 4) != 0, kSeparators[(setting >> 3) & 3]};
    const int caret = static_cast<int>(caretSeed % (text.size() + 1));

    CheckHelpers(text, raw);
    if (byteCount > 0) {
        CheckMaxChars(byteCount);
    }
    CheckRegroupField(format, text, caret);
    // A real edit lays its whole text out on every change, some milliseconds for a few thousand
    // characters; the edits get the first part of a long text, the helpers above all of it.
    const QString edited = text.left(kEditedChars);
    CheckHexAsciiEdit(edited);
    // The fields of the program hold 1, 2 or 16 bytes; a field of 0 bytes is empty and read-only.
    CheckHexFieldEdit(std::max(byteCount, 1), (setting & 4) != 0, edited);
    return 0;
}
