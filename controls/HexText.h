#pragma once
// The text rules of the two hex edits, kept apart from the widgets so that they can be checked
// without a window: regrouping of hex digits, hex text to bytes and bytes back to text.

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringView>
#include <optional>

namespace hextext {

// '0'-'9', 'A'-'F' and 'a'-'f'.
bool IsHexDigit(QChar c);
// 0-15 for a hex digit and 0 for any other character: a stray character in a digit pair reads as
// a zero digit rather than failing the conversion.
int HexValue(QChar c);

// The text without any occurrence of c.
QString RemoveChar(QStringView text, QChar c);

// The hex digits of text in upper case, every other character dropped; with a separator, one
// separator in front of the 3rd, 5th, 7th ... kept digit, so that the digits read in pairs.
QString GroupHexDigits(QStringView text, std::optional<QChar> separator);

// The hex/ASCII edit's hex-mode rule: blanks removed, then the digits grouped in pairs with one
// blank between pairs.
QString RegroupHexText(QStringView text);

// Digit pairs to bytes: byte i = HexValue(2i) * 16 + HexValue(2i + 1). A last unpaired character
// is ignored; the callers complete an odd count first.
QByteArray HexPairsToBytes(QStringView digits);

// Every byte as two upper-case hex digits, the pairs following each other without blanks.
QString BytesToHexPairs(QByteArrayView bytes);

// The bytes 0x01-0x7F as characters; 0x00 and 0x80-0xFF have no character of their own in a
// one-line text and are dropped.
QString BytesToAscii(QByteArrayView bytes);

// The bytes last-first.
QByteArray Reversed(QByteArray bytes);

// The settings of a formatted hex field that its text rules depend on.
struct FieldFormat {
    bool formatted = false;
    bool hexMode = false;
    int byteCount = 0;
    bool useSeparator = false;
    QChar separator = u'.';
};

// Number of characters a field may hold: pairs and the separators between them in hex mode, one
// character per byte otherwise.
int MaxChars(const FieldFormat& format);

// A field's regrouped text and where its caret goes.
struct FieldText {
    QString text;
    int caret = 0;
};

// Regroups a field's text after a change, caret being the end of the selection in text. Empty
// when the text stays as it is. Otherwise the new text (hex digits regrouped and cut to the
// field's size) and the caret: where it was, or one further on when the character just before
// it in the regrouped text is an inserted separator, so that typing runs on over the separator.
std::optional<FieldText> RegroupField(const FieldFormat& format, const QString& text, int caret);

}  // namespace hextext
