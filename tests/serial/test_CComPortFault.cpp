// The port under a flood when things go wrong: the other side hangs up in the middle, the user
// connects and disconnects a thousand times, the window closes the port while its handler is
// slow; on a pseudo-terminal, and the first two on network ports too (a flooding server of the
// tests' own, FloodServer). Each test prints its figures.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>
#include <cstdio>
#include <thread>

#include "SequenceChecker.h"
#include "serial/CComPort.h"
#include "support/FloodServer.h"
#include "support/ProcessFigures.h"
#include "support/PtyFlood.h"
#include "support/PtyPair.h"
#include "support/QtTestApp.h"
#include "support/TempPortMap.h"

namespace {

using namespace std::chrono_literals;
using testing_support::WaitUntil;

constexpr int kPort = 161;
const PortSettings kSettings{kPort, 8, NOPARITY, ONESTOPBIT, 115200};

// Prompt for a person: nothing that a user could see as a pause.
constexpr double kPromptMs = 50.0;

double MsSince(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Runs the queued events that are waiting now, and those they queue in turn.
bool RunQueuedEvents() {
    bool done = false;
    QMetaObject::invokeMethod(
        qApp, [&done] { done = true; }, Qt::QueuedConnection);
    return WaitUntil([&] { return done; });
}

// Closes the port and says how long that took.
double TimedClose(CComPort& port) {
    QElapsedTimer timer;
    timer.start();
    port.Close();
    return MsSince(timer);
}

class CComPortFaultTest : public testing::Test {
protected:
    void SetUp() override { m_map.Pin(kPort, m_pty.SlavePath()); }

    TempPortMap m_map;
    PtyPair m_pty;
    SequenceChecker m_window;
    CComPort m_port;
};

TEST_F(CComPortFaultTest, HangUpInTheMiddleOfAFloodEndsCleanly) {
    ASSERT_EQ(m_port.Open(&m_window, kSettings), 1);
    m_port.StartReceiveThread();
    // A flood that stops with the line pulled away, while the reader is busy taking bytes.
    constexpr uint64_t kBeforeHangUp = 8 << 20;
    PtyFlood flood(m_pty, kBeforeHangUp);
    ASSERT_TRUE(WaitUntil([&] { return m_window.LineLostNotices() > 0; }, 30s));
    EXPECT_TRUE(WaitUntil([&] { return flood.Done(); }));  // the window may hear of it first
    EXPECT_TRUE(m_port.IsHungUp());

    // What came before the hang-up came complete and in order; what was still in the line went
    // with it.
    EXPECT_EQ(m_window.Mismatches(), 0u) << "first at byte " << m_window.FirstMismatchAt();
    EXPECT_LE(m_window.Received(), flood.Written());
    EXPECT_GT(m_window.Received(), 0u);
    EXPECT_EQ(m_window.BadBlocks(), 0u);

    // No spin: the reader sits in its wait while the window goes on running.
    const std::optional<uint64_t> cpuBefore = testing_support::ThreadCpuNs("veltrix-rx");
    ASSERT_TRUE(cpuBefore.has_value()) << "the reader is gone before Close";
    QElapsedTimer window;
    window.start();
    WaitUntil([] { return false; }, 300ms);  // a span to measure over, not a wait for anything
    const double spanMs = MsSince(window);
    const double readerCpuMs =
        static_cast<double>(testing_support::ThreadCpuNs("veltrix-rx").value_or(0) - *cpuBefore) /
        1e6;
    EXPECT_LT(readerCpuMs, 5.0) << "in " << spanMs << " ms";

    // Writes fail at once instead of running into their time limit.
    const uint8_t bytes[64] = {};
    QElapsedTimer write;
    write.start();
    EXPECT_EQ(m_port.Write(bytes, sizeof bytes), 0);
    const double writeMs = MsSince(write);
    EXPECT_LT(writeMs, kPromptMs);

    const double closeMs = TimedClose(m_port);
    EXPECT_LT(closeMs, kPromptMs);
    EXPECT_FALSE(testing_support::ThreadCpuNs("veltrix-rx").has_value());
    EXPECT_EQ(m_window.LineLostNotices(), 1);
    std::printf(
        "[ figures  ] hang-up after %llu bytes sent: %llu received in order, reader CPU %.3f ms "
        "in %.0f ms after it, failed write %.3f ms, Close %.3f ms\n",
        static_cast<unsigned long long>(flood.Written()),
        static_cast<unsigned long long>(m_window.Received()), readerCpuMs, spanMs, writeMs,
        closeMs);
}

TEST_F(CComPortFaultTest, AThousandConnectionsUnderAFloodLeaveNothingBehind) {
    constexpr int kCycles = 1000;
    constexpr int kWarmUp = 100;
    // Memory the cycles may take beyond the warm-up: far less than one cycle's queue, reader
    // buffer and thread stack, so that any per-cycle leak shows long before the thousandth.
    constexpr uint64_t kHeapSlack = 256 * 1024;

    const int descriptorsBefore = testing_support::OpenDescriptors();
    const int threadsBefore = testing_support::ThreadCount();
    uint64_t heapAfterWarmUp = 0;
    uint64_t residentAfterWarmUp = 0;
    uint64_t heapHighest = 0;
    int cyclesWithoutBytes = 0;
    double slowestCloseMs = 0;

    PtyFlood flood(m_pty);
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        ASSERT_EQ(m_port.Open(&m_window, kSettings), 1) << "cycle " << cycle;
        m_window.Restart();
        m_port.StartReceiveThread();
        // Until bytes are flowing, so that Close meets a reader with work in hand.
        if (!WaitUntil([&] { return m_window.Received() > 0; }, 5s)) {
            ++cyclesWithoutBytes;
        }
        slowestCloseMs = std::max(slowestCloseMs, TimedClose(m_port));
        m_window.ExpectNoMore();
        ASSERT_TRUE(RunQueuedEvents());
        ASSERT_EQ(m_window.LateBlocks(), 0u) << "delivered after Close, cycle " << cycle;
        if (cycle + 1 == kWarmUp) {
            heapAfterWarmUp = testing_support::HeapInUse();
            residentAfterWarmUp = testing_support::ResidentBytes();
        } else if (cycle + 1 > kWarmUp) {
            heapHighest = std::max(heapHighest, testing_support::HeapInUse());
        }
    }
    flood.Stop();
    const int descriptorsAfter = testing_support::OpenDescriptors();
    const int threadsAfter = testing_support::ThreadCount();
    const uint64_t heapAfter = testing_support::HeapInUse();
    const uint64_t residentAfter = testing_support::ResidentBytes();

    EXPECT_EQ(cyclesWithoutBytes, 0);
    EXPECT_EQ(descriptorsAfter, descriptorsBefore);
    EXPECT_EQ(threadsAfter, threadsBefore);
    EXPECT_LE(heapHighest, heapAfterWarmUp + kHeapSlack);
    std::printf(
        "[ figures  ] %d cycles: descriptors %d -> %d, threads %d -> %d, heap in use after "
        "%d cycles %.1f KiB, highest after that %.1f KiB, at the end %.1f KiB; resident %.1f -> "
        "%.1f MiB; slowest Close %.3f ms; %.1f MiB flooded\n",
        kCycles, descriptorsBefore, descriptorsAfter, threadsBefore, threadsAfter, kWarmUp,
        heapAfterWarmUp / 1024.0, heapHighest / 1024.0, heapAfter / 1024.0,
        residentAfterWarmUp / 1048576.0, residentAfter / 1048576.0, slowestCloseMs,
        flood.Written() / 1048576.0);
}

// Where the window closes the port while its handler is slow and bytes pile up behind it.
enum class CloseFrom { Handler, BetweenBlocks };

void PrintTo(CloseFrom where, std::ostream* out) {
    *out << (where == CloseFrom::Handler ? "in the handler" : "between blocks");
}

class CComPortSlowHandlerTest : public CComPortFaultTest,
                                public testing::WithParamInterface<CloseFrom> {};

TEST_P(CComPortSlowHandlerTest, CloseIsPromptAndFinal) {
    constexpr int kRounds = 100;
    // A handler that takes this long per block is a hundred times slower than the line.
    constexpr auto kHandlerTime = 3ms;
    PtyFlood flood(m_pty);
    double slowestMs = 0;
    double totalMs = 0;
    int prompt = 0;
    size_t pendingAtClose = 0;
    for (int round = 0; round < kRounds; ++round) {
        ASSERT_EQ(m_port.Open(&m_window, kSettings), 1) << "round " << round;
        m_window.Restart();
        const uint64_t closeAtBlock = m_window.Blocks() + 1 + round % 3;
        double closeMs = -1;
        m_window.OnBlock([&](int) {
            std::this_thread::sleep_for(kHandlerTime);
            if (m_window.Blocks() != closeAtBlock) {
                return;
            }
            if (GetParam() == CloseFrom::Handler) {
                pendingAtClose = std::max(pendingAtClose, m_port.PendingBytes());
                closeMs = TimedClose(m_port);
                m_window.ExpectNoMore();
            } else {
                QMetaObject::invokeMethod(
                    qApp,
                    [&] {
                        pendingAtClose = std::max(pendingAtClose, m_port.PendingBytes());
                        closeMs = TimedClose(m_port);
                        m_window.ExpectNoMore();
                    },
                    Qt::QueuedConnection);
            }
        });
        m_port.StartReceiveThread();
        ASSERT_TRUE(WaitUntil([&] { return closeMs >= 0; }, 10s)) << "round " << round;
        ASSERT_TRUE(RunQueuedEvents());
        ASSERT_EQ(m_window.LateBlocks(), 0u) << "delivered after Close, round " << round;
        slowestMs = std::max(slowestMs, closeMs);
        totalMs += closeMs;
        prompt += closeMs < kPromptMs ? 1 : 0;
    }
    m_window.OnBlock(nullptr);
    EXPECT_EQ(prompt, kRounds) << "slowest " << slowestMs << " ms";
    std::printf(
        "[ figures  ] Close with a slow handler: %d of %d under %.0f ms, slowest %.3f ms, mean "
        "%.3f ms, up to %zu bytes queued at Close\n",
        prompt, kRounds, kPromptMs, slowestMs, totalMs / kRounds, pendingAtClose);
}

INSTANTIATE_TEST_SUITE_P(Where, CComPortSlowHandlerTest,
                         testing::Values(CloseFrom::Handler, CloseFrom::BetweenBlocks));

// The same faults on network ports: a server that floods the port with the sequence stream, by
// RFC 2217 (escaped, after answering the handshake) or raw TCP.
enum class Network { Rfc2217, RawTcp };

void PrintTo(Network network, std::ostream* out) {
    *out << (network == Network::Rfc2217 ? "RFC 2217" : "raw TCP");
}

FloodServer::Behaviour DataFlood(Network network, uint64_t hangUpAfter = 0) {
    return {network == Network::Rfc2217 ? FloodServer::Answers::Everything
                                        : FloodServer::Answers::Nothing,
            FloodServer::Flood::Data, true, hangUpAfter};
}

QString UrlOf(const FloodServer& server, Network network) {
    return network == Network::Rfc2217 ? server.Rfc2217Url() : server.RawUrl();
}

class NetworkFaultTest : public testing::TestWithParam<Network> {
protected:
    TempPortMap m_map;
    SequenceChecker m_window;
    CComPort m_port;
};

TEST_P(NetworkFaultTest, AServerThatHangsUpInTheMiddleOfAFloodEndsCleanly) {
    // Unlike a pseudo-terminal's, a TCP connection hands over everything sent before its end.
    constexpr uint64_t kBeforeHangUp = 8 << 20;
    FloodServer server(DataFlood(GetParam(), kBeforeHangUp));
    m_map.Pin(kPort, UrlOf(server, GetParam()));
    ASSERT_EQ(m_port.Open(&m_window, kSettings), 1)
        << DescribePortError(m_port.LastError()).toStdString();
    m_port.StartReceiveThread();
    ASSERT_TRUE(WaitUntil([&] { return m_window.LineLostNotices() > 0; }, 30s));
    EXPECT_EQ(m_window.Received(), kBeforeHangUp);
    EXPECT_EQ(m_window.Mismatches(), 0u) << "first at byte " << m_window.FirstMismatchAt();
    EXPECT_EQ(m_window.BadBlocks(), 0u);
    EXPECT_TRUE(m_port.IsHungUp());

    const std::optional<uint64_t> cpuBefore = testing_support::ThreadCpuNs("veltrix-rx");
    ASSERT_TRUE(cpuBefore.has_value()) << "the reader is gone before Close";
    QElapsedTimer span;
    span.start();
    WaitUntil([] { return false; }, 300ms);  // a span to measure over, not a wait for anything
    const double spanMs = MsSince(span);
    const double readerCpuMs =
        static_cast<double>(testing_support::ThreadCpuNs("veltrix-rx").value_or(0) - *cpuBefore) /
        1e6;
    EXPECT_LT(readerCpuMs, 5.0) << "in " << spanMs << " ms";

    // The socket may still take a write after the server's end; either way it is prompt.
    const uint8_t bytes[64] = {};
    QElapsedTimer write;
    write.start();
    const int written = m_port.Write(bytes, sizeof bytes);
    const double writeMs = MsSince(write);
    EXPECT_LT(writeMs, kPromptMs);
    const double closeMs = TimedClose(m_port);
    EXPECT_LT(closeMs, kPromptMs);
    EXPECT_EQ(m_window.LineLostNotices(), 1);
    std::printf(
        "[ figures  ] %s server hung up after %llu bytes: %llu received in order, reader CPU "
        "%.3f ms in %.0f ms after it, write %d in %.3f ms, Close %.3f ms\n",
        GetParam() == Network::Rfc2217 ? "RFC 2217" : "raw TCP",
        static_cast<unsigned long long>(kBeforeHangUp),
        static_cast<unsigned long long>(m_window.Received()), readerCpuMs, spanMs, written, writeMs,
        closeMs);
}

TEST_P(NetworkFaultTest, ManyConnectionsUnderAFloodLeaveNothingBehind) {
    // A raw TCP connect reads up to the queue cap before it ends (its refusal watch): a few
    // milliseconds more per cycle than an RFC 2217 handshake, and fewer cycles in the same time.
    const int cycles = GetParam() == Network::Rfc2217 ? 1000 : 100;
    const int warmUp = cycles / 10;
    // The allocator's own bookkeeping moves by a few hundred KiB between cycles (the reader and
    // the name lookup are new threads each time, with arenas of their own); 256 KiB was exceeded
    // by 15 KiB in one run of three. A leak of 600 bytes per cycle over the 900 RFC 2217 cycles
    // after the warm-up still goes beyond this slack.
    constexpr uint64_t kHeapSlack = 512 * 1024;
    FloodServer server(DataFlood(GetParam()));
    m_map.Pin(kPort, UrlOf(server, GetParam()));

    const int descriptorsBefore = testing_support::OpenDescriptors();
    const int threadsBefore = testing_support::ThreadCount();
    uint64_t heapAfterWarmUp = 0;
    uint64_t heapHighest = 0;
    int cyclesWithoutBytes = 0;
    double slowestOpenMs = 0;
    double slowestCloseMs = 0;
    QElapsedTimer all;
    all.start();
    for (int cycle = 0; cycle < cycles; ++cycle) {
        QElapsedTimer open;
        open.start();
        ASSERT_EQ(m_port.Open(&m_window, kSettings), 1)
            << "cycle " << cycle << ": " << DescribePortError(m_port.LastError()).toStdString();
        slowestOpenMs = std::max(slowestOpenMs, MsSince(open));
        m_window.Restart();
        m_port.StartReceiveThread();
        if (!WaitUntil([&] { return m_window.Received() > 0; }, 5s)) {
            ++cyclesWithoutBytes;
        }
        slowestCloseMs = std::max(slowestCloseMs, TimedClose(m_port));
        m_window.ExpectNoMore();
        ASSERT_TRUE(RunQueuedEvents());
        ASSERT_EQ(m_window.LateBlocks(), 0u) << "delivered after Close, cycle " << cycle;
        if (cycle + 1 == warmUp) {
            heapAfterWarmUp = testing_support::HeapInUse();
        } else if (cycle + 1 > warmUp) {
            heapHighest = std::max(heapHighest, testing_support::HeapInUse());
        }
    }
    const double allMs = MsSince(all);
    // The name lookup's thread of the last connect ends on its own just after it, and the
    // server (in this process) closes its side once it has seen the client's end.
    WaitUntil(
        [&] {
            return testing_support::ThreadCount() == threadsBefore &&
                   testing_support::OpenDescriptors() == descriptorsBefore;
        },
        5s);
    EXPECT_EQ(cyclesWithoutBytes, 0);
    EXPECT_EQ(testing_support::OpenDescriptors(), descriptorsBefore);
    EXPECT_EQ(testing_support::ThreadCount(), threadsBefore);
    EXPECT_LE(heapHighest, heapAfterWarmUp + kHeapSlack);
    EXPECT_EQ(server.Connections(), cycles);
    std::printf(
        "[ figures  ] %d %s connections under a flood in %.0f ms: descriptors %d -> %d, threads "
        "%d -> %d, heap after %d cycles %.1f KiB, highest after that %.1f KiB; slowest connect "
        "%.1f ms, slowest Close %.3f ms\n",
        cycles, GetParam() == Network::Rfc2217 ? "RFC 2217" : "raw TCP", allMs, descriptorsBefore,
        testing_support::OpenDescriptors(), threadsBefore, testing_support::ThreadCount(), warmUp,
        heapAfterWarmUp / 1024.0, heapHighest / 1024.0, slowestOpenMs, slowestCloseMs);
}

INSTANTIATE_TEST_SUITE_P(Servers, NetworkFaultTest,
                         testing::Values(Network::Rfc2217, Network::RawTcp),
                         [](const testing::TestParamInfo<Network>& info) {
                             return std::string(info.param == Network::Rfc2217 ? "Rfc2217"
                                                                               : "RawTcp");
                         });

}  // namespace
