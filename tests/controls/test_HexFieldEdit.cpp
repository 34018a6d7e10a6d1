// The formatted hex field on its own: key filter through real key events, regrouping and caret,
// bytes, read-only state and colours, and the commit signal.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "QtAppFixture.h"
#include "controls/CHexFieldEdit.h"
#include "support/ByteList.h"

using testing_support::Bytes;

namespace {

// The field's parent: records the key presses the field hands on. The modifier keys themselves
// pass the field and are of no interest here.
class KeyRecorder : public QWidget {
public:
    // The window outlives every key of a test, so the list keeps growing; a test that checks one
    // key at a time has to clear it first.
    QList<int> m_keys;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        // QTest sends a press of the modifier key itself ahead of a key clicked with Shift, Ctrl
        // or Alt. Unfiltered, "Ctrl+G" would leave Key_Control in the list and the check for an
        // empty list would fail.
        if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt &&
            key != Qt::Key_Meta) {
            m_keys << key;
        }
        QWidget::keyPressEvent(event);
    }
};

// Notes why the watched object loses the focus, so that a test can prove that the focus really
// went and for which reason.
class FocusOutRecorder : public QObject {
public:
    QList<Qt::FocusReason> m_reasons;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) {
            // The type check above is what allows the cast: Qt delivers a FocusOut event as a
            // QFocusEvent.
            m_reasons << static_cast<QFocusEvent*>(event)->reason();
        }
        // False lets the event travel on to the watched object. Swallowed here, it would never
        // reach the field, and a missing commit would prove nothing about the field.
        return false;
    }
};

// Puts the field and a plain line edit into one active window, so that real key events, Tab and
// focus changes work. The field starts unformatted; each test chooses its own setting, since
// Configure itself emits a commit that some tests count.
class HexFieldEdit : public QtAppFixture {
protected:
    void SetUp() override {
        // The window is the parent of the layout and of both edits and deletes them, so the raw
        // pointers below are never deleted by hand.
        auto* layout = new QVBoxLayout(&m_window);
        m_field = new CHexFieldEdit(&m_window);
        m_other = new QLineEdit(&m_window);
        layout->addWidget(m_field);
        layout->addWidget(m_other);
        m_window.show();
        m_window.activateWindow();
        // Focus events only arrive in an active window. A fatal failure in SetUp also keeps the
        // test body from running, so no test goes on with a field that never got the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
        m_field->setFocus();
    }
    // Room for four digits and one blank, five characters in all, as in "12 34".
    void UseTwoByteField() {
        m_field->Configure({.formatted = true,
                            .hexMode = true,
                            .byteCount = 2,
                            .useSeparator = true,
                            .separator = u' '});
    }
    // Room for a single byte, two digits and no separator, as in "0A".
    void UseLineFeedField() {
        m_field->Configure({.formatted = true, .hexMode = true, .byteCount = 1});
    }

    // The recorder is the direct parent of the field, so a key press that the field ignores is
    // propagated to it by Qt.
    KeyRecorder m_window;
    CHexFieldEdit* m_field = nullptr;
    QLineEdit* m_other = nullptr;
};

// Renders the widget and reads one pixel, so the colour compared is the one really painted and not
// just a palette entry.
QColor PixelInside(QWidget& widget) {
    const QImage image = widget.grab().toImage();
    // Away from the frame and from any text.
    return image.pixelColor(image.width() - 6, image.height() / 2);
}

}  // namespace

// Compares a field built without a setting with one built from a setting. The field's own
// m_bReadOnly and the isReadOnly() of QLineEdit are separate flags: at construction the first is
// true and the second false.
TEST_F(HexFieldEdit, ConstructionValues) {
    CHexFieldEdit field;
    EXPECT_FALSE(field.m_bFormatted);
    EXPECT_FALSE(field.m_bHexMode);
    EXPECT_EQ(field.m_nByteCount, 0);
    EXPECT_FALSE(field.m_bUseSeparator);
    EXPECT_EQ(field.m_chSeparator, '.');
    EXPECT_TRUE(field.m_bReadOnly);
    EXPECT_FALSE(field.isReadOnly());  // the window itself can be typed in
    // A QLineEdit limits its text to 32767 characters by default, so the field has to lift that
    // limit itself. Length is then a matter of the regrouping, which can drop stray characters
    // before it counts.
    EXPECT_EQ(field.maxLength(), std::numeric_limits<int>::max());
    // Before Configure nothing is regrouped.
    field.setText("zz 1");
    EXPECT_EQ(field.text(), QString("zz 1"));
    // The text holds the digit 1, yet an unformatted field yields no bytes at all.
    EXPECT_TRUE(field.GetBytes(false).isEmpty());

    CHexFieldEdit given({.formatted = true,
                         .hexMode = true,
                         .byteCount = 16,
                         .useSeparator = true,
                         .separator = u' '});
    EXPECT_TRUE(given.m_bFormatted);
    EXPECT_EQ(given.m_nByteCount, 16);
    EXPECT_EQ(given.m_chSeparator, ' ');
    // Still true in spite of the 16 bytes: the constructor takes the setting over without clearing
    // this flag, whereas Configure with a byte count above zero clears it, as
    // EditableFieldIsNavyOnWhite shows.
    EXPECT_TRUE(given.m_bReadOnly);
}

TEST_F(HexFieldEdit, KeyFilterThroughRealKeys) {
    // The field holds "12" with the caret between the digits. A key that passes and types moves
    // the caret on (also when the regrouping takes its character out again); a refused key
    // leaves text and caret alone and does not travel on to the parent.
    struct Case {
        const char* name;
        Qt::Key key;
        // A keypad digit has the same Qt::Key as the one in the main row; KeypadModifier alone
        // tells them apart. The field refuses the keypad digits but lets the keypad's End through.
        Qt::KeyboardModifiers modifiers;
        const char* text;
        // The caret separates a refused key from one whose character was taken out again. The
        // exclamation mark first gives "1!2" with the caret at 2, and regrouping leaves "12" with
        // the caret still at 2; the refused letter G leaves the caret at 1.
        int caret;
    } const cases[] = {
        {"main-row digit", Qt::Key_5, Qt::NoModifier, "15 2", 2},
        {"keypad digit", Qt::Key_5, Qt::KeypadModifier, "12", 1},
        {"keypad zero", Qt::Key_0, Qt::KeypadModifier, "12", 1},
        {"letter a", Qt::Key_A, Qt::NoModifier, "1A 2", 2},
        {"letter F with Shift", Qt::Key_F, Qt::ShiftModifier, "1F 2", 2},
        {"Shift+1 types its symbol", Qt::Key_Exclam, Qt::ShiftModifier, "12", 2},
        {"letter G", Qt::Key_G, Qt::NoModifier, "12", 1},
        {"letter Z", Qt::Key_Z, Qt::NoModifier, "12", 1},
        {"Space", Qt::Key_Space, Qt::NoModifier, "12", 1},
        {"comma", Qt::Key_Comma, Qt::NoModifier, "12", 1},
        {"Insert", Qt::Key_Insert, Qt::NoModifier, "12", 1},
        {"Up", Qt::Key_Up, Qt::NoModifier, "12", 1},
        {"Down", Qt::Key_Down, Qt::NoModifier, "12", 1},
        {"F1", Qt::Key_F1, Qt::NoModifier, "12", 1},
        {"Page Up", Qt::Key_PageUp, Qt::NoModifier, "12", 1},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, "12", 1},
        {"Ctrl+G", Qt::Key_G, Qt::ControlModifier, "12", 1},
        {"Alt+5", Qt::Key_5, Qt::AltModifier, "12", 1},
        {"Left", Qt::Key_Left, Qt::NoModifier, "12", 0},
        {"Right", Qt::Key_Right, Qt::NoModifier, "12", 2},
        {"Home", Qt::Key_Home, Qt::NoModifier, "12", 0},
        {"End", Qt::Key_End, Qt::NoModifier, "12", 2},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, "1", 1},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "2", 0},
        {"keypad End (Num Lock off)", Qt::Key_End, Qt::KeypadModifier, "12", 2},
    };
    UseTwoByteField();
    for (const Case& c : cases) {
        // Each row starts from the same text and caret, whatever the key before it did. For the
        // digit 5 the line edit then holds "152" with the caret at 2, which is shown as "15 2";
        // the blank goes in behind the caret and does not move it.
        m_field->SetFieldText("12", 1);
        m_window.m_keys.clear();
        QTest::keyClick(m_field, c.key, c.modifiers);
        EXPECT_EQ(m_field->text(), QString(c.text)) << c.name;
        EXPECT_EQ(m_field->cursorPosition(), c.caret) << c.name;
        // Holds for the accepted keys as well as the refused ones: in neither case may the parent
        // see the press.
        EXPECT_TRUE(m_window.m_keys.isEmpty()) << c.name;
    }
}

// Outside hex mode the letters A to F are refused too, in both cases, and one byte stands for one
// character. The three digits left of "1a2F3" therefore fit into the four bytes without a
// separator.
TEST_F(HexFieldEdit, PlainModeRefusesLetters) {
    m_field->Configure({.formatted = true, .hexMode = false, .byteCount = 4});
    QTest::keyClicks(m_field, "1a2F3");
    EXPECT_EQ(m_field->text(), QString("123"));
}

// Configure is not called here, so the key filter is off: a letter beyond F, the blank and the
// keypad digit all arrive, though a formatted field refuses each of them.
TEST_F(HexFieldEdit, UnformattedFieldPassesEveryKey) {
    QTest::keyClicks(m_field, "x y");
    QTest::keyClick(m_field, Qt::Key_5, Qt::KeypadModifier);
    EXPECT_EQ(m_field->text(), QString("x y5"));
}

// Every row types into an empty field, and the field regroups after each key. The keys thus build
// on text and blanks that earlier keys produced, and the caret position is checked after the last
// one.
TEST_F(HexFieldEdit, TypingRegroupsWithTheCaretRules) {
    struct Case {
        const char* name;
        int byteCount;
        bool separator;
        // Pressed in this order. After "12 34" the caret is at 5; two Left keys bring it to 3,
        // right after the blank. Backspace then removes the blank, which leaves "1234" with the
        // caret at 2, and regrouping puts the blank back behind the caret.
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
        const char* text;
        // The caret never ends up beyond the shown text. A fifth digit makes "12 345" with the
        // caret at 6, for which RegroupField reports 7, while the field stands at 5, the end of
        // "12 34".
        int caret;
    } const cases[] = {
        {"line feed 0a", 1, false, {{Qt::Key_0, {}}, {Qt::Key_A, {}}}, "0A", 2},
        {"line feed third digit cut",
         1,
         false,
         {{Qt::Key_0, {}}, {Qt::Key_A, {}}, {Qt::Key_7, {}}},
         "0A",
         2},
        {"line feed G Space keypad",
         1,
         false,
         {{Qt::Key_G, {}}, {Qt::Key_Space, {}}, {Qt::Key_3, Qt::KeypadModifier}},
         "",
         0},
        {"two bytes, caret over the blank",
         2,
         true,
         {{Qt::Key_1, {}}, {Qt::Key_2, {}}, {Qt::Key_3, {}}},
         "12 3",
         4},
        {"two bytes full",
         2,
         true,
         {{Qt::Key_1, {}}, {Qt::Key_2, {}}, {Qt::Key_3, {}}, {Qt::Key_4, {}}},
         "12 34",
         5},
        {"two bytes, fifth digit cut",
         2,
         true,
         {{Qt::Key_1, {}}, {Qt::Key_2, {}}, {Qt::Key_3, {}}, {Qt::Key_4, {}}, {Qt::Key_5, {}}},
         "12 34",
         5},
        {"Backspace after the blank brings it back",
         2,
         true,
         {{Qt::Key_1, {}},
          {Qt::Key_2, {}},
          {Qt::Key_3, {}},
          {Qt::Key_4, {}},
          {Qt::Key_Left, {}},
          {Qt::Key_Left, {}},
          {Qt::Key_Backspace, {}}},
         "12 34",
         2},
        {"Delete on the blank brings it back",
         2,
         true,
         {{Qt::Key_1, {}},
          {Qt::Key_2, {}},
          {Qt::Key_3, {}},
          {Qt::Key_Left, {}},
          {Qt::Key_Left, {}},
          {Qt::Key_Delete, {}}},
         "12 3",
         2},
        {"digit typed before the blank",
         2,
         true,
         {{Qt::Key_1, {}},
          {Qt::Key_2, {}},
          {Qt::Key_3, {}},
          {Qt::Key_Left, {}},
          {Qt::Key_Left, {}},
          {Qt::Key_5, {}}},
         "12 53",
         4},
        {"digit in front of a full field",
         2,
         true,
         {{Qt::Key_1, {}},
          {Qt::Key_2, {}},
          {Qt::Key_3, {}},
          {Qt::Key_4, {}},
          {Qt::Key_Home, {}},
          {Qt::Key_9, {}}},
         "91 23",
         1},
    };
    // A digit typed at the blank pushes the others on: "12 3" with the caret at 2 becomes "125 3"
    // with the caret at 3, then "12 53" with the caret at 4. In front of a full field the last
    // digit falls off: "912 34" becomes "91 23".
    for (const Case& c : cases) {
        // The separator is given even where none is used, because Configure checks it in that case
        // too. The dot is no hex digit and passes.
        m_field->Configure({.formatted = true,
                            .hexMode = true,
                            .byteCount = c.byteCount,
                            .useSeparator = c.separator,
                            .separator = c.separator ? ' ' : '.'});
        // Configure alone may leave the digits of the previous row in the field.
        m_field->clear();
        for (const auto& [key, modifiers] : c.keys) {
            QTest::keyClick(m_field, key, modifiers);
        }
        EXPECT_EQ(m_field->text(), QString(c.text)) << c.name;
        EXPECT_EQ(m_field->cursorPosition(), c.caret) << c.name;
    }
}

// Pasted text does not pass the key filter character by character, so the regrouping has to remove
// what does not belong there. Both shortcuts must pass the filter, although Insert without Shift
// is refused.
TEST_F(HexFieldEdit, PasteIsRegroupedAndCut) {
    UseTwoByteField();
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } const cases[] = {
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier},
        {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier},
    };
    for (const Case& c : cases) {
        m_field->clear();
        QGuiApplication::clipboard()->setText("0x1F, 2e");
        QTest::keyClick(m_field, c.key, c.modifiers);
        // The x, the comma and the blank are dropped, but the 0 of the prefix counts as a digit.
        // That leaves 01F2E, of which the first four digits fit.
        EXPECT_EQ(m_field->text(), QString("01 F2")) << c.name;
    }
    // A long paste is cut to the field's size.
    m_field->clear();
    QGuiApplication::clipboard()->setText(QString(20000, u'7'));
    // Calls the slot directly, with no key event involved, so the cut to four digits can only come
    // from the regrouping.
    m_field->paste();
    EXPECT_EQ(m_field->text(), QString("77 77"));
}

// A and C are hex digits themselves. With Ctrl held they have to act as commands instead of
// replacing the text.
TEST_F(HexFieldEdit, CopyCutAndSelectAllKeys) {
    UseTwoByteField();
    m_field->SetFieldText("1234", -1);
    QTest::keyClick(m_field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_field, Qt::Key_C, Qt::ControlModifier);
    // The clipboard receives the text as shown, blank included, and not the bare digits the field
    // was given.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("12 34"));
    // Covers the two digits but not the blank after them. Cutting leaves " 34", and the regrouping
    // then drops the leading blank.
    m_field->setSelection(0, 2);
    QTest::keyClick(m_field, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("12"));
    EXPECT_EQ(m_field->text(), QString("34"));
}

// setText runs through the same regrouping as typing and puts the caret at the end of the result,
// not at the length of the text passed in. For "zz" that means an empty field with the caret at 0.
TEST_F(HexFieldEdit, TextSetByCodeIsRegrouped) {
    UseTwoByteField();
    struct Case {
        const char* text;
        const char* shown;
    } const cases[] = {
        {"1234", "12 34"}, {"1", "1"}, {"abcdef", "AB CD"}, {"12 34", "12 34"}, {"zz", ""},
    };
    for (const Case& c : cases) {
        m_field->setText(c.text);
        EXPECT_EQ(m_field->text(), QString(c.shown)) << c.text;
        EXPECT_EQ(m_field->cursorPosition(), m_field->text().size()) << c.text;
    }
    // SetFieldText takes the caret from its caller. Position 1 lies before the inserted blank and
    // stays as it is.
    m_field->SetFieldText("123", 1);
    EXPECT_EQ(m_field->text(), QString("12 3"));
    EXPECT_EQ(m_field->cursorPosition(), 1);
}

// An odd number of digits is read as a number that lacks its leading zero: "AB C" has the digits
// ABC, becomes 0ABC and is shown as "0A BC". The zero always has room, because a full hex field
// holds an even number of digits.
TEST_F(HexFieldEdit, GetBytesRewritesAnOddField) {
    struct Case {
        int byteCount;
        char separator;  // 0: none
        const char* text;
        // Turns the order of the returned bytes only, never the shown text. "ff ee d" is rewritten
        // to "0F FE ED" and returned as ED FE 0F.
        bool reverse;
        QByteArray bytes;
        const char* shownAfter;
    } const cases[] = {
        {2, ' ', "12 34", false, Bytes({0x12, 0x34}), "12 34"},
        {2, ' ', "12 34", true, Bytes({0x34, 0x12}), "12 34"},
        {2, ' ', "AB C", false, Bytes({0x0A, 0xBC}), "0A BC"},
        {2, ' ', "AB C", true, Bytes({0xBC, 0x0A}), "0A BC"},
        {2, ' ', "12", false, Bytes({0x12}), "12"},  // no fill to the field's size
        {2, ' ', "", true, {}, ""},
        {1, 0, "a", true, Bytes({0x0A}), "0A"},
        {16, ' ', "ff ee d", true, Bytes({0xED, 0xFE, 0x0F}), "0F FE ED"},
        // The separator the field was configured with, whichever it is.
        {4, '.', "AA.BB.CC.DD", false, Bytes({0xAA, 0xBB, 0xCC, 0xDD}), "AA.BB.CC.DD"},
        {4, '.', "AA.BB.CC.DD", true, Bytes({0xDD, 0xCC, 0xBB, 0xAA}), "AA.BB.CC.DD"},
        {4, '.', "AA.BB.C", false, Bytes({0x0A, 0xAB, 0xBC}), "0A.AB.BC"},
        {3, ':', "12:34:5", true, Bytes({0x45, 0x23, 0x01}), "01:23:45"},
        {2, '-', "0f-e0", false, Bytes({0x0F, 0xE0}), "0F-E0"},
    };
    for (const Case& c : cases) {
        // GetBytes has to find the digits between whichever separator is set here. "12:34:5" in a
        // field with colons gives 012345 and is shown as "01:23:45".
        m_field->Configure({.formatted = true,
                            .hexMode = true,
                            .byteCount = c.byteCount,
                            .useSeparator = c.separator != 0,
                            .separator = c.separator != 0 ? c.separator : '.'});
        m_field->setText(c.text);
        // Created after setText, so that it counts only the changes made by GetBytes.
        QSignalSpy changes(m_field, &QLineEdit::textChanged);
        EXPECT_EQ(m_field->GetBytes(c.reverse), c.bytes) << c.text;
        EXPECT_EQ(m_field->text(), QString(c.shownAfter)) << c.text;
        if (QString(c.text) == QString(c.shownAfter)) {
            EXPECT_EQ(changes.count(), 0) << c.text;  // an even field is not rewritten
        }
    }
}

// A hex digit as separator could not be told from the digits of the text at the next regrouping.
// Such a setting is refused as a whole: Configure returns false and changes nothing, so a caller
// must look at the result to know which setting is in force.
TEST_F(HexFieldEdit, ConfigureRefusesAHexDigitSeparatorAndAnUnboundedSize) {
    UseTwoByteField();
    // Gives the field a working setting and a text first, so that there is something a refused
    // call could damage.
    m_field->setText("1234");
    ASSERT_EQ(m_field->text(), QString("12 34"));
    const struct {
        int byteCount;
        char separator;
        // The separator is checked even when this is false, as the row with the 9 shows.
        bool useSeparator;
    } refused[] = {
        {2, 'A', true},
        {2, 'f', true},
        {2, '0', true},
        {2, '9', false},  // a digit of the text
        {-1, ' ', true},
        {hextext::kMaxFieldBytes + 1, ' ', true},
        {std::numeric_limits<int>::max(), ' ', true},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.byteCount);
        SCOPED_TRACE(c.separator);
        EXPECT_FALSE(m_field->Configure({.formatted = true,
                                         .hexMode = true,
                                         .byteCount = c.byteCount,
                                         .useSeparator = c.useSeparator,
                                         .separator = c.separator}));
        // The field keeps its setting and goes on working with it.
        EXPECT_EQ(m_field->m_nByteCount, 2);
        EXPECT_EQ(m_field->m_chSeparator, ' ');
        // Four digits and one blank, the size of the setting made before the loop.
        EXPECT_EQ(m_field->MaxChars(), 5);
        m_field->setText("abcdef");
        EXPECT_EQ(m_field->text(), QString("AB CD"));
        EXPECT_EQ(m_field->GetBytes(false), Bytes({0xAB, 0xCD}));
    }
    // The largest field holds a text the regrouping still takes whole.
    EXPECT_TRUE(m_field->Configure({.formatted = true,
                                    .hexMode = true,
                                    .byteCount = hextext::kMaxFieldBytes,
                                    .useSeparator = true,
                                    .separator = u' '}));
    // For n bytes there are 2n digits and n - 1 separators between them, which makes 3n - 1
    // characters.
    EXPECT_EQ(m_field->MaxChars(), 3 * hextext::kMaxFieldBytes - 1);
    // Together with the line above this holds kMaxFieldBytes to 1365 at most: 3 * 1365 - 1 is
    // 4094, while 1366 would give 4097.
    EXPECT_LE(m_field->MaxChars(), 4095);

    // Given to the constructor, such a setting leaves the field unformatted.
    CHexFieldEdit given({.formatted = true,
                         .hexMode = true,
                         .byteCount = 2,
                         .useSeparator = true,
                         .separator = u'B'});
    // A constructor has no result to return, so a refused setting shows only in the values of a
    // field built without one.
    EXPECT_FALSE(given.m_bFormatted);
    EXPECT_EQ(given.m_nByteCount, 0);
    EXPECT_EQ(given.m_chSeparator, '.');
}

// In hex mode "1234" would be the two bytes 0x12 and 0x34. Here it is four bytes, one character
// code each, and the reversal turns the characters round.
TEST_F(HexFieldEdit, PlainModeBytesAreTheCharacters) {
    m_field->Configure({.formatted = true, .hexMode = false, .byteCount = 4});
    m_field->setText("1234");
    EXPECT_EQ(m_field->GetBytes(true), QByteArray("4321"));
}

TEST_F(HexFieldEdit, EditableFieldIsNavyOnWhite) {
    UseTwoByteField();
    // Configure with at least one byte clears the field's own flag; it was true after
    // construction.
    EXPECT_FALSE(m_field->m_bReadOnly);
    EXPECT_FALSE(m_field->isReadOnly());
    EXPECT_EQ(m_field->palette().color(QPalette::Active, QPalette::Text), QColor(0, 0, 128));
    EXPECT_EQ(PixelInside(*m_field), QColor(255, 255, 255));
}

TEST_F(HexFieldEdit, ByteCountZeroIsEmptyReadOnlyAndGrey) {
    // Accepted while the field is still unformatted, so that there is text for the next call to
    // remove.
    m_field->setText("12");
    m_field->Configure({.formatted = true, .hexMode = true, .byteCount = 0});
    EXPECT_TRUE(m_field->m_bReadOnly);
    EXPECT_TRUE(m_field->isReadOnly());
    EXPECT_TRUE(m_field->text().isEmpty());
    // The text colour is the same as in an editable field; the grey background alone marks the
    // difference.
    EXPECT_EQ(m_field->palette().color(QPalette::Active, QPalette::Text), QColor(0, 0, 128));
    EXPECT_EQ(PixelInside(*m_field), QColor(230, 230, 230));
    // Tries both ways in, typing and pasting; neither may put text into a field of no bytes.
    QTest::keyClicks(m_field, "12");
    QGuiApplication::clipboard()->setText("34");
    QTest::keyClick(m_field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(m_field->text().isEmpty());

    // A new setting applies at once.
    UseTwoByteField();
    EXPECT_FALSE(m_field->isReadOnly());
    EXPECT_EQ(PixelInside(*m_field), QColor(255, 255, 255));
    QTest::keyClicks(m_field, "12");
    EXPECT_EQ(m_field->text(), QString("12"));
}

TEST_F(HexFieldEdit, CommitsWhenLeftOnEnterAndAfterConfigure) {
    // Has to exist before the field is configured, because that call already emits the first
    // signal.
    QSignalSpy commits(m_field, &CHexFieldEdit::Committed);
    UseLineFeedField();
    EXPECT_EQ(commits.count(), 1);              // Configure commits
    EXPECT_EQ(commits.at(0).at(0).toInt(), 0);  // no dialog, no id

    QTest::keyClick(m_field, Qt::Key_Return);
    EXPECT_EQ(commits.count(), 2);
    // This key carries KeypadModifier just like the refused keypad digits, yet it must commit.
    QTest::keyClick(m_field, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(commits.count(), 3);
    QTest::keyClick(m_field, Qt::Key_Escape);
    EXPECT_EQ(commits.count(), 3);           // cancelled: no notification
    // The list has not been cleared since the window was built, so it covers Return, Enter and
    // Escape together.
    EXPECT_TRUE(m_window.m_keys.isEmpty());  // none of them went on to the parent

    QTest::keyClick(m_field, Qt::Key_Tab);
    EXPECT_TRUE(m_other->hasFocus());
    EXPECT_EQ(commits.count(), 4);
    // Getting the focus back does not commit; the pair of calls adds one signal, for the leaving.
    m_field->setFocus();
    m_other->setFocus();
    EXPECT_EQ(commits.count(), 5);
}

// Opening the menu takes the focus away from the field, which looks like leaving it. The reason
// carried by the focus event tells the two apart.
TEST_F(HexFieldEdit, OpeningItsContextMenuIsNoLeaving) {
    UseLineFeedField();
    FocusOutRecorder focusOuts;
    m_field->installEventFilter(&focusOuts);
    // Created after the field is configured, so the commit of that call is not counted.
    QSignalSpy commits(m_field, &CHexFieldEdit::Committed);
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(2, 2),
                            m_field->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(m_field, &event);
    // The menu is still open when sendEvent returns, so it can be found as the active popup and
    // closed by hand.
    QWidget* menu = QApplication::activePopupWidget();
    ASSERT_NE(menu, nullptr);
    menu->close();
    // The field did lose the keyboard to the menu, and that did not commit it.
    EXPECT_EQ(focusOuts.m_reasons, QList<Qt::FocusReason>({Qt::PopupFocusReason}));
    EXPECT_EQ(commits.count(), 0);
    // Counter-check: an ordinary loss of focus right after the menu still commits, and exactly
    // once.
    m_other->setFocus();
    EXPECT_EQ(commits.count(), 1);
}

// A QDialog clicks its default button on Return and rejects on Escape. The same field is tried
// first unformatted and then formatted, so the only difference between the two halves is the
// setting.
TEST_F(HexFieldEdit, ReturnAndEscapeStayInTheFieldOfADialog) {
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* field = new CHexFieldEdit(&dialog);
    auto* ok = new QPushButton("OK", &dialog);
    ok->setDefault(true);
    layout->addWidget(field);
    layout->addWidget(ok);
    QSignalSpy clicks(ok, &QPushButton::clicked);
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    // Accepting hides the dialog, as rejecting does, which is why it is shown again after each of
    // the first two keys.
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    field->setFocus();

    // The keys a dialog acts on, first with a plain edit: the check that they reach the dialog.
    QTest::keyClick(field, Qt::Key_Return);
    // Fatal on purpose: if Return did not reach the button here, the unchanged counts at the end
    // would prove nothing.
    ASSERT_EQ(clicks.count(), 1);
    dialog.show();
    QTest::keyClick(field, Qt::Key_Escape);
    ASSERT_EQ(rejected.count(), 1);
    dialog.show();
    field->setFocus();

    field->Configure({.formatted = true, .hexMode = true, .byteCount = 1});
    // Leaves out the commit made by Configure. Of the two keys that follow, Return alone adds one.
    QSignalSpy commits(field, &CHexFieldEdit::Committed);
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(commits.count(), 1);
    // These three counts are the ones left from the unformatted half; the formatted field has
    // added nothing to them.
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(HexFieldEdit, LongTextByCodeIsCutToTheFieldsSize) {
    m_field->Configure({.formatted = true,
                        .hexMode = true,
                        .byteCount = 16,
                        .useSeparator = true,
                        .separator = u' '});
    QString digits;
    for (int i = 0; i < 20000; ++i) {
        // Repeats all sixteen digits in lower case, so that a shifted or lost digit would show in
        // the result.
        digits.append(QChar(u"0123456789abcdef"[i % 16]));
    }
    m_field->setText(digits);
    EXPECT_EQ(m_field->text(), QString("01 23 45 67 89 AB CD EF 01 23 45 67 89 AB CD EF"));
    // 16 bytes take 32 digits and 15 blanks.
    EXPECT_EQ(m_field->MaxChars(), 47);
}
