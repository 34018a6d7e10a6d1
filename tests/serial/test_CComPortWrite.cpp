#include <gtest/gtest.h>

#include <future>

#include "serial/CComPort.h"
#include "support/PtyPair.h"
#include "support/TempPortMap.h"

namespace {

constexpr int kPort = 152;

QByteArray Counting(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 31 + i / 251) & 0xFF);
    }
    return bytes;
}

class CComPortWriteTest : public testing::Test {
protected:
    void SetUp() override { m_map.Pin(kPort, m_pty.SlavePath()); }

    int Write(CComPort& port, const QByteArray& bytes) {
        return port.Write(reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size());
    }

    TempPortMap m_map;
    PtyPair m_pty;
};

class CComPortWriteSizeTest : public CComPortWriteTest, public testing::WithParamInterface<int> {};

TEST_P(CComPortWriteSizeTest, ReturnsTheCountAndTheOtherEndReadsEveryByte) {
    // Larger than the line's buffers: Write has to wait for room, and the other end reads on a
    // thread of its own meanwhile.
    const QByteArray bytes = Counting(GetParam());
    CComPort port;
    ASSERT_EQ(port.Open(nullptr, {kPort, 8, NOPARITY, ONESTOPBIT, 115200}), 1);
    auto reader =
        std::async(std::launch::async, [&] { return m_pty.ReadExactly(bytes.size(), 20000); });
    EXPECT_EQ(Write(port, bytes), bytes.size());
    EXPECT_TRUE(reader.get() == bytes);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CComPortWriteSizeTest, testing::Values(1, 4096, 100000, 1 << 20));

TEST_F(CComPortWriteTest, FailsWhenTheOtherEndIsGone) {
    CComPort port;
    ASSERT_EQ(port.Open(nullptr, {kPort, 8, NOPARITY, ONESTOPBIT, 9600}), 1);
    m_pty.CloseSlave();
    m_pty.CloseMaster();
    EXPECT_EQ(Write(port, Counting(10)), 0);
}

TEST_F(CComPortWriteTest, StalledLineEndsAtTheTimeLimitWithThePartialCount) {
    // Nobody reads the other end: the line takes what its buffers hold, then Write gives up.
    // A fast line keeps the time limit short (200 000 bytes at 10 Mbit/s: 1.4 s).
    CComPort port;
    ASSERT_EQ(port.Open(nullptr, {kPort, 8, NOPARITY, ONESTOPBIT, 10000000}), 1);
    const QByteArray bytes = Counting(200000);
    const int written = Write(port, bytes);
    EXPECT_GT(written, 0);
    EXPECT_LT(written, bytes.size());
    EXPECT_TRUE(m_pty.ReadExactly(written) == bytes.left(written));
}

TEST_F(CComPortWriteTest, ClosedPortOrNothingToWriteWritesNothing) {
    CComPort port;
    const uint8_t byte = 0;
    EXPECT_EQ(port.Write(&byte, 1), 0);
    ASSERT_EQ(port.Open(nullptr, {kPort, 8, NOPARITY, ONESTOPBIT, 9600}), 1);
    EXPECT_EQ(port.Write(&byte, 0), 0);
    EXPECT_EQ(port.Write(nullptr, 5), 0);
    EXPECT_EQ(m_pty.ReadAvailable(), QByteArray());
}

TEST(CComPortWriteLimit, TwiceTheLineTimePlusOneSecond) {
    const struct {
        int count;
        PortSettings settings;
        int expectedMs;
    } cases[] = {
        {0, {1, 8, NOPARITY, ONESTOPBIT, 9600}, 1000},
        {960, {1, 8, NOPARITY, ONESTOPBIT, 9600}, 3000},        // 10 bits a byte: 1 s
        {1, {1, 8, EVENPARITY, TWOSTOPBITS, 300}, 1080},        // 12 bits: 40 ms
        {11520, {1, 5, NOPARITY, ONE5STOPBITS, 115200}, 2600},  // 8 bits (1.5 counts as 2)
        {4096, {1, 7, MARKPARITY, ONESTOPBIT, 300}, 274068},    // 10 bits: 136 533.3 ms, rounded up
        {1, {1, 8, NOPARITY, ONESTOPBIT, 10000000}, 1002},      // rounded up to whole ms
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CComPort::WriteTimeLimitMs(c.count, c.settings), c.expectedMs)
            << c.count << " bytes at " << c.settings.baudRate;
    }
}

}  // namespace
