// "Wrap lines": the row layout on its own (rows cover the text in order, fit the width, break
// between hex pairs, keep surrogate pairs and combining marks whole, and come out the same however
// the text was appended), and the pane with wrapping on: the menu item, rows on screen, hit
// testing, resizing, and the text itself left as it was appended.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "QtAppFixture.h"
#include "TermViewSupport.h"
#include "controls/TermTextMetrics.h"
#include "controls/TermTextStore.h"
#include "controls/TermTextWrap.h"
#include "res/resource.h"

using namespace termview_test;

namespace {

class TermTextWrapTest : public QtAppFixture {
protected:
    void SetUp() override {
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(15);
        m_metrics.SetFont(font);
    }
    void Append(const std::u16string& text) {
        m_store.Append(text.data(), static_cast<qsizetype>(text.size()));
        m_text += text;
    }
    double Width(qsizetype from, qsizetype to) const {
        double width = 0;
        for (qsizetype p = from; p < to; ++p) {
            width += m_store.UnitAdvance(p);
        }
        return width;
    }
    // The rows as the layout gives them, checked to cover the text in order.
    std::vector<TermTextWrap::Row> Rows(const TermTextWrap& wrap) const {
        std::vector<TermTextWrap::Row> rows;
        for (qsizetype r = 0; r < wrap.RowCount(); ++r) {
            rows.push_back(wrap.RowAt(r));
        }
        return rows;
    }
    // Every row: starts where the one before ended (or after its line break), holds no more than
    // fits (a single character and hanging blanks aside), and ends where the next character or
    // pair would no longer have fitted.
    void ExpectRowsFit(const TermTextWrap& wrap, double width) const {
        const std::vector<TermTextWrap::Row> rows = Rows(wrap);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front().start, 0);
        EXPECT_EQ(rows.back().end, m_store.Length());
        for (std::size_t r = 0; r < rows.size(); ++r) {
            SCOPED_TRACE(r);
            const TermTextWrap::Row& row = rows[r];
            ASSERT_LE(row.start, row.end);
            EXPECT_EQ(row.start == m_store.LineStart(row.line), row.x == 0);
            EXPECT_NEAR(row.x, m_store.XOfPosition(row.line, row.start), 1e-6);
            qsizetype inked = row.end;
            while (inked > row.start && m_text[inked - 1] == u' ') {
                --inked;
            }
            if (inked - row.start > 1) {
                EXPECT_LE(Width(row.start, inked), width + 1e-6);
            }
            if (r + 1 == rows.size()) {
                continue;
            }
            const TermTextWrap::Row& next = rows[r + 1];
            if (next.line != row.line) {
                EXPECT_EQ(next.line, row.line + 1);
                EXPECT_EQ(next.start, row.end + 1);
                EXPECT_EQ(row.end, m_store.LineEnd(row.line));
                continue;
            }
            EXPECT_EQ(next.start, row.end);
            // The row ended because the next row's first word (or its first character, for a
            // word wider than a row) would not have fitted.
            qsizetype word = next.start;
            while (word < next.end && m_text[word] != u' ') {
                ++word;
            }
            EXPECT_GT(Width(row.start, word), width - 1e-6);
        }
    }

    TermTextMetrics m_metrics;
    TermTextStore m_store{m_metrics};
    std::u16string m_text;
};

std::u16string Hex(int pairs, std::mt19937& random) {
    static const char16_t digits[] = u"0123456789ABCDEF";
    std::u16string text;
    for (int i = 0; i < pairs; ++i) {
        text += digits[random() % 16];
        text += digits[random() % 16];
        text += u' ';
    }
    return text;
}

}  // namespace

TEST_F(TermTextWrapTest, HexRowsBreakBetweenPairsAndFit) {
    std::mt19937 random(5);
    Append(Hex(5000, random));
    for (const double width : {100.0, 333.0, 580.0}) {
        SCOPED_TRACE(width);
        TermTextWrap wrap(m_store);
        wrap.Layout(width);
        EXPECT_GT(wrap.RowCount(), 5000 * 20 / width);
        for (const TermTextWrap::Row& row : Rows(wrap)) {
            EXPECT_EQ(row.start % 3, 0) << "a row starts inside a pair";
            EXPECT_EQ(row.line, 0);
        }
        ExpectRowsFit(wrap, width);
    }
}

TEST_F(TermTextWrapTest, RowsOfPrintableTextFitAtEveryWidth) {
    // Rows of every length, so that a row ends after each count of characters past the last
    // eight that the layout takes at once.
    std::mt19937 random(21);
    std::u16string text;
    for (int i = 0; i < 6000; ++i) {
        text += random() % 6 == 0 ? u' ' : static_cast<char16_t>(u'!' + random() % 94);
    }
    Append(text);
    for (double width = 30; width < 420; width += 13.25) {
        SCOPED_TRACE(width);
        TermTextWrap wrap(m_store);
        wrap.Layout(width);
        ExpectRowsFit(wrap, width);
    }
}

TEST_F(TermTextWrapTest, RowsAfterEmptyingAreThoseOfAFreshLayout) {
    // Emptying keeps the records' memory for the next fill; what was laid out before leaves
    // nothing behind in the rows. Turning wrapping off gives the memory back.
    std::mt19937 random(17);
    TermTextWrap wrap(m_store);
    wrap.Layout(200);
    Append(Hex(20000, random));
    wrap.Extend();
    const std::size_t full = wrap.MemoryBytes();
    ASSERT_GT(wrap.RowCount(), 2000);

    m_store.Clear();
    m_text.clear();
    wrap.Clear();
    EXPECT_EQ(wrap.RowCount(), 1);
    EXPECT_EQ(wrap.MemoryBytes(), full);
    Append(Hex(3000, random) + u"\n" + Hex(500, random));
    wrap.Extend();
    TermTextWrap fresh(m_store);
    fresh.Layout(200);
    ASSERT_EQ(wrap.RowCount(), fresh.RowCount());
    for (qsizetype r = 0; r < fresh.RowCount(); ++r) {
        ASSERT_EQ(wrap.RowAt(r).start, fresh.RowAt(r).start) << r;
        ASSERT_EQ(wrap.RowAt(r).end, fresh.RowAt(r).end) << r;
        ASSERT_EQ(wrap.RowOfPosition(wrap.RowAt(r).start), r);
    }
    ExpectRowsFit(wrap, 200);
    EXPECT_EQ(wrap.MemoryBytes(), full);

    wrap.Release();
    EXPECT_EQ(wrap.RowCount(), m_store.LineCount());
    EXPECT_LT(wrap.MemoryBytes(), full / 10);
}

TEST_F(TermTextWrapTest, TextWithoutBlanksBreaksAtCharacters) {
    Append(std::u16string(3000, u'W') + u"\n" + std::u16string(10, u'i') + u"\n\n" +
           std::u16string(2000, u'x'));
    TermTextWrap wrap(m_store);
    wrap.Layout(200);
    ExpectRowsFit(wrap, 200);
    const double w = m_metrics.Advance(u'W');
    EXPECT_EQ(wrap.RowAt(0).end, static_cast<qsizetype>(200 / w));
    // The short line and the empty one are a row each.
    const qsizetype shortRow = wrap.RowOfPosition(3001);
    EXPECT_EQ(wrap.RowAt(shortRow).end - wrap.RowAt(shortRow).start, 10);
    EXPECT_EQ(wrap.RowAt(shortRow + 1).start, wrap.RowAt(shortRow + 1).end);
}

TEST_F(TermTextWrapTest, SurrogatePairsAndCombiningMarksStayWhole) {
    std::u16string text;
    for (int i = 0; i < 400; ++i) {
        text += i % 2 ? u"\U0001F600" : u"e\u0301";
    }
    Append(text);
    TermTextWrap wrap(m_store);
    wrap.Layout(90);
    ASSERT_GT(wrap.RowCount(), 10);
    for (qsizetype r = 1; r < wrap.RowCount(); ++r) {
        const char16_t first = m_text[wrap.RowAt(r).start];
        EXPECT_FALSE(QChar::isLowSurrogate(first)) << r;
        EXPECT_NE(first, u'\u0301') << r;
    }
    ExpectRowsFit(wrap, 90);
}

TEST_F(TermTextWrapTest, AppendingInPiecesGivesTheRowsOfOneLayout) {
    std::mt19937 random(9);
    TermTextWrap growing(m_store);
    growing.Layout(250);
    for (int i = 0; i < 300; ++i) {
        std::u16string piece = Hex(1 + random() % 40, random);
        if (random() % 8 == 0) {
            piece += u'\n';
        }
        Append(piece);
        growing.Extend();
    }
    TermTextWrap whole(m_store);
    whole.Layout(250);
    ASSERT_EQ(growing.RowCount(), whole.RowCount());
    for (qsizetype r = 0; r < whole.RowCount(); ++r) {
        const TermTextWrap::Row a = growing.RowAt(r);
        const TermTextWrap::Row b = whole.RowAt(r);
        ASSERT_EQ(a.start, b.start) << r;
        ASSERT_EQ(a.end, b.end) << r;
        ASSERT_EQ(a.line, b.line) << r;
        ASSERT_DOUBLE_EQ(a.x, b.x) << r;
    }
    ExpectRowsFit(whole, 250);
}

TEST_F(TermTextWrapTest, RowOfPositionFindsTheRowThatHoldsIt) {
    std::mt19937 random(13);
    for (int i = 0; i < 50; ++i) {
        Append(Hex(random() % 90, random) + u"\n");
    }
    TermTextWrap wrap(m_store);
    wrap.Layout(300);
    for (qsizetype r = 0; r < wrap.RowCount(); ++r) {
        const TermTextWrap::Row row = wrap.RowAt(r);
        for (qsizetype p = row.start; p < row.end; ++p) {
            ASSERT_EQ(wrap.RowOfPosition(p), r) << p;
        }
        // A line's end belongs to its last row.
        if (row.end == m_store.LineEnd(row.line)) {
            ASSERT_EQ(wrap.RowOfPosition(row.end), r);
        }
    }
    wrap.Clear();
    m_store.Clear();
    EXPECT_EQ(wrap.RowCount(), 1);
    EXPECT_EQ(wrap.RowAt(0).end, 0);
}

namespace {

class TermViewWrap : public PaneFixture {
protected:
    QAction* WrapAction(QMenu* menu) {
        for (QAction* action : menu->actions()) {
            if (action->data().toUInt() == ID_INRICH_WRAP_LINES) {
                return action;
            }
        }
        return nullptr;
    }
    void ToggleFromTheMenu() {
        std::unique_ptr<QMenu> menu(m_pane.CreateContextMenu());
        QAction* wrap = WrapAction(menu.get());
        ASSERT_NE(wrap, nullptr);
        wrap->trigger();
    }
    std::string LongHex(int pairs) {
        std::string hex;
        for (int i = 0; i < pairs; ++i) {
            hex += "4F ";
        }
        return hex;
    }
    // Rows of the viewport that hold any ink.
    int InkedRows() {
        const QImage shot = m_pane.viewport()->grab().toImage();
        const int height = m_pane.LineHeight();
        int rows = 0;
        for (int top = 1; top + height <= shot.height(); top += height) {
            rows += CountNotBackground(shot.copy(0, top, shot.width(), height), Qt::white) > 5;
        }
        return rows;
    }
};

}  // namespace

TEST_F(TermViewWrap, MenuItemTurnsWrappingOnAndOffAndTellsTheOwner) {
    QSignalSpy changed(&m_pane, &CTermView::WrapLinesChanged);
    EXPECT_FALSE(m_pane.IsWrapLines());
    ToggleFromTheMenu();
    EXPECT_TRUE(m_pane.IsWrapLines());
    {
        std::unique_ptr<QMenu> menu(m_pane.CreateContextMenu());
        EXPECT_TRUE(WrapAction(menu.get())->isChecked());
    }
    ToggleFromTheMenu();
    EXPECT_FALSE(m_pane.IsWrapLines());
    ASSERT_EQ(changed.count(), 2);
    EXPECT_TRUE(changed.at(0).at(0).toBool());
    EXPECT_FALSE(changed.at(1).at(0).toBool());
    // Set by the owner (restoring the user's choice), it is no user's toggle.
    m_pane.SetWrapLines(true);
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(TermViewWrap, LongHexLineFillsTheViewInRowsAndFollowsItsEnd) {
    Write(LongHex(20000));
    WaitForFrame();
    EXPECT_EQ(InkedRows(), 1);
    EXPECT_GT(m_pane.horizontalScrollBar()->maximum(), 0);

    ToggleFromTheMenu();
    WaitForFrame();
    const int fullRows = m_pane.viewport()->height() / m_pane.LineHeight();
    EXPECT_EQ(m_pane.LineCount(), 1);
    EXPECT_GT(m_pane.RowCount(), 20000 * 3 / 100);
    EXPECT_GE(InkedRows(), fullRows - 1);
    EXPECT_EQ(m_pane.horizontalScrollBar()->maximum(), 0);
    EXPECT_FALSE(m_pane.horizontalScrollBar()->isVisible());
    // The newest text stays in view as the line grows.
    Write("AB ");
    WaitForFrame();
    const QRect end = m_pane.CharacterRect(m_pane.TextLength() - 1);
    EXPECT_TRUE(m_pane.viewport()->rect().contains(end.center()));
    // Every row of the view lies within it: no row reaches past the right edge.
    const qsizetype last = m_pane.RowAt(m_pane.RowCount() - 2).end;
    EXPECT_LE(m_pane.CharacterRect(last - 2).right(), m_pane.viewport()->width());

    ToggleFromTheMenu();
    WaitForFrame();
    EXPECT_EQ(m_pane.RowCount(), 1);
    EXPECT_GT(m_pane.horizontalScrollBar()->maximum(), 0);
}

TEST_F(TermViewWrap, ClicksAndCharacterRectsFollowTheRows) {
    m_pane.SetWrapLines(true);
    Write(LongHex(2000));
    WaitForFrame();
    QScrollBar* vbar = m_pane.verticalScrollBar();
    vbar->setValue(3);
    const TermTextWrap::Row row = m_pane.RowAt(5);
    ASSERT_EQ(row.start % 3, 0);
    const QRect first = m_pane.CharacterRect(row.start);
    EXPECT_EQ(first.top(), 2 * m_pane.LineHeight() + 1);
    EXPECT_LE(first.left(), 3);
    // A click at the left edge of the row's second pair puts the caret in front of it.
    const QRect second = m_pane.CharacterRect(row.start + 3);
    QTest::mouseClick(m_pane.viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(second.left() + 1, second.center().y()));
    EXPECT_EQ(m_pane.CaretPosition(), row.start + 3);
    // A double-click right of the row's end selects in this row, not in the next one.
    QTest::mouseDClick(m_pane.viewport(), Qt::LeftButton, Qt::NoModifier,
                       QPoint(m_pane.viewport()->width() - 2, second.center().y()));
    qsizetype start = 0;
    qsizetype end = 0;
    m_pane.GetSel(start, end);
    EXPECT_LT(start, end);
    EXPECT_GE(start, row.start);
    EXPECT_LE(end, row.end);
}

TEST_F(TermViewWrap, NarrowerPaneMakesMoreRowsAndTheTextStaysAsAppended) {
    m_pane.SetWrapLines(true);
    Write(LongHex(3000) + "\r\n" + "end");
    WaitForFrame();
    const qsizetype wide = m_pane.RowCount();
    m_pane.resize(m_pane.width() / 2, m_pane.height());
    ASSERT_TRUE(WaitFor([&] { return m_pane.RowCount() > wide * 3 / 2; }));
    WaitForFrame();
    const QRect end = m_pane.CharacterRect(m_pane.TextLength() - 1);
    EXPECT_TRUE(m_pane.viewport()->rect().contains(end.center()));
    // Wrapping is only how the text is shown.
    m_pane.OnSelectAll();
    EXPECT_EQ(m_pane.SelectedText(), QString::fromLatin1(LongHex(3000) + "\nend"));
    EXPECT_EQ(m_pane.LineCount(), 2);
}

TEST_F(TermViewWrap, EmptyingThePaneEmptiesTheRows) {
    m_pane.SetWrapLines(true);
    m_pane.SetTextLimit(1000);
    Write(LongHex(400));
    EXPECT_GT(m_pane.RowCount(), 3);
    Write("A");  // past the limit: emptied first
    EXPECT_EQ(m_pane.RowCount(), 1);
    EXPECT_EQ(m_pane.Text(), QStringLiteral("A"));
    Write(LongHex(100));
    m_pane.OnClear();
    EXPECT_EQ(m_pane.RowCount(), 1);
    WaitForFrame();
    EXPECT_EQ(CountNotBackground(m_pane.viewport()->grab().toImage(), Qt::white), 0);
}
