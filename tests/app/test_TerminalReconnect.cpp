// Line > Reconnect Automatically on the real window and real pseudo-terminals: a lost device is
// waited for without a box (a line in the RX pane, the status row says so, Disconnect ends the
// wait) and opened again when its pin leads to a device again, keeping what the device sent the
// moment it came back; SEND says once that the port is away. Many losses and returns leave no
// descriptor, thread or memory behind. The rule of which device counts as the same one is
// PortReturn's (tests/serial/test_PortReturn.cpp).

#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <memory>

#include "TerminalFixture.h"
#include "app/LineMenu.h"
#include "serial/PortDirectory.h"
#include "support/ProcessFigures.h"

namespace {

using testing_support::WaitUntil;

// Descriptors of this process but those of Qt's global thread pool, which paints images on
// threads it keeps for half a minute and more as painting asks for them (an eventfd each).
int DescriptorsOutsideQtPool() {
    return testing_support::OpenDescriptors() -
           (testing_support::ThreadCount() - testing_support::ThreadCountOutsideQtPool());
}

class TerminalReconnectTest : public TerminalFixture {
protected:
    void SetUp() override {
        TerminalFixture::SetUp();
        QAction* item = nullptr;
        for (QAction* action : State().m_pLineMenu->Menu()->actions()) {
            if (action->text() == QStringLiteral("Reconnect Automatically")) {
                item = action;
            }
        }
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->isChecked());  // off unless the user turns it on
        item->trigger();
        ASSERT_TRUE(State().m_pLineMenu->Reconnect());
        ConnectToPty();
        m_pty.CloseSlave();
    }
    // The user points the pin elsewhere (the old link replaced at once).
    void RePin(const QString& device) {
        ASSERT_TRUE(PortDirectory::Pin(m_map->MapDir(), kPort, device));
    }
    QString Status(int id) const { return m_dlg->GetDlgItemText(id); }
    bool Waiting() const { return Status(IDC_STATUS_PORT) == QStringLiteral("Waiting…"); }
    // The device goes: the far end of the line hangs up, and its pin goes with it, as the module
    // simulator's does (a pin left to a pseudo-terminal's number would take whichever terminal
    // gets that number next, even while it is still being made).
    void LoseDevice(PtyPair& device) {
        device.CloseMaster();
        QFile::remove(m_map->MapDir() + QStringLiteral("/COM%1").arg(kPort));
        ASSERT_TRUE(WaitUntil([&] { return Waiting(); }))
            << "still connected to " << State().m_port.DevicePath().toStdString();
    }
    // The device is back on a new pseudo-terminal, the pin pointing to it, and says first.
    std::unique_ptr<PtyPair> ReturnDevice(const QByteArray& first) {
        auto device = std::make_unique<PtyPair>();
        device->CloseSlave();
        if (!first.isEmpty()) {
            EXPECT_TRUE(device->WriteAll(first));
        }
        RePin(device->SlavePath());
        EXPECT_TRUE(WaitUntil([&] { return State().m_bConnected.load() == 1; }));
        return device;
    }
};

TEST_F(TerminalReconnectTest, ALostDeviceIsWaitedForAndItsFirstBytesAfterItsReturnAreShown) {
    Receive(QByteArray("\x01\x02"));
    ASSERT_NO_FATAL_FAILURE(LoseDevice(m_pty));
    EXPECT_TRUE(m_boxes->Boxes().empty());
    EXPECT_EQ(State().m_bConnected.load(), 0);
    EXPECT_EQ(Status(IDC_CONNECTION), QStringLiteral("Disconnect"));
    EXPECT_EQ(Status(IDC_STATUS_SPARE), QStringLiteral("Waiting for COM 7 to come back"));
    const QRegularExpression lost(QStringLiteral(
        "^01 02 \\n\\[port lost \\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d: [^\\]\\n]+\\]\\n$"));
    EXPECT_TRUE(lost.match(State().m_rxView.Text()).hasMatch())
        << State().m_rxView.Text().toStdString();

    // SEND goes nowhere and says so once.
    m_dlg->Item<QPushButton>(IDC_SEND)->click();
    m_dlg->Item<QPushButton>(IDC_SEND)->click();
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(m_boxes->Boxes()[0].text,
              QStringLiteral("COM 7 is away. Nothing is sent until it is back; the window is "
                             "waiting for it."));

    // A device that writes 4 KiB the moment its node is there: all of it is shown.
    QByteArray banner(4096, '\0');
    for (int i = 0; i < banner.size(); ++i) {
        banner[i] = static_cast<char>(i * 7);
    }
    const std::unique_ptr<PtyPair> back = ReturnDevice(banner);
    QString hex;
    for (const char c : banner) {
        hex +=
            QStringLiteral("%1 ").arg(static_cast<uint8_t>(c), 2, 16, QLatin1Char('0')).toUpper();
    }
    ASSERT_TRUE(WaitUntil([&] { return State().m_rxView.Text().endsWith(hex); }))
        << State().m_rxView.Text().right(200).toStdString();
    const QString text = State().m_rxView.Text();
    const QRegularExpression returned(
        QStringLiteral("\\n\\[port back \\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d\\]\\n") +
        QRegularExpression::escape(hex) + QStringLiteral("$"));
    EXPECT_TRUE(returned.match(text).hasMatch()) << text.right(300).toStdString();
    EXPECT_EQ(Status(IDC_STATUS_PORT), QStringLiteral("COM 7"));
    // What the device is, as the port list names it, beside the design's "COM 7".
    EXPECT_EQ(m_dlg->GetDlgItem(IDC_STATUS_PORT)->toolTip(),
              QStringLiteral("COM7 \u2014 pts/") + QFileInfo(back->SlavePath()).fileName());
    EXPECT_EQ(Status(IDC_STATUS_SPARE), QString());
    EXPECT_EQ(m_boxes->Boxes().size(), 1u);

    // The connection is whole again: what is sent reaches the returned device.
    m_dlg->Item<CHexAsciiEdit>(IDC_TX_EDIT)->setText(QStringLiteral("41 42"));
    m_dlg->Item<QPushButton>(IDC_SEND)->click();
    EXPECT_EQ(back->ReadExactly(2), QByteArray("AB"));
}

TEST_F(TerminalReconnectTest, ADeviceThatCannotBeOpenedYetIsTriedAgainUntilItCan) {
    ASSERT_NO_FATAL_FAILURE(LoseDevice(m_pty));
    // The pin leads to something that is there but no tty (a node udev has not handed over
    // yet fails its open the same way): tried again, the wait goes on.
    const QString notYet = m_map->MapDir() + QStringLiteral("/not-a-tty");
    QFile file(notYet);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    RePin(notYet);
    QElapsedTimer clock;
    clock.start();
    WaitUntil([&] { return clock.elapsed() >= 300; });
    EXPECT_TRUE(Waiting());
    EXPECT_EQ(State().m_bConnected.load(), 0);
    const std::unique_ptr<PtyPair> back = ReturnDevice({});
    EXPECT_TRUE(m_boxes->Boxes().empty());
}

TEST_F(TerminalReconnectTest, DisconnectEndsTheWaitAndTheReturnIsNotTaken) {
    ASSERT_NO_FATAL_FAILURE(LoseDevice(m_pty));
    m_dlg->Item<QPushButton>(IDC_CONNECTION)->click();
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(m_boxes->Boxes()[0].text, QStringLiteral("시리얼 통신 해제에 성공하였습니다."));
    EXPECT_EQ(Status(IDC_CONNECTION), QStringLiteral("Connection"));
    EXPECT_EQ(Status(IDC_STATUS_PORT), QStringLiteral("Port Closed"));
    PtyPair back;
    RePin(back.SlavePath());
    QElapsedTimer clock;
    clock.start();
    WaitUntil([&] { return clock.elapsed() >= 500; });
    EXPECT_EQ(State().m_bConnected.load(), 0);
    EXPECT_FALSE(State().m_port.IsOpen());
}

TEST_F(TerminalReconnectTest, ManyLossesAndReturnsLeaveNothingBehind) {
    std::unique_ptr<PtyPair> device;
    auto cycle = [&] {
        ASSERT_NO_FATAL_FAILURE(LoseDevice(device ? *device : m_pty));
        device = ReturnDevice(QByteArray("x"));
        ASSERT_EQ(State().m_bConnected.load(), 1);
    };
    for (int i = 0; i < 50; ++i) {  // warm-up: the pane, the log of events, the allocator
        ASSERT_NO_FATAL_FAILURE(cycle());
    }
    State().m_rxView.OnClear();
    const int descriptors = DescriptorsOutsideQtPool();

    const int threads = testing_support::ThreadCountOutsideQtPool();
    const uint64_t heap = testing_support::HeapInUse();
    for (int i = 0; i < 1000; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NO_FATAL_FAILURE(cycle());
        if (i % 100 == 0) {
            State().m_rxView.OnClear();  // the pane's own text is not what is counted
        }
    }
    State().m_rxView.OnClear();
    EXPECT_EQ(DescriptorsOutsideQtPool(), descriptors);

    EXPECT_LE(testing_support::ThreadCountOutsideQtPool(), threads);
    // 1000 cycles: a leak of 256 bytes a cycle shows; the allocator's own noise does not.
    EXPECT_LT(testing_support::HeapInUse(), heap + 256 * 1000)
        << "grew by " << (testing_support::HeapInUse() - heap) << " bytes";
    EXPECT_TRUE(m_boxes->Boxes().empty());
}

}  // namespace
