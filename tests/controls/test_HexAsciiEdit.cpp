// The transmit edit: regrouping while typing or set by code, mode switches, bytes, and the one
// change notification per change.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "QtAppFixture.h"
#include "controls/CHexAsciiEdit.h"
#include "support/ByteList.h"

using testing_support::Bytes;

namespace {

// The tests drive one CHexAsciiEdit by key events and by setText, then compare its text, caret,
// bytes and TextChanged signals. In hex mode each change is regrouped into upper-case pairs with a
// blank between them, and other characters are dropped; in ASCII mode the text is left alone.
// SetHexMode converts the text already present, so a test sets the mode first and the text after
// it. GetBytes can change the text too, by completing a half-typed byte, which is why text is
// checked after the call.
class HexAsciiEdit : public QtAppFixture {
protected:
    void SetUp() override {
        m_edit.show();
        m_edit.setFocus();
    }
    // A widget needs an existing application object, and the base class is constructed before this
    // member. Each test gets a new edit, but the cases looped over inside one test share it.
    CHexAsciiEdit m_edit;
};

}  // namespace

TEST_F(HexAsciiEdit, StartsInHexModeWithoutALengthLimit) {
    EXPECT_EQ(m_edit.m_bHexMode, 1);
    // QLineEdit stops at 32767 characters by default, fewer than the long hex text in the last
    // test needs.
    EXPECT_EQ(m_edit.maxLength(), std::numeric_limits<int>::max());
}

TEST_F(HexAsciiEdit, TypedTextIsRegroupedWithTheCaretAtTheEnd) {
    struct Case {
        const char* typed;
        const char* expected;
    } const cases[] = {
        {"4142", "41 42"}, {"ab", "AB"},  {"41x", "41"},
        {"41G", "41"},     {"41 ", "41"}, {"1a2B3c", "1A 2B 3C"},
    };
    for (const Case& c : cases) {
        m_edit.clear();
        QTest::keyClicks(&m_edit, c.typed);
        EXPECT_EQ(m_edit.text(), QString(c.expected)) << c.typed;
        EXPECT_EQ(m_edit.cursorPosition(), m_edit.text().size()) << c.typed;
    }
}

TEST_F(HexAsciiEdit, DigitTypedInsideMovesTheCaretToTheEnd) {
    m_edit.setText("41 42");
    // The caret stands between 4 and 2, so the 3 makes "41 432". Regrouping turns that into "41 43
    // 2" and puts the caret at its end, 7, not behind the typed digit at 5.
    m_edit.setCursorPosition(4);  // after the 4 of 42
    QTest::keyClick(&m_edit, Qt::Key_3);
    EXPECT_EQ(m_edit.text(), QString("41 43 2"));
    EXPECT_EQ(m_edit.cursorPosition(), 7);
}

TEST_F(HexAsciiEdit, CaretStaysWhenTheTypedTextIsGroupedAlready) {
    m_edit.setText("41 4");
    // Here the 5 gives "41 54", which needs no regrouping, so the caret stays right behind the
    // typed digit.
    m_edit.setCursorPosition(3);  // after the blank
    QTest::keyClick(&m_edit, Qt::Key_5);
    EXPECT_EQ(m_edit.text(), QString("41 54"));
    EXPECT_EQ(m_edit.cursorPosition(), 4);
}

TEST_F(HexAsciiEdit, TextSetByCodeIsRegrouped) {
    m_edit.setText("4142\r43 x");
    EXPECT_EQ(m_edit.text(), QString("41 42 43"));
}

TEST_F(HexAsciiEdit, AsciiModeKeepsTheTextAsItIs) {
    m_edit.SetHexMode(0);
    QTest::keyClicks(&m_edit, "a b,x");
    EXPECT_EQ(m_edit.text(), QString("a b,x"));
    // A carriage return, as RET puts it into the edit, survives in the field.
    m_edit.setText("\r");
    EXPECT_EQ(m_edit.text(), QString("\r"));
    EXPECT_EQ(m_edit.GetBytes(true), Bytes({0x0D}));
}

TEST_F(HexAsciiEdit, ModeSwitchConvertsTheText) {
    struct Case {
        int from;
        const char* text;
        int to;
        const char* expected;
    } const cases[] = {
        {1, "41 42 43", 0, "ABC"},
        {1, "41 00 C8 42", 0, "AB"},
        {1, "41 7", 0, "Ap"},  // completed to 41 70 first
        {1, "48 0D 0A", 0, "H\r\n"},
        {1, "", 0, ""},
        {0, "AB C", 1, "41 42 20 43"},
        {0, "\xC2\xB0", 1, "C2 B0"},  // the UTF-8 bytes of a character beyond ASCII
        {0, "\r", 1, "0D"},
        {0, "", 1, ""},
        {1, "41 4", 1, "41 4"},  // the mode it is in: nothing changes
        {0, "x y", 0, "x y"},
        {0, "7", 5, "37"},  // any non-zero value is hex mode
    };
    for (const Case& c : cases) {
        // The text comes after the mode, because switching would convert it. Whatever the previous
        // case left is converted here and then overwritten.
        m_edit.SetHexMode(c.from);
        m_edit.setText(QString::fromUtf8(c.text));
        m_edit.SetHexMode(c.to);
        EXPECT_EQ(m_edit.text(), QString::fromUtf8(c.expected)) << c.text;
        // The field holds 1 for any non-zero argument, so the case with 5 has to read back as 1.
        EXPECT_EQ(m_edit.m_bHexMode, c.to ? 1 : 0) << c.text;
    }
}

TEST_F(HexAsciiEdit, GetBytesInBothModes) {
    struct Case {
        int hexMode;
        const char* text;
        bool inOrder;
        QByteArray expected;
        const char* shownAfter;
    } const cases[] = {
        {1, "12 34", true, Bytes({0x12, 0x34}), "12 34"},
        {1, "12 34", false, Bytes({0x34, 0x12}), "12 34"},
        {1, "12 3", true, Bytes({0x12, 0x30}), "12 30"},
        {1, "A1 B", false, Bytes({0xB0, 0xA1}), "A1 B0"},
        {1, "", true, {}, ""},
        {0, "Hi", true, Bytes({0x48, 0x69}), "Hi"},
        {0, "Hi", false, Bytes({0x69, 0x48}), "Hi"},
        {0, "\xC3\xA9!", true, Bytes({0xC3, 0xA9, 0x21}), "\xC3\xA9!"},
    };
    for (const Case& c : cases) {
        m_edit.SetHexMode(c.hexMode);
        m_edit.setText(QString::fromUtf8(c.text));
        // A lone digit becomes the high half of its byte, and this happens before the order is
        // reversed: "A1 B" becomes A1 B0 and is returned as B0 A1. Reversal affects only the
        // returned bytes, never the text. ASCII mode returns UTF-8, so one accented letter gives
        // two bytes.
        EXPECT_EQ(m_edit.GetBytes(c.inOrder), c.expected) << c.text;
        EXPECT_EQ(m_edit.text(), QString::fromUtf8(c.shownAfter)) << c.text;
    }
}

TEST_F(HexAsciiEdit, OneNotificationPerChangeWithTheFinalText) {
    QStringList seen;
    // Reads the text inside the handler, so a signal sent before the regrouping would record the
    // raw text, such as "4142".
    QObject::connect(&m_edit, &CHexAsciiEdit::TextChanged, [&] { seen << m_edit.text(); });
    m_edit.setText("4142");  // by code, regrouped
    QTest::keyClick(&m_edit, Qt::Key_4);
    QTest::keyClick(&m_edit, Qt::Key_3);
    QTest::keyClick(&m_edit, Qt::Key_X);  // taken back by the regrouping: no change
    QTest::keyClick(&m_edit, Qt::Key_Backspace);
    m_edit.GetBytes(true);  // completes 41 42 4 to 41 42 40
    // Converts 41 42 40 to "AB@" with a single signal.
    m_edit.SetHexMode(0);
    m_edit.SetHexMode(0);  // no change
    m_edit.setText("\r");
    EXPECT_EQ(seen,
              QStringList({"41 42", "41 42 4", "41 42 43", "41 42 4", "41 42 40", "AB@", "\r"}));
}

TEST_F(HexAsciiEdit, HandlerThatEmptiesTheEditSeesItsOwnChange) {
    // Immediate sending empties the edit from its change handler.
    m_edit.SetHexMode(0);
    QStringList seen;
    QObject::connect(&m_edit, &CHexAsciiEdit::TextChanged, [&] {
        seen << m_edit.text();
        // setText runs this handler again from within itself; the nested call finds an empty text
        // and stops there.
        if (!m_edit.text().isEmpty()) {
            m_edit.setText(QString());
        }
    });
    QTest::keyClicks(&m_edit, "ab");
    // Each key gives two entries, its own and the one for the emptying. The outer change must not
    // be announced again once the nested one is done.
    EXPECT_EQ(seen, QStringList({"a", "", "b", ""}));
    EXPECT_TRUE(m_edit.text().isEmpty());
}

TEST_F(HexAsciiEdit, LongTextsAreKeptAndRegroupedWhole) {
    QString digits;
    for (int i = 0; i < 20000; ++i) {
        digits.append(QChar(u"0123456789abcdef"[i % 16]));
    }
    m_edit.setText(digits);
    const QString shown = m_edit.text();
    // 20000 digits are 10000 bytes, each shown as two digits with 9999 blanks between them.
    ASSERT_EQ(shown.size(), 29999);
    EXPECT_EQ(shown.left(8), QString("01 23 45"));
    EXPECT_EQ(shown.right(5), QString("CD EF"));
    // Typing at the end of the long text still works.
    m_edit.end(false);
    QTest::keyClick(&m_edit, Qt::Key_7);
    EXPECT_EQ(m_edit.text().right(7), QString("CD EF 7"));
    const QByteArray bytes = m_edit.GetBytes(true);
    // The single 7 counts as a byte of its own and is completed to 70.
    ASSERT_EQ(bytes.size(), 10001);
    EXPECT_EQ(bytes.front(), char(0x01));
    EXPECT_EQ(bytes.back(), char(0x70));
    // ASCII -> hex triples the length of a long text.
    m_edit.SetHexMode(0);
    m_edit.setText(QString(15000, u'A'));
    m_edit.SetHexMode(1);
    // 15000 letters become 44999 characters, so a limit at the default length would cut the text
    // and lose bytes.
    EXPECT_EQ(m_edit.text().size(), 15000 * 3 - 1);
    EXPECT_EQ(m_edit.GetBytes(true), QByteArray(15000, 'A'));
}
