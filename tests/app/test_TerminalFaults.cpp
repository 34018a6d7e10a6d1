// The main window when the line fails under load (the other side hangs up in the middle of a
// flood), and when the user ends it while its threads are busy.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>
#include <cstdio>

#include "TerminalFixture.h"
#include "controls/CGifAnimator.h"
#include "res/resource.h"
#include "serial/CComPort.h"
#include "support/ProcessFigures.h"
#include "support/PtyFlood.h"
#include "wireless/CWirelessUartDlg.h"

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
    EXPECT_GT(State().m_rxView.TextLength(), 0);
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_TRUE(m_boxes->Boxes()[0].text.startsWith(QStringLiteral("시리얼 연결이 끊어졌습니다.")))
        << m_boxes->Boxes()[0].text.toStdString();
    EXPECT_EQ(m_boxes->Boxes()[0].caption, QStringLiteral("COM %1").arg(kPort));
    EXPECT_EQ(State().m_bConnected.load(), 0);
    EXPECT_FALSE(State().m_port.IsOpen());
    EXPECT_EQ(m_dlg->GetDlgItemText(IDC_CONNECTION), QStringLiteral("Connection"));
    // The reader is gone with the connection, and the window stays responsive and quiet.
    EXPECT_FALSE(testing_support::ThreadCpuNs("veltrix-rx").has_value());
    bool ran = false;
    QMetaObject::invokeMethod(
        qApp, [&] { ran = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(WaitUntil([&] { return ran; }));
    EXPECT_EQ(m_boxes->Boxes().size(), 1u);
}

// The program never runs the periodic worker and the wireless window's animation together:
// opening the window ends periodic sending, and Periodic is refused while it is open. So each
// is busy in a case of its own, with the reader always.
enum class Busy { PeriodicWorker, Animation };

class TerminalEndTest : public TerminalFixture, public testing::WithParamInterface<Busy> {};

void PrintTo(Busy busy, std::ostream* out) {
    *out << (busy == Busy::PeriodicWorker ? "periodic worker" : "animation");
}

TEST_P(TerminalEndTest, EndsWithinASecondWithTheReaderAndAWorkerRunning) {
    const int threadsBefore = testing_support::ThreadCountOutsideQtPool();
    ConnectToPty();
    PtyFlood flood(m_pty);  // the reader busy
    if (GetParam() == Busy::PeriodicWorker) {
        State().m_txEdit.setText(QStringLiteral("41"));
        m_dlg->SetDlgItemText(IDC_PERIOD_MS, QStringLiteral("10"));
        m_dlg->Item<QCheckBox>(IDC_PERIODIC)->click();
        ASSERT_TRUE(State().m_periodicSending.IsRunning());
        ASSERT_TRUE(WaitUntil([&] { return m_pty.ReadAvailable().size() > 0; }))
            << "the periodic worker sends nothing";
    } else {
        m_dlg->OnWirelessUart();
        ASSERT_NE(State().m_pWirelessDlg, nullptr);
        auto* animator = State().m_pWirelessDlg->findChild<CGifAnimator*>();
        ASSERT_NE(animator, nullptr);
        if (!animator->IsAnimating()) {
            ASSERT_TRUE(animator->LoadGif(IDR_GIF_BUSY, "GIF"));
            animator->Start();
        }
        ASSERT_TRUE(animator->IsAnimating());
    }
    // The reader, the worker and the far end's writer.
    ASSERT_TRUE(WaitUntil(
        [&] { return testing_support::ThreadCountOutsideQtPool() >= threadsBefore + 3; }));

    // The close box, then what the application does once its main window has ended.
    QElapsedTimer timer;
    timer.start();
    m_dlg->close();
    if (State().m_pWirelessDlg) {
        State().m_pWirelessDlg->DestroyWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    m_dlg.reset();
    const double endMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const int threadsLeft = testing_support::ThreadCountOutsideQtPool() - 1;  // the writer goes on
    flood.Stop();
    std::printf("[ figures  ] the window ended in %.1f ms with the reader and the %s running\n",
                endMs, GetParam() == Busy::PeriodicWorker ? "periodic worker" : "animation");
    EXPECT_LT(endMs, 1000.0);
    EXPECT_EQ(threadsLeft, threadsBefore);
}

INSTANTIATE_TEST_SUITE_P(Busy, TerminalEndTest,
                         testing::Values(Busy::PeriodicWorker, Busy::Animation));
