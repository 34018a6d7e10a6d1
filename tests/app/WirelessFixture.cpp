/*
 * Puts a module on the far end of the main window's line and opens the Wireless UART window on it.
 * With the simulator, the window connects to a separate process, whose printed lines tell which
 * frames arrived. With PlayModule, a notifier on the pseudo-terminal's master cuts the incoming
 * bytes into frames and writes back what the test's function answers. That runs in the test's own
 * thread, so it needs the event loop to turn.
 */
#include "WirelessFixture.h"

#include <unistd.h>

#include <QAction>
#include <QMenuBar>
#include <QTest>

using namespace platform;

void WirelessFixture::SetUp() {
    TerminalFixture::SetUp();
    WriteSettings();
}

void WirelessFixture::TearDown() {
    // The notifier stops before the window closes, so no frame reaches the test's answer function
    // during the closing; the simulator goes after the window.
    m_moduleNotifier.reset();
    TerminalFixture::TearDown();
    m_sim.reset();
}

void WirelessFixture::StartSimulator(const QStringList& faults) {
    m_sim = std::make_unique<ModuleSimProcess>(
        QStringList{"--port", QString::number(kSimPort), "--log"} + faults);
    int port = 0;
    QString device;
    // The banner is read before connecting, so the simulator is known to be running.
    ASSERT_TRUE(m_sim->ReadBanner(port, device));
    RunConnection(kSimPort);
    ASSERT_EQ(State().m_bConnected.load(), 1);
    m_boxes->Clear();
}

CWirelessUartDlg* WirelessFixture::OpenWireless() {
    for (QAction* action : m_dlg->MenuBar()->findChildren<QAction*>()) {
        if (action->data().toUInt() == ID_TOOLS_WIRELESS_UART) {
            action->trigger();
            break;
        }
    }
    m_wl = State().m_pWirelessDlg;
    // EXPECT, since ASSERT cannot be used in a function that returns a value.
    EXPECT_NE(m_wl, nullptr);
    if (m_wl) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_wl));
    }
    return m_wl;
}

QStringList WirelessFixture::SimFrames(int count) {
    QStringList frames;
    while (frames.size() < count) {
        const QString line = m_sim->WaitForLine("module-sim: frame", 5000);
        // Nothing within 5 seconds ends the collection, and the caller gets a shorter list.
        if (line.isEmpty()) {
            break;
        }
        frames << line.mid(QStringLiteral("module-sim: frame ").size());
    }
    return frames;
}

void WirelessFixture::PlayModule(std::function<QByteArray(const QByteArray&)> answer) {
    m_answer = std::move(answer);
    m_moduleNotifier = std::make_unique<QSocketNotifier>(m_pty.Master(), QSocketNotifier::Read);
    QObject::connect(m_moduleNotifier.get(), &QSocketNotifier::activated,
                     [this] { OnModuleReadable(); });
}

void WirelessFixture::OnModuleReadable() {
    m_moduleInput += m_pty.ReadAvailable();
    while (!m_moduleInput.isEmpty()) {
        // The first byte decides the length: six waiting bytes that begin with 0x1F give one frame
        // of 4, and the other 2 stay for the next activation.
        const int length = static_cast<uint8_t>(m_moduleInput[0]) == 0x31 ? 18 : 4;
        if (m_moduleInput.size() < length) {
            return;
        }
        const QByteArray frame = m_moduleInput.left(length);
        m_moduleInput.remove(0, length);
        m_framesPlayed << frame;
        const QByteArray reply = m_answer(frame);
        // An empty answer plays a module that stays silent; the frame is recorded all the same.
        if (!reply.isEmpty()) {
            ASSERT_TRUE(m_pty.WriteAll(reply));
        }
    }
}
