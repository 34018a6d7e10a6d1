#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <thread>

#include "serial/CComPort.h"
#include "support/PtyPair.h"
#include "support/QtTestApp.h"
#include "support/RxRecorder.h"
#include "support/TempPortMap.h"

namespace {

using testing_support::WaitUntil;

constexpr int kPort = 151;

// Bytes whose order shows: a block delivered twice, dropped or swapped changes the sequence.
QByteArray Pattern(int size, uint32_t seed = 12345) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes[i] = static_cast<char>(seed >> 24);
    }
    return bytes;
}

// Runs the queued events that are waiting now, and those they queue in turn: a marker posted
// last comes back only after everything posted before it.
bool RunQueuedEvents() {
    bool done = false;
    QMetaObject::invokeMethod(
        qApp, [&done] { done = true; }, Qt::QueuedConnection);
    return WaitUntil([&] { return done; });
}

// Fails loudly instead of hanging when a call does not return.
class Watchdog {
public:
    explicit Watchdog(const char* what, int timeoutMs = 10000)
        : m_thread([this, what, timeoutMs] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (!m_done.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                   [this] { return m_bDone; })) {
                  std::fprintf(stderr, "watchdog: %s did not return\n", what);
                  std::abort();
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bDone = true;
        }
        m_done.notify_one();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_bDone = false;
    std::thread m_thread;
};

// The reader thread's scheduler state from /proc ('S' = asleep, 'R' = running), 0 if not found.
char ReaderState() {
    const QStringList tasks =
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != "veltrix-rx") {
            continue;
        }
        QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(task));
        if (!stat.open(QIODevice::ReadOnly)) {
            return 0;
        }
        const QByteArray line = stat.readAll();
        const int end = line.lastIndexOf(')');  // the name may hold spaces
        return end >= 0 && end + 2 < line.size() ? line[end + 2] : 0;
    }
    return 0;
}

class CComPortReceiveTest : public testing::Test {
protected:
    void SetUp() override {
        m_map.Pin(kPort, m_pty.SlavePath());
        ASSERT_EQ(m_port.Open(&m_receiver, {kPort, 8, NOPARITY, ONESTOPBIT, 115200}), 1);
        m_port.StartReceiveThread();
    }

    // Writes on a thread of its own, as a device would, while the test's thread runs the receiver.
    std::future<bool> WriteInBackground(const QByteArray& bytes) {
        return std::async(std::launch::async, [this, bytes] {
            return m_pty.WriteAll(bytes.constData(), bytes.size(), 20000);
        });
    }

    // Sends burst as a device would and runs the receiver until all of it has come and the
    // events it posted have run.
    bool ReceiveWhole(const QByteArray& burst) {
        auto writer = WriteInBackground(burst);
        return WaitUntil([&] { return m_receiver.Received().size() >= burst.size(); },
                         std::chrono::milliseconds(20000)) &&
               writer.get() && RunQueuedEvents();
    }

    TempPortMap m_map;
    PtyPair m_pty;
    RxRecorder m_receiver;
    CComPort m_port;
};

TEST_F(CComPortReceiveTest, BurstArrivesCompleteInOrderInBlocksOfAtMost4096) {
    const QByteArray burst = Pattern(100000);
    ASSERT_TRUE(ReceiveWhole(burst));
    EXPECT_EQ(m_receiver.Received().size(), burst.size());
    EXPECT_TRUE(m_receiver.Received() == burst);
    EXPECT_EQ(m_receiver.BadBlocks(), 0);
    EXPECT_LE(m_receiver.LargestBlock(), kRxBufferSize);
    EXPECT_GE(m_receiver.Blocks(), (burst.size() + kRxBufferSize - 1) / kRxBufferSize);
}

TEST_F(CComPortReceiveTest, ReaderDrainsThePortWhileTheWindowIsBusy) {
    // The first block's handler keeps the window busy until the device has sent a megabyte,
    // far more than the device's buffers hold: that only ends when the reader takes bytes
    // without waiting for the receiver.
    const QByteArray first("first");
    const QByteArray rest = Pattern(1 << 20);
    std::future<bool> writer;
    bool writerDone = false;
    m_receiver.OnBlock([&](int) {
        if (m_receiver.Blocks() != 1) {
            return;
        }
        writer = WriteInBackground(rest);
        writerDone =
            writer.wait_for(std::chrono::seconds(20)) == std::future_status::ready && writer.get();
    });
    ASSERT_TRUE(m_pty.WriteAll(first));
    ASSERT_TRUE(
        WaitUntil([&] { return m_receiver.Received().size() >= first.size() + rest.size(); },
                  std::chrono::milliseconds(30000)));
    EXPECT_TRUE(writerDone);
    EXPECT_TRUE(m_receiver.Received() == first + rest);
    EXPECT_LE(m_receiver.LargestBlock(), kRxBufferSize);
}

TEST_F(CComPortReceiveTest, EventLoopRunsDuringALongBurstWhichComesSeveralBlocksATurn) {
    // Each handler takes a millisecond and posts a marker. In a burst the port hands over block
    // after block within one turn of the event loop, for a few milliseconds, and then lets the
    // loop run: markers come between runs of a few blocks, so input and painting go on.
    std::vector<char> order;
    m_receiver.OnBlock([&](int) {
        order.push_back('B');
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        QMetaObject::invokeMethod(
            qApp, [&order] { order.push_back('m'); }, Qt::QueuedConnection);
    });
    const QByteArray burst = Pattern(256 * 1024);
    ASSERT_TRUE(ReceiveWhole(burst));
    ASSERT_GE(m_receiver.Blocks(), 64);
    int run = 0;
    int longestRun = 0;
    for (char step : order) {
        run = step == 'B' ? run + 1 : 0;
        longestRun = std::max(longestRun, run);
    }
    EXPECT_GE(longestRun, 2) << "one block a turn in a burst";
    EXPECT_LE(longestRun, 16) << "the event loop waited for too many blocks";
    EXPECT_TRUE(m_receiver.Received() == burst);
}

TEST_F(CComPortReceiveTest, AReceiverThatWantsOneBlockATurnGetsTheEventLoopBetweenAnyTwo) {
    // A wait of the receiver's own looks at its state between two blocks: in a burst too, what
    // it posted runs before the next block comes.
    m_receiver.WantOneBlockATurn(true);
    std::vector<char> order;
    m_receiver.OnBlock([&](int) {
        order.push_back('B');
        QMetaObject::invokeMethod(
            qApp, [&order] { order.push_back('m'); }, Qt::QueuedConnection);
    });
    const QByteArray burst = Pattern(64 * 1024);
    ASSERT_TRUE(ReceiveWhole(burst));
    ASSERT_GE(m_receiver.Blocks(), 16);
    for (size_t i = 1; i < order.size(); ++i) {
        if (order[i] == 'B') {
            EXPECT_EQ(order[i - 1], 'm') << "block " << i << " came before the event loop ran";
        }
    }
    EXPECT_TRUE(m_receiver.Received() == burst);
}

TEST_F(CComPortReceiveTest, AReceiverThatTakesPartOfABlockGetsTheRestAfterTheEventLoopRan) {
    // A receiver stops in a block on purpose (at the end of an answer it waits for): what it
    // posts meanwhile runs before the rest of the block comes.
    std::vector<char> order;
    m_receiver.OnBlock([&](int) {
        order.push_back('B');
        QMetaObject::invokeMethod(
            qApp, [&order] { order.push_back('m'); }, Qt::QueuedConnection);
    });
    m_receiver.Take([](const QByteArray& block) { return std::min<int>(block.size(), 100); });
    const QByteArray burst = Pattern(8 * 1024);
    ASSERT_TRUE(ReceiveWhole(burst));
    for (size_t i = 1; i < order.size(); ++i) {
        if (order[i] == 'B') {
            EXPECT_EQ(order[i - 1], 'm') << "block " << i << " came before the event loop ran";
        }
    }
    EXPECT_TRUE(m_receiver.Received() == burst);
}

TEST_F(CComPortReceiveTest, CloseWhileTheReaderWaitsReturnsAtOnce) {
    ASSERT_TRUE(m_pty.WriteAll(QByteArray("x")));
    ASSERT_TRUE(WaitUntil([&] { return m_receiver.Received().size() == 1; }));
    // The reader is back in its wait now.
    ASSERT_TRUE(WaitUntil([] { return ReaderState() == 'S'; }));
    {
        Watchdog watchdog("Close");
        m_port.Close();
    }
    EXPECT_FALSE(m_port.IsOpen());
    EXPECT_EQ(ReaderState(), 0);  // the thread is gone
}

TEST_F(CComPortReceiveTest, CloseBeforeTheReaderRanIsSafe) {
    for (int round = 0; round < 20; ++round) {
        ASSERT_EQ(m_port.Open(&m_receiver, {kPort, 8, NOPARITY, ONESTOPBIT, 9600}), 1);
        m_port.StartReceiveThread();
        Watchdog watchdog("Close");
        m_port.Close();
    }
    EXPECT_EQ(ReaderState(), 0);
}

// Where the window closes the port while bytes are still queued.
enum class CloseFrom { Handler, QueuedAfterBlock };

void PrintTo(CloseFrom where, std::ostream* out) {
    *out << (where == CloseFrom::Handler ? "in the handler" : "queued after the block");
}

class CComPortCloseTest : public CComPortReceiveTest,
                          public testing::WithParamInterface<CloseFrom> {};

TEST_P(CComPortCloseTest, NothingIsDeliveredAfterClose) {
    const QByteArray burst = Pattern(200000);
    std::future<bool> writer;
    int blocksAtClose = -1;
    QByteArray receivedAtClose;
    m_receiver.OnBlock([&](int) {
        if (m_receiver.Blocks() != 1) {
            return;
        }
        // Let the whole burst reach the queue first, so that deliveries are pending.
        writer = WriteInBackground(burst);
        ASSERT_EQ(writer.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        auto close = [&] {
            blocksAtClose = m_receiver.Blocks();
            receivedAtClose = m_receiver.Received();
            m_port.Close();
        };
        if (GetParam() == CloseFrom::Handler) {
            close();
        } else {
            // Runs after this handler, before the next turn's blocks.
            QMetaObject::invokeMethod(qApp, close, Qt::QueuedConnection);
        }
    });
    ASSERT_TRUE(m_pty.WriteAll(QByteArray("a")));
    ASSERT_TRUE(WaitUntil([&] { return blocksAtClose >= 0; }));
    ASSERT_TRUE(writer.get());
    ASSERT_TRUE(RunQueuedEvents());
    ASSERT_TRUE(RunQueuedEvents());
    // Closed in the handler: not one block more. Closed by what the handler posted: the blocks
    // of that turn may have come, none after the close.
    if (GetParam() == CloseFrom::Handler) {
        EXPECT_EQ(blocksAtClose, 1);
    }
    EXPECT_GE(blocksAtClose, 1);
    EXPECT_EQ(m_receiver.Blocks(), blocksAtClose);
    EXPECT_FALSE(m_port.IsOpen());

    // The object opens again and starts afresh: nothing left over from the old connection.
    m_receiver.OnBlock(nullptr);
    ASSERT_EQ(m_port.Open(&m_receiver, {kPort, 8, NOPARITY, ONESTOPBIT, 9600}), 1);
    m_port.StartReceiveThread();
    ASSERT_TRUE(m_pty.WriteAll(QByteArray("next")));
    ASSERT_TRUE(WaitUntil([&] { return m_receiver.Received().endsWith("next"); }));
    ASSERT_TRUE(RunQueuedEvents());
    EXPECT_TRUE(receivedAtClose == "a" + burst.left(receivedAtClose.size() - 1));
    EXPECT_TRUE(m_receiver.Received() == receivedAtClose + "next");
}

INSTANTIATE_TEST_SUITE_P(Where, CComPortCloseTest,
                         testing::Values(CloseFrom::Handler, CloseFrom::QueuedAfterBlock));

// How much of each block a receiver takes; the port must deliver the rest first, next time.
struct TakeCase {
    const char* name;
    std::function<int(const QByteArray& block, int delivery)> take;
};

void PrintTo(const TakeCase& c, std::ostream* out) {
    *out << c.name;
}

class CComPortTakeTest : public CComPortReceiveTest,
                         public testing::WithParamInterface<TakeCase> {};

TEST_P(CComPortTakeTest, BytesLeftComeFirstWithTheNextDeliveryEachExactlyOnce) {
    const QByteArray burst = Pattern(30000, 99);
    QByteArray left;  // what the last delivery left, which must open the next one
    int delivery = 0;
    int leftNotFirst = 0;
    int heldDeliveries = 0;
    m_receiver.Take([&](const QByteArray& block) {
        if (!block.startsWith(left)) {
            ++leftNotFirst;
        }
        const int taken = std::clamp(GetParam().take(block, delivery++), 0, int(block.size()));
        heldDeliveries += taken < block.size() ? 1 : 0;
        left = block.mid(taken);
        return taken;
    });
    ASSERT_TRUE(ReceiveWhole(burst));
    EXPECT_TRUE(m_receiver.Received() == burst);
    EXPECT_EQ(leftNotFirst, 0);
    EXPECT_GT(heldDeliveries, 0);  // the case did hold bytes back
    EXPECT_EQ(m_receiver.BadBlocks(), 0);
    EXPECT_EQ(m_receiver.NestedBlocks(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Receivers, CComPortTakeTest,
    testing::Values(
        TakeCase{"one byte per delivery", [](const QByteArray&, int) { return 1; }},
        TakeCase{"half of each block", [](const QByteArray& b, int) { return (b.size() + 1) / 2; }},
        TakeCase{"nothing every other delivery",
                 [](const QByteArray& b, int n) { return n % 2 ? int(b.size()) : 0; }},
        // As a receiver whose state changes at a byte: it takes that byte and holds the rest.
        TakeCase{"up to the first 0x00",
                 [](const QByteArray& b, int) {
                     const qsizetype at = b.indexOf('\0');
                     return at < 0 ? int(b.size()) : int(at + 1);
                 }}),
    [](const auto& info) {
        std::string name = info.param.name;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
        return name;
    });

TEST_F(CComPortReceiveTest, AReceiverThatTakesNothingIsAskedAgainLaterNotAtOnce) {
    // As the window whose log's writer is behind: it takes nothing for a while, then all. Asked
    // on every turn of the event loop it would keep its thread busy doing nothing.
    bool holding = true;
    int heldAsks = 0;
    m_receiver.Take([&](const QByteArray& block) {
        heldAsks += holding ? 1 : 0;
        return holding ? 0 : int(block.size());
    });
    const QByteArray burst = Pattern(20000, 5);
    auto writer = WriteInBackground(burst);
    ASSERT_TRUE(WaitUntil([&] { return heldAsks > 0; }));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitUntil([&] {
        return std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(100);
    }));
    // 100 ms at one ask per couple of milliseconds; a spinning port asks thousands of times.
    EXPECT_LE(heldAsks, 100);
    EXPECT_GE(heldAsks, 5);
    holding = false;
    ASSERT_TRUE(WaitUntil([&] { return m_receiver.Received().size() >= burst.size(); }));
    ASSERT_TRUE(writer.get());
    EXPECT_TRUE(m_receiver.Received() == burst);
}

TEST_F(CComPortReceiveTest, BytesLeftAtCloseAreDropped) {
    int blocks = 0;
    m_receiver.Take([&](const QByteArray&) {
        if (++blocks == 1) {
            m_port.Close();
        }
        return 1;
    });
    ASSERT_TRUE(m_pty.WriteAll(QByteArray("held")));
    ASSERT_TRUE(WaitUntil([&] { return blocks >= 1; }));
    ASSERT_TRUE(RunQueuedEvents());
    ASSERT_TRUE(RunQueuedEvents());
    EXPECT_EQ(blocks, 1);
    EXPECT_EQ(m_receiver.Received(), QByteArray("h"));
}

TEST_F(CComPortReceiveTest, HangUpDeliversWhatCameAndLeavesTheReaderAsleep) {
    // Closing the master hangs the slave up at once, and what the reader has not taken by then
    // is gone (as with a device pulled out): the test waits for the bytes first.
    const QByteArray last = Pattern(3000, 7);
    ASSERT_TRUE(m_pty.WriteAll(last));
    ASSERT_TRUE(WaitUntil([&] { return m_receiver.Received().size() >= last.size(); }));
    EXPECT_TRUE(m_receiver.Received() == last);
    EXPECT_FALSE(m_port.IsHungUp());
    m_pty.CloseSlave();
    m_pty.CloseMaster();
    ASSERT_TRUE(WaitUntil([&] { return m_port.IsHungUp(); }));
    // A reader that kept polling the dead port would be running on every look.
    for (int look = 0; look < 50; ++look) {
        QCoreApplication::processEvents();
        ASSERT_EQ(ReaderState(), 'S') << "look " << look;
    }
    const uint8_t byte = 1;
    EXPECT_EQ(m_port.Write(&byte, 1), 0);
    Watchdog watchdog("Close after hang-up");
    m_port.Close();
}

// Waits for condition without running the event loop, so that nothing is delivered meanwhile.
bool WaitWithoutEvents(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST_F(CComPortReceiveTest, LinkLostComesOnceAfterTheLastBlock) {
    // The reader has taken the bytes, the window has not seen them yet, and then the other
    // side hangs up: the window hears of it only after it has been given every byte.
    const QByteArray last = Pattern(10000, 3);
    ASSERT_TRUE(m_pty.WriteAll(last));
    ASSERT_TRUE(WaitWithoutEvents([&] { return m_port.PendingBytes() == size_t(last.size()); }));
    m_pty.CloseSlave();
    m_pty.CloseMaster();
    ASSERT_TRUE(WaitWithoutEvents([&] { return m_port.IsHungUp(); }));
    EXPECT_EQ(m_receiver.Received().size(), 0);

    ASSERT_TRUE(WaitUntil([&] { return m_receiver.LineLostNotices() > 0; }));
    EXPECT_TRUE(m_receiver.Received() == last);
    EXPECT_EQ(m_receiver.BytesBeforeLineLost(), last.size());
    // A hung-up tty reads as the end of the file: no error number to pass on.
    EXPECT_EQ(m_receiver.LineLostError(), 0);
    EXPECT_EQ(m_port.LastError().kind, PortError::Kind::LinkLost);
    EXPECT_EQ(m_port.LastError().systemError, 0);
    EXPECT_EQ(m_port.LastError().device, m_pty.SlavePath());

    const uint8_t byte = 1;
    EXPECT_EQ(m_port.Write(&byte, 1), 0);
    ASSERT_TRUE(RunQueuedEvents());
    ASSERT_TRUE(RunQueuedEvents());
    EXPECT_EQ(m_receiver.LineLostNotices(), 1);
}

TEST_F(CComPortReceiveTest, AQueueFilledToItsCapArrivesWholeWhenTheLineThenGoesQuiet) {
    // While the window is busy the device sends exactly as much as the queue holds, then
    // nothing: the last bytes the reader took must reach the window without more coming after.
    const QByteArray first("first");
    const QByteArray rest = Pattern(static_cast<int>(CComPort::kQueueLimit) - first.size());
    bool writerDone = false;
    m_receiver.OnBlock([&](int) {
        if (m_receiver.Blocks() != 1) {
            return;
        }
        std::future<bool> writer = WriteInBackground(rest);
        writerDone =
            writer.wait_for(std::chrono::seconds(20)) == std::future_status::ready && writer.get();
        (void)WaitWithoutEvents(
            [&] { return m_port.PendingBytes() >= size_t(first.size() + rest.size()); });
    });
    ASSERT_TRUE(m_pty.WriteAll(first));
    ASSERT_TRUE(
        WaitUntil([&] { return m_receiver.Received().size() >= first.size() + rest.size(); },
                  std::chrono::milliseconds(20000)))
        << first.size() + rest.size() - m_receiver.Received().size() << " bytes never delivered";
    EXPECT_TRUE(writerDone);
    EXPECT_TRUE(m_receiver.Received() == first + rest);
}

// A piece that comes right after a delivery is gathered with what follows it for a while
// before the window is woken again: it must arrive all the same, also when nothing comes after
// it, and before the news of a hang-up that follows it.
struct GatherCase {
    const char* name;
    int firstSize;
    int secondSize;
    bool hangUp;
};

void PrintTo(const GatherCase& c, std::ostream* out) {
    *out << c.name;
}

class CComPortGatherTest : public CComPortReceiveTest,
                           public testing::WithParamInterface<GatherCase> {};

TEST_P(CComPortGatherTest, APieceRightAfterADeliveryArrivesWholeAndInOrder) {
    const GatherCase& c = GetParam();
    QByteArray sent;
    for (int round = 0; round < (c.hangUp ? 1 : 20); ++round) {
        const QByteArray first = Pattern(c.firstSize, 100 + round);
        const QByteArray second = Pattern(c.secondSize, 200 + round);
        ASSERT_TRUE(m_pty.WriteAll(first));
        sent += first;
        ASSERT_TRUE(WaitUntil([&] { return m_receiver.Received().size() >= sent.size(); }));
        // Within the reader's gathering time of the delivery just made.
        ASSERT_TRUE(m_pty.WriteAll(second));
        sent += second;
        if (c.hangUp) {
            // Bytes the reader has not taken when the line hangs up are lost with it.
            ASSERT_TRUE(WaitWithoutEvents([&] {
                return m_receiver.Received().size() + qsizetype(m_port.PendingBytes()) ==
                       sent.size();
            }));
            m_pty.CloseSlave();
            m_pty.CloseMaster();
            ASSERT_TRUE(WaitWithoutEvents([&] { return m_port.IsHungUp(); }));
            ASSERT_TRUE(WaitUntil([&] { return m_receiver.LineLostNotices() > 0; }));
            EXPECT_EQ(m_receiver.BytesBeforeLineLost(), sent.size());
        } else {
            ASSERT_TRUE(WaitUntil([&] { return m_receiver.Received().size() >= sent.size(); }))
                << "round " << round << ": " << sent.size() - m_receiver.Received().size()
                << " bytes never delivered";
        }
    }
    ASSERT_TRUE(RunQueuedEvents());
    EXPECT_TRUE(m_receiver.Received() == sent);
    EXPECT_EQ(m_receiver.BadBlocks(), 0);
    EXPECT_EQ(m_receiver.NestedBlocks(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, CComPortGatherTest,
    testing::Values(GatherCase{"one_byte_then_one_byte", 1, 1, false},
                    GatherCase{"a_block_then_a_few_bytes", 4096, 10, false},
                    GatherCase{"a_few_bytes_then_several_blocks", 10, 5 * 4096 + 3, false},
                    GatherCase{"one_byte_then_a_hang_up", 1, 1, true},
                    GatherCase{"a_few_bytes_then_blocks_and_a_hang_up", 10, 3 * 4096 + 5, true}),
    [](const testing::TestParamInfo<GatherCase>& info) { return std::string(info.param.name); });

TEST(CComPortWriteGone, AWriteThatFindsTheDeviceGoneReportsTheLinkLost) {
    // No reader: the write alone finds out.
    TempPortMap map;
    PtyPair pty;
    map.Pin(kPort, pty.SlavePath());
    RxRecorder receiver;
    CComPort port;
    ASSERT_EQ(port.Open(&receiver, {kPort, 8, NOPARITY, ONESTOPBIT, 9600}), 1);
    const uint8_t bytes[] = {1, 2, 3};
    ASSERT_EQ(port.Write(bytes, 3), 3);
    ASSERT_TRUE(RunQueuedEvents());
    EXPECT_EQ(receiver.LineLostNotices(), 0);

    pty.CloseSlave();
    pty.CloseMaster();
    EXPECT_EQ(port.Write(bytes, 3), 0);
    EXPECT_TRUE(port.IsHungUp());
    EXPECT_EQ(port.Write(bytes, 3), 0);
    ASSERT_TRUE(WaitUntil([&] { return receiver.LineLostNotices() > 0; }));
    ASSERT_TRUE(RunQueuedEvents());
    EXPECT_EQ(receiver.LineLostNotices(), 1);
    EXPECT_EQ(receiver.LineLostError(), EIO);

    // Closed and opened again on a living line, the port is as new.
    port.Close();
    PtyPair next;
    map.Pin(kPort + 1, next.SlavePath());
    ASSERT_EQ(port.Open(&receiver, {kPort + 1, 8, NOPARITY, ONESTOPBIT, 9600}), 1);
    EXPECT_FALSE(port.IsHungUp());
    EXPECT_EQ(port.Write(bytes, 3), 3);
}

}  // namespace
