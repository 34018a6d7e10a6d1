// RFC 2217 against access servers that behave otherwise than ser2net: one of the test's own on
// 127.0.0.1 that refuses, stays silent, answers other values, closes, or breaks the protocol.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "serial/CComPort.h"
#include "support/LoopbackListener.h"
#include "support/QtTestApp.h"
#include "support/RxRecorder.h"
#include "support/TempPortMap.h"

namespace {

using testing_support::WaitUntil;
using Bytes = std::vector<uint8_t>;

// Telnet's command bytes. IAC introduces each command, so a data byte of 255 has to be sent twice.
constexpr uint8_t IAC = 255, DONT = 254, DO = 253, WONT = 252, WILL = 251, SB = 250, NOP = 241,
                  SE = 240;
constexpr uint8_t kBinary = 0, kComPort = 44;
// The second half of the stream test also spells this number out in the file name COM170; the two
// must change together.
constexpr int kPort = 170;

enum class Behaviour {
    Accepts,            // as ser2net does, then sends data mixed with notifications
    RefusesComPort,     // DONT COM-PORT-OPTION
    RefusesBinary,      // WONT BINARY
    ChangesDataSize,    // answers SET-DATASIZE with 8 whatever was asked
    SilentAboutParity,  // never answers SET-PARITY
    SaysBusyAndCloses,  // a second user's welcome
    ClosesAtOnce,       // accepts and closes without a word
    CompressesAtOnce,   // starts compression right after the settings
    CompressesLater,    // starts compression when the first data comes
};

// One connection's server, on a thread: a minimal telnet reader of its own, so that it knows
// nothing of the code under test.
class AccessServer {
public:
    // The thread starts in the constructor's body, when all members, m_stop among them, are
    // already built. As an initializer it could run before members declared later exist.
    explicit AccessServer(Behaviour behaviour) : m_behaviour(behaviour), m_listener(1) {
        m_thread = std::thread([this] { Serve(); });
    }
    // The flag has to be raised before the join, since the thread looks at it to leave its waits;
    // the other way round, the join could wait forever.
    ~AccessServer() {
        m_stop = true;
        m_thread.join();
    }
    QString Url() const { return m_listener.Url("rfc2217"); }

private:
    // Polls in slices of 20 ms so that a stop is noticed soon even if the client sends nothing. A
    // closed connection also counts as readable; recv then returns 0 and ends the loop in Serve.
    bool WaitReadable(int fd) {
        while (!m_stop) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0) {
                return true;
            }
        }
        return false;
    }
    // The client may hang up while answers are still being sent. MSG_NOSIGNAL turns that into an
    // ignored error, where SIGPIPE would end the whole test program.
    void Send(const uint8_t* bytes, size_t count) {
        (void)::send(m_client, bytes, count, MSG_NOSIGNAL);
    }
    void Send(std::initializer_list<uint8_t> bytes) { Send(bytes.begin(), bytes.size()); }
    void Send(const Bytes& bytes) { Send(bytes.data(), bytes.size()); }

    // Runs on the server's thread and handles a single connection. The busy and the closing server
    // skip the reading loop and go straight to the close; the others answer until the client hangs
    // up or the test stops them.
    void Serve() {
        m_client = m_listener.Accept(m_stop);
        if (m_client < 0) {
            return;
        }
        if (m_behaviour == Behaviour::SaysBusyAndCloses) {
            const char words[] = "Sorry, the port is busy\r\n";
            // The - 1 leaves out the string's terminating zero, which would otherwise go over the
            // line as one more byte.
            Send(reinterpret_cast<const uint8_t*>(words), sizeof words - 1);
        }
        if (m_behaviour != Behaviour::SaysBusyAndCloses && m_behaviour != Behaviour::ClosesAtOnce) {
            // Lives across reads because TCP may cut a sequence anywhere. Answer removes what it
            // has handled and leaves an unfinished tail to be completed by the next recv.
            Bytes in;
            uint8_t buffer[4096];
            while (WaitReadable(m_client)) {
                const ssize_t n = ::recv(m_client, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    break;
                }
                in.insert(in.end(), buffer, buffer + n);
                Answer(in);
            }
        }
        ::close(m_client);
    }

    // Takes the complete sequences off the front of in and answers them.
    void Answer(Bytes& in) {
        size_t at = 0;
        while (at < in.size()) {
            if (in[at] != IAC) {
                OnData();
                ++at;
                continue;
            }
            // A negotiation takes three bytes, but a doubled IAC is complete with two. So FF FB
            // alone waits for its option byte, while FF FF goes on at once.
            if (at + 2 >= in.size() && !(at + 1 < in.size() && in[at + 1] == IAC)) {
                break;
            }
            const uint8_t command = in[at + 1];
            if (command == IAC) {
                at += 2;
            } else if (command == SB) {
                // Collects what lies between the option byte and IAC SE, turning a doubled IAC
                // back into one byte. The test's rate 0x1C2FF ends in FF, which arrives as FF FF:
                // one byte is stored and end moves on by two.
                Bytes payload;
                size_t end = at + 3;
                while (end + 1 < in.size() && !(in[end] == IAC && in[end + 1] == SE)) {
                    payload.push_back(in[end]);
                    end += in[end] == IAC ? 2 : 1;
                }
                // IAC SE has not come yet. at still points to the start of the sequence, so the
                // whole of it is read again when more bytes are there.
                if (end + 1 >= in.size()) {
                    break;
                }
                if (in[at + 2] == kComPort) {
                    OnSetting(payload);
                }
                at = end + 2;
            } else {
                OnNegotiation(command, in[at + 2]);
                at += 3;
            }
        }
        in.erase(in.begin(), in.begin() + static_cast<ptrdiff_t>(at));
    }

    // Answers offers and requests only. WONT and DONT get no reply, which keeps the two sides from
    // confirming each other endlessly.
    void OnNegotiation(uint8_t command, uint8_t option) {
        if (command == WILL) {
            const bool refuse = m_behaviour == Behaviour::RefusesComPort && option == kComPort;
            Send({IAC, refuse ? DONT : DO, option});
        } else if (command == DO) {
            const bool refuse = m_behaviour == Behaviour::RefusesBinary && option == kBinary;
            Send({IAC, refuse ? WONT : WILL, option});
        }
        // Sent right behind the DO, so the client receives data while it is still negotiating. It
        // has to keep "early" for the window and drop the notification that follows.
        if (command == WILL && option == kComPort && m_behaviour == Behaviour::Accepts) {
            // The device spoke before the settings came: nothing of it may be lost.
            Send({'e', 'a', 'r', 'l', 'y', IAC, SB, kComPort, 107, 0x30, IAC, SE});
        }
    }

    // Takes the payload by value, since one behaviour changes it before it is echoed. Its first
    // byte is the command and the rest is the value.
    void OnSetting(Bytes payload) {
        if (payload.empty()) {
            return;
        }
        const uint8_t command = payload[0];
        if (m_behaviour == Behaviour::SilentAboutParity && command == 3) {
            return;
        }
        // The test asks for 7 data bits, so an answer of 8 is a real change that the client must
        // notice.
        if (m_behaviour == Behaviour::ChangesDataSize && command == 2) {
            payload[1] = 8;
        }
        // An answer carries the client's command plus 100, so SET-DATASIZE, 2, comes back as 102.
        // The value is echoed with each 0xFF doubled; left single, the last byte of the rate
        // 0x1C2FF would be read as the start of a command.
        Bytes answer = {IAC, SB, kComPort, static_cast<uint8_t>(command + 100)};
        for (size_t i = 1; i < payload.size(); ++i) {
            answer.push_back(payload[i]);
            if (payload[i] == IAC) {
                answer.push_back(IAC);
            }
        }
        answer.insert(answer.end(), {IAC, SE});
        Send(answer);
        // Command 4, the stop bits, is taken as the last of the settings. Of these bytes only a,
        // b, c, one 0xFF and d are data; the notification and the NOP must vanish, and the doubled
        // IAC must shrink to one byte.
        if (command == 4 && m_behaviour == Behaviour::Accepts) {
            Send({'a', IAC, SB, kComPort, 106, 0x60, IAC, SE, 'b', IAC, NOP, 'c', IAC, IAC, 'd'});
        }
        // The two z stand for compressed bytes that the client can't read. It has to give up at
        // the start of compression and not pass them on as data.
        if (command == 4 && m_behaviour == Behaviour::CompressesAtOnce) {
            Send({IAC, SB, 86, IAC, SE, 'z', 'z'});
        }
    }

    void OnData() {
        // Called for every data byte, so the flag limits the announcement to the first one.
        if (m_behaviour == Behaviour::CompressesLater && !m_bCompressed) {
            Send({'o', 'k', IAC, SB, 86, IAC, SE, 'z', 'z'});
            m_bCompressed = true;
        }
    }

    Behaviour m_behaviour;
    LoopbackListener m_listener;
    // Like m_bCompressed, used by the server's thread alone and so needs no lock. m_stop is
    // written by the test's thread and is atomic for that reason.
    int m_client = -1;
    bool m_bCompressed = false;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The refusal cases rely on these values: 7 data bits differ from the 8 one server insists on, and
// the parity must turn up as "SET-PARITY Even" in the error.
PortSettings Settings() {
    return PortSettings{kPort, 7, EVENPARITY, ONESTOPBIT, 0x1C2FF};  // a rate with 0xFF in it
}

// The subject only has to occur in the error's subject, so an empty one demands nothing. The
// answer must match exactly, so an empty one demands that none was recorded.
struct Refusal {
    const char* name;
    Behaviour behaviour;
    PortError::Kind kind;
    const char* subject;
    const char* answer;
};

class Rfc2217RefusalTest : public testing::TestWithParam<Refusal> {};

// The server is declared before the port and so outlives it: the port is gone before the server's
// thread is stopped and joined. The last two checks tie the user's text to the error, as it must
// name both the address and the subject.
TEST_P(Rfc2217RefusalTest, OpenFailsWithTheReason) {
    const Refusal& c = GetParam();
    TempPortMap map;
    AccessServer server(c.behaviour);
    map.Pin(kPort, server.Url());
    CComPort port;
    EXPECT_EQ(port.Open(nullptr, Settings()), 0);
    EXPECT_FALSE(port.IsOpen());
    const PortError& error = port.LastError();
    EXPECT_EQ(error.kind, c.kind);
    EXPECT_EQ(error.device, server.Url());
    EXPECT_TRUE(error.subject.contains(QString::fromUtf8(c.subject)))
        << error.subject.toStdString();
    EXPECT_EQ(error.answer, QString::fromUtf8(c.answer));
    const QString reason = DescribePortError(error);
    EXPECT_TRUE(reason.contains(server.Url())) << reason.toStdString();
    EXPECT_TRUE(reason.contains(error.subject)) << reason.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Servers, Rfc2217RefusalTest,
    testing::Values(Refusal{"RefusesComPort", Behaviour::RefusesComPort,
                            PortError::Kind::OptionRefused, "COM-PORT-OPTION", ""},
                    Refusal{"RefusesBinary", Behaviour::RefusesBinary,
                            PortError::Kind::OptionRefused, "BINARY", ""},
                    Refusal{"ChangesDataSize", Behaviour::ChangesDataSize,
                            PortError::Kind::SettingChanged, "SET-DATASIZE 7", "8"},
                    Refusal{"SilentAboutParity", Behaviour::SilentAboutParity,
                            PortError::Kind::NoAnswer, "SET-PARITY Even", ""},
                    Refusal{"SaysBusyAndCloses", Behaviour::SaysBusyAndCloses,
                            PortError::Kind::ServerBusy, "", "Sorry, the port is busy"},
                    Refusal{"ClosesAtOnce", Behaviour::ClosesAtOnce, PortError::Kind::ServerClosed,
                            "", ""},
                    Refusal{"CompressesAtOnce", Behaviour::CompressesAtOnce,
                            PortError::Kind::ProtocolError, "", ""}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// The first half checks that data comes through whole and in order, with no protocol bytes in it.
// The second has the server break the protocol on an open connection and follows how the window
// learns of it.
TEST(Rfc2217Stream, OnlyDataArrivesEarlyBytesFirstAndABreachEndsTheConnection) {
    TempPortMap map;
    {
        AccessServer server(Behaviour::Accepts);
        map.Pin(kPort, server.Url());
        RxRecorder window;
        CComPort port;
        ASSERT_EQ(port.Open(&window, Settings()), 1)
            << DescribePortError(port.LastError()).toStdString();
        port.StartReceiveThread();
        // The literal is split because a hex escape takes in every hex digit after it, and d is
        // one. Joined, it would read as \xFFd, a single value too big for a byte. The expected
        // length is 8 + 1 + 1 = 10.
        const QByteArray expected(
            "earlyabc\xFF"
            "d");
        // Waits for at least the expected length, so surplus bytes that have arrived by then make
        // the comparison fail instead of passing unseen.
        ASSERT_TRUE(WaitUntil([&] { return window.Received().size() >= expected.size(); }));
        EXPECT_TRUE(window.Received() == expected) << window.Received().toHex().toStdString();
    }
    // Each server has its own address, so the first one's pin is removed before the same port
    // number is pinned to the second.
    QFile::remove(map.MapDir() + "/COM170");
    AccessServer server(Behaviour::CompressesLater);
    map.Pin(kPort, server.Url());
    RxRecorder window;
    CComPort port;
    ASSERT_EQ(port.Open(&window, Settings()), 1)
        << DescribePortError(port.LastError()).toStdString();
    port.StartReceiveThread();
    // A single byte is enough to set the server off: it answers "ok" and then starts compression.
    const uint8_t go = 'g';
    ASSERT_EQ(port.Write(&go, 1), 1);
    ASSERT_TRUE(WaitUntil([&] { return window.LineLostNotices() == 1; }));
    // Data from before the breach still reaches the window, while the two z behind it do not.
    EXPECT_TRUE(window.Received() == "ok") << window.Received().toStdString();
    // The window is told the cause, EPROTO, while the port itself files the end of an open
    // connection under LinkLost.
    EXPECT_EQ(window.LineLostError(), EPROTO);
    EXPECT_EQ(port.LastError().kind, PortError::Kind::LinkLost);
}

TEST(NetworkConnect, AHostThatTakesNoConnectionTimesOut) {
    // A listener whose queue is full: the kernel drops further connection requests unanswered,
    // as a host behind a firewall that drops them does.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port number stays 0, so the kernel picks a free one at bind. getsockname then writes it
    // back into address, where the filler's connect and the pin take it from.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    // Linux still queues one connection with a backlog of 0. This one takes the place and is never
    // accepted, so the port's own attempt finds the queue full.
    const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    TempPortMap map;
    map.Pin(kPort, QStringLiteral("tcp://127.0.0.1:%1").arg(ntohs(address.sin_port)));
    CComPort port;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port.Open(nullptr, Settings()), 0);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(port.LastError().kind, PortError::Kind::TimedOut);
    // The bounds frame a timeout of about five seconds. The lower one shows that the port did wait
    // and was not refused at once; the upper one leaves room for a slow machine.
    EXPECT_GE(took, std::chrono::milliseconds(4900));
    EXPECT_LT(took, std::chrono::seconds(7));
    ::close(filler);
    ::close(listener);
}

}  // namespace
