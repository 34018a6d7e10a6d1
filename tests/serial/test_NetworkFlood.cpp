// Network ports against servers that flood them (FloodServer, real sockets on 127.0.0.1): while
// the port opens, every connect ends within its time limit and keeps at most the port's queue
// cap; once open, a write ends in about a second and Close at once, whatever the server sends
// and whether it reads or not. Each test prints its figures. The port's own behaviour against
// servers that refuse or answer wrongly is in test_Rfc2217Handshake.cpp, against the real
// ser2net in test_NetworkPort.cpp.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <vector>

#include "SequenceChecker.h"
#include "serial/CComPort.h"
#include "serial/NetworkTimeLimits.h"
#include "serial/PortTransport.h"
#include "support/FloodServer.h"
#include "support/HeapPeak.h"
#include "support/QtTestApp.h"
#include "support/TempPortMap.h"

namespace {

using namespace std::chrono_literals;
using testing_support::WaitUntil;
using Answers = FloodServer::Answers;
using Flood = FloodServer::Flood;

constexpr int kPort = 175;
const PortSettings kSettings{kPort, 8, NOPARITY, ONESTOPBIT, 115200};
constexpr double kAnswerMs = std::chrono::milliseconds(network_time_limits::kAnswer).count();
// What a test lets a faulty port take before it ends the server: far above any bound below.
constexpr uint64_t kRunaway = 256ull << 20;
// The early bytes and one read past the cap, what the codec holds of one read (a read of
// notifications is thousands of messages) and what the rest of the program allocates meanwhile.
constexpr uint64_t kEarlyDataPeak = PortTransport::kEarlyDataLimit + (2 << 20);
// A write of 16 bytes at 115200 bps may take its second of slack (CComPort::WriteTimeLimitMs).
constexpr double kWriteMs = 1300;
// Prompt for a person.
constexpr double kPromptMs = 50;

double MsSince(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

struct Opening {
    int result;
    double ms;
    uint64_t heapGrowth;
};

// Opens port on server, the server ended when it lets memory run away or takes far too long
// (a fault then fails the test instead of hanging it or taking the machine's memory).
Opening TimedOpen(CComPort& port, RxReceiver* window, FloodServer& server) {
    HeapPeak heap(kRunaway, [&server] { server.Stop(); });
    std::atomic<bool> opened{false};
    std::thread watchdog([&] {
        QElapsedTimer since;
        since.start();
        while (!opened.load() && since.elapsed() < 20000) {
            std::this_thread::sleep_for(5ms);
        }
        if (!opened.load()) {
            server.Stop();
        }
    });
    QElapsedTimer timer;
    timer.start();
    const int result = port.Open(window, kSettings);
    const double ms = MsSince(timer);
    opened = true;
    watchdog.join();
    return {result, ms, heap.Growth()};
}

struct HandshakeFlood {
    const char* name;
    FloodServer::Behaviour behaviour;
    PortError::Kind kind;
    const char* subject;  // part of the reason's subject
    double minMs, maxMs;  // the connect's time
};

class HandshakeFloodTest : public testing::TestWithParam<HandshakeFlood> {};

TEST_P(HandshakeFloodTest, TheConnectEndsInTimeWithItsMemoryBounded) {
    const HandshakeFlood& c = GetParam();
    TempPortMap map;
    FloodServer server(c.behaviour);
    map.Pin(kPort, server.Rfc2217Url());
    CComPort port;
    const Opening opening = TimedOpen(port, nullptr, server);
    std::printf(
        "[ figures  ] %s: connect failed after %.0f ms, heap peak +%.2f MiB, %.1f MiB "
        "flooded\n",
        c.name, opening.ms, opening.heapGrowth / 1048576.0, server.Flooded() / 1048576.0);
    EXPECT_EQ(opening.result, 0);
    EXPECT_FALSE(port.IsOpen());
    const PortError& error = port.LastError();
    EXPECT_EQ(error.kind, c.kind) << DescribePortError(error).toStdString();
    EXPECT_TRUE(error.subject.contains(QString::fromUtf8(c.subject)))
        << error.subject.toStdString();
    EXPECT_GE(opening.ms, c.minMs);
    EXPECT_LE(opening.ms, c.maxMs);
    EXPECT_LE(opening.heapGrowth, kEarlyDataPeak);
    EXPECT_TRUE(DescribePortError(error).contains(server.Rfc2217Url()));
}

INSTANTIATE_TEST_SUITE_P(
    Servers, HandshakeFloodTest,
    testing::Values(HandshakeFlood{"NopsFromTheStart",
                                   {Answers::Nothing, Flood::Nops, true},
                                   PortError::Kind::NoAnswer,
                                   "RFC 2217",
                                   kAnswerMs - 50,
                                   kAnswerMs + 700},
                    HandshakeFlood{"NopsOnceNegotiated",
                                   {Answers::Negotiation, Flood::Nops, true},
                                   PortError::Kind::NoAnswer,
                                   "SET-BAUDRATE 115200",
                                   kAnswerMs - 50,
                                   kAnswerMs + 700},
                    HandshakeFlood{"NotificationsOnceNegotiated",
                                   {Answers::Negotiation, Flood::Notifications, true},
                                   PortError::Kind::NoAnswer,
                                   "SET-BAUDRATE 115200",
                                   kAnswerMs - 50,
                                   kAnswerMs + 700},
                    // A pin with rfc2217:// that names a raw port of a device that talks.
                    HandshakeFlood{"TextFromTheStart",
                                   {Answers::Nothing, Flood::Text, true},
                                   PortError::Kind::DataBeforeNegotiation,
                                   "",
                                   0,
                                   kAnswerMs},
                    HandshakeFlood{"DataOnceNegotiated",
                                   {Answers::Negotiation, Flood::Data, true},
                                   PortError::Kind::DataBeforeNegotiation,
                                   "",
                                   0,
                                   kAnswerMs},
                    HandshakeFlood{"RequestsWithoutReading",
                                   {Answers::Nothing, Flood::Requests, false},
                                   PortError::Kind::AnswersNotRead,
                                   "",
                                   0,
                                   kAnswerMs}),
    [](const testing::TestParamInfo<HandshakeFlood>& info) {
        return std::string(info.param.name);
    });

TEST(RawTcpFloodTest, TheRefusalWatchEndsInTimeKeepsTheQueueCapAndLosesNothing) {
    TempPortMap map;
    FloodServer server({Answers::Nothing, Flood::Data, true});
    map.Pin(kPort, server.RawUrl());
    SequenceChecker window;
    CComPort port;
    const Opening opening = TimedOpen(port, &window, server);
    ASSERT_EQ(opening.result, 1) << DescribePortError(port.LastError()).toStdString();
    const size_t early = port.PendingBytes();
    port.StartReceiveThread();
    // What stayed in the socket after the watch comes behind the early bytes, in order.
    ASSERT_TRUE(WaitUntil([&] { return window.Received() > 3 * PortTransport::kEarlyDataLimit; }));
    port.Close();
    std::printf(
        "[ figures  ] raw TCP under a flood: connect %.0f ms, %.2f MiB early, heap peak "
        "+%.2f MiB\n",
        opening.ms, early / 1048576.0, opening.heapGrowth / 1048576.0);
    EXPECT_LE(opening.ms,
              std::chrono::milliseconds(network_time_limits::kRefusalWatchMax).count() + 200.0);
    EXPECT_LE(early, PortTransport::kEarlyDataLimit + PortTransport::kReadChunk);
    EXPECT_LE(opening.heapGrowth, kEarlyDataPeak);
    EXPECT_EQ(window.Mismatches(), 0u) << "first at byte " << window.FirstMismatchAt();
}

struct OpenFlood {
    const char* name;
    bool raw;
    FloodServer::Behaviour behaviour;
    bool ends;  // the port ends the connection (a server that floods requests and reads nothing)
};

class OpenFloodTest : public testing::TestWithParam<OpenFlood> {};

TEST_P(OpenFloodTest, WriteEndsInASecondAndCloseAtOnce) {
    const OpenFlood& c = GetParam();
    TempPortMap map;
    FloodServer server(c.behaviour);
    map.Pin(kPort, c.raw ? server.RawUrl() : server.Rfc2217Url());
    SequenceChecker window;
    CComPort port;
    HeapPeak heap(kRunaway, [&server] { server.Stop(); });
    ASSERT_EQ(port.Open(&window, kSettings), 1)
        << DescribePortError(port.LastError()).toStdString();
    port.StartReceiveThread();
    // Until the flood has filled what the sockets hold both ways.
    WaitUntil([&] { return server.Flooded() > (16u << 20) || window.LineLostNotices() > 0; }, 3s);

    const uint8_t bytes[16] = {1, 2, 3, 0xFF, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    QElapsedTimer timer;
    timer.start();
    const int written = port.Write(bytes, sizeof bytes);
    const double writeMs = MsSince(timer);
    if (c.ends) {
        EXPECT_TRUE(WaitUntil([&] { return window.LineLostNotices() == 1; }, 3s));
        // Said as the opening says it of such a server, not as a bare "(Protocol error)".
        EXPECT_EQ(port.LastError().kind, PortError::Kind::AnswersNotRead);
        EXPECT_EQ(port.LastError().systemError, EPROTO);
        const QString reason = DescribePortError(port.LastError());
        EXPECT_TRUE(reason.contains(
            QStringLiteral("sends telnet negotiation requests but does not read the answers")))
            << reason.toStdString();
        EXPECT_FALSE(reason.contains(QStringLiteral("Protocol error"))) << reason.toStdString();
    } else {
        WaitUntil([] { return false; }, 200ms);  // the reader at work while the window runs
        EXPECT_EQ(window.LineLostNotices(), 0);
    }
    timer.restart();
    port.Close();
    const double closeMs = MsSince(timer);
    std::printf(
        "[ figures  ] %s: write of 16 bytes %d in %.1f ms, Close %.2f ms, heap peak "
        "+%.2f MiB, %.1f MiB flooded\n",
        c.name, written, writeMs, closeMs, heap.Growth() / 1048576.0, server.Flooded() / 1048576.0);
    EXPECT_LE(writeMs, kWriteMs);
    EXPECT_LE(closeMs, kPromptMs);
    EXPECT_LE(heap.Growth(), CComPort::kQueueLimit + PortTransport::kReadChunk + (2 << 20));
    EXPECT_EQ(window.Mismatches(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, OpenFloodTest,
    testing::Values(
        OpenFlood{"NopsWithoutReading", false, {Answers::Everything, Flood::Nops, false}, false},
        OpenFlood{
            "RequestsWithoutReading", false, {Answers::Everything, Flood::Requests, false}, true},
        OpenFlood{"NotificationsWithoutReading",
                  false,
                  {Answers::Everything, Flood::Notifications, false},
                  false},
        OpenFlood{"DataWithoutReading", false, {Answers::Everything, Flood::Data, false}, false},
        OpenFlood{"RawDataWithoutReading", true, {Answers::Nothing, Flood::Data, false}, false}),
    [](const testing::TestParamInfo<OpenFlood>& info) { return std::string(info.param.name); });

TEST(NetworkWriteTest, AWriteToAServerThatReadsNothingFailsInAboutASecond) {
    for (const bool raw : {false, true}) {
        TempPortMap map;
        FloodServer server({raw ? Answers::Nothing : Answers::Everything, Flood::Nothing, false});
        map.Pin(kPort, raw ? server.RawUrl() : server.Rfc2217Url());
        SequenceChecker window;
        CComPort port;
        PortSettings fast = kSettings;
        fast.baudRate = 921600;  // the filling writes' time limit: little more than its second
        ASSERT_EQ(port.Open(&window, fast), 1) << DescribePortError(port.LastError()).toStdString();
        port.StartReceiveThread();
        // Until what the sockets hold both ways is full.
        const std::vector<uint8_t> block(4096, 0xFF);
        int blocks = 0;
        while (port.Write(block.data(), static_cast<int>(block.size())) == 4096 && blocks < 10000) {
            ++blocks;
        }
        // The kernel makes room now and then as it packs what it holds: written on until a
        // write finds none.
        const uint8_t bytes[16] = {};
        QElapsedTimer timer;
        int written = 16;
        double writeMs = 0;
        double slowestMs = 0;
        for (int tries = 0; written == 16 && tries < 100000; ++tries) {
            timer.start();
            written = port.Write(bytes, sizeof bytes);
            writeMs = MsSince(timer);
            slowestMs = std::max(slowestMs, writeMs);
        }
        timer.restart();
        port.Close();
        const double closeMs = MsSince(timer);
        std::printf(
            "[ figures  ] %s, server reads nothing: %.1f MiB taken, then a write of 16 "
            "bytes %d in %.0f ms, Close %.2f ms\n",
            raw ? "raw TCP" : "RFC 2217", blocks * 4096 / 1048576.0, written, writeMs, closeMs);
        EXPECT_LT(blocks, 10000) << "the server took everything";
        EXPECT_LT(written, 16);
        EXPECT_GE(writeMs, 900);
        EXPECT_LE(slowestMs, kWriteMs);
        EXPECT_LE(closeMs, kPromptMs);
    }
}

}  // namespace
