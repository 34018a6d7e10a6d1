// What a user does with a pane: select by dragging, extend with Shift+click, select a word with a
// double-click, Ctrl+A and Ctrl+C, and scroll with keys and the wheel.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "TermViewSupport.h"

using namespace termview_test;

namespace {

// Sends simulated mouse, wheel and key events to a pane with known text and reads back the
// selection, caret, clipboard or scroll bars. The first fixture writes three short lines and turns
// character positions into points through CharacterRect, so the tests do not depend on the font's
// size. The second writes far more text than fits, which gives both scroll bars room to move. Both
// wait for a frame before the test body runs, because scrolling and painting follow the frame.
// Mouse and wheel events go to the viewport, keys to the pane itself.
class TermViewInput : public PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        Write("hello world\r\nsecond line 41 4F 7E\r\nthird");
        WaitForFrame();
    }
    // Points at the left and right edge of a character, in viewport coordinates.
    QPoint Before(qsizetype position) const {
        // One pixel inside the left edge, so the nearest boundary is the character's own start and
        // a press here puts the caret at position.
        const QRect r = m_pane.CharacterRect(position);
        return QPoint(r.left() + 1, r.center().y());
    }
    QPoint After(qsizetype position) const {
        // QRect::right() is the last pixel still inside the character, so the nearest boundary is
        // its end, position + 1.
        const QRect r = m_pane.CharacterRect(position);
        return QPoint(r.right(), r.center().y());
    }
    QPoint Inside(qsizetype position) const { return m_pane.CharacterRect(position).center(); }
    QWidget* Viewport() { return m_pane.viewport(); }
    // Gives the first occurrence, or -1 when the text is absent, so the words looked up must be in
    // the fixture's text.
    qsizetype IndexOf(const char* text) const { return m_pane.Text().indexOf(QLatin1String(text)); }
};

}  // namespace

TEST_F(TermViewInput, DragSelectsFromPressToRelease) {
    struct Case {
        qsizetype from;
        qsizetype to;  // last character inside the selection
        const char* selected;
    };
    // Positions count a line break as one character: "hello world" is 0 to 10, the break is 11 and
    // "second" starts at 12, so 6 to 14 is "world", the break and "sec".
    const Case cases[] = {
        {0, 4, "hello"},
        {6, 14, "world\nsec"},  // across a line break
        {4, 0, "hello"},        // dragged backwards
    };
    // The cases share one pane, so a press without Shift must also drop the selection left by the
    // case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        const bool forward = c.from <= c.to;
        // The press goes to the outer edge of the first character, which depends on the direction.
        // For {4, 0} it is the right edge of 4, boundary 5, and the release at boundary 0 selects
        // 0 to 5, "hello".
        QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier,
                          forward ? Before(c.from) : After(c.from));
        QTest::mouseMove(Viewport(), forward ? After(c.to) : Before(c.to));
        QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier,
                            forward ? After(c.to) : Before(c.to));
        EXPECT_EQ(m_pane.SelectedText(), QString::fromLatin1(c.selected));
    }
}

TEST_F(TermViewInput, ClickCollapsesAndShiftClickExtendsFromTheSameAnchor) {
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, Before(6));
    EXPECT_EQ(m_pane.SelectedText(), QString());
    EXPECT_EQ(m_pane.CaretPosition(), 6);
    // The plain click left the anchor at 6. The right edge of character 10 is boundary 11, so 6 to
    // 11 is "world".
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::ShiftModifier, After(10));
    EXPECT_EQ(m_pane.SelectedText(), QStringLiteral("world"));
    // The anchor is still 6, not the end of the last selection, so the range flips to 0 to 6 and
    // takes in the space.
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::ShiftModifier, Before(0));
    EXPECT_EQ(m_pane.SelectedText(), QStringLiteral("hello "));
}

TEST_F(TermViewInput, DoubleClickSelectsTheWordUnderTheCursor) {
    struct Case {
        const char* word;
        int offsetInWord;
    };
    // The offsets hit a first, a middle and a last character. "third" also ends the text, so its
    // word has no break or space after it.
    const Case cases[] = {{"world", 2}, {"4F", 1}, {"second", 0}, {"third", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const qsizetype position = IndexOf(c.word) + c.offsetInWord;
        QTest::mouseDClick(Viewport(), Qt::LeftButton, Qt::NoModifier, Inside(position));
        EXPECT_EQ(m_pane.SelectedText(), QString::fromLatin1(c.word));
    }
}

TEST_F(TermViewInput, DragAfterDoubleClickGrowsByWords) {
    const qsizetype second = IndexOf("second");
    QTest::mouseDClick(Viewport(), Qt::LeftButton, Qt::NoModifier, Inside(second + 2));
    // The pointer is over the "4" of "41", yet the whole word joins the selection, and "second"
    // stays whole although the drag began inside it.
    QTest::mouseMove(Viewport(), Inside(IndexOf("41")));
    EXPECT_EQ(m_pane.SelectedText(), QStringLiteral("second line 41"));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, Inside(IndexOf("41")));
}

TEST_F(TermViewInput, CtrlASelectsAllAndCtrlCCopies) {
    m_pane.setFocus();
    // A known text on the clipboard, so a Ctrl+C that does nothing cannot pass on what an earlier
    // test left there.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(&m_pane, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(m_pane.SelectedText(), m_pane.Text());
    QTest::keyClick(&m_pane, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("hello world\nsecond line 41 4F 7E\nthird"));
}

TEST_F(TermViewInput, MouseSelectionThenCtrlCCopiesIt) {
    m_pane.setFocus();
    QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier, Before(6));
    QTest::mouseMove(Viewport(), After(10));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, After(10));
    QTest::keyClick(&m_pane, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("world"));
}

namespace {

class TermViewScrolling : public PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        std::string text;
        // 200 lines that end in a break plus the last one make 201, counted from 0.
        for (int i = 0; i < 200; ++i) {
            text += "line " + std::to_string(i) + "\r\n";
        }
        text += std::string(2000, 'W');  // a last line far wider than the pane
        Write(text);
        WaitForFrame();
        m_pane.setFocus();
    }
    QScrollBar* V() { return m_pane.verticalScrollBar(); }
    QScrollBar* H() { return m_pane.horizontalScrollBar(); }
};

}  // namespace

TEST_F(TermViewScrolling, WritingStepsShowTheBottomAndTheEndOfTheLastLine) {
    // The vertical bar counts lines, so a maximum above 150 of 201 lines means most of the text
    // lies outside the view.
    EXPECT_GT(V()->maximum(), 150);
    EXPECT_EQ(V()->value(), V()->maximum());
    EXPECT_GT(H()->value(), 0);
    // The last character is inside the view.
    const QRect last = m_pane.CharacterRect(m_pane.TextLength() - 1);
    EXPECT_TRUE(m_pane.viewport()->rect().contains(last.center()));
}

TEST_F(TermViewScrolling, KeysScrollTheView) {
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int startV;
        int expectedV;  // -1: the maximum
    };
    // Read from the bar because the number of visible lines depends on the font. A page of more
    // than 2 lines also keeps a PageDown from looking like a Down.
    const int page = V()->pageStep();
    ASSERT_GT(page, 2);
    const Case cases[] = {
        {"Down", Qt::Key_Down, Qt::NoModifier, 10, 11},
        {"Up", Qt::Key_Up, Qt::NoModifier, 10, 9},
        {"PageDown", Qt::Key_PageDown, Qt::NoModifier, 10, 10 + page},
        {"PageUp", Qt::Key_PageUp, Qt::NoModifier, 10 + page, 10},
        {"CtrlHome", Qt::Key_Home, Qt::ControlModifier, 50, 0},
        {"CtrlEnd", Qt::Key_End, Qt::ControlModifier, 50, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bar is set before each key, so no case depends on where the one before it stopped.
        V()->setValue(c.startV);
        QTest::keyClick(&m_pane, c.key, c.modifiers);
        EXPECT_EQ(V()->value(), c.expectedV < 0 ? V()->maximum() : c.expectedV);
    }
}

TEST_F(TermViewScrolling, CtrlHomeAndEndMoveTheCaretAndTheHorizontalView) {
    // After SetUp the view shows the end of the last line, so both the caret and the horizontal
    // bar have to move to reach 0.
    QTest::keyClick(&m_pane, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(m_pane.CaretPosition(), 0);
    EXPECT_EQ(H()->value(), 0);
    QTest::keyClick(&m_pane, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(m_pane.CaretPosition(), m_pane.TextLength());
    EXPECT_GT(H()->value(), 0);
}

TEST_F(TermViewScrolling, ArrowsHomeAndEndScrollSideways) {
    // SetUp leaves the view at the far right; starting from 0 gives Right room to move.
    H()->setValue(0);
    QTest::keyClick(&m_pane, Qt::Key_Right);
    EXPECT_GT(H()->value(), 0);
    QTest::keyClick(&m_pane, Qt::Key_End);
    EXPECT_EQ(H()->value(), H()->maximum());
    QTest::keyClick(&m_pane, Qt::Key_Left);
    EXPECT_LT(H()->value(), H()->maximum());
    QTest::keyClick(&m_pane, Qt::Key_Home);
    EXPECT_EQ(H()->value(), 0);
}

TEST_F(TermViewScrolling, WheelScrollsLinesAndRepaints) {
    V()->setValue(100);
    const quint64 paints = m_pane.PaintCount();
    const QPointF at(50, 50);
    // An angle delta of 120 is one notch of a common wheel; the negative sign turns it towards the
    // user, which scrolls down and raises the bar's value.
    QWheelEvent down(at, m_pane.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_pane.viewport(), &down);
    EXPECT_EQ(V()->value(), 100 + QApplication::wheelScrollLines());
    // The bar moves at once, but the paint comes later from the event loop, so the count is waited
    // for.
    EXPECT_TRUE(WaitFor([&] { return m_pane.PaintCount() > paints; }));
}
