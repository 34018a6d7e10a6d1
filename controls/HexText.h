#pragma once
// The program's hex text rules, kept apart from the widgets so that they can be checked without a
// window: the display text of bytes (panes, lists, read fields), regrouping of hex digits, hex
// text to bytes and bytes back to text for the two hex edits.

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace hextext {

// The two notations of bytes, under the values the windows store (a radio group's index, a list
// entry's mode): every mode parameter below is one of these, any non-zero value meaning HEX.
constexpr int kAscii = 0;
constexpr int kHex = 1;

// The receive path shows byte after byte, so the display text of bytes is made inline.
namespace detail {

constexpr char kDigits[] = "0123456789ABCDEF";

inline void AppendByte(int mode, uint8_t byte, std::string& text) {
    if (mode) {
        const char hex[3] = {kDigits[byte >> 4], kDigits[byte & 0x0F], ' '};
        text.append(hex, 3);
    } else if (byte != 0) {
        text.push_back(static_cast<char>(byte));
    }
}

}  // namespace detail

// Appends the display text of count bytes to text: "%02X " per byte (two upper-case digits and a
// blank) when mode is non-zero, the byte itself ("%c") when 0, a zero byte adding nothing; first
// to last when inOrder, else last to first. Appending to the caller's buffer lets a hot path
// reuse one buffer and allocate nothing per byte.
inline void FormatBytes(int mode, const uint8_t* bytes, int count, bool inOrder,
                        std::string& text) {
    for (int k = 0; k < count; ++k) {
        detail::AppendByte(mode, bytes[inOrder ? k : count - 1 - k], text);
    }
}

// The same text as a string of its own.
std::string FormatBytes(int mode, const uint8_t* bytes, int count, bool inOrder);

// What stands for a byte that is not to be seen (a secret): '*' in a log, "*" in an ASCII pane
// and "** " in a hex pane, so the frame keeps its shape.
constexpr uint8_t kMaskByte = '*';
inline void AppendMaskedBytes(int mode, int count, std::string& text) {
    for (int k = 0; k < count; ++k) {
        text.append(mode ? "** " : "*");
    }
}

// The line-feed byte that stands for "no line feed".
constexpr uint8_t kNoLineFeed = 0xFF;

namespace detail {

// "%02X " of every byte, each padded to four characters so that one four-byte copy writes it.
struct HexPairs {
    char text[256][4];
    constexpr HexPairs() : text() {
        for (int byte = 0; byte < 256; ++byte) {
            text[byte][0] = kDigits[byte >> 4];
            text[byte][1] = kDigits[byte & 0x0F];
            text[byte][2] = ' ';
        }
    }
};
inline constexpr HexPairs kHexPairs;

}  // namespace detail

// The room FormatPaneBytes needs for count bytes: "\r\n" and "%02X " each, and one more for the
// fourth character that the last hex pair's copy writes past its text.
constexpr std::size_t PaneTextCapacity(int count) {
    return count > 0 ? 5 * static_cast<std::size_t>(count) + 1 : 0;
}

// Writes the bytes as the log panes show them to out, which has room for
// PaneTextCapacity(count) characters, and returns the end of the text: FormatBytes of each byte
// in order, with "\r\n" in front of every byte equal to lineFeed (none for kNoLineFeed), in
// either notation. The receive path formats whole blocks, so each case has a loop of its own.
inline char* FormatPaneBytes(int mode, const uint8_t* bytes, int count, uint8_t lineFeed,
                             char* out) {
    const bool breaks = lineFeed != kNoLineFeed;
    if (mode) {
        // Four characters are copied and the next pair overwrites the fourth; PaneTextCapacity
        // leaves room for the last one's.
        for (int k = 0; k < count; ++k) {
            const uint8_t byte = bytes[k];
            if (breaks && byte == lineFeed) {
                *out++ = '\r';
                *out++ = '\n';
            }
            std::memcpy(out, detail::kHexPairs.text[byte], 4);
            out += 3;
        }
        return out;
    }
    for (int k = 0; k < count; ++k) {
        const uint8_t byte = bytes[k];
        if (breaks && byte == lineFeed) {
            *out++ = '\r';
            *out++ = '\n';
        }
        *out = static_cast<char>(byte);
        out += byte != 0 ? 1 : 0;  // a zero byte adds nothing
    }
    return out;
}

// The same, appended to text.
inline void FormatPaneBytes(int mode, const uint8_t* bytes, int count, uint8_t lineFeed,
                            std::string& text) {
    const std::size_t start = text.size();
    text.resize(start + PaneTextCapacity(count));
    const char* end = FormatPaneBytes(mode, bytes, count, lineFeed, text.data() + start);
    text.resize(static_cast<std::size_t>(end - text.data()));
}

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

// The largest byte count of a field: its text, pairs and separators, stays within the 4095
// characters that a field's text is regrouped in.
constexpr int kMaxFieldBytes = 1365;

// Whether a field can work with the setting: a byte count of 0 ... kMaxFieldBytes and a separator
// that is no hex digit (a digit separator would be taken for part of the bytes, and regrouping
// its text would not come to rest).
bool IsValidFieldFormat(const FieldFormat& format);

// Number of characters a field may hold: pairs and the separators between them in hex mode, one
// character per byte otherwise. For a format IsValidFieldFormat accepts.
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
