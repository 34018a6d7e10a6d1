// Find in the main window's panes on a real pseudo-terminal: the RX pane's find takes byte pairs
// while RX shows hex and text once RX shows ASCII, the TX pane's follows the TX notation, and a
// match found stays selected and in view while the device goes on sending. The bar itself is
// test_TermViewFind's.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include "TerminalFixture.h"
#include "controls/CTermFindBar.h"

using testing_support::WaitUntil;

using TerminalFindTest = TerminalFixture;

namespace {

void Find(CTermView& pane, const QString& pattern) {
    QTest::keyClick(&pane, Qt::Key_F, Qt::ControlModifier);
    ASSERT_NE(pane.FindBar(), nullptr);
    pane.FindBar()->Field()->setText(pattern);
    ASSERT_TRUE(WaitUntil([&] { return !pane.FindBar()->IsCounting(); }));
}

}  // namespace

TEST_F(TerminalFindTest, RxFindFollowsTheRxNotation) {
    ConnectToPty();
    State().m_lineFeedEdit.setText(QStringLiteral("0A"));
    Receive(QByteArray("A\r\nB", 4));
    ASSERT_TRUE(RxPaneShows(QStringLiteral("41 0D \n0A 42 ")));
    CTermView& rx = State().m_rxView;
    EXPECT_TRUE(rx.IsHexNotation());
    Find(rx, QStringLiteral("0d0a"));
    EXPECT_EQ(rx.SelectedText(), QStringLiteral("0D \n0A"));
    EXPECT_EQ(rx.FindBar()->CountLabel()->text(), QStringLiteral("1 of 1"));

    // RX in ASCII from the next bytes on: the same field is text now.
    m_dlg->Item<QRadioButton>(IDC_RX_ASCII)->setChecked(true);
    Receive(QByteArray("x0d0a"));
    EXPECT_FALSE(rx.IsHexNotation());
    ASSERT_TRUE(WaitUntil([&] { return !rx.FindBar()->IsCounting(); }));
    EXPECT_EQ(rx.FindBar()->CountLabel()->text(), QStringLiteral("1 of 1"));
    EXPECT_EQ(rx.SelectedText(), QStringLiteral("0d0a"));
}

TEST_F(TerminalFindTest, TxFindFollowsTheTxNotation) {
    CTermView& tx = State().m_txView;
    EXPECT_TRUE(tx.IsHexNotation());
    m_dlg->Item<QRadioButton>(IDC_TX_ASCII)->click();
    EXPECT_FALSE(tx.IsHexNotation());
    m_dlg->Item<QRadioButton>(IDC_TX_HEX)->click();
    EXPECT_TRUE(tx.IsHexNotation());
}

TEST_F(TerminalFindTest, MatchStaysSelectedAndInViewWhileTheDeviceSends) {
    ConnectToPty();
    m_dlg->Item<QRadioButton>(IDC_RX_ASCII)->setChecked(true);
    QByteArray lines;
    for (int i = 0; i < 300; ++i) {
        lines += QByteArray("line ") + QByteArray::number(i) + (i == 40 ? " needle" : "") + "\r\n";
    }
    Receive(lines);
    CTermView& rx = State().m_rxView;
    ASSERT_TRUE(WaitUntil([&] { return rx.Text().endsWith(QStringLiteral("line 299\n")); }));
    Find(rx, QStringLiteral("needle"));
    ASSERT_EQ(rx.SelectedText(), QStringLiteral("needle"));
    const int top = rx.verticalScrollBar()->value();
    Receive(lines);
    ASSERT_TRUE(WaitUntil([&] { return rx.LineCount() > 600; }));
    rx.FlushPendingFrame();
    EXPECT_EQ(rx.SelectedText(), QStringLiteral("needle"));
    EXPECT_EQ(rx.verticalScrollBar()->value(), top);
    ASSERT_TRUE(WaitUntil([&] { return !rx.FindBar()->IsCounting(); }));
    EXPECT_EQ(rx.FindBar()->CountLabel()->text(), QStringLiteral("1 of 2"));
    // Closed, the pane follows the end again with the next bytes.
    QTest::keyClick(rx.FindBar()->Field(), Qt::Key_Escape);
    Receive(QByteArray("end\r\n"));
    rx.FlushPendingFrame();
    EXPECT_EQ(rx.verticalScrollBar()->value(), rx.verticalScrollBar()->maximum());
}
