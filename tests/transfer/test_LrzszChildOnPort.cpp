// A protocol child on a real port over a pseudo-terminal, the line made as the window makes it
// (the port's short write steps, its deliveries handed to the child), against real lrzsz on the
// far end: files of 1 MiB and 16 MiB both ways, compared byte for byte, and what happens half way
// through: a far end that stops answering, Cancel, the device gone. The window's part (menus,
// progress, boxes, the short files) is tests/app's.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <atomic>
#include <thread>
#include <vector>

#include "PortLine.h"
#include "support/PtyPair.h"
#include "support/QtTestApp.h"
#include "support/TempPortMap.h"
#include "transfer/LrzszChild.h"

extern char** environ;

using testing_support::WaitUntil;
using namespace std::chrono_literals;

namespace {

// sz or rz on the master, through a socket a thread carries to and from it. It counts what the
// line brought it; it can be stopped, and it can hang the line up.
class FarEnd {
public:
    FarEnd(PtyPair& pty, const QString& folder, const QStringList& arguments) : m_pty(pty) {
        int pair[2];
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pair[1], 0);
        posix_spawn_file_actions_adddup2(&actions, pair[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const QByteArray where = QFile::encodeName(folder);
        posix_spawn_file_actions_addchdir_np(&actions, where.constData());
        std::vector<QByteArray> texts;
        for (const QString& argument : arguments) {
            texts.push_back(QFile::encodeName(argument));
        }
        std::vector<char*> argv;
        for (QByteArray& text : texts) {
            argv.push_back(text.data());
        }
        argv.push_back(nullptr);
        m_bStarted = posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(pair[1]);
        m_socket = pair[0];
        m_thread = std::thread([this] { Carry(); });
    }
    ~FarEnd() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        m_bStop = true;
        m_thread.join();
        ::close(m_socket);
    }
    bool Started() const { return m_bStarted; }
    long long FromLine() const { return m_fromLine.load(); }
    void Stop() { ::kill(m_pid, SIGSTOP); }
    void HangUp() {
        m_bHangUp = true;
        WaitUntil([&] { return m_bHungUp.load(); });
    }
    // Its exit status, or -1 when it has not ended within limitMs.
    int WaitForExit(int limitMs) {
        int status = 0;
        const bool ended = WaitUntil([&] { return ::waitpid(m_pid, &status, WNOHANG) == m_pid; },
                                     std::chrono::milliseconds(limitMs));
        if (!ended) {
            return -1;
        }
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    // To the socket without SIGPIPE: the far end may be gone (killed at the end of a test).
    void WriteWhole(int fd, const char* bytes, ssize_t count) {
        while (count > 0) {
            const ssize_t n = fd == m_socket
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
                               {socketOpen ? m_socket : -1, POLLIN, 0}};
            if (::poll(ready, 2, 20) <= 0) {
                continue;
            }
            if (ready[0].revents & POLLIN) {
                const ssize_t n = ::read(m_pty.Master(), buffer.data(), buffer.size());
                if (n > 0) {
                    m_fromLine += n;
                    WriteWhole(m_socket, buffer.data(), n);
                }
            }
            if (ready[1].revents & (POLLIN | POLLHUP)) {
                const ssize_t n = ::read(m_socket, buffer.data(), buffer.size());
                if (n <= 0) {
                    socketOpen = false;
                } else {
                    WriteWhole(m_pty.Master(), buffer.data(), n);
                }
            }
        }
    }

    PtyPair& m_pty;
    int m_socket = -1;
    pid_t m_pid = -1;
    bool m_bStarted = false;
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

class LrzszChildOnPort : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::QtApp();
        if (!LrzszChild::IsInstalled()) {
            GTEST_SKIP() << "lrzsz is not installed";
        }
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("far")));
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("here")));
        m_map.Pin(PortLine::kSettings.port, m_pty.SlavePath());
        m_pty.CloseSlave();
        ASSERT_TRUE(m_line.Open());
    }

    QString Far(const QString& name = {}) const { return m_dir.path() + "/far/" + name; }
    QString Here(const QString& name = {}) const { return m_dir.path() + "/here/" + name; }
    static void WriteFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    static QByteArray ReadFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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

    QTemporaryDir m_dir;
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
