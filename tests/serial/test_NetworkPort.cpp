// Network ports against the real ser2net on 127.0.0.1, serving one side of a pseudo-terminal
// pair; the test plays the device on the other side.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <QFile>
#include <chrono>
#include <future>

#include "KernelLineState.h"
#include "serial/CComPort.h"
#include "support/PtyPair.h"
#include "support/QtTestApp.h"
#include "support/RxRecorder.h"
#include "support/Ser2netServer.h"
#include "support/TempPortMap.h"

namespace {

using testing_support::WaitUntil;

constexpr int kRfc2217Port = 160;
constexpr int kRawPort = 161;

PortSettings Settings(int port, uint8_t size = 8, uint8_t parity = NOPARITY,
                      uint8_t stop = ONESTOPBIT, uint32_t baud = 115200) {
    return PortSettings{static_cast<uint8_t>(port), size, parity, stop, baud};
}

// Every byte value, then runs of 0xFF (the telnet escape) and 0xFF next to command codes.
QByteArray AllByteValues() {
    QByteArray bytes;
    for (int value = 0; value < 256; ++value) {
        bytes.append(static_cast<char>(value));
    }
    bytes.append(QByteArray(1000, '\xFF'));
    bytes.append("\xFF\xFA\xFF\xF0\xFF\xFB\x2C\xFF\xFF\xFF\x00\xFF", 12);
    return bytes;
}

// Bytes whose order shows: a block delivered twice, dropped or swapped changes the sequence.
QByteArray Pattern(int size, uint32_t seed = 4711) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes[i] = static_cast<char>(seed >> 24);
    }
    return bytes;
}

class NetworkPortTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.Started());
        m_map.Pin(kRfc2217Port, m_server.Rfc2217Url());
        m_map.Pin(kRawPort, m_server.RawUrl());
    }

    void OpenAndStart(const PortSettings& settings) {
        ASSERT_EQ(m_port.Open(&m_window, settings), 1)
            << DescribePortError(m_port.LastError()).toStdString();
        m_port.StartReceiveThread();
    }

    // Device to program: the device writes on a thread of its own, the test runs the window.
    void ExpectReceived(const QByteArray& bytes) {
        const qsizetype before = m_window.Received().size();
        auto writer = std::async(std::launch::async, [&] { return m_pty.WriteAll(bytes, 30000); });
        ASSERT_TRUE(WaitUntil([&] { return m_window.Received().size() >= before + bytes.size(); },
                              std::chrono::seconds(30)))
            << m_window.Received().size() - before << " of " << bytes.size();
        ASSERT_TRUE(writer.get());
        EXPECT_TRUE(m_window.Received().mid(before) == bytes);
        EXPECT_EQ(m_window.BadBlocks(), 0);
    }

    // Program to device.
    void ExpectSent(const QByteArray& bytes) {
        ASSERT_EQ(m_port.Write(reinterpret_cast<const uint8_t*>(bytes.constData()),
                               static_cast<int>(bytes.size())),
                  bytes.size());
        EXPECT_TRUE(m_pty.ReadExactly(static_cast<size_t>(bytes.size())) == bytes);
    }

    TempPortMap m_map;
    PtyPair m_pty;
    Ser2netServer m_server{m_pty.SlavePath()};
    RxRecorder m_window;
    CComPort m_port;
};

struct LineCase {
    uint8_t size, parity, stop;
    uint32_t baud;
};

class NetworkPortLineTest : public NetworkPortTest, public testing::WithParamInterface<LineCase> {};

TEST_P(NetworkPortLineTest, SettingsReachTheDevice) {
    const LineCase& c = GetParam();
    // The server acknowledges each setting with the value in force; Open fails on any other.
    ASSERT_EQ(m_port.Open(&m_window, Settings(kRfc2217Port, c.size, c.parity, c.stop, c.baud)), 1)
        << DescribePortError(m_port.LastError()).toStdString();
    // A pseudo-terminal keeps the speed and the stop bits (it reports 8 bits without parity
    // whatever was set): those are read on the device side.
    const int probe = ::open(QFile::encodeName(m_pty.SlavePath()).constData(),
                             O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(probe, 0);
    termios tio{};
    KernelLineState kernel{};
    ASSERT_EQ(::tcgetattr(probe, &tio), 0);
    ASSERT_TRUE(ReadKernelLineState(probe, kernel));
    ::close(probe);
    EXPECT_EQ(kernel.ospeed, c.baud);
    EXPECT_EQ(kernel.ispeed, c.baud);
    EXPECT_EQ((tio.c_cflag & CSTOPB) != 0, c.stop == TWOSTOPBITS);
    EXPECT_EQ((tio.c_cflag & PARODD) != 0, c.parity == ODDPARITY || c.parity == MARKPARITY);
    EXPECT_EQ((tio.c_cflag & CMSPAR) != 0, c.parity == MARKPARITY || c.parity == SPACEPARITY);
}

std::string LineCaseName(const testing::TestParamInfo<LineCase>& info) {
    static const char parity[] = "NOEMS";
    static const char* const stop[] = {"1", "1_5", "2"};
    return std::to_string(info.param.size) + parity[info.param.parity] + stop[info.param.stop] +
           "_" + std::to_string(info.param.baud);
}

INSTANTIATE_TEST_SUITE_P(Lines, NetworkPortLineTest,
                         testing::Values(LineCase{8, NOPARITY, ONESTOPBIT, 115200},
                                         LineCase{7, EVENPARITY, ONESTOPBIT, 9600},
                                         LineCase{8, ODDPARITY, TWOSTOPBITS, 57600},
                                         LineCase{6, MARKPARITY, TWOSTOPBITS, 14400},
                                         LineCase{5, SPACEPARITY, ONESTOPBIT, 300},
                                         LineCase{8, NOPARITY, ONESTOPBIT, 921600}),
                         LineCaseName);

TEST_F(NetworkPortTest, OneAndAHalfStopBitsAreLeftUnansweredBySer2netAndTheOpenSaysSo) {
    // ser2net has no 1.5 stop bits (termios has none) and does not answer the request.
    ASSERT_EQ(m_port.Open(&m_window, Settings(kRfc2217Port, 5, NOPARITY, ONE5STOPBITS, 9600)), 0);
    EXPECT_EQ(m_port.LastError().kind, PortError::Kind::NoAnswer);
    EXPECT_EQ(m_port.LastError().subject, QStringLiteral("SET-STOPSIZE 1.5"));
    EXPECT_TRUE(DescribePortError(m_port.LastError()).contains(m_server.Rfc2217Url()));
    EXPECT_FALSE(m_port.IsOpen());
    // The server is free again for the next try.
    OpenAndStart(Settings(kRfc2217Port));
    ExpectSent("again");
}

TEST_F(NetworkPortTest, EveryByteValuePassesUnchangedBothWays) {
    OpenAndStart(Settings(kRfc2217Port));
    ExpectSent(AllByteValues());
    ExpectReceived(AllByteValues());
}

TEST_F(NetworkPortTest, TenMebibyteBurstArrivesCompleteAndInOrder) {
    OpenAndStart(Settings(kRfc2217Port));
    ExpectReceived(Pattern(10 << 20));
    EXPECT_LE(m_window.LargestBlock(), kRxBufferSize);
}

TEST_F(NetworkPortTest, AMebibyteGoesOutCompleteAndInOrder) {
    OpenAndStart(Settings(kRfc2217Port, 8, NOPARITY, ONESTOPBIT, 921600));
    const QByteArray bytes = Pattern(1 << 20, 99);
    auto reader = std::async(std::launch::async, [&] {
        return m_pty.ReadExactly(static_cast<size_t>(bytes.size()), 30000);
    });
    EXPECT_EQ(m_port.Write(reinterpret_cast<const uint8_t*>(bytes.constData()),
                           static_cast<int>(bytes.size())),
              bytes.size());
    EXPECT_TRUE(reader.get() == bytes);
}

TEST_F(NetworkPortTest, ServerKilledMidStreamEndsTheConnectionAsAVanishedDevice) {
    OpenAndStart(Settings(kRfc2217Port));
    ExpectReceived("before");
    m_server.Kill();
    ASSERT_TRUE(WaitUntil([&] { return m_window.LineLostNotices() == 1; }));
    EXPECT_EQ(m_window.BytesBeforeLineLost(), 6);
    EXPECT_TRUE(m_port.IsHungUp());
    EXPECT_EQ(m_port.LastError().kind, PortError::Kind::LinkLost);
    EXPECT_EQ(m_port.LastError().device, m_server.Rfc2217Url());
    EXPECT_TRUE(DescribePortError(m_port.LastError()).contains(m_server.Rfc2217Url()));
    const uint8_t byte = 'x';
    EXPECT_LE(m_port.Write(&byte, 1), 1);  // nothing hangs, whatever the socket still takes
    m_port.Close();
    EXPECT_EQ(m_window.LineLostNotices(), 1);
}

class NetworkPortBusyTest : public NetworkPortTest, public testing::WithParamInterface<int> {};

TEST_P(NetworkPortBusyTest, ASecondUserIsToldTheServerIsBusy) {
    const int number = GetParam();
    OpenAndStart(Settings(number));
    CComPort second;
    EXPECT_EQ(second.Open(nullptr, Settings(number)), 0);
    EXPECT_EQ(second.LastError().kind, PortError::Kind::ServerBusy);
    EXPECT_TRUE(second.LastError().answer.contains("in use"))
        << second.LastError().answer.toStdString();
    // The first connection is unharmed.
    ExpectSent("still");
}

INSTANTIATE_TEST_SUITE_P(Both, NetworkPortBusyTest, testing::Values(kRfc2217Port, kRawPort),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param == kRawPort ? "RawTcp" : "Rfc2217");
                         });

TEST_F(NetworkPortTest, RawTcpPortCarriesBytesAsTheyAre) {
    OpenAndStart(Settings(kRawPort));
    ExpectSent(AllByteValues());
    ExpectReceived(AllByteValues());
    ExpectReceived(Pattern(1 << 20));
}

TEST_F(NetworkPortTest, ATelnetUrlOnARawPortSaysTheServerDidNotNegotiate) {
    m_map.Pin(kRfc2217Port + 2, m_server.RawUrl().replace("tcp://", "rfc2217://"));
    EXPECT_EQ(m_port.Open(&m_window, Settings(kRfc2217Port + 2)), 0);
    EXPECT_EQ(m_port.LastError().kind, PortError::Kind::NoAnswer);
    EXPECT_TRUE(m_port.LastError().subject.contains("RFC 2217"))
        << m_port.LastError().subject.toStdString();
}

TEST_F(NetworkPortTest, AHostNameIsResolved) {
    m_map.Pin(kRfc2217Port + 3,
              QStringLiteral("rfc2217://localhost:%1").arg(m_server.Rfc2217Port()));
    OpenAndStart(Settings(kRfc2217Port + 3));
    ExpectSent("by name");
}

TEST(NetworkPortFailure, NothingListeningIsAConnectionRefused) {
    TempPortMap map;
    map.Pin(kRfc2217Port, QStringLiteral("rfc2217://127.0.0.1:%1").arg(Ser2netServer::FreePort()));
    CComPort port;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port.Open(nullptr, Settings(kRfc2217Port)), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(port.LastError().kind, PortError::Kind::ConnectionRefused);
    EXPECT_TRUE(DescribePortError(port.LastError()).contains("Connection refused"))
        << DescribePortError(port.LastError()).toStdString();
}

}  // namespace

namespace {

// Line control through ser2net (4.3 here) to a pseudo-terminal: its flow control it takes and
// tells, the modem state it notifies. A pseudo-terminal has no modem lines, and ser2net leaves
// DTR and RTS unanswered then (Rfc2217LineControlTest has the three-second wait for that). Its
// answer to BREAK OFF is BREAK ON, whatever the line does; the port says what the server said.
TEST_F(NetworkPortTest, Ser2netTakesAndTellsFlowControlAndNotifiesTheModemState) {
    OpenAndStart(Settings(kRfc2217Port));
    for (const FlowControl choice :
         {FlowControl::XonXoff, FlowControl::RtsCts, FlowControl::None}) {
        const LineFault fault = m_port.SetFlowControl(choice);
        EXPECT_FALSE(fault.Failed()) << fault.reason.toStdString();
        EXPECT_FALSE(m_port.SetFlowControl(FlowControl::KeepDevice).Failed());
        EXPECT_EQ(m_port.FlowControlInForce(), choice) << FlowControlKey(choice).toStdString();
    }
    EXPECT_FALSE(m_port.SetBreak(true).Failed());
    const LineFault off = m_port.SetBreak(false);
    if (off.Failed()) {
        EXPECT_TRUE(off.reason.contains(QStringLiteral("SET-CONTROL 6")))
            << off.reason.toStdString();
    }
    (void)m_port.ReadInputs();
    EXPECT_TRUE(
        WaitUntil([&] { return m_port.ReadInputs().has_value(); }, std::chrono::seconds(3)));
    ExpectSent(QByteArray("still a line"));
}

}  // namespace
