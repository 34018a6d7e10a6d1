/*
 * Works the Wireless UART window through its own controls and makes module replies for a fake
 * link. The driving methods reach the window through m_wl, so one must be open before they are
 * called. WriteSettings, WithChecksum and OneValueModule need no window.
 */
#include "WirelessWindowDriver.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSettings>
#include <QTest>

#include "platform/SettingsFile.h"
#include "support/ByteList.h"
#include "wireless/CWirelessUartDlg.h"

const char* const WirelessWindowDriver::kEnableCode = "5A A5 C3 3C 01 02 03 04";

void WirelessWindowDriver::WriteSettings(const QString& enableCode) {
    ASSERT_TRUE(QDir().mkpath(platform::ConfigDir()));
    QSettings settings(platform::SettingsFilePath(), QSettings::IniFormat);
    settings.setValue("wireless/enable_code", enableCode);
    settings.setValue("wireless/default_security_key",
                      "00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF");
}

void WirelessWindowDriver::Click(int id) {
    QWidget* control = m_wl->GetDlgItem(id);
    ASSERT_NE(control, nullptr) << id;
    QTest::mouseClick(control, Qt::LeftButton);
}

QString WirelessWindowDriver::Text(int id) const {
    return m_wl->GetDlgItemText(id);
}

void WirelessWindowDriver::SetText(int id, const QString& text) {
    auto* edit = m_wl->Item<QLineEdit>(id);
    ASSERT_NE(edit, nullptr) << id;
    // keyClicks types at the cursor, so the old text is selected and deleted first or the new text
    // would join it.
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, text);
}

void WirelessWindowDriver::SetWaitMode(int index) {
    m_wl->Item<QComboBox>(IDC_WAIT_STATUS)->setCurrentIndex(index);
}

void WirelessWindowDriver::UseFakeClock() {
    m_nReadings = 0;
    m_wl->SetClock([this] {
        // Time advances by being read, not by waiting: the first kReadingsPerSecond calls give
        // 1000000, the next as many 1000001.
        const std::time_t now = 1000000 + m_nReadings++ / kReadingsPerSecond;
        if (m_nReadings == 1) {
            m_firstReading = now;
        }
        m_lastReading = now;
        return now;
    });
}

// The sum wraps at 256 and goes last: 82 05 00 becomes 82 05 00 87.
QByteArray WithChecksum(const QByteArray& bytes) {
    uint8_t sum = 0;
    for (char byte : bytes) {
        sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(byte));
    }
    return bytes + QByteArray(1, static_cast<char>(sum));
}

std::function<QByteArray(const QByteArray&)> OneValueModule(bool statusReturn,
                                                            const QByteArray& noise) {
    using testing_support::Bytes;
    // Captured by copy, since the returned function outlives the arguments.
    return [=](const QByteArray& frame) {
        const QByteArray status = statusReturn ? noise + Bytes({0x80, 0x00, 0x80}) : QByteArray();
        if (static_cast<uint8_t>(frame[0]) != 0x1F) {
            return status + noise;
        }
        const uint8_t reg = static_cast<uint8_t>(frame[1]);
        // Register 0x31 answers with 16 bytes, A0 to AF; another register answers with its own
        // number and a zero, so 1F 05 brings 82 05 00 87.
        QByteArray value = reg == 0x31 ? QByteArray(16, '\0') : Bytes({reg, 0x00});
        for (int i = 0; i < value.size() && reg == 0x31; ++i) {
            value[i] = static_cast<char>(0xA0 + i);
        }
        return status + noise + WithChecksum(Bytes({0x82}) + value) + noise;
    };
}
