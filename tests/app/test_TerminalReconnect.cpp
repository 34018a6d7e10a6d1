// Line > Reconnect Automatically on the real window and real pseudo-terminals: a lost device is
// waited for without a box (a line in the RX pane, the status row says so, Disconnect ends the
// wait) and opened again when its pin leads to a device again, keeping what the device sent the
// moment it came back; SEND says once that the port is away. Many losses and returns leave no
// descriptor, thread or memory behind. The rule of which device counts as the same one is
// PortReturn's (tests/serial/test_PortReturn.cpp).

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QAction>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <atomic>
#include <memory>
#include <thread>

#include "TerminalFixture.h"
#include "app/LineMenu.h"
#include "serial/PortDirectory.h"
#include "support/ProcessFigures.h"
#include "support/Ser2netServer.h"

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
    EXPECT_EQ(Status(IDC_STATUS_SPARE), QStringLiteral("COM 7 is gone"));
    const auto* spare = m_dlg->Item<QLineEdit>(IDC_STATUS_SPARE);
    EXPECT_LE(spare->fontMetrics().horizontalAdvance(QStringLiteral("COM 255 is gone")),
              spare->contentsRect().width() - 4)
        << "the field shows the whole text";
    const QRegularExpression lost(QStringLiteral(
        "^01 02 \\n\\[port lost \\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d: [^\\]\\n]+\\]\\n$"));
    EXPECT_TRUE(lost.match(State().m_rxView.Text()).hasMatch())
        << State().m_rxView.Text().toStdString();

    // SEND goes nowhere and says so once.
    m_dlg->Item<QPushButton>(IDC_SEND)->click();
    m_dlg->Item<QPushButton>(IDC_SEND)->click();
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(m_boxes->Boxes()[0].text,
              QStringLiteral("COM 7 is gone. Nothing is sent until it is back; the window waits "
                             "for it."));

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

// A raw TCP server on 127.0.0.1 that takes one client, greets it and holds the connection
// until it is closed (the server going away); a second one can listen on the same port later,
// as a restarted ser2net does.
class RestartingServer {
public:
    explicit RestartingServer(uint16_t port = 0) {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        EXPECT_EQ(::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(m_listen, 4), 0);
        socklen_t length = sizeof address;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~RestartingServer() { Close(); }
    uint16_t Port() const { return m_port; }
    QString Url() const { return QStringLiteral("tcp://127.0.0.1:%1").arg(m_port); }
    // Greets the next client on a thread of its own.
    void Serve(const QByteArray& greeting) {
        m_thread = std::thread([this, greeting] {
            pollfd wait{m_listen, POLLIN, 0};
            while (!m_bStop && ::poll(&wait, 1, 20) == 0) {
            }
            if (m_bStop) {
                return;
            }
            m_client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            (void)::send(m_client, greeting.constData(), greeting.size(), MSG_NOSIGNAL);
        });
    }
    bool HasClient() const { return m_client >= 0; }
    void Close() {
        m_bStop = true;
        if (m_thread.joinable()) {
            m_thread.join();
        }
        if (m_client >= 0) {
            ::close(m_client.exchange(-1));
        }
        if (m_listen >= 0) {
            ::close(m_listen);
            m_listen = -1;
        }
    }

private:
    int m_listen = -1;
    std::atomic<int> m_client{-1};
    uint16_t m_port = 0;
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};

class NetworkReconnectTest : public TerminalFixture {
protected:
    void SetUp() override {
        TerminalFixture::SetUp();
        for (QAction* action : State().m_pLineMenu->Menu()->actions()) {
            if (action->text() == QStringLiteral("Reconnect Automatically")) {
                action->trigger();
            }
        }
        ASSERT_TRUE(State().m_pLineMenu->Reconnect());
    }
    bool Waiting() const {
        return m_dlg->GetDlgItemText(IDC_STATUS_PORT) == QStringLiteral("Waiting…");
    }
};

TEST_F(NetworkReconnectTest, AServerThatRestartsIsConnectedAgainAfterAGrowingPause) {
    auto server = std::make_unique<RestartingServer>();
    const uint16_t port = server->Port();
    ASSERT_TRUE(PortDirectory::Pin(m_map->MapDir(), 30, server->Url()));
    server->Serve("hello");
    RunConnection(30);
    ASSERT_EQ(State().m_bConnected.load(), 1);
    ASSERT_TRUE(RxPaneShows(QStringLiteral("68 65 6C 6C 6F ")));
    m_boxes->Clear();

    server.reset();  // the server goes away
    ASSERT_TRUE(WaitUntil([&] { return Waiting(); }));
    EXPECT_TRUE(m_boxes->Boxes().empty());
    // Nobody listens for a while: the window tries, fails without a word, and waits longer.
    QElapsedTimer clock;
    clock.start();
    WaitUntil([&] { return clock.elapsed() >= 1200; });
    EXPECT_EQ(State().m_bConnected.load(), 0);
    EXPECT_TRUE(m_boxes->Boxes().empty());

    RestartingServer again(port);
    again.Serve("again");
    ASSERT_TRUE(
        WaitUntil([&] { return State().m_bConnected.load() == 1; }, std::chrono::seconds(8)));
    ASSERT_TRUE(WaitUntil([&] { return State().m_rxView.Text().endsWith("61 67 61 69 6E "); }));
    EXPECT_TRUE(State().m_rxView.Text().contains(QStringLiteral("]\n[port back ")));
    EXPECT_TRUE(m_boxes->Boxes().empty());
}

// ser2net itself killed and started again on the same ports, its device on a pseudo-terminal:
// the window waits, connects again over RFC 2217, and the device's bytes arrive.
TEST_F(NetworkReconnectTest, Ser2netKilledAndStartedAgainIsConnectedAgain) {
    PtyPair device;
    Ser2netServer ser2net(device.SlavePath());
    ASSERT_TRUE(ser2net.Started());
    ASSERT_TRUE(PortDirectory::Pin(m_map->MapDir(), 31, ser2net.Rfc2217Url()));
    RunConnection(31);
    ASSERT_EQ(State().m_bConnected.load(), 1);
    m_boxes->Clear();

    ser2net.Kill();
    ASSERT_TRUE(WaitUntil([&] { return Waiting(); }));
    EXPECT_TRUE(m_boxes->Boxes().empty());
    ASSERT_TRUE(ser2net.Restart(device.SlavePath()));
    ASSERT_TRUE(
        WaitUntil([&] { return State().m_bConnected.load() == 1; }, std::chrono::seconds(10)));
    // Once ser2net has the device open again, what it sends reaches the pane.
    ASSERT_TRUE(WaitUntil(
        [&] {
            device.WriteAll(QByteArray("\x5A"));
            return State().m_rxView.Text().endsWith(QStringLiteral("5A "));
        },
        std::chrono::seconds(5)));
    EXPECT_TRUE(State().m_rxView.Text().contains(QStringLiteral("[port back ")));
    EXPECT_TRUE(m_boxes->Boxes().empty()) << m_boxes->Boxes()[0].text.toStdString();
}

}  // namespace
