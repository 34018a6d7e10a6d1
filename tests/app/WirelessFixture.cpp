/*
 * Adds the wireless window and a module at the far end to the terminal fixture. The simulator runs
 * as a separate process; a played module lives in this thread, where a socket notifier collects
 * bytes, cuts them into frames and writes the test's answers back. The played module therefore
 * answers just while events are handled. OpenWireless sets m_wl, which the control helpers and
 * UseFakeClock need.
 */
#include "WirelessFixture.h"

#include <unistd.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QSettings>
#include <QTest>

#include "platform/SettingsFile.h"

using namespace platform;
using testing_support::WaitUntil;

const char* const WirelessFixture::kEnableCode = "5A A5 C3 3C 01 02 03 04";

// The checksum is the byte sum modulo 256, appended as one byte: 1F 11 00 gets 30, and FF 02 gets
// 01.
QByteArray WithChecksum(const QByteArray& bytes) {
    uint8_t sum = 0;
    for (char byte : bytes) {
        sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(byte));
    }
    return bytes + QByteArray(1, static_cast<char>(sum));
}

void WirelessFixture::SetUp() {
    TerminalFixture::SetUp();
    WriteSettings();
}

void WirelessFixture::TearDown() {
    // The notifier goes first, as it watches the pseudo-terminal and calls into this object. The
    // simulator goes last, after the window has closed its port.
    m_moduleNotifier.reset();
    TerminalFixture::TearDown();
    m_sim.reset();
}

void WirelessFixture::WriteSettings(const QString& enableCode) {
    ASSERT_TRUE(QDir().mkpath(ConfigDir()));
    // QSettings writes its changes to the file at the latest when it is destroyed, here at the end
    // of the function.
    QSettings settings(SettingsFilePath(), QSettings::IniFormat);
    settings.setValue("wireless/enable_code", enableCode);
    settings.setValue("wireless/default_security_key",
                      "00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF");
}

void WirelessFixture::StartSimulator(const QStringList& faults) {
    m_sim = std::make_unique<ModuleSimProcess>(
        QStringList{"--port", QString::number(kSimPort), "--log"} + faults);
    int port = 0;
    QString device;
    // The banner shows that the simulator is up; connecting earlier could find no device.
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
    // m_wl is a plain pointer: unlike the window's QPointer it does not turn null when the
    // wireless window is destroyed.
    m_wl = State().m_pWirelessDlg;
    EXPECT_NE(m_wl, nullptr);
    if (m_wl) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_wl));
    }
    return m_wl;
}

void WirelessFixture::Click(int id) {
    QWidget* control = m_wl->GetDlgItem(id);
    ASSERT_NE(control, nullptr) << id;
    QTest::mouseClick(control, Qt::LeftButton);
}

QString WirelessFixture::Text(int id) const {
    return m_wl->GetDlgItemText(id);
}

void WirelessFixture::SetText(int id, const QString& text) {
    auto* edit = m_wl->Item<QLineEdit>(id);
    ASSERT_NE(edit, nullptr) << id;
    // Clears the old text first, so the keystrokes replace it and still pass through the edit's
    // own input checks.
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, text);
}

void WirelessFixture::SetWaitMode(int index) {
    m_wl->Item<QComboBox>(IDC_WAIT_STATUS)->setCurrentIndex(index);
}

QStringList WirelessFixture::SimFrames(int count) {
    QStringList frames;
    while (frames.size() < count) {
        const QString line = m_sim->WaitForLine("module-sim: frame", 5000);
        // The limit holds for each line, not for the whole call. An empty line means none came
        // within 5 seconds, and the caller gets fewer frames than it asked for.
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
    // One read may bring part of a frame or several frames, so bytes gather here until a frame is
    // complete.
    m_moduleInput += m_pty.ReadAvailable();
    while (!m_moduleInput.isEmpty()) {
        // The first byte decides the length: 0x31 starts an 18-byte frame, any other a 4-byte one.
        // With 22 bytes waiting, the first being 0x31, the loop takes 18 and then 4.
        const int length = static_cast<uint8_t>(m_moduleInput[0]) == 0x31 ? 18 : 4;
        if (m_moduleInput.size() < length) {
            // The incomplete frame stays in m_moduleInput until the notifier fires again.
            return;
        }
        const QByteArray frame = m_moduleInput.left(length);
        m_moduleInput.remove(0, length);
        m_framesPlayed << frame;
        const QByteArray reply = m_answer(frame);
        if (!reply.isEmpty()) {
            ASSERT_TRUE(m_pty.WriteAll(reply));
        }
    }
}

void WirelessFixture::UseFakeClock() {
    m_nReadings = 0;
    m_wl->SetClock([this] {
        // Integer division by 20: readings 1 to 20 give 1000000, the 21st gives 1000001, and 3
        // seconds have passed at the 61st.
        const std::time_t now = 1000000 + m_nReadings++ / kReadingsPerSecond;
        if (m_nReadings == 1) {
            m_firstReading = now;
        }
        m_lastReading = now;
        return now;
    });
}
