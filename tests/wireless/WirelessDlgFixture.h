#pragma once
// The Wireless UART window alone, offscreen, on a FakeModuleLink: no main window, no port. Every
// message box is recorded and the settings file is the test's own.

#include <gtest/gtest.h>

#include <QPointer>
#include <memory>

#include "FakeModuleLink.h"
#include "WirelessWindowDriver.h"
#include "platform/MessageBoxRecorder.h"
#include "support/TempPortMap.h"
#include "wireless/CWirelessUartDlg.h"

class WirelessDlgFixture : public ::testing::Test, protected WirelessWindowDriver {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new window on the link, shown; the driver's window from now on.
    CWirelessUartDlg* Open();

    // Declared first: the link outlives every window on it.
    FakeModuleLink m_link;
    std::unique_ptr<TempPortMap> m_configHome;  // XDG_CONFIG_HOME of the test's own
    std::unique_ptr<platform::MessageBoxRecorder> m_boxes;

private:
    QPointer<CWirelessUartDlg> m_opened;
};
