// The text rules of the hex edits, without a window.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "controls/HexText.h"
#include "support/ByteList.h"

using namespace hextext;

using testing_support::Bytes;

namespace {

// The pointer belongs to the array and is valid only while that array lives unchanged.
const uint8_t* Data(const QByteArray& bytes) {
    return reinterpret_cast<const uint8_t*>(bytes.constData());
}

int Count(const QByteArray& bytes) {
    return static_cast<int>(bytes.size());
}

}  // namespace

// Any mode but 0 writes two upper-case digits and a blank for each byte, the last one included.
// Mode 0 writes the bytes as characters and skips zero bytes. Reversing turns the order of the
// bytes, not of the characters, so FF stays FF.
TEST(HexText, FormatBytesInAndOutOfOrder) {
    struct Case {
        int mode;
        QByteArray bytes;
        bool inOrder;
        std::string text;
    };
    const Case cases[] = {
        {1, Bytes({0x01, 0x0A, 0xFF}), true, "01 0A FF "},
        {1, Bytes({0x01, 0x0A, 0xFF}), false, "FF 0A 01 "},
        {5, Bytes({0x00}), true, "00 "},                   // any non-zero mode is hex
        {0, Bytes({'A', 0x00, 'B', 0x0D}), true, "AB\r"},  // 0x00 adds nothing
        {0, Bytes({'A', 0x00, 'B', 0x0D}), false, "\rBA"},
        {0, Bytes({0xE9}), true, "\xE9"},
        {1, QByteArray(), true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatBytes(c.mode, Data(c.bytes), Count(c.bytes), c.inOrder), c.text);
        // The appending form adds to what the buffer holds.
        std::string text = "x";
        FormatBytes(c.mode, Data(c.bytes), Count(c.bytes), c.inOrder, text);
        EXPECT_EQ(text, "x" + c.text);
    }
}

// The break is a carriage return and a line feed in front of the matching byte, and the byte
// itself is still written after it. In hex the blank of the byte before stays at the end of the
// old line, as in "41 \r\n0A ".
TEST(HexText, PaneTextBreaksInFrontOfEveryLineFeedByte) {
    struct Case {
        int mode;
        QByteArray bytes;
        uint8_t lineFeed;
        std::string text;
    };
    const Case cases[] = {
        {1, Bytes({0x41, 0x0A, 0x42, 0x0A}), 0x0A, "41 \r\n0A 42 \r\n0A "},
        {1, Bytes({0x0A, 0x0A}), 0x0A, "\r\n0A \r\n0A "},  // the first byte breaks too
        {0, Bytes({'a', 0x0D, 'b'}), 0x0D, "a\r\n\rb"},    // both notations
        {0, Bytes({'a', 0x00, 'b'}), 0x00, "a\r\nb"},      // a zero byte breaks, shows nothing
        {1, Bytes({0xFF, 0x41}), kNoLineFeed, "FF 41 "},   // 0xFF is "none", never a break
        {1, Bytes({0x0A, 0x41}), 0x41, "0A \r\n41 "},
        {1, QByteArray(), 0x0A, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = "x";
        FormatPaneBytes(c.mode, Data(c.bytes), Count(c.bytes), c.lineFeed, text);
        EXPECT_EQ(text, "x" + c.text);
    }
}

// The overload that writes to a raw pointer cannot check the room it is given; the caller has to
// provide what PaneTextCapacity says.
TEST(HexText, FormatPaneBytesWritesNothingBeyondItsCapacity) {
    // The most a byte can take, a line break in front of it, in both notations and for runs of
    // one byte and of many.
    for (int mode : {0, 1}) {
        for (int count : {1, 2, 7}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", " << count << " bytes");
            // Every byte equals the line feed, so each one gets its break. In hex that is five
            // characters a byte, the two of the break, two digits and a blank, or 35 for seven
            // bytes.
            const QByteArray bytes(count, '\x0A');
            const std::size_t room = PaneTextCapacity(count);
            // Eight marker characters follow the allowed room; a write beyond it would change
            // them.
            std::string out(room + 8, '#');
            // Returns the position after the last character written, so the difference to the
            // start is the length.
            const char* end = FormatPaneBytes(mode, Data(bytes), count, 0x0A, out.data());
            EXPECT_LE(end - out.data(), static_cast<std::ptrdiff_t>(room));
            EXPECT_EQ(out.substr(room), std::string(8, '#'));
        }
    }
}

TEST(HexText, HexValueOfEveryCharacterClass) {
    EXPECT_EQ(HexValue(u'0'), 0);
    EXPECT_EQ(HexValue(u'9'), 9);
    EXPECT_EQ(HexValue(u'A'), 10);
    EXPECT_EQ(HexValue(u'f'), 15);
    // Stray characters read as 0, also the neighbours of the digit ranges.
    for (char16_t c : {u'/', u':', u'@', u'G', u'`', u'g', u' ', u'x'}) {
        // A result of 0 can mean the digit 0 or no digit at all. Code that needs to know has to
        // ask IsHexDigit.
        EXPECT_EQ(HexValue(c), 0) << char(c);
        EXPECT_FALSE(IsHexDigit(c)) << char(c);
    }
}

struct RegroupCase {
    const char* text;
    const char* expected;
};

// Drops everything that is no hex digit, raises the rest to upper case and sets a blank between
// pairs, with none at the end. Old blanks carry no meaning: "41 432" is read as 41432 and becomes
// "41 43 2". A single last digit stays alone, without a zero added.
TEST(HexText, RegroupHexTextKeepsDigitPairs) {
    const RegroupCase cases[] = {
        {"", ""},          {"4142", "41 42"},   {"41 432", "41 43 2"}, {"ab", "AB"},
        {"a b c", "AB C"}, {"41x", "41"},       {"  4 1  4 ", "41 4"}, {"0x1F, 2e", "01 F2 E"},
        {"GHIJ", ""},      {"41\r42", "41 42"}, {"fFeE", "FF EE"},
    };
    for (const RegroupCase& c : cases) {
        EXPECT_EQ(RegroupHexText(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected))
            << c.text;
    }
}

// Without a separator the digits stay in one run; with one it goes between pairs counted from the
// left.
TEST(HexText, GroupHexDigitsWithoutSeparatorOnlyFilters) {
    EXPECT_EQ(GroupHexDigits(u"0a 5-z", std::nullopt), QString("0A5"));
    EXPECT_EQ(GroupHexDigits(u"12345", QChar(u'.')), QString("12.34.5"));
}

TEST(HexText, ByteConversions) {
    EXPECT_EQ(HexPairsToBytes(u"41420AFF"), Bytes({0x41, 0x42, 0x0A, 0xFF}));
    EXPECT_EQ(HexPairsToBytes(u"a1b2"), Bytes({0xA1, 0xB2}));
    EXPECT_EQ(HexPairsToBytes(u"4G"), Bytes({0x40}));  // a stray character is a zero digit
    // A single last digit is dropped. The field's GetBytes adds a leading zero for such a text
    // instead and loses nothing.
    EXPECT_EQ(HexPairsToBytes(u"123"), Bytes({0x12}));
    EXPECT_TRUE(HexPairsToBytes(u"").isEmpty());

    EXPECT_EQ(BytesToHexPairs(Bytes({0x00, 0x0F, 0xB0, 0xFF, 0x41})), QString("000FB0FF41"));
    // The zero byte and those from 0x80 up are left out, while the control characters 0x01, 0x0D
    // and 0x7F stay, so the text can be shorter than the bytes.
    EXPECT_EQ(BytesToAscii(Bytes({0x41, 0x00, 0xC8, 0x42, 0x7F, 0x80, 0x01, 0x0D})),
              QString::fromLatin1("AB\x7F\x01\r"));
    EXPECT_EQ(Reversed(Bytes({1, 2, 3})), Bytes({3, 2, 1}));
}

// Sixteen bytes in hex take 32 digits and 15 separators, which makes 47. Outside hex mode a byte
// is one character and the separator adds nothing, even when it is switched on.
TEST(HexText, MaxCharsPerSetting) {
    struct Case {
        bool hexMode;
        int byteCount;
        bool useSeparator;
        int expected;
    } const cases[] = {
        {true, 1, false, 2}, {true, 2, true, 5},  {true, 16, true, 47},
        {false, 7, true, 7}, {true, 0, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MaxChars(FieldFormat{true, c.hexMode, c.byteCount, c.useSeparator, u' '}),
                  c.expected)
            << c.byteCount;
    }
}

// The letter G is a valid separator, since all that matters is that regrouping can tell it from a
// digit. Were A allowed, "77A77" would be read as five digits the next time.
TEST(HexText, AFieldFormatNeedsANonDigitSeparatorAndABoundedSize) {
    const struct {
        int byteCount;
        char16_t separator;
        bool valid;
    } cases[] = {
        {1, u'.', true},
        {16, u' ', true},
        {0, u'.', true},
        {kMaxFieldBytes, u':', true},
        {kMaxFieldBytes + 1, u' ', false},
        {-1, u' ', false},
        {std::numeric_limits<int>::max(), u' ', false},
        {2, u'A', false},
        {2, u'c', false},
        {2, u'7', false},
        {2, u'G', true},
    };
    for (const auto& c : cases) {
        const FieldFormat format{true, true, c.byteCount, true, QChar(c.separator)};
        EXPECT_EQ(IsValidFieldFormat(format), c.valid) << c.byteCount << " " << char(c.separator);
        if (c.valid) {
            // Regrouping a regrouped text changes nothing.
            const QString digits = QString(2 * std::max(c.byteCount, 0), u'7');
            const std::optional<FieldText> once = RegroupField(format, digits, 0);
            // No value means that the text was already right. This happens with one byte, where no
            // separator is needed.
            const QString text = once ? once->text : digits;
            EXPECT_FALSE(RegroupField(format, text, 0).has_value());
        }
    }
}

struct FieldCase {
    const char* name;
    FieldFormat format;
    const char* text;
    int caret;
    // When false, RegroupField returns no value, and the two expectations below are not looked at.
    bool changes;
    const char* expected;
    int expectedCaret;
};

// The caret moves on by one when the blank lands just before it: "123" with the caret at 3 becomes
// "12 3" with the caret at 4. It is not limited to the new text: "xyz" becomes empty and the caret
// stays at 3, so whoever applies the result has to bring it into range.
TEST(HexText, RegroupFieldTextAndCaret) {
    const FieldFormat lineFeed{true, true, 1, false, u'.'};
    const FieldFormat twoBytes{true, true, 2, true, u' '};
    const FieldFormat dotted{true, true, 3, true, u'.'};
    // The first flag is false as well, and the text is still cut to three characters. The letters
    // stay, because outside hex mode this function looks at the length only.
    const FieldFormat plain{false, false, 3, false, u'.'};
    const FieldCase cases[] = {
        {"lower case digits", lineFeed, "0a", 2, true, "0A", 2},
        {"third digit cut", lineFeed, "0A5", 3, true, "0A", 3},
        {"letter beyond F", lineFeed, "0G", 2, true, "0", 2},
        {"already grouped", twoBytes, "12 34", 5, false, "", 0},
        {"jump over the inserted blank", twoBytes, "123", 3, true, "12 3", 4},
        {"fifth digit cut", twoBytes, "12 345", 6, true, "12 34", 7},
        {"backspace after the blank", twoBytes, "1234", 2, true, "12 34", 2},
        {"digit typed before a blank", twoBytes, "125 3", 3, true, "12 53", 4},
        {"digit typed in front", twoBytes, "512 34", 1, true, "51 23", 1},
        {"paste with prefix and comma", twoBytes, "0x1F, 2e", 8, true, "01 F2", 8},
        {"other separator", dotted, "12.3456", 7, true, "12.34.56", 7},
        {"blank is no separator here", dotted, "12 34", 5, true, "12.34", 5},
        {"empty", twoBytes, "", 0, false, "", 0},
        {"only refused characters", twoBytes, "xyz", 3, true, "", 3},
        {"plain field within its size", plain, "abc", 3, false, "", 0},
        {"plain field cut", plain, "abcd", 2, true, "abc", 2},
    };
    for (const FieldCase& c : cases) {
        const auto result = RegroupField(c.format, QString::fromUtf8(c.text), c.caret);
        ASSERT_EQ(result.has_value(), c.changes) << c.name;
        if (result) {
            EXPECT_EQ(result->text, QString::fromUtf8(c.expected)) << c.name;
            EXPECT_EQ(result->caret, c.expectedCaret) << c.name;
        }
    }
}

// The 20000 digits make 10000 pairs with 9999 blanks between them; no size limit applies to this
// function.
TEST(HexText, LongTextsRegroupWhole) {
    QString digits;
    for (int i = 0; i < 20000; ++i) {
        digits.append(QChar(u"0123456789abcdef"[i % 16]));
    }
    const QString grouped = RegroupHexText(digits);
    ASSERT_EQ(grouped.size(), 20000 + 9999);
    for (qsizetype i = 0; i < grouped.size(); ++i) {
        // Blanks stand at 2, 5, 8 and so on.
        if (i % 3 == 2) {
            ASSERT_EQ(grouped[i], u' ') << i;
        } else {
            // Takes off the blanks that come before this place. At i = 4 in "01 23" there is one,
            // which gives digit number 3.
            const qsizetype digit = i - i / 3;
            ASSERT_EQ(grouped[i], QChar(u"0123456789ABCDEF"[digit % 16])) << i;
        }
    }
    // Removing the blanks has to give back the 20000 digits, two for each byte.
    EXPECT_EQ(HexPairsToBytes(RemoveChar(grouped, u' ')).size(), 10000);
}
