// Assistive technology reads a pane like a read-only multi-line text control: role and states,
// its text and character count, selection and caret both ways, and geometry.

#include <gtest/gtest.h>

#include <QAccessible>

#include "TermViewSupport.h"

using namespace termview_test;

namespace {

// Lets Qt hand out the accessible interface of a real pane and compares what it reports with the
// pane's own state. SetUp first writes three short lines and waits for a frame, because the
// character rectangles depend on a pane that is laid out and scrolled, then fetches the general
// interface and the text interface from it. The tests read through these two pointers, and the
// selection test also drives the pane through them.
class TermViewAccessible : public PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        // The literal is split after \x1b because a hex escape takes in every hex digit that
        // follows, so "\x1b41" would be one character.
        Write(
            "first line\r\n\x1b"
            "41 \xc3\xa9\r\nlast");
        WaitForFrame();
        m_iface = QAccessible::queryAccessibleInterface(&m_pane);
        // A fatal failure in SetUp makes the test framework skip the test body, so no test uses a
        // null interface.
        ASSERT_NE(m_iface, nullptr);
        m_text = m_iface->textInterface();
        ASSERT_NE(m_text, nullptr);
    }
    QAccessibleInterface* m_iface = nullptr;
    QAccessibleTextInterface* m_text = nullptr;
};

}  // namespace

TEST_F(TermViewAccessible, IsAReadOnlyMultiLineText) {
    EXPECT_EQ(m_iface->role(), QAccessible::EditableText);
    const QAccessible::State state = m_iface->state();
    EXPECT_TRUE(state.readOnly);
    EXPECT_TRUE(state.multiLine);
    EXPECT_TRUE(state.selectableText);
    EXPECT_EQ(m_iface->object(), &m_pane);
}

TEST_F(TermViewAccessible, TextAndCharacterCountAreThePanes) {
    const QString expected = QString::fromUtf16(
        u"first line\n\x1b"
        u"41 \u00e9\nlast");
    // The 24 bytes written give 21 characters: each CR LF pair counts as one, and so does the
    // two-byte é.
    EXPECT_EQ(m_text->characterCount(), expected.size());
    EXPECT_EQ(m_text->text(0, m_text->characterCount()), expected);
    // The end offset is exclusive: 6 to 10 covers characters 6, 7, 8 and 9.
    EXPECT_EQ(m_text->text(6, 10), QStringLiteral("line"));
    EXPECT_EQ(m_iface->text(QAccessible::Value), expected);
}

TEST_F(TermViewAccessible, LinesAreReadWithTheirBreak) {
    int start = -1;
    int end = -1;
    EXPECT_EQ(m_text->textAtOffset(3, QAccessible::LineBoundary, &start, &end),
              QStringLiteral("first line\n"));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 11);
    // The offset one past the last character still belongs to the last line, which has no break to
    // return.
    EXPECT_EQ(
        m_text->textAtOffset(m_text->characterCount(), QAccessible::LineBoundary, &start, &end),
        QStringLiteral("last"));
}

TEST_F(TermViewAccessible, SelectionAndCaretGoBothWays) {
    EXPECT_EQ(m_text->selectionCount(), 0);
    EXPECT_EQ(m_text->cursorPosition(), m_pane.TextLength());

    m_pane.OnSelectAll();
    int start = -1;
    int end = -1;
    ASSERT_EQ(m_text->selectionCount(), 1);
    m_text->selection(0, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, m_pane.TextLength());

    m_text->setSelection(0, 6, 10);
    EXPECT_EQ(m_pane.SelectedText(), QStringLiteral("line"));
    m_text->removeSelection(0);
    EXPECT_EQ(m_text->selectionCount(), 0);
    m_text->setCursorPosition(2);
    EXPECT_EQ(m_pane.CaretPosition(), 2);
}

TEST_F(TermViewAccessible, CharacterRectAndOffsetAtPointAgree) {
    // 20 is the last character; 12 is the "4" on the second line, after the break at 10 and the
    // escape at 11.
    for (int offset : {0, 4, 12, m_text->characterCount() - 1}) {
        SCOPED_TRACE(offset);
        const QRect rect = m_text->characterRect(offset);
        EXPECT_GT(rect.width(), 0);
        EXPECT_EQ(rect.height(), m_pane.LineHeight());
        // Left quarter of the character: the nearest boundary is its own start.
        const QPoint probe(rect.left() + rect.width() / 4, rect.center().y());
        EXPECT_EQ(m_text->offsetAtPoint(probe), offset);
    }
}
