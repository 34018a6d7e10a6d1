/*
 * Converts between raw bytes and their hex or ASCII text, and tidies hex text after it has been
 * edited. The functions keep no state, so each result depends on the arguments alone.
 * GroupHexDigits does the pairing for both RegroupHexText and RegroupField; the latter adds the
 * field's size limit and the caret's new place.
 */
#include "HexText.h"

#include <algorithm>

namespace hextext {

std::string FormatBytes(int mode, const uint8_t* bytes, int count, bool inOrder) {
    std::string text;
    // A negative count is clamped to 0 first, since cast to size_t it would ask for an enormous
    // reservation.
    text.reserve(static_cast<size_t>(std::max(count, 0)) * (mode ? 3 : 1));
    FormatBytes(mode, bytes, count, inOrder, text);
    return text;
}

bool IsHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

int HexValue(QChar c) {
    if (c >= u'0' && c <= u'9') {
        return c.unicode() - u'0';
    }
    if (c >= u'A' && c <= u'F') {
        return c.unicode() - u'A' + 10;
    }
    if (c >= u'a' && c <= u'f') {
        return c.unicode() - u'a' + 10;
    }
    return 0;
}

QString RemoveChar(QStringView text, QChar c) {
    QString result;
    result.reserve(text.size());
    for (QChar ch : text) {
        if (ch != c) {
            result.append(ch);
        }
    }
    return result;
}

QString GroupHexDigits(QStringView text, std::optional<QChar> separator) {
    QString result;
    // Half as much again covers the separators: five digits need two, as in "AB.CD.E", and 5 + 5 /
    // 2 is 7.
    result.reserve(separator ? text.size() + text.size() / 2 : text.size());
    qsizetype kept = 0;
    for (QChar ch : text) {
        if (!IsHexDigit(ch)) {
            continue;
        }
        // Counts kept digits, not characters read or written, so dropped characters and separators
        // never shift the pairing, and no separator trails the last pair.
        if (separator && kept > 0 && kept % 2 == 0) {
            result.append(*separator);
        }
        result.append(ch.toUpper());
        ++kept;
    }
    return result;
}

QString RegroupHexText(QStringView text) {
    return GroupHexDigits(RemoveChar(text, u' '), QChar(u' '));
}

QByteArray HexPairsToBytes(QStringView digits) {
    QByteArray bytes;
    bytes.reserve(digits.size() / 2);
    for (qsizetype i = 0; i + 1 < digits.size(); i += 2) {
        bytes.append(static_cast<char>(HexValue(digits[i]) * 16 + HexValue(digits[i + 1])));
    }
    return bytes;
}

QString BytesToHexPairs(QByteArrayView bytes) {
    QString text;
    text.reserve(bytes.size() * 2);
    for (char byte : bytes) {
        // Plain char may be signed; without the cast, a byte such as 0xF0 could shift to a
        // negative table index.
        const auto value = static_cast<unsigned char>(byte);
        text.append(QLatin1Char(detail::kDigits[value >> 4]));
        text.append(QLatin1Char(detail::kDigits[value & 0x0F]));
    }
    return text;
}

QString BytesToAscii(QByteArrayView bytes) {
    QString text;
    text.reserve(bytes.size());
    for (char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        if (value >= 0x01 && value <= 0x7F) {
            text.append(QLatin1Char(static_cast<char>(value)));
        }
    }
    return text;
}

QByteArray Reversed(QByteArray bytes) {
    // Taking mutable iterators detaches the by-value copy, so a caller's array sharing its data
    // keeps its order.
    std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

bool IsValidFieldFormat(const FieldFormat& format) {
    return format.byteCount >= 0 && format.byteCount <= kMaxFieldBytes &&
           !IsHexDigit(format.separator);
}

int MaxChars(const FieldFormat& format) {
    if (format.hexMode) {
        // Four bytes give 3 * 4 - 1 = 11 characters. Zero bytes would give -1, so RegroupField
        // uses the limit only when byteCount is above 0.
        return format.useSeparator ? 3 * format.byteCount - 1 : 2 * format.byteCount;
    }
    return format.byteCount;
}

std::optional<FieldText> RegroupField(const FieldFormat& format, const QString& text, int caret) {
    const int maxChars = MaxChars(format);
    if (!format.formatted) {
        // A plain field only keeps to its size.
        if (format.byteCount > 0 && text.size() > maxChars) {
            return FieldText{text.left(maxChars), caret};
        }
        return std::nullopt;
    }
    const bool separated = format.hexMode && format.useSeparator;
    const QString stripped = separated ? RemoveChar(text, format.separator) : text;
    QString regrouped;
    if (!stripped.isEmpty()) {
        regrouped =
            format.hexMode
                ? GroupHexDigits(stripped,
                                 separated ? std::optional<QChar>(format.separator) : std::nullopt)
                : stripped;
    }
    // The caret looks at the text before the cut: a digit typed after the last pair of a full
    // field is cut off again, and the caret still moves over the separator it would have had.
    int newCaret = caret;
    // Typing C after "AB" gives "ABC" with caret 3; regrouped to "AB.C", index 2 is the separator,
    // so the caret becomes 4, behind the C.
    if (separated && caret >= 1 && caret - 1 < regrouped.size() &&
        regrouped[caret - 1] == format.separator) {
        newCaret = caret + 1;
    }
    if (format.byteCount > 0 && regrouped.size() >= maxChars) {
        regrouped.truncate(maxChars);
    }
    // A regrouped text comes through a second pass unchanged: "AB.CD" strips to "ABCD" and groups
    // back to itself, so writing a result back ends here.
    if (regrouped == text) {
        return std::nullopt;
    }
    return FieldText{regrouped, newCaret};
}

}  // namespace hextext
