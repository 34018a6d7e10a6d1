#pragma once
// The main window with its Wireless UART window, offscreen, every message box recorded. The
// module on the far end of the line is either the simulator program (StartSimulator) or played
// by the test on the fixture's pseudo-terminal (PlayModule), answering inside the event loop
// that the window's wait pumps. The window is driven as on any link (WirelessWindowDriver).

#include <QByteArray>
#include <QSocketNotifier>
#include <QStringList>
#include <functional>
#include <memory>

#include "TerminalFixture.h"
#include "support/ModuleSimProcess.h"
#include "wireless/CWirelessUartDlg.h"
#include "wireless/WirelessWindowDriver.h"

class WirelessFixture : public TerminalFixture, protected WirelessWindowDriver {
protected:
    static constexpr int kSimPort = 210;

    void SetUp() override;
    void TearDown() override;

    // module-sim on COM210 with --log and these fault switches, and the main window connected.
    void StartSimulator(const QStringList& faults = {});
    // Tools > Wireless UART, as the menu does it.
    CWirelessUartDlg* OpenWireless();
    // The next frame lines the simulator prints ("frame 1F 11 00 30"), count of them.
    QStringList SimFrames(int count);

    // The test plays the module on the fixture's pseudo-terminal: every complete frame (4
    // bytes, 18 for a key write) is passed to answer, whose bytes go back in one write.
    void PlayModule(std::function<QByteArray(const QByteArray& frame)> answer);
    const QList<QByteArray>& FramesPlayed() const { return m_framesPlayed; }

    std::unique_ptr<ModuleSimProcess> m_sim;

private:
    void OnModuleReadable();

    std::unique_ptr<QSocketNotifier> m_moduleNotifier;
    std::function<QByteArray(const QByteArray&)> m_answer;
    QByteArray m_moduleInput;
    QList<QByteArray> m_framesPlayed;
};
