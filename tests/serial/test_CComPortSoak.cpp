// A long flood at the highest rate the pseudo-terminal takes, through the port into a window that
// checks every byte: nothing lost, nothing reordered, and the memory held for a window that falls
// behind stays within the port's queue cap. The same through network ports, from a flooding
// server of the tests' own (FloodServer). 5 s in the test command (3 s for each network port);
// a longer run:
//     VELTRIX_SOAK_SECONDS=60 build/tests/test_serial --gtest_filter='*Soak*'

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

constexpr int kPort = 162;
// The port's cap on bytes received and not yet delivered, and the most it reads past it in one go.
constexpr uint64_t kQueueCap = CComPort::kQueueLimit;
constexpr uint64_t kReadChunk = 64ull << 10;
// The window may see the queue without the block it is handling.
constexpr uint64_t kQueueFull = kQueueCap - kRxBufferSize;

int SoakSeconds(int byDefault = 5) {
    const char* text = std::getenv("VELTRIX_SOAK_SECONDS");
    const int seconds = text != nullptr ? std::atoi(text) : 0;
    return seconds > 0 ? seconds : byDefault;
}

// Stops the window once stallAtMs have passed on clock, as a window does under a modal box,
// until the line has filled the port's whole queue, and notes the most the queue and the heap
// held. The queue is seen at every block: a window slower than the line (under a sanitizer) may
// fill it before the stall, and the reader then waits until the window has taken half of it.
class WindowStall {
public:
    WindowStall(SequenceChecker& window, CComPort& port, const QElapsedTimer& clock,
                qint64 stallAtMs, uint64_t heapBefore)
        : m_port(port), m_heapHighest(heapBefore) {
        window.OnBlock([this, &window, &clock, stallAtMs](int) {
            NotePending();
            if (window.Blocks() % 64 == 0) {
                NoteHeap();
            }
            if (m_bStalled || clock.elapsed() < stallAtMs) {
                return;
            }
            m_bStalled = true;
            QElapsedTimer stall;
            stall.start();
            while (m_pendingHighest < kQueueFull && stall.elapsed() < 30000) {
                std::this_thread::sleep_for(1ms);
                NotePending();
            }
            NoteHeap();
        });
    }
    size_t PendingHighest() const { return m_pendingHighest; }
    uint64_t HeapHighest() const { return m_heapHighest; }

private:
    void NotePending() { m_pendingHighest = std::max(m_pendingHighest, m_port.PendingBytes()); }
    void NoteHeap() { m_heapHighest = std::max(m_heapHighest, testing_support::HeapInUse()); }

    CComPort& m_port;
    bool m_bStalled = false;
    size_t m_pendingHighest = 0;
    uint64_t m_heapHighest;
};

TEST(CComPortSoakTest, FloodArrivesWholeAndInOrderWithMemoryWithinTheQueueCap) {
    const int seconds = SoakSeconds();
    TempPortMap map;
    PtyPair pty;
    map.Pin(kPort, pty.SlavePath());
    SequenceChecker window;
    CComPort port;
    ASSERT_EQ(port.Open(&window, {kPort, 8, NOPARITY, ONESTOPBIT, 115200}), 1);
    port.StartReceiveThread();
    const uint64_t heapBefore = testing_support::HeapInUse();

    // A quarter of the way in the window stops, as a window does under a modal box, until the
    // line has filled the port's whole queue: the port must then hold what comes, neither
    // losing it nor growing past its cap, until the window goes on.
    QElapsedTimer clock;
    WindowStall stall(window, port, clock, seconds * 1000 / 4, heapBefore);

    clock.start();
    PtyFlood flood(pty);
    WaitUntil([] { return false; }, std::chrono::seconds(seconds));  // the soak's own length
    flood.Stop();
    const double floodSeconds = clock.elapsed() / 1000.0;
    ASSERT_TRUE(WaitUntil([&] { return window.Received() >= flood.Written(); }, 60s))
        << window.Received() << " of " << flood.Written();
    const uint64_t sent = flood.Written();
    const uint64_t lost = sent - std::min(sent, window.Received());
    port.Close();

    std::printf(
        "[ figures  ] soak %.1f s: %.1f MiB sent, %.1f MiB received, %llu lost, %llu out of "
        "order, %.1f MiB/s; queued at most %.1f MiB (cap %.0f MiB), heap at most %.1f MiB above "
        "the start\n",
        floodSeconds, sent / 1048576.0, window.Received() / 1048576.0,
        static_cast<unsigned long long>(lost), static_cast<unsigned long long>(window.Mismatches()),
        sent / 1048576.0 / floodSeconds, stall.PendingHighest() / 1048576.0, kQueueCap / 1048576.0,
        (stall.HeapHighest() - heapBefore) / 1048576.0);
    EXPECT_EQ(window.Received(), sent);
    EXPECT_EQ(lost, 0u);
    EXPECT_EQ(window.Mismatches(), 0u) << "first at byte " << window.FirstMismatchAt();
    EXPECT_EQ(window.BadBlocks(), 0u);
    EXPECT_GE(stall.PendingHighest(), kQueueFull)
        << "the line never filled the queue of the stopped window";
    EXPECT_LE(stall.PendingHighest(), kQueueCap + kReadChunk);
    // The queue's storage is reserved when the reader starts and never grows; a mebibyte is the
    // window's own events and the sanitizer's bookkeeping.
    EXPECT_LE(stall.HeapHighest() - heapBefore, 1u << 20);
}

class NetworkSoakTest : public testing::TestWithParam<bool> {};

TEST_P(NetworkSoakTest, FloodArrivesWholeAndInOrderWithMemoryWithinTheQueueCap) {
    const bool rfc2217 = GetParam();
    const int seconds = SoakSeconds(3);
    TempPortMap map;
    // By RFC 2217 the stream is escaped (every 0xFF doubled) after the handshake.
    FloodServer server({rfc2217 ? FloodServer::Answers::Everything : FloodServer::Answers::Nothing,
                        FloodServer::Flood::Data, true});
    map.Pin(kPort, rfc2217 ? server.Rfc2217Url() : server.RawUrl());
    SequenceChecker window;
    CComPort port;
    ASSERT_EQ(port.Open(&window, {kPort, 8, NOPARITY, ONESTOPBIT, 115200}), 1)
        << DescribePortError(port.LastError()).toStdString();
    port.StartReceiveThread();
    const uint64_t heapBefore = testing_support::HeapInUse();

    // A quarter of the way in the window stops until the queue is full, as in the soak above.
    QElapsedTimer clock;
    WindowStall stall(window, port, clock, seconds * 1000 / 4, heapBefore);

    clock.start();
    WaitUntil([] { return false; }, std::chrono::seconds(seconds));  // the soak's own length
    server.Finish();
    // The server closes after its last whole chunk: everything it sent comes before the end.
    ASSERT_TRUE(WaitUntil([&] { return window.LineLostNotices() == 1; }, 60s));
    const double floodSeconds = clock.elapsed() / 1000.0;
    const uint64_t sent = server.Flooded();
    port.Close();

    std::printf(
        "[ figures  ] %s soak %.1f s: %.1f MiB sent, %.1f MiB received, %llu out of order, %.1f "
        "MiB/s; queued at most %.1f MiB (cap %.0f MiB), heap at most %.1f MiB above the start\n",
        rfc2217 ? "RFC 2217" : "raw TCP", floodSeconds, sent / 1048576.0,
        window.Received() / 1048576.0, static_cast<unsigned long long>(window.Mismatches()),
        sent / 1048576.0 / floodSeconds, stall.PendingHighest() / 1048576.0, kQueueCap / 1048576.0,
        (stall.HeapHighest() - heapBefore) / 1048576.0);
    EXPECT_EQ(window.Received(), sent);
    EXPECT_EQ(window.Mismatches(), 0u) << "first at byte " << window.FirstMismatchAt();
    EXPECT_EQ(window.BadBlocks(), 0u);
    EXPECT_GE(stall.PendingHighest(), kQueueFull)
        << "the flood never filled the queue of the stopped window";
    EXPECT_LE(stall.PendingHighest(), kQueueCap + kReadChunk);
    EXPECT_LE(stall.HeapHighest() - heapBefore, 1u << 20);
}

INSTANTIATE_TEST_SUITE_P(Servers, NetworkSoakTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Rfc2217" : "RawTcp");
                         });

}  // namespace
