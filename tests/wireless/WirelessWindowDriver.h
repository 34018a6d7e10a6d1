#pragma once
// The Wireless UART window driven as its user drives it, for its tests on either link (the main
// window's in tests/app, FakeModuleLink here): clicks that return once their command has ended,
// the texts of its fields, the settings file it reads, and a clock for its time limits that
// counts the window's readings, so that a limit ends after a known number of passes.

#include <QByteArray>
#include <QString>
#include <ctime>
#include <functional>

class CWirelessUartDlg;

class WirelessWindowDriver {
public:
    static const char* const kEnableCode;
    // The clock runs a second for every kReadingsPerSecond readings (the wait reads it once a
    // pass).
    static constexpr int kReadingsPerSecond = 20;

    // The settings file: the enable code (kEnableCode) and a default key.
    static void WriteSettings(const QString& enableCode = QString::fromLatin1(kEnableCode));

    // A click on a control of the window; returns when its command has ended.
    void Click(int id);
    QString Text(int id) const;
    void SetText(int id, const QString& text);
    // "Waiting Status" (1) or "No Wating Status" (0).
    void SetWaitMode(int index);
    // The clock of the readings for the window; it remembers what it told the window since.
    void UseFakeClock();
    std::time_t FirstReading() const { return m_firstReading; }
    std::time_t LastReading() const { return m_lastReading; }
    long Readings() const { return m_nReadings; }

protected:
    CWirelessUartDlg* m_wl = nullptr;

private:
    long m_nReadings = 0;
    std::time_t m_firstReading = 0;
    std::time_t m_lastReading = 0;
};

// The frame with its checksum: the module's answers as the test writes them.
QByteArray WithChecksum(const QByteArray& bytes);

// A module that knows one value per register, answers reads with it, and sends a status answer
// in front when statusReturn is set; noise surrounds every answer.
std::function<QByteArray(const QByteArray& frame)> OneValueModule(bool statusReturn,
                                                                  const QByteArray& noise = {});
