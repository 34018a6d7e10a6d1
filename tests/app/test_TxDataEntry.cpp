// The rules between a multi-data row's texts and its bytes, without a window.

#include <gtest/gtest.h>

#include "app/TxDataEntry.h"
#include "support/ByteList.h"

using testing_support::Bytes;

TEST(TxDataEntryTest, AFreshEntryIsAnEmptyHexPacket) {
    const TxDataEntry entry;
    EXPECT_EQ(entry.mode, 1);
    EXPECT_TRUE(entry.data.isEmpty());
}

// HEX is the fallback both ways: each tested mode other than 0 gives "HEX", and only the exact
// text "ASCII" gives 0. Lower case or a trailing blank is enough to turn it into HEX.
TEST(TxDataEntryTest, ModeTextAndBack) {
    EXPECT_EQ(ModeText(0), QStringLiteral("ASCII"));
    for (int mode : {1, 2, -1}) {
        EXPECT_EQ(ModeText(mode), QStringLiteral("HEX")) << mode;
    }
    struct Case {
        const char* text;
        int mode;
    };
    for (const Case c :
         {Case{"ASCII", 0}, Case{"HEX", 1}, Case{"ascii", 1}, Case{"ASCII ", 1}, Case{"", 1}}) {
        EXPECT_EQ(ModeFromText(QString::fromLatin1(c.text)), c.mode) << c.text;
    }
}

// The bad characters sit right beside the valid ranges: '/' and ':' around the digits, '@' and 'G'
// around the capitals, 'g' after 'f'. They give 0 just as '0' does, so the result cannot tell a
// bad character from a zero.
TEST(TxDataEntryTest, HexDigitValue) {
    struct Case {
        char c;
        int value;
    };
    for (const Case c :
         {Case{'0', 0}, Case{'9', 9}, Case{'A', 10}, Case{'F', 15}, Case{'a', 10}, Case{'f', 15},
          Case{'G', 0}, Case{' ', 0}, Case{'/', 0}, Case{':', 0}, Case{'@', 0}, Case{'g', 0}}) {
        EXPECT_EQ(HexDigitValue(QChar::fromLatin1(c.c)), c.value) << c.c;
    }
}

// Blanks are dropped before the digits are paired: "01 2" becomes 0, 1, 2, is filled up with a 0
// and gives 01 20. Other characters keep their place, so "zz" is one byte 00 and not an empty
// packet.
TEST(TxDataEntryTest, TextToBytes) {
    struct Case {
        const char* text;  // UTF-8
        int mode;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"01 02 0A ", 1, Bytes({0x01, 0x02, 0x0A})},
        {"01 02", 1, Bytes({0x01, 0x02})},
        {"0102", 1, Bytes({0x01, 0x02})},
        {"ab cd ef", 1, Bytes({0xAB, 0xCD, 0xEF})},
        {"1", 1, Bytes({0x10})},  // an odd count is completed at the end
        {"01 2", 1, Bytes({0x01, 0x20})},
        {"", 1, QByteArray()},
        {"   ", 1, QByteArray()},
        {"zz", 1, Bytes({0x00})},  // other characters count as 0 digits
        {"abc", 0, QByteArrayLiteral("abc")},
        {"a b", 0, QByteArrayLiteral("a b")},  // blanks are characters in ASCII
        {"01 02", 0, QByteArrayLiteral("01 02")},
        {"é", 0, QByteArrayLiteral("\xC3\xA9")},
        {"", 0, QByteArray()},
    };
    for (const Case& c : cases) {
        // The text is decoded as UTF-8 first, so the accented letter is one character that ASCII
        // mode turns into the two bytes C3 A9.
        EXPECT_EQ(TextToBytes(QString::fromUtf8(c.text), c.mode), c.bytes)
            << c.text << " mode " << c.mode;
    }
}
