// Painting: text, control symbols and the selection show on screen; a far-scrolled long line
// paints what is in view; and appends are shown by the next frame, not by each append.

#include <gtest/gtest.h>

#include <QPalette>
#include <QScrollBar>

#include "TermViewSupport.h"

using namespace termview_test;

namespace {

class TermViewPaint : public PaneFixture {
protected:
    QImage Shot() { return m_pane.viewport()->grab().toImage(); }
};

}  // namespace

TEST_F(TermViewPaint, EmptyPaneIsAllBackground) {
    WaitForFrame();
    EXPECT_EQ(CountNotBackground(Shot(), Qt::white), 0);
}

TEST_F(TermViewPaint, TextAndSymbolsLeaveInk) {
    struct Case {
        const char* name;
        const char* bytes;
    };
    const Case cases[] = {{"Letters", "Hello 41 42"},
                          {"ControlSymbol", "\x1b"},
                          {"TabAsASymbolNotAsBlankRoom", "\t"},
                          {"Replacement", "\xff"},
                          {"Hangul", "\xed\x95\x9c"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pane.OnClear();
        Write(c.bytes);
        WaitForFrame();
        EXPECT_GT(CountNotBackground(Shot(), Qt::white), 5);
    }
}

TEST_F(TermViewPaint, BackgroundColourIsThePanes) {
    m_pane.SetBackgroundColor(QColor(10, 20, 30));
    Write("x");
    WaitForFrame();
    const QImage shot = Shot();
    EXPECT_GT(CountColor(shot, QColor(10, 20, 30)), shot.width() * shot.height() / 2);
}

TEST_F(TermViewPaint, SelectionIsHighlighted) {
    Write("some selected text\r\nand more");
    WaitForFrame();
    const QColor highlight = m_pane.palette().color(QPalette::Inactive, QPalette::Highlight);
    const QColor active = m_pane.palette().color(QPalette::Active, QPalette::Highlight);
    EXPECT_EQ(CountColor(Shot(), highlight) + CountColor(Shot(), active), 0);
    m_pane.OnSelectAll();
    const QImage shot = Shot();
    EXPECT_GT(CountColor(shot, highlight) + CountColor(shot, active), 100);
}

TEST_F(TermViewPaint, LongLineFollowsItsEndAndPaintsAnyScrolledPart) {
    // Hex notation without a line-feed byte: one line of three million characters.
    std::string hex;
    for (int i = 0; i < 1'000'000; ++i) {
        hex += "41 ";
    }
    Write(hex);
    WaitForFrame();
    QScrollBar* h = m_pane.horizontalScrollBar();
    EXPECT_EQ(m_pane.LineCount(), 1);
    EXPECT_GT(h->value(), h->maximum() / 2);
    EXPECT_GT(CountNotBackground(Shot(), Qt::white), 50);
    for (int value : {0, h->maximum() / 3, h->maximum()}) {
        SCOPED_TRACE(value);
        h->setValue(value);
        EXPECT_GT(CountNotBackground(Shot(), Qt::white), 50);
    }
    // Hit testing far out on the line lands on the characters drawn there.
    const qsizetype position = m_pane.PositionAt(QPoint(100, m_pane.LineHeight() / 2));
    EXPECT_GT(position, 2'000'000);
    const QRect rect = m_pane.CharacterRect(position);
    EXPECT_LE(std::abs(rect.left() - 100), rect.width() + 1);
}

TEST_F(TermViewPaint, AppendsAreShownByTheNextFrameNotEachAppend) {
    WaitForFrame();
    const quint64 before = m_pane.PaintCount();
    for (int i = 0; i < 1000; ++i) {
        Write("41 ");
    }
    // Nothing painted yet: the appends only asked for a frame.
    EXPECT_EQ(m_pane.PaintCount(), before);
    EXPECT_TRUE(m_pane.IsFramePending());
    ASSERT_TRUE(WaitFor([&] { return m_pane.PaintCount() > before; }));
    EXPECT_FALSE(m_pane.IsFramePending());
    EXPECT_GT(CountNotBackground(Shot(), Qt::white), 50);
}

TEST_F(TermViewPaint, ScrollToBottomTakesEffectWithTheFrame) {
    for (int i = 0; i < 100; ++i) {
        Write("row\r\n");
    }
    WaitForFrame();
    QScrollBar* v = m_pane.verticalScrollBar();
    EXPECT_GT(v->maximum(), 0);
    EXPECT_EQ(v->value(), v->maximum());
    // The last row is the one at the bottom of the view.
    const QRect last = m_pane.CharacterRect(m_pane.TextLength());
    EXPECT_LE(last.bottom(), m_pane.viewport()->height());
    EXPECT_GE(last.top(), m_pane.viewport()->height() - 2 * m_pane.LineHeight());
}
