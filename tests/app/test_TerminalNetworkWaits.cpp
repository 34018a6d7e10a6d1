// The main window never waits for a network server. A connect to an rfc2217:// or tcp:// port
// runs while the window answers: the status row says it is connecting and the Connection button
// reads Cancel, which ends the attempt with nothing left behind; closing the window ends it too.
// A line command to a server that never answers or refuses is given without a wait, and the Line
// menu then shows the state the line is in. The measure throughout is the lateness of the window's
// event loop (a 10 ms timer). Which commands go on the wire is in test_TerminalLine.cpp; the
// port's own opening and line control in tests/serial.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <chrono>

#include "TerminalFixture.h"
#include "app/LineMenu.h"
#include "support/EventLoopLateness.h"
#include "support/FloodServer.h"
#include "support/ProcessFigures.h"
#include "support/Rfc2217RecordingServer.h"

using namespace std::chrono_literals;
using testing_support::WaitUntil;

namespace {

constexpr int kNetworkPort = 8;
constexpr auto kMostLate = 100ms;

// A listener whose queue is full: the kernel leaves further connection requests unanswered, as a
// host behind a firewall that drops them does (the SYN goes unanswered).
class FullListener {
public:
    FullListener() {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(m_listener, 0), 0);
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_EQ(::connect(m_filler, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    ~FullListener() {
        ::close(m_filler);
        ::close(m_listener);
    }
    FullListener(const FullListener&) = delete;
    FullListener& operator=(const FullListener&) = delete;

    QString Url() const { return QStringLiteral("rfc2217://127.0.0.1:%1").arg(m_port); }

private:
    int m_listener = -1;
    int m_filler = -1;
    int m_port = 0;
};

// What each descriptor of the process is, for the message of a test that finds one too many.
std::string DescriptorList() {
    std::string list;
    for (const QFileInfo& entry :
         QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System)) {
        list += entry.fileName().toStdString() + "=" + entry.symLinkTarget().toStdString() + " ";
    }
    return list;
}

int PoolThreads() {
    return testing_support::ThreadCount() - testing_support::ThreadCountOutsideQtPool();
}

class TerminalNetworkWaitTest : public TerminalFixture {
protected:
    QString PortField() const { return m_dlg->GetDlgItemText(IDC_STATUS_PORT); }
    QString ConnectionButton() const { return m_dlg->GetDlgItemText(IDC_CONNECTION); }
    void PressConnection() { m_dlg->Item<QPushButton>(IDC_CONNECTION)->click(); }
    // The window as it is before any connection.
    void ExpectClosed() {
        EXPECT_FALSE(State().m_bConnecting);
        EXPECT_EQ(State().m_bConnected.load(), 0);
        EXPECT_FALSE(State().m_port.IsOpen());
        EXPECT_FALSE(State().m_port.IsOpening());
        EXPECT_EQ(PortField(), QStringLiteral("Port Closed"));
        EXPECT_EQ(ConnectionButton(), QStringLiteral("Connection"));
        EXPECT_NE(m_dlg->cursor().shape(), Qt::BusyCursor);
    }
};

// --- connecting --------------------------------------------------------------------------------

struct ConnectCase {
    const char* name;
    bool raw;       // tcp://, else rfc2217://
    bool connects;  // the attempt ends connected, else in the failure box
};

class TerminalConnectWaitTest : public TerminalNetworkWaitTest,
                                public testing::WithParamInterface<ConnectCase> {};

TEST_P(TerminalConnectWaitTest, TheWindowAnswersAndSaysItIsConnectingUntilTheAttemptEnds) {
    const ConnectCase& c = GetParam();
    // A server that takes the connection and then says nothing at all: an RFC 2217 port waits
    // for its negotiation until the time limit, a raw port watches it for a refusal.
    FloodServer server({FloodServer::Answers::Nothing, FloodServer::Flood::Nothing, true});
    m_map->Pin(kNetworkPort, c.raw ? server.RawUrl() : server.Rfc2217Url());
    EventLoopLateness lateness;
    StartConnection(kNetworkPort);
    ASSERT_TRUE(State().m_bConnecting) << "the attempt ended inside the click";
    EXPECT_EQ(PortField(), QStringLiteral("Connecting…"));
    const auto* field = m_dlg->Item<QLineEdit>(IDC_STATUS_PORT);
    EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()),
              field->contentsRect().width() - 4)
        << "the field shows the whole word";
    EXPECT_EQ(ConnectionButton(), QStringLiteral("Cancel"));
    EXPECT_EQ(m_dlg->cursor().shape(), Qt::BusyCursor);
    EXPECT_EQ(State().m_bConnected.load(), 0);

    ASSERT_TRUE(WaitUntil([&] { return !State().m_bConnecting; }, 8s));
    EXPECT_LT(lateness.Worst(), kMostLate);
    std::printf("[ figures  ] %s: the event loop at most %lld ms late\n", c.name,
                static_cast<long long>(lateness.Worst().count()));
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    const QString text = m_boxes->Boxes()[0].text;
    if (c.connects) {
        EXPECT_EQ(State().m_bConnected.load(), 1);
        EXPECT_TRUE(text.startsWith(QStringLiteral("시리얼 통신 연결에 성공하였습니다.")))
            << text.toStdString();
        EXPECT_EQ(PortField(), QStringLiteral("COM %1").arg(kNetworkPort));
        EXPECT_EQ(ConnectionButton(), QStringLiteral("Disconnect"));
        Disconnect();
    } else {
        EXPECT_EQ(State().m_port.LastError().kind, PortError::Kind::NoAnswer);
        EXPECT_EQ(text, QStringLiteral("시리얼 연결에 실패하였습니다.\n") +
                            DescribePortError(State().m_port.LastError()));
        ExpectClosed();
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, TerminalConnectWaitTest,
                         testing::Values(ConnectCase{"Rfc2217NeverAnswers", false, false},
                                         ConnectCase{"RawSaysNothing", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CancelCase {
    const char* name;
    bool synUnanswered;  // else a server that takes the connection and never answers
    bool closeWindow;    // the window is closed, else Cancel is pressed
};

class TerminalCancelConnectTest : public TerminalNetworkWaitTest,
                                  public testing::WithParamInterface<CancelCase> {};

TEST_P(TerminalCancelConnectTest, CancelOrClosingEndsTheAttemptAtOnceAndLeavesNothing) {
    const CancelCase& c = GetParam();
    FloodServer silent({FloodServer::Answers::Nothing, FloodServer::Flood::Nothing, true});
    FullListener full;
    m_map->Pin(kNetworkPort, c.synUnanswered ? full.Url() : silent.Rfc2217Url());
    // What the first Serial Configuration dialog of a process opens for good (fonts, the
    // platform's own descriptors) is no part of the attempt.
    RunConnection(kNetworkPort, {}, /*cancel=*/true);
    const int descriptors = testing_support::OpenDescriptors();
    const std::string before = DescriptorList();
    const int poolThreads = PoolThreads();
    const int threads = testing_support::ThreadCountOutsideQtPool();

    EventLoopLateness lateness;
    StartConnection(kNetworkPort);
    ASSERT_TRUE(State().m_bConnecting);
    if (!c.synUnanswered) {
        // Inside the negotiation's wait, not before the connection.
        ASSERT_TRUE(WaitUntil([&] { return silent.Connections() == 1; }, 3s));
    }
    const auto pressed = std::chrono::steady_clock::now();
    if (c.closeWindow) {
        m_dlg->DestroyWindow();
        m_dlg.reset();
    } else {
        PressConnection();
    }
    const auto took = std::chrono::steady_clock::now() - pressed;
    EXPECT_LT(took, kMostLate);
    EXPECT_LT(lateness.Worst(), kMostLate);
    EXPECT_TRUE(m_boxes->Boxes().empty()) << m_boxes->Boxes()[0].text.toStdString();
    if (!c.closeWindow) {
        ExpectClosed();
    }
    // The socket, the wake-up descriptors and the opening's thread are gone (the name lookup's
    // own thread ends by itself, at once for a numeric address). Qt's global thread pool, which
    // the window's widgets use now and then, holds an eventfd for each of its threads: those
    // come and go with the pool's threads.
    const auto leftOver = [&] {
        return testing_support::OpenDescriptors() - descriptors - (PoolThreads() - poolThreads);
    };
    EXPECT_TRUE(WaitUntil(
        [&] { return leftOver() == 0 && testing_support::ThreadCountOutsideQtPool() == threads; },
        2s))
        << leftOver() << " descriptors more (" << DescriptorList() << "; were " << before << "); "
        << testing_support::ThreadCountOutsideQtPool() << " threads, were " << threads;
    if (!c.closeWindow) {
        // The port is as good as new: the next connection works.
        ConnectToPty();
        EXPECT_EQ(State().m_bConnected.load(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Attempts, TerminalCancelConnectTest,
                         testing::Values(CancelCase{"CancelDuringTheNegotiation", false, false},
                                         CancelCase{"CancelWhileTheSynGoesUnanswered", true, false},
                                         CancelCase{"ClosingDuringTheNegotiation", false, true},
                                         CancelCase{"ClosingWhileTheSynGoesUnanswered", true,
                                                    true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- line commands -----------------------------------------------------------------------------

class TerminalLineWaitTest : public TerminalNetworkWaitTest {
protected:
    void SetUp() override {
        TerminalNetworkWaitTest::SetUp();
        m_map->Pin(kNetworkPort, m_server.Url());
    }
    void ConnectToServer() {
        RunConnection(kNetworkPort);
        ASSERT_EQ(State().m_bConnected.load(), 1);
        // The connection's own commands answered: "Keep device setting" asks what holds the line.
        ASSERT_TRUE(WaitUntil([&] { return !m_server.Commands().empty(); }, 3s));
        m_boxes->Clear();
    }
    QAction* Item(const QString& text) {
        LineMenu& menu = *State().m_pLineMenu;
        for (QAction* action : menu.Menu()->actions()) {
            if (action->text() == text) {
                return action;
            }
            for (QAction* inner : action->menu() ? action->menu()->actions() : QList<QAction*>()) {
                if (inner->text() == text) {
                    return inner;
                }
            }
        }
        ADD_FAILURE() << "no item " << text.toStdString();
        return nullptr;
    }

    Rfc2217RecordingServer m_server;
};

struct LineCase {
    const char* name;
    Rfc2217RecordingServer::Answers answers;
    const char* says;      // in each box
    const char* flowItem;  // the flow control shown after XON/XOFF
};

class TerminalLineOutcomeTest : public TerminalLineWaitTest,
                                public testing::WithParamInterface<LineCase> {};

TEST_P(TerminalLineOutcomeTest, EachCommandIsGivenWithoutAWaitAndTheItemShowsTheLineAfterwards) {
    const LineCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(ConnectToServer());
    m_server.SetAnswers(c.answers);
    // Three commands at once; each outcome comes when the server has answered or its time ran
    // out, one after the other. The clicks themselves keep the choices in the settings file,
    // which is no wait for the server: they are timed apart, against the server's 3 s.
    const auto clicked = std::chrono::steady_clock::now();
    Item(QStringLiteral("DTR"))->trigger();
    EXPECT_FALSE(Item(QStringLiteral("DTR"))->isChecked()) << "what the user asked, meanwhile";
    Item(QStringLiteral("XON/XOFF"))->trigger();
    Item(QStringLiteral("Send Break"))->trigger();
    EXPECT_LT(std::chrono::steady_clock::now() - clicked, 1s);
    EXPECT_FALSE(Item(QStringLiteral("Send Break"))->isEnabled()) << "while the break is asked";
    EventLoopLateness lateness;
    // Unanswered, each waits out its 3 s one after the other (XON/XOFF is two commands): up to
    // 12 s, and more on a loaded machine.
    ASSERT_TRUE(WaitUntil([&] { return m_boxes->Boxes().size() >= 3; }, 25s))
        << m_boxes->Boxes().size() << " boxes";
    EXPECT_LT(lateness.Worst(), kMostLate);
    std::printf("[ figures  ] %s: three commands, the event loop at most %lld ms late\n", c.name,
                static_cast<long long>(lateness.Worst().count()));

    const char* const commands[] = {"SET-CONTROL 9 (DTR OFF)", "SET-CONTROL 2 (XON/XOFF)",
                                    "SET-CONTROL 5 (BREAK ON)"};
    for (size_t i = 0; i < 3; ++i) {
        const QString text = m_boxes->Boxes()[i].text;
        EXPECT_TRUE(text.contains(QString::fromLatin1(commands[i]))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.says))) << text.toStdString();
    }
    // DTR stays raised: the item says so, and the next connection of this run takes it so.
    EXPECT_TRUE(Item(QStringLiteral("DTR"))->isChecked());
    EXPECT_TRUE(State().m_pLineMenu->Dtr());
    EXPECT_TRUE(Item(QString::fromLatin1(c.flowItem))->isChecked()) << c.flowItem;
    EXPECT_TRUE(Item(QStringLiteral("Send Break"))->isEnabled());
    EXPECT_EQ(State().m_bConnected.load(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, TerminalLineOutcomeTest,
    testing::Values(
        // No answer: nothing says the line changed, so it shows what it was.
        LineCase{"NeverAnswers", Rfc2217RecordingServer::Answers::Silent, "did not answer",
                 "Keep device setting"},
        // A refusal says what the line runs: DTR on, no flow control, no break.
        LineCase{"RefusesEveryChange", Rfc2217RecordingServer::Answers::Keep, "refused", "None"}),
    [](const auto& info) { return std::string(info.param.name); });

class TerminalLinePendingTest : public TerminalLineWaitTest,
                                public testing::WithParamInterface<bool> {};

TEST_P(TerminalLinePendingTest, DisconnectOrClosingWhileACommandWaitsEndsItAtOnce) {
    const bool closeWindow = GetParam();
    ASSERT_NO_FATAL_FAILURE(ConnectToServer());
    m_server.SetAnswers(Rfc2217RecordingServer::Answers::Silent);
    m_server.ClearCommands();
    Item(QStringLiteral("DTR"))->trigger();
    ASSERT_TRUE(WaitUntil([&] { return !m_server.Commands().empty(); }, 3s));
    ASSERT_TRUE(testing_support::ThreadCpuNs("veltrix-line").has_value());
    EventLoopLateness lateness;
    if (closeWindow) {
        m_dlg->DestroyWindow();
        m_dlg.reset();
    } else {
        Disconnect();
    }
    EXPECT_LT(lateness.Worst(), kMostLate);
    // The command's thread has ended, and its outcome is no box of a connection that is gone.
    EXPECT_FALSE(testing_support::ThreadCpuNs("veltrix-line").has_value());
    EXPECT_FALSE(WaitUntil(
        [&] {
            for (const auto& box : m_boxes->Boxes()) {
                if (box.text.contains(QStringLiteral("SET-CONTROL"))) {
                    return true;
                }
            }
            return false;
        },
        200ms));
}

INSTANTIATE_TEST_SUITE_P(Ways, TerminalLinePendingTest, testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "ClosingTheWindow" : "Disconnect");
});

}  // namespace
