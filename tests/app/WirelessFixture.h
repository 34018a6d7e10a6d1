#pragma once
// The main window with its Wireless UART window, offscreen, every message box recorded. The
// module on the far end of the line is either the simulator program (StartSimulator) or played
// by the test on the fixture's pseudo-terminal (PlayModule), answering inside the event loop
// that the window's wait pumps.

#include <QByteArray>
#include <QSocketNotifier>
#include <QStringList>
#include <ctime>
#include <functional>
#include <memory>

#include "TerminalFixture.h"
#include "support/ModuleSimProcess.h"
#include "wireless/CWirelessUartDlg.h"

class WirelessFixture : public TerminalFixture {
protected:
    static constexpr int kSimPort = 210;
    static const char* const kEnableCode;

    void SetUp() override;
    void TearDown() override;

    // The settings file: the enable code (kEnableCode) and a default key.
    void WriteSettings(const QString& enableCode = QString::fromLatin1(kEnableCode));
    // module-sim on COM210 with --log and these fault switches, and the main window connected.
    void StartSimulator(const QStringList& faults = {});
    // Tools > Wireless UART, as the menu does it.
    CWirelessUartDlg* OpenWireless();
    // A click on a control of the wireless window; returns when its command has ended.
    void Click(int id);
    QString Text(int id) const;
    void SetText(int id, const QString& text);
    // "Waiting Status" (1) or "No Wating Status" (0).
    void SetWaitMode(int index);
    // The next frame lines the simulator prints ("frame 1F 11 00 30"), count of them.
    QStringList SimFrames(int count);

    // The test plays the module on the fixture's pseudo-terminal: every complete frame (4
    // bytes, 18 for a key write) is passed to answer, whose bytes go back in one write.
    void PlayModule(std::function<QByteArray(const QByteArray& frame)> answer);
    const QList<QByteArray>& FramesPlayed() const { return m_framesPlayed; }

    // A clock for the time limits that runs a second for every kReadingsPerSecond readings (the
    // wait reads it once a pass), so a limit ends after a known number of passes; it remembers
    // what it told the window since the last UseFakeClock.
    static constexpr int kReadingsPerSecond = 20;
    void UseFakeClock();
    std::time_t FirstReading() const { return m_firstReading; }
    std::time_t LastReading() const { return m_lastReading; }

    std::unique_ptr<ModuleSimProcess> m_sim;
    CWirelessUartDlg* m_wl = nullptr;

private:
    void OnModuleReadable();

    std::unique_ptr<QSocketNotifier> m_moduleNotifier;
    std::function<QByteArray(const QByteArray&)> m_answer;
    QByteArray m_moduleInput;
    QList<QByteArray> m_framesPlayed;
    long m_nReadings = 0;
    std::time_t m_firstReading = 0;
    std::time_t m_lastReading = 0;
};

// The frame with its checksum: the module's answers as the test writes them.
QByteArray WithChecksum(const QByteArray& bytes);
