// The main window when the line fails under load: the other side hangs up in the middle of a
// flood.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>

#include "TerminalFixture.h"
#include "serial/CComPort.h"
#include "support/ProcessFigures.h"
#include "support/PtyFlood.h"

using namespace platform;
using namespace std::chrono_literals;
using testing_support::WaitUntil;

class TerminalFaultTest : public TerminalFixture {};

TEST_F(TerminalFaultTest, HangUpInTheMiddleOfAFloodEndsTheConnectionWithOneBox) {
    ConnectToPty();
    m_pty.CloseSlave();
    {
        // The window is still showing the flood when the line goes.
        PtyFlood flood(m_pty, 1 << 20);
        ASSERT_TRUE(WaitUntil([&] { return !m_boxes->Boxes().empty(); }, 60s));
        EXPECT_TRUE(WaitUntil([&] { return flood.Done(); }));  // the window may hear of it first
    }
    EXPECT_GT(m_dlg->m_rxView.TextLength(), 0);
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_TRUE(m_boxes->Boxes()[0].text.startsWith(QStringLiteral("시리얼 연결이 끊어졌습니다.")))
        << m_boxes->Boxes()[0].text.toStdString();
    EXPECT_EQ(m_boxes->Boxes()[0].caption, QStringLiteral("COM %1").arg(kPort));
    EXPECT_EQ(g_bConnected.load(), 0);
    EXPECT_FALSE(m_dlg->m_port.IsOpen());
    EXPECT_EQ(m_dlg->GetDlgItemText(IDC_CONNECTION), QStringLiteral("Connection"));
    // The reader is gone with the connection, and the window stays responsive and quiet.
    EXPECT_FALSE(testing_support::ThreadCpuNs("veltrix-rx").has_value());
    bool ran = false;
    QMetaObject::invokeMethod(
        qApp, [&] { ran = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(WaitUntil([&] { return ran; }));
    EXPECT_EQ(m_boxes->Boxes().size(), 1u);
}
