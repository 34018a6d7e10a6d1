// The Wireless UART window with the main window: closing it and reopening it from the Tools
// menu, and its frames on the main window's transmit path. What the window does on its own
// (texts, buttons, keys, screen readers, refusals) is tested on a fake link in
// tests/wireless/test_WirelessUartDlg.cpp.

#include <QTest>

#include "WirelessFixture.h"
#include "support/ByteList.h"

using namespace platform;
using testing_support::Bytes;
using testing_support::WaitUntil;

namespace {

using WirelessWindowTest = WirelessFixture;

}  // namespace

TEST_F(WirelessWindowTest, CloseEscapeAndTheCloseBoxEndTheWindowAndReopeningStartsAfresh) {
    const std::function<void(CWirelessUartDlg&)> ways[] = {
        [this](CWirelessUartDlg&) { Click(IDCANCEL); },
        [](CWirelessUartDlg& wl) {
            // Escape goes to a button here because a write field keeps the key to itself and the
            // window stays open.
            QTest::keyClick(wl.GetDlgItem(IDC_CHANNEL_READ), Qt::Key_Escape);
        },
        [](CWirelessUartDlg& wl) { wl.close(); },
    };
    for (const auto& close : ways) {
        ASSERT_TRUE(OpenWireless());
        SetText(IDC_CHANNEL_EDIT, "2A");
        m_wl->SetDlgItemText(IDC_CHANNEL_SHOW, "2A ");
        // A QPointer turns null when its object is deleted, so the test can ask whether the window
        // still exists without touching freed memory.
        QPointer<CWirelessUartDlg> closing(m_wl);
        close(*m_wl);
        EXPECT_EQ(State().m_pWirelessDlg, nullptr);
        // A window that deletes itself later does so through a DeferredDelete event. Asking for
        // that event type delivers it at once, where it would otherwise wait for control to return
        // to the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(closing.isNull());  // it deleted itself
        ASSERT_TRUE(OpenWireless());
        EXPECT_EQ(Text(IDC_CHANNEL_EDIT), "19");
        EXPECT_EQ(Text(IDC_CHANNEL_SHOW), "");
        // The reopened window is removed too, and the wait makes sure that the next way of closing
        // starts with none open.
        m_wl->DestroyWindow();
        ASSERT_TRUE(WaitUntil([&] { return State().m_pWirelessDlg == nullptr; }));
    }
}

TEST_F(WirelessWindowTest, EnableReadWriteSendsTheCodeOfTheSettingsFileAsItStands) {
    ConnectToPty();
    ASSERT_TRUE(OpenWireless());
    Click(IDC_ENABLE_READ_WRITE);
    // The eight bytes go out bare, with no register byte in front and no checksum behind, unlike
    // the register frames. No answer is awaited either, as the state is idle straight afterwards.
    EXPECT_EQ(m_pty.ReadExactly(8), Bytes({0x5A, 0xA5, 0xC3, 0x3C, 0x01, 0x02, 0x03, 0x04}));
    EXPECT_TRUE(m_boxes->Boxes().empty());
    EXPECT_EQ(m_wl->ProtocolState(), STATE_IDLE);
    // The hand-over went through the transmit path: HEX notation, echoed in the TX pane.
    EXPECT_EQ(State().m_nTxMode, 1);
    EXPECT_EQ(State().m_txView.Text(), "5A A5 C3 3C 01 02 03 04 ");
}
