// Find in a shown pane: Ctrl+F and the menu's "Find..." open the bar with the focus in its
// field; typing selects the first match and counts; Enter / Shift+Enter and F3 / Shift+F3 step
// through the matches and wrap around; the match is the selection Copy takes, scrolled into view
// and highlighted with the others in view; the pane holds its view while finding and follows the
// end again after Escape or a scroll to the end; hex panes take byte pairs; the limit rule's
// emptying takes its matches out of the count. What a pattern matches is test_TermTextFinder's.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <memory>

#include "TermViewSupport.h"
#include "controls/CTermFindBar.h"
#include "controls/HexText.h"
#include "res/resource.h"

using namespace termview_test;

namespace {

class TermViewFind : public PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        m_parent.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_parent));
        m_pane.setFocus();
    }
    CTermFindBar* OpenByKey() {
        QTest::keyClick(&m_pane, Qt::Key_F, Qt::ControlModifier);
        return m_pane.FindBar();
    }
    // Types pattern into the open bar and waits until counting is done.
    void Type(const QString& pattern) {
        CTermFindBar* bar = m_pane.FindBar();
        bar->Field()->clear();
        QTest::keyClicks(bar->Field(), pattern);
        ASSERT_TRUE(WaitFor([&] { return !bar->IsCounting(); }));
    }
    QString CountText() const { return m_pane.FindBar()->CountLabel()->text(); }
    void WriteLines(int count, const char* word, int wordLine) {
        for (int i = 0; i < count; ++i) {
            Write(QStringLiteral("line %1 %2\r\n")
                      .arg(i)
                      .arg(i == wordLine ? QString::fromLatin1(word) : QString())
                      .toStdString());
        }
        WaitForFrame();
    }
};

TEST_F(TermViewFind, CtrlFOpensTheBarWithTheFocusInItsNamedField) {
    Write("one error\r\n");
    CTermFindBar* bar = OpenByKey();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->Field()->hasFocus());
    // The bar takes a row above the text rather than covering it.
    EXPECT_GE(m_pane.viewport()->geometry().top(), bar->geometry().bottom());
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(bar->Field());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(QAccessible::Name), QStringLiteral("Find text"));
    Type(QStringLiteral("error"));
    QAccessibleInterface* count = QAccessible::queryAccessibleInterface(bar->CountLabel());
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text(QAccessible::Name), QStringLiteral("1 of 1"));
    EXPECT_EQ(count->text(QAccessible::Description), QStringLiteral("Matches"));
}

TEST_F(TermViewFind, MenuItemOpensTheBar) {
    std::unique_ptr<QMenu> menu(m_pane.CreateContextMenu());
    QAction* find = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->data().toUInt() == ID_INRICH_FIND) {
            find = action;
        }
    }
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->text(), QStringLiteral("Find..."));
    EXPECT_EQ(find->shortcut(), QKeySequence(QKeySequence::Find));
    find->trigger();
    ASSERT_NE(m_pane.FindBar(), nullptr);
    EXPECT_TRUE(m_pane.FindBar()->isVisible());
    EXPECT_TRUE(m_pane.FindBar()->Field()->hasFocus());
}

TEST_F(TermViewFind, TypingSelectsTheFirstMatchWhichCopyTakes) {
    Write("alpha Error\r\nbeta error\r\ngamma ERROR\r\n");
    WaitForFrame();
    OpenByKey();
    Type(QStringLiteral("error"));
    EXPECT_EQ(CountText(), QStringLiteral("1 of 3"));
    qsizetype start = 0;
    qsizetype end = 0;
    m_pane.GetSel(start, end);
    EXPECT_EQ(start, 6);
    EXPECT_EQ(end, 11);
    m_pane.OnCopy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Error"));
    // The case rule counts again at once.
    m_pane.FindBar()->MatchCaseBox()->setChecked(true);
    ASSERT_TRUE(WaitFor([&] { return !m_pane.FindBar()->IsCounting(); }));
    EXPECT_EQ(CountText(), QStringLiteral("1 of 1"));
    EXPECT_EQ(m_pane.SelectedText(), QStringLiteral("error"));
}

struct StepCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool inPane;             // the key typed in the pane rather than the bar's field
    std::vector<int> lines;  // the line of the selected match after each press
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class TermViewFindSteps : public TermViewFind, public ::testing::WithParamInterface<StepCase> {};

TEST_P(TermViewFindSteps, KeysStepThroughTheMatchesAndWrapAround) {
    const StepCase& c = GetParam();
    Write("x\r\nfound 1\r\nx\r\nfound 2\r\nfound 3\r\n");
    WaitForFrame();
    OpenByKey();
    Type(QStringLiteral("found"));
    ASSERT_EQ(m_pane.LineOfPosition(m_pane.CaretPosition()), 1);
    QWidget* target = c.inPane ? static_cast<QWidget*>(&m_pane) : m_pane.FindBar()->Field();
    std::vector<int> lines;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        QTest::keyClick(target, c.key, c.modifiers);
        qsizetype start = 0;
        qsizetype end = 0;
        m_pane.GetSel(start, end);
        EXPECT_EQ(m_pane.TextRange(start, end), QStringLiteral("found"));
        lines.push_back(static_cast<int>(m_pane.LineOfPosition(start)));
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(CountText(),
              QStringLiteral("%1 of 3").arg(c.lines.back() == 1 ? 1 : c.lines.back() - 1));
}

const StepCase kStepCases[] = {
    {"Enter", Qt::Key_Return, Qt::NoModifier, false, {3, 4, 1, 3}},
    {"ShiftEnter", Qt::Key_Return, Qt::ShiftModifier, false, {4, 3, 1, 4}},
    {"F3", Qt::Key_F3, Qt::NoModifier, false, {3, 4, 1}},
    {"ShiftF3", Qt::Key_F3, Qt::ShiftModifier, false, {4, 3}},
    {"F3InThePane", Qt::Key_F3, Qt::NoModifier, true, {3, 4, 1}},
    {"ShiftF3InThePane", Qt::Key_F3, Qt::ShiftModifier, true, {4, 3, 1}},
};

INSTANTIATE_TEST_SUITE_P(Keys, TermViewFindSteps, ::testing::ValuesIn(kStepCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TermViewFind, EscapeClosesTheBarAndGivesTheFocusBack) {
    Write("some text\r\n");
    CTermFindBar* bar = OpenByKey();
    Type(QStringLiteral("text"));
    EXPECT_FALSE(m_pane.IsFollowingEnd());
    QTest::keyClick(bar->Field(), Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(m_pane.hasFocus());
    EXPECT_TRUE(m_pane.IsFollowingEnd());
    EXPECT_EQ(m_pane.viewport()->geometry().top(), m_pane.frameWidth());
    EXPECT_TRUE(m_parent.isVisible());  // Escape went no further than the bar
}

TEST_F(TermViewFind, PaneHoldsItsViewWhileFindingAndFollowsAgainAtTheEnd) {
    WriteLines(200, "needle", 50);
    QScrollBar* vbar = m_pane.verticalScrollBar();
    ASSERT_EQ(vbar->value(), vbar->maximum());
    OpenByKey();
    Type(QStringLiteral("needle"));
    const QString match = m_pane.SelectedText();
    ASSERT_EQ(match, QStringLiteral("needle"));
    const int held = vbar->value();
    const qsizetype row = m_pane.RowOfPosition(m_pane.CaretPosition());
    EXPECT_GE(row, held);
    EXPECT_LT(row, held + vbar->pageStep());
    EXPECT_LT(held, vbar->maximum());

    WriteLines(50, "", -1);
    EXPECT_EQ(vbar->value(), held);
    EXPECT_EQ(m_pane.SelectedText(), match);

    // The user scrolls to the end: the pane follows the newest text again.
    vbar->triggerAction(QAbstractSlider::SliderToMaximum);
    ASSERT_TRUE(WaitFor([&] { return m_pane.IsFollowingEnd(); }));
    WriteLines(20, "", -1);
    EXPECT_EQ(vbar->value(), vbar->maximum());
    EXPECT_TRUE(m_pane.FindBar()->isVisible());

    // A scroll that stops short of the end does not. (Enter goes to the match once counting
    // has got through what came meanwhile.)
    QTest::keyClick(m_pane.FindBar()->Field(), Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return !m_pane.IsFollowingEnd(); }));
    EXPECT_EQ(m_pane.SelectedText(), match);
    vbar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCoreApplication::processEvents();
    WriteLines(5, "", -1);
    EXPECT_FALSE(m_pane.IsFollowingEnd());
    EXPECT_LT(vbar->value(), vbar->maximum());
}

TEST_F(TermViewFind, MatchesInViewAreHighlighted) {
    Write("aaa needle bbb needle ccc needle\r\n");
    WaitForFrame();
    const QColor mark(255, 226, 120);
    EXPECT_EQ(CountColor(m_pane.viewport()->grab().toImage(), mark), 0);
    OpenByKey();
    Type(QStringLiteral("needle"));
    m_pane.viewport()->repaint();
    const int marked = CountColor(m_pane.viewport()->grab().toImage(), mark);
    EXPECT_GT(marked, 0);
    // Two matches besides the selected one: more marked than with one of them left.
    Type(QStringLiteral("ccc needle"));
    m_pane.viewport()->repaint();
    EXPECT_LT(CountColor(m_pane.viewport()->grab().toImage(), mark), marked);
    QTest::keyClick(m_pane.FindBar()->Field(), Qt::Key_Escape);
    m_pane.viewport()->repaint();
    EXPECT_EQ(CountColor(m_pane.viewport()->grab().toImage(), mark), 0);
}

TEST_F(TermViewFind, MatchAcrossAWrapIsFound) {
    m_pane.SetWrapLines(true);
    const std::string xs(300, 'x');
    Write(xs);
    WaitForFrame();
    const qsizetype rowEnd = m_pane.RowAt(0).end;
    ASSERT_LT(rowEnd, 300);
    m_pane.OnClear();
    const std::string text =
        std::string(static_cast<std::size_t>(rowEnd - 3), 'x') + "needle" + std::string(100, 'x');
    Write(text);
    WaitForFrame();
    const qsizetype at = rowEnd - 3;
    ASSERT_NE(m_pane.RowOfPosition(at), m_pane.RowOfPosition(at + 5));
    OpenByKey();
    Type(QStringLiteral("needle"));
    qsizetype start = 0;
    qsizetype end = 0;
    m_pane.GetSel(start, end);
    EXPECT_EQ(start, at);
    EXPECT_EQ(end, at + 6);
    EXPECT_EQ(CountText(), QStringLiteral("1 of 1"));
}

TEST_F(TermViewFind, HexPaneTakesBytePairsAcrossLineFeedBreaks) {
    m_pane.SetHexNotation(true);
    const uint8_t bytes[] = {0x41, 0x0D, 0x0A, 0x42, 0x0D, 0x0A};
    std::string shown;
    hextext::FormatPaneBytes(hextext::kHex, bytes, 6, 0x0A, shown);
    Write(shown);
    WaitForFrame();
    OpenByKey();
    Type(QStringLiteral("0d0a"));
    EXPECT_EQ(CountText(), QStringLiteral("1 of 2"));
    EXPECT_EQ(m_pane.SelectedText(), QStringLiteral("0D \n0A"));
    const QString selected = m_pane.SelectedText();
    Type(QStringLiteral("0d 0"));
    EXPECT_EQ(CountText(), QStringLiteral("Odd number of hex digits"));
    EXPECT_EQ(m_pane.SelectedText(), selected);
    // Switched to ASCII, the same field is text.
    m_pane.SetHexNotation(false);
    Type(QStringLiteral("0d 0"));
    EXPECT_EQ(CountText(), QStringLiteral("No matches"));
}

TEST_F(TermViewFind, CountFollowsArrivingTextAndTheLimitRule) {
    m_pane.SetTextLimit(2000);
    WriteLines(20, "error", 5);  // about 200 characters
    OpenByKey();
    Type(QStringLiteral("error"));
    ASSERT_EQ(CountText(), QStringLiteral("1 of 1"));
    const QString selected = m_pane.SelectedText();
    const qsizetype caret = m_pane.CaretPosition();
    // More arrives: counted, and the current match stays selected.
    WriteLines(10, "error", 3);
    ASSERT_TRUE(WaitFor([&] { return CountText() == QStringLiteral("1 of 2"); }));
    EXPECT_EQ(m_pane.CaretPosition(), caret);
    EXPECT_EQ(m_pane.SelectedText(), selected);
    EXPECT_FALSE(m_pane.IsFollowingEnd());
    // Past the limit the next append empties the pane: its matches leave the count.
    Write(std::string(2000, '.'));
    Write("err");
    WaitForFrame();
    ASSERT_TRUE(WaitFor([&] { return CountText() == QStringLiteral("No matches"); }));
    // The match the view held is gone with the text: the pane follows the newest text again.
    EXPECT_TRUE(m_pane.IsFollowingEnd());
    Write("or error\r\n");  // a match split across two appends, and one more
    WaitForFrame();
    ASSERT_TRUE(WaitFor([&] { return CountText() == QStringLiteral("2 matches"); }));
    EXPECT_EQ(m_pane.TextLength(), 12);
}

}  // namespace
