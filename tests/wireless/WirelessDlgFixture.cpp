/*
 * Gives each test its own settings and message box recorder before a window exists, and destroys
 * the window before releasing them.
 */
#include "WirelessDlgFixture.h"

#include <QCoreApplication>
#include <QTest>

#include "support/QtTestApp.h"

void WirelessDlgFixture::SetUp() {
    testing_support::QtApp();
    m_configHome = std::make_unique<TempPortMap>();
    m_boxes = std::make_unique<platform::MessageBoxRecorder>();
    WriteSettings();
}

void WirelessDlgFixture::TearDown() {
    if (m_opened) {
        m_opened->DestroyWindow();
    }
    // A closed window deletes itself at the next turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_boxes.reset();
    m_configHome.reset();
}

CWirelessUartDlg* WirelessDlgFixture::Open() {
    m_wl = new CWirelessUartDlg(m_link);
    // This guarded pointer turns null when the window is deleted, so TearDown skips a window that
    // is already gone.
    m_opened = m_wl;
    EXPECT_TRUE(m_wl->Create());
    m_wl->show();
    m_wl->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m_wl));
    return m_wl;
}
