#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <tuple>

#include "KernelLineState.h"
#include "support/RxRecorder.h"
#include "serial/CComPort.h"
#include "support/PtyPair.h"
#include "support/QtTestApp.h"
#include "support/TempPortMap.h"

namespace {

using testing_support::WaitUntil;

constexpr int kPort = 150;

PortSettings Settings(int port = kPort, uint8_t size = 8, uint8_t parity = NOPARITY,
                      uint8_t stop = ONESTOPBIT, uint32_t baud = 9600) {
    return PortSettings{static_cast<uint8_t>(port), size, parity, stop, baud};
}

int OpenDevice(const QString& path) {
    return ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

class CComPortOpenTest : public testing::Test {
protected:
    void SetUp() override { m_map.Pin(kPort, m_pty.SlavePath()); }

    // The port carries bytes to the other end: it really is the pinned device.
    void ExpectLineWorks(CComPort& port) {
        const uint8_t bytes[] = {'o', 'k', 0};
        ASSERT_EQ(port.Write(bytes, 3), 3);
        EXPECT_EQ(m_pty.ReadExactly(3), QByteArray("ok\0", 3));
    }

    TempPortMap m_map;
    PtyPair m_pty;
};

TEST_F(CComPortOpenTest, OpensThePinnedDeviceClosesAndReopens) {
    CComPort port;
    EXPECT_FALSE(port.IsOpen());
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(port.Open(nullptr, Settings()), 1) << "round " << round;
        EXPECT_TRUE(port.IsOpen());
        EXPECT_EQ(port.DevicePath(), m_pty.SlavePath());
        EXPECT_EQ(port.Port(), kPort);
        ExpectLineWorks(port);
        port.Close();
        EXPECT_FALSE(port.IsOpen());
        const uint8_t byte = 'x';
        EXPECT_EQ(port.Write(&byte, 1), 0);
    }
}

TEST_F(CComPortOpenTest, PortsThatAreNotThereFailAndLeaveTheObjectUsable) {
    m_map.Pin(kPort + 1, m_map.MapDir() + "/nowhere");  // dangling
    CComPort port;
    for (int missing : {kPort + 1, kPort + 2, 0}) {
        EXPECT_EQ(port.Open(nullptr, Settings(missing)), 0) << missing;
        EXPECT_FALSE(port.IsOpen());
    }
    ASSERT_EQ(port.Open(nullptr, Settings()), 1);
    ExpectLineWorks(port);
}

TEST_F(CComPortOpenTest, SecondPortObjectIsRefusedWhileTheFirstHoldsThePort) {
    CComPort first;
    CComPort second;
    ASSERT_EQ(first.Open(nullptr, Settings()), 1);
    EXPECT_EQ(second.Open(nullptr, Settings()), 0);
    EXPECT_FALSE(second.IsOpen());
    ExpectLineWorks(first);  // the refused open did not disturb the holder
    first.Close();
    ASSERT_EQ(second.Open(nullptr, Settings()), 1);
    ExpectLineWorks(second);
    EXPECT_EQ(first.Open(nullptr, Settings()), 0);
}

TEST_F(CComPortOpenTest, LocksAgainstOtherProgramsBothWays) {
    // Another program that locks the port the same way holds it: the open fails, root or not.
    const int other = OpenDevice(m_pty.SlavePath());
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    CComPort port;
    EXPECT_EQ(port.Open(nullptr, Settings()), 0);
    ASSERT_EQ(::flock(other, LOCK_UN), 0);

    // And while the port holds it, the other program's lock is refused.
    ASSERT_EQ(port.Open(nullptr, Settings()), 1);
    EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), -1);
    EXPECT_EQ(errno, EWOULDBLOCK);
    port.Close();
    EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    ::close(other);
}

TEST_F(CComPortOpenTest, KernelExclusiveFlagIsSetWhileOpenAndClearedByClose) {
    const int probe = OpenDevice(m_pty.SlavePath());
    ASSERT_GE(probe, 0);
    int exclusive = -1;
    CComPort port;
    ASSERT_EQ(port.Open(nullptr, Settings()), 1);
    ASSERT_EQ(::ioctl(probe, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 1);
    port.Close();
    // The flag would outlive the port on a pseudo-terminal (the kernel keeps it while the
    // master is open), so Close must clear it.
    ASSERT_EQ(::ioctl(probe, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 0);
    ::close(probe);
}

// What an unprivileged program gets when it opens the device: 0, or the errno.
int OpenAsNobody(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            ::_exit(255);
        }
        const int fd = ::open(native.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ::_exit(fd >= 0 ? 0 : (errno & 0x7f));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 254;
}

TEST_F(CComPortOpenTest, UnprivilegedProgramsAreRefusedByTheKernel) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to run a second program as another user";
    }
    ASSERT_EQ(::chmod(QFile::encodeName(m_pty.SlavePath()).constData(), 0666), 0);
    ASSERT_EQ(OpenAsNobody(m_pty.SlavePath()), 0);  // the device itself is open to that user
    CComPort port;
    ASSERT_EQ(port.Open(nullptr, Settings()), 1);
    EXPECT_EQ(OpenAsNobody(m_pty.SlavePath()), EBUSY);
    port.Close();
    EXPECT_EQ(OpenAsNobody(m_pty.SlavePath()), 0);
}

TEST_F(CComPortOpenTest, RefusedSettingsLeaveThePortClosedAndFree) {
    CComPort port;
    const PortSettings refused[] = {
        Settings(kPort, 8, NOPARITY, ONE5STOPBITS), Settings(kPort, 7, EVENPARITY, ONE5STOPBITS),
        Settings(kPort, 9), Settings(kPort, 8, 7), Settings(kPort, 8, NOPARITY, ONESTOPBIT, 0),
        // Two stop bits in 5-bit mode would really be 1.5 on the line.
        Settings(kPort, 5, NOPARITY, TWOSTOPBITS), Settings(kPort, 5, EVENPARITY, TWOSTOPBITS)};
    for (const PortSettings& settings : refused) {
        EXPECT_EQ(port.Open(nullptr, settings), 0);
        EXPECT_FALSE(port.IsOpen());
        // Not held: another object can take the port at once.
        CComPort other;
        ASSERT_EQ(other.Open(nullptr, Settings()), 1);
    }
    ASSERT_EQ(port.Open(nullptr, Settings(kPort, 5, NOPARITY, ONE5STOPBITS)), 1);
    ExpectLineWorks(port);
}

// How another program holds the port: with flock, with the kernel's exclusive flag, or both.
struct Holder {
    const char* name;
    bool flock;
    bool exclusive;
};

void PrintTo(const Holder& holder, std::ostream* out) {
    *out << holder.name;
}

class CComPortHeldTest : public CComPortOpenTest, public testing::WithParamInterface<Holder> {};

TEST_P(CComPortHeldTest, AFailedOpenLeavesTheHolderAsItWas) {
    const Holder& holder = GetParam();
    const int other = OpenDevice(m_pty.SlavePath());
    ASSERT_GE(other, 0);
    if (holder.flock) {
        ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    }
    if (holder.exclusive) {
        ASSERT_EQ(::ioctl(other, TIOCEXCL), 0);
    }
    termios before{};
    ASSERT_EQ(::tcgetattr(other, &before), 0);

    CComPort port;
    EXPECT_EQ(port.Open(nullptr, Settings(kPort, 7, EVENPARITY, TWOSTOPBITS, 300)), 0);
    EXPECT_FALSE(port.IsOpen());

    int exclusive = -1;
    ASSERT_EQ(::ioctl(other, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, holder.exclusive ? 1 : 0);
    if (holder.flock) {
        const int third = OpenDevice(m_pty.SlavePath());
        ASSERT_GE(third, 0);  // root passes TIOCEXCL; the lock still holds
        EXPECT_EQ(::flock(third, LOCK_EX | LOCK_NB), -1);
        ::close(third);
    }
    if (holder.exclusive && ::geteuid() == 0) {
        // A program without root is still kept out.
        ASSERT_EQ(::chmod(QFile::encodeName(m_pty.SlavePath()).constData(), 0666), 0);
        EXPECT_EQ(OpenAsNobody(m_pty.SlavePath()), EBUSY);
    }
    termios after{};
    ASSERT_EQ(::tcgetattr(other, &after), 0);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    ::close(other);
}

INSTANTIATE_TEST_SUITE_P(Holders, CComPortHeldTest,
                         testing::Values(Holder{"FlockAndExclusive", true, true},
                                         Holder{"ExclusiveOnly", false, true},
                                         Holder{"FlockOnly", true, false}),
                         [](const testing::TestParamInfo<Holder>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(CComPortOpenTest, HardwareFlowControlIsLeftAsTheDriverHadIt) {
    for (const bool rtsCts : {true, false}) {
        SCOPED_TRACE(rtsCts);
        const int probe = OpenDevice(m_pty.SlavePath());
        ASSERT_GE(probe, 0);
        termios tio{};
        ASSERT_EQ(::tcgetattr(probe, &tio), 0);
        tio.c_cflag = rtsCts ? (tio.c_cflag | CRTSCTS) : (tio.c_cflag & ~CRTSCTS);
        ASSERT_EQ(::tcsetattr(probe, TCSANOW, &tio), 0);

        CComPort port;
        ASSERT_EQ(port.Open(nullptr, Settings(kPort, 7, ODDPARITY, TWOSTOPBITS, 19200)), 1);
        ASSERT_EQ(::tcgetattr(probe, &tio), 0);
        EXPECT_EQ((tio.c_cflag & CRTSCTS) != 0, rtsCts);
        port.Close();
        ::close(probe);
    }
}

TEST_F(CComPortOpenTest, ModemLinesThatThePseudoTerminalLacksDoNotFailTheOpen) {
    const int probe = OpenDevice(m_pty.SlavePath());
    ASSERT_GE(probe, 0);
    int lines = TIOCM_DTR | TIOCM_RTS;
    // The premise: a pseudo-terminal refuses modem-line calls.
    ASSERT_NE(::ioctl(probe, TIOCMBIS, &lines), 0);
    ::close(probe);
    CComPort port;
    ASSERT_EQ(port.Open(nullptr, Settings()), 1);
    ExpectLineWorks(port);
}

TEST_F(CComPortOpenTest, PendingInputIsDiscardedOnOpen) {
    ASSERT_TRUE(m_pty.WriteAll(QByteArray("stale")));
    // Wait until the bytes sit in the device's input queue.
    const int probe = OpenDevice(m_pty.SlavePath());
    ASSERT_GE(probe, 0);
    pollfd fd{probe, POLLIN, 0};
    ASSERT_EQ(::poll(&fd, 1, 10000), 1);
    ::close(probe);

    RxRecorder receiver;
    CComPort port;
    ASSERT_EQ(port.Open(&receiver, Settings()), 1);
    port.StartReceiveThread();
    ASSERT_TRUE(m_pty.WriteAll(QByteArray("fresh")));
    ASSERT_TRUE(WaitUntil([&] { return receiver.Received().size() >= 5; }));
    EXPECT_EQ(receiver.Received(), QByteArray("fresh"));
}

TEST_F(CComPortOpenTest, EveryByteValuePassesUnchangedBothWays) {
    // Raw mode: no CR/LF mapping, no XON/XOFF, no signal characters, no echo.
    QByteArray all;
    for (int i = 0; i < 256; ++i) {
        all.append(static_cast<char>(i));
    }
    all.append("\r\n\n\r\x11\x13\x03\x1a\x04\x7f");
    RxRecorder receiver;
    CComPort port;
    ASSERT_EQ(port.Open(&receiver, Settings()), 1);
    port.StartReceiveThread();

    ASSERT_TRUE(m_pty.WriteAll(all));
    ASSERT_TRUE(WaitUntil([&] { return receiver.Received().size() >= all.size(); }));
    EXPECT_EQ(receiver.Received(), all);

    ASSERT_EQ(port.Write(reinterpret_cast<const uint8_t*>(all.constData()), all.size()),
              all.size());
    EXPECT_EQ(m_pty.ReadExactly(all.size()), all);
    EXPECT_EQ(m_pty.ReadAvailable(), QByteArray());  // nothing echoed back to the line
}

// --- the settings as the device holds them ----------------------------------------------------

struct LineCase {
    uint8_t size;
    uint8_t parity;
    uint8_t stop;
    uint32_t baud;
};

void PrintTo(const LineCase& c, std::ostream* out) {
    *out << int(c.size) << "NOEMS"[c.parity] << " stop code " << int(c.stop) << " " << c.baud;
}

std::vector<LineCase> LineCases() {
    std::vector<LineCase> cases;
    for (uint8_t size = 5; size <= 8; ++size) {
        for (uint8_t parity = NOPARITY; parity <= SPACEPARITY; ++parity) {
            for (uint8_t stop = ONESTOPBIT; stop <= TWOSTOPBITS; ++stop) {
                cases.push_back({size, parity, stop, 9600});
            }
        }
    }
    for (const int baud : g_baudRateValues) {
        if (baud == 9600) {
            continue;  // among the framings above
        }
        cases.push_back({8, NOPARITY, ONESTOPBIT, static_cast<uint32_t>(baud)});
    }
    // Rates without a termios constant together with unusual framings.
    cases.push_back({5, MARKPARITY, ONE5STOPBITS, 14400});
    cases.push_back({7, SPACEPARITY, TWOSTOPBITS, 56000});
    cases.push_back({6, ODDPARITY, ONE5STOPBITS, 56000});
    return cases;
}

class CComPortLineTest : public CComPortOpenTest, public testing::WithParamInterface<LineCase> {};

TEST_P(CComPortLineTest, DeviceHoldsTheSettings) {
    const LineCase& c = GetParam();
    CComPort port;
    const bool valid = c.size == 5 ? c.stop != TWOSTOPBITS : c.stop != ONE5STOPBITS;
    ASSERT_EQ(port.Open(nullptr, Settings(kPort, c.size, c.parity, c.stop, c.baud)), valid ? 1 : 0);
    if (!valid) {
        return;
    }
    const int probe = OpenDevice(m_pty.SlavePath());
    ASSERT_GE(probe, 0);
    termios tio{};
    ASSERT_EQ(::tcgetattr(probe, &tio), 0);
    KernelLineState kernel{};
    ASSERT_TRUE(ReadKernelLineState(probe, kernel));
    ::close(probe);

    // The pseudo-terminal driver reports CS8 without PARENB whatever was set (it has no line);
    // the rest of the framing it keeps. LineSettingsTest checks the size and parity bits.
    const bool odd = c.parity == ODDPARITY || c.parity == MARKPARITY;
    const bool stick = c.parity == MARKPARITY || c.parity == SPACEPARITY;
    EXPECT_EQ((tio.c_cflag & PARODD) != 0, odd);
    EXPECT_EQ((tio.c_cflag & CMSPAR) != 0, stick);
    EXPECT_EQ((tio.c_cflag & CSTOPB) != 0, c.stop != ONESTOPBIT);
    EXPECT_EQ(tio.c_cflag & (CREAD | CLOCAL), CREAD | CLOCAL);
    // Bytes as read: the line discipline puts no 0x00 in place of a byte with a parity or
    // framing error and none for a break, and inserts no marks.
    EXPECT_EQ(tio.c_iflag & IGNBRK, static_cast<tcflag_t>(IGNBRK));
    EXPECT_EQ(tio.c_iflag & (INPCK | PARMRK | IGNPAR | BRKINT), 0u);
    EXPECT_EQ(tio.c_iflag & (ICRNL | IXON | IXOFF | ISTRIP), 0u);
    EXPECT_EQ(tio.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
    EXPECT_EQ(tio.c_oflag & OPOST, 0u);

    EXPECT_EQ(kernel.ospeed, c.baud);
    EXPECT_EQ(kernel.ispeed, c.baud);
    const bool arbitrary = c.baud == 14400 || c.baud == 56000;
    EXPECT_EQ((kernel.cflag & KernelSpeedMask()) == KernelArbitrarySpeedFlag(), arbitrary);
}

std::string LineCaseName(const testing::TestParamInfo<LineCase>& info) {
    static const char parity[] = "NOEMS";
    static const char* const stop[] = {"1", "1_5", "2"};
    return std::to_string(info.param.size) + parity[info.param.parity] + stop[info.param.stop] +
           "_" + std::to_string(info.param.baud);
}

INSTANTIATE_TEST_SUITE_P(Combinations, CComPortLineTest, testing::ValuesIn(LineCases()),
                         LineCaseName);

TEST_F(CComPortOpenTest, ReconnectingWithTheSameSettingsWorks) {
    // A pseudo-terminal keeps the framing apart from the data bits and the parity enable; a
    // second open with the same settings changes nothing, which the C library took for a
    // refusal.
    const PortSettings framings[] = {Settings(kPort, 7, EVENPARITY, ONESTOPBIT, 9600),
                                     Settings(kPort, 5, ODDPARITY, ONE5STOPBITS, 14400),
                                     Settings(kPort, 8, MARKPARITY, TWOSTOPBITS, 115200)};
    CComPort port;
    for (const PortSettings& settings : framings) {
        for (int round = 0; round < 3; ++round) {
            ASSERT_EQ(port.Open(nullptr, settings), 1)
                << int(settings.byteSize) << " bits, parity " << int(settings.parity) << ", round "
                << round;
            port.Close();
        }
    }
}

TEST_F(CComPortOpenTest, SpeedFollowsEachReopen) {
    CComPort port;
    for (const uint32_t baud : {9600u, 14400u, 115200u, 56000u, 56000u, 300u, 14400u}) {
        ASSERT_EQ(port.Open(nullptr, Settings(kPort, 8, NOPARITY, ONESTOPBIT, baud)), 1)
            << baud << " ";
        const int probe = OpenDevice(m_pty.SlavePath());
        ASSERT_GE(probe, 0);
        KernelLineState kernel{};
        EXPECT_TRUE(ReadKernelLineState(probe, kernel));
        ::close(probe);
        EXPECT_EQ(kernel.ospeed, baud);
        EXPECT_EQ(kernel.ispeed, baud);  // also after a rate that termios has no constant for
        port.Close();
    }
}

}  // namespace
