// The hex byte pairs of the settings file (enable code, security key) against any text a user
// may write there.
//
// Input: the count of pairs asked for (one byte, 0 ... 31), then the text as UTF-8. Checked
// against a reading of the text of the target's own: the text is taken exactly when its words
// (split at white space) are count pairs of two hex digits, and then the bytes are those pairs'
// values in order; the bytes written back as pairs are read as the same bytes.

#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

#include "Oracle.h"
#include "wireless/ModuleSettings.h"

using fuzzing::Check;
using fuzzing::HexValue;

namespace {

// White space as the settings file's reading has it: the ASCII space and the controls tab, line
// feed, vertical tab, form feed and carriage return. Other Unicode spaces (a no-break space pasted
// from a web page, U+2029, NEL) are no separator, and a value holding one is refused as malformed.
bool IsWhiteSpace(QChar c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// The words of text, split at white space.
QStringList Words(const QString& text) {
    QStringList words;
    QString word;
    for (const QChar c : text) {
        if (IsWhiteSpace(c)) {
            if (!word.isEmpty()) {
                words << word;
            }
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.isEmpty()) {
        words << word;
    }
    return words;
}

std::optional<QByteArray> ReadPairs(const QString& text, int count) {
    const QStringList words = Words(text);
    if (words.size() != count) {
        return std::nullopt;
    }
    QByteArray bytes;
    for (const QString& word : words) {
        if (word.size() != 2 || HexValue(word[0]) < 0 || HexValue(word[1]) < 0) {
            return std::nullopt;
        }
        bytes.append(static_cast<char>(HexValue(word[0]) * 16 + HexValue(word[1])));
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
    if (size == 0) {
        return 0;
    }
    const int count = input[0] % 32;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(input + 1),
                                           static_cast<qsizetype>(size - 1));
    const std::optional<QByteArray> bytes = ModuleSettings::ParseHexPairs(text, count);
    const std::optional<QByteArray> expected = ReadPairs(text, count);
    Check(bytes.has_value() == expected.has_value(),
          "taken or refused otherwise than the pairs say");
    if (!bytes) {
        return 0;
    }
    Check(*bytes == *expected, "bytes other than the pairs' values");
    QStringList pairs;
    for (const char byte : *bytes) {
        pairs << QStringLiteral("%1").arg(static_cast<uint8_t>(byte), 2, 16, QLatin1Char('0'));
    }
    Check(ModuleSettings::ParseHexPairs(pairs.join(u' '), count) == bytes,
          "the bytes written back read otherwise");
    return 0;
}
