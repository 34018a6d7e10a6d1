// A protocol child on a real port over a pseudo-terminal, the line made as the window makes it
// (the port's short write steps, its deliveries handed to the child), against real lrzsz on the
// far end: files of 1 MiB and 16 MiB both ways, compared byte for byte, and what happens half way
// through: a far end that stops answering, Cancel, the device gone. The window's part (menus,
// progress, boxes, the short files) is tests/app's.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <atomic>
#include <thread>
#include <vector>

#include "PortLine.h"
#include "support/PtyPair.h"
#include "support/QtTestApp.h"
#include "support/SocketChild.h"
#include "support/TempPortMap.h"
#include "support/TransferFolders.h"
#include "transfer/LrzszChild.h"

using testing_support::WaitUntil;
using namespace std::chrono_literals;

namespace {

// sz or rz on the master, through its socket a thread carries to and from it. It counts what the
// line brought it; it can be stopped, and it can hang the line up.
class FarEnd {
public:
    FarEnd(PtyPair& pty, const QString& folder, const QStringList& command)
        : m_pty(pty), m_child(folder, command) {
        m_thread = std::thread([this] { Carry(); });
    }
    ~FarEnd() {
        m_child.Kill();
        m_bStop = true;
        m_thread.join();
    }
    bool Started() const { return m_child.Started(); }
    long long FromLine() const { return m_fromLine.load(); }
    void Stop() {
        if (m_child.Started()) {
            ::kill(m_child.Pid(), SIGSTOP);
        }
    }
    void HangUp() {
        m_bHangUp = true;
        WaitUntil([&] { return m_bHungUp.load(); });
    }
    // Its exit status, or -1 when it has not ended within limitMs.
    int WaitForExit(int limitMs) {
        if (!WaitUntil([&] { return m_child.HasExited(); }, std::chrono::milliseconds(limitMs))) {
            return -1;
        }
        const int status = m_child.Status();
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    // To the socket without SIGPIPE: the far end may be gone (killed at the end of a test).
    void WriteWhole(int fd, const char* bytes, ssize_t count) {
        while (count > 0) {
            const ssize_t n = fd == m_child.Socket()
                                  ? ::send(fd, bytes, static_cast<size_t>(count), MSG_NOSIGNAL)
                                  : ::write(fd, bytes, static_cast<size_t>(count));
            if (n > 0) {
                bytes += n;
                count -= n;
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                return;
            } else {
                pollfd ready{fd, POLLOUT, 0};
                ::poll(&ready, 1, 20);
            }
        }
    }
    void Carry() {
        std::vector<char> buffer(1 << 16);
        bool socketOpen = true;
        while (!m_bStop) {
            if (m_bHangUp && !m_bHungUp) {
                // Here, where nothing else uses the master any more.
                m_pty.CloseMaster();
                m_bHungUp = true;
            }
            if (m_bHungUp) {
                std::this_thread::sleep_for(5ms);
                continue;
            }
            pollfd ready[2] = {{m_pty.Master(), POLLIN, 0},
                               {socketOpen ? m_child.Socket() : -1, POLLIN, 0}};
            if (::poll(ready, 2, 20) <= 0) {
                continue;
            }
            if (ready[0].revents & POLLIN) {
                const ssize_t n = ::read(m_pty.Master(), buffer.data(), buffer.size());
                if (n > 0) {
                    m_fromLine += n;
                    WriteWhole(m_child.Socket(), buffer.data(), n);
                }
            }
            if (ready[1].revents & (POLLIN | POLLHUP)) {
                const ssize_t n = ::read(m_child.Socket(), buffer.data(), buffer.size());
                if (n <= 0) {
                    socketOpen = false;
                } else {
                    WriteWhole(m_pty.Master(), buffer.data(), n);
                }
            }
        }
    }

    PtyPair& m_pty;
    SocketChild m_child;
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bHangUp{false};
    std::atomic<bool> m_bHungUp{false};
    std::atomic<long long> m_fromLine{0};
    std::thread m_thread;
};

QByteArray RandomBytes(qsizetype count, quint32 seed) {
    QByteArray bytes(count, '\0');
    QRandomGenerator random(seed);
    random.fillRange(reinterpret_cast<quint32*>(bytes.data()), count / 4);
    return bytes;
}

QString ProtocolOption(LrzszChild::Protocol protocol) {
    switch (protocol) {
        case LrzszChild::Protocol::Xmodem:
        case LrzszChild::Protocol::Xmodem1k:
            return QStringLiteral("--xmodem");
        case LrzszChild::Protocol::Ymodem:
            return QStringLiteral("--ymodem");
        case LrzszChild::Protocol::Zmodem:
            return QStringLiteral("--zmodem");
    }
    return QString();
}

bool IsXmodem(LrzszChild::Protocol protocol) {
    return protocol == LrzszChild::Protocol::Xmodem || protocol == LrzszChild::Protocol::Xmodem1k;
}

class LrzszChildOnPort : public ::testing::Test, protected TransferFolders {
protected:
    void SetUp() override {
        testing_support::QtApp();
        if (!LrzszChild::IsInstalled()) {
            GTEST_SKIP() << "lrzsz is not installed";
        }
        ASSERT_NO_FATAL_FAILURE(MakeFolders());
        m_map.Pin(PortLine::kSettings.port, m_pty.SlavePath());
        m_pty.CloseSlave();
        ASSERT_TRUE(m_line.Open());
    }

    // XMODEM has no length: the last block is filled up with SUB.
    static void ExpectSameFile(const QByteArray& got, const QByteArray& sent, bool xmodem) {
        if (!xmodem) {
            EXPECT_TRUE(got == sent) << got.size() << " bytes, " << sent.size() << " sent";
            return;
        }
        ASSERT_GE(got.size(), sent.size());
        EXPECT_TRUE(got.left(sent.size()) == sent);
        EXPECT_EQ(got.mid(sent.size()), QByteArray(got.size() - sent.size(), '\x1A'));
    }
    std::unique_ptr<LrzszChild> Start(LrzszChild::Direction direction,
                                      LrzszChild::Protocol protocol, const QString& target) {
        auto child = std::make_unique<LrzszChild>(m_line, direction, protocol, target);
        QObject::connect(child.get(), &LrzszChild::Finished, [this] { m_bFinished = true; });
        m_line.Join(child.get());
        EXPECT_TRUE(child->Start());
        return child;
    }
    bool Ends(std::chrono::milliseconds limit) {
        return WaitUntil([&] { return m_bFinished; }, limit);
    }

    TempPortMap m_map;
    PtyPair m_pty;
    PortLine m_line;
    bool m_bFinished = false;
};

struct RoundTrip {
    LrzszChild::Protocol protocol;
    LrzszChild::Direction direction;
    const char* name;
    qsizetype size;
};

class LrzszRoundTrip : public LrzszChildOnPort, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(LrzszRoundTrip, FileArrivesByteForByte) {
    const RoundTrip c = GetParam();
    const QString name = QString::fromUtf8(c.name);
    const bool xmodem = IsXmodem(c.protocol);
    const QByteArray bytes = RandomBytes(c.size, 5);
    std::unique_ptr<LrzszChild> child;
    std::unique_ptr<FarEnd> far;
    QString copy;
    if (c.direction == LrzszChild::Direction::Send) {
        WriteFile(Here(name), bytes);
        QStringList arguments{QStringLiteral("rz"), ProtocolOption(c.protocol)};
        if (xmodem) {
            arguments << name;
        }
        far = std::make_unique<FarEnd>(m_pty, Far(), arguments);
        child = Start(c.direction, c.protocol, Here(name));
        copy = Far(name);
    } else {
        WriteFile(Far(name), bytes);
        copy = xmodem ? Here(QStringLiteral("x.bin")) : Here(name);
        child = Start(c.direction, c.protocol, xmodem ? copy : Here());
        far = std::make_unique<FarEnd>(
            m_pty, Far(), QStringList{QStringLiteral("sz"), ProtocolOption(c.protocol), name});
    }
    ASSERT_TRUE(far->Started());
    ASSERT_TRUE(Ends(120s));
    EXPECT_EQ(child->Ending(), LrzszChild::End::Done) << child->LastMessage().toStdString();
    EXPECT_EQ(far->WaitForExit(10000), 0);
    ExpectSameFile(ReadFile(copy), bytes, xmodem);
}

// XMODEM of 128-byte blocks is as slow as it is exact: 1 MiB tells what 16 MiB would.
INSTANTIATE_TEST_SUITE_P(
    Files, LrzszRoundTrip,
    ::testing::Values(
        RoundTrip{LrzszChild::Protocol::Xmodem, LrzszChild::Direction::Send, "x.bin", 1 << 20},
        RoundTrip{LrzszChild::Protocol::Xmodem, LrzszChild::Direction::Receive, "x.bin", 1 << 20},
        RoundTrip{LrzszChild::Protocol::Xmodem1k, LrzszChild::Direction::Send, "k.bin", 16 << 20},
        RoundTrip{LrzszChild::Protocol::Ymodem, LrzszChild::Direction::Send, "a b ü.bin", 16 << 20},
        RoundTrip{LrzszChild::Protocol::Ymodem, LrzszChild::Direction::Receive, "a b ü.bin",
                  1 << 20},
        RoundTrip{LrzszChild::Protocol::Zmodem, LrzszChild::Direction::Send, "a b ü.bin", 16 << 20},
        RoundTrip{LrzszChild::Protocol::Zmodem, LrzszChild::Direction::Receive, "a b ü.bin",
                  16 << 20}),
    [](const auto& info) { return std::to_string(info.index); });

enum class HalfWay { FarEndStops, Cancel, DeviceGone };

class LrzszHalfWay : public LrzszChildOnPort, public ::testing::WithParamInterface<HalfWay> {};

TEST_P(LrzszHalfWay, EndsPromptlyAndSaysWhy) {
    constexpr qsizetype kSize = 16 << 20;
    WriteFile(Here(QStringLiteral("big.bin")), RandomBytes(kSize, 3));
    FarEnd far(m_pty, Far(), {QStringLiteral("rz"), QStringLiteral("--zmodem")});
    ASSERT_TRUE(far.Started());
    std::unique_ptr<LrzszChild> child =
        Start(LrzszChild::Direction::Send, LrzszChild::Protocol::Zmodem, Here("big.bin"));
    ASSERT_TRUE(WaitUntil([&] { return far.FromLine() >= kSize / 2; }, 60s));
    QElapsedTimer clock;
    clock.start();
    switch (GetParam()) {
        case HalfWay::FarEndStops:
            far.Stop();
            // Nothing comes back any more: the transfer waits, and the loop goes on meanwhile.
            EXPECT_FALSE(Ends(500ms));
            clock.restart();
            child->Cancel();
            break;
        case HalfWay::Cancel:
            child->Cancel();
            break;
        case HalfWay::DeviceGone:
            far.HangUp();
            break;
    }
    ASSERT_TRUE(Ends(3s));
    // Cancel: the protocol's way, and a child that does not go is killed after a second.
    EXPECT_LT(clock.elapsed(), 1500);
    const LrzszChild::End want =
        GetParam() == HalfWay::DeviceGone ? LrzszChild::End::LineGone : LrzszChild::End::Cancelled;
    EXPECT_EQ(child->Ending(), want);
    EXPECT_EQ(child->ProcessId(), -1) << "the child is gone";
    EXPECT_LT(QFileInfo(Far(QStringLiteral("big.bin"))).size(), kSize);
}

std::string HalfWayName(const ::testing::TestParamInfo<HalfWay>& info) {
    switch (info.param) {
        case HalfWay::FarEndStops:
            return "FarEndStops";
        case HalfWay::Cancel:
            return "Cancel";
        case HalfWay::DeviceGone:
            return "DeviceGone";
    }
    return "";
}

INSTANTIATE_TEST_SUITE_P(Cases, LrzszHalfWay,
                         ::testing::Values(HalfWay::FarEndStops, HalfWay::Cancel,
                                           HalfWay::DeviceGone),
                         HalfWayName);

}  // namespace
