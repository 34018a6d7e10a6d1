// Line control on a real pseudo-terminal: each flow-control choice as the kernel then holds it,
// XON/XOFF really pausing and resuming the port's output with nothing lost, 0x11 / 0x13 passing
// as data both ways without it, and what a device without modem lines refuses. The flags of each
// choice as a table are in test_LineControl.cpp; real modem lines need a UART or USB adapter.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <QFile>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "serial/CComPort.h"
#include "support/PtyPair.h"
#include "support/QtTestApp.h"
#include "support/RxRecorder.h"
#include "support/TempPortMap.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing_support::WaitUntil;

constexpr int kPort = 153;
constexpr uint8_t kXon = 0x11;
constexpr uint8_t kXoff = 0x13;

QByteArray Counting(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    }
    return bytes;
}

// The device end, read on a thread of its own.
class FarEnd {
public:
    explicit FarEnd(PtyPair& pty) : m_pty(pty), m_thread([this] { Loop(); }) {}
    ~FarEnd() {
        m_bStop = true;
        m_thread.join();
    }
    QByteArray Bytes() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_bytes;
    }
    qsizetype Count() { return Bytes().size(); }

private:
    void Loop() {
        while (!m_bStop) {
            const QByteArray got = m_pty.ReadExactly(4096, 20);
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bytes += got;
        }
    }

    PtyPair& m_pty;
    std::mutex m_mutex;
    QByteArray m_bytes;
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};

class CComPortLineControlTest : public testing::Test {
protected:
    void SetUp() override {
        testing_support::QtApp();
        m_map.Pin(kPort, m_pty.SlavePath());
        ASSERT_EQ(m_port.Open(&m_rx, {kPort, 8, NOPARITY, ONESTOPBIT, 115200}), 1);
        m_port.StartReceiveThread();
    }

    termios DeviceTermios() {
        const int probe = ::open(QFile::encodeName(m_pty.SlavePath()).constData(),
                                 O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        termios tio{};
        EXPECT_GE(probe, 0);
        EXPECT_EQ(::tcgetattr(probe, &tio), 0);
        ::close(probe);
        return tio;
    }

    // Writes in steps as the window does; false when the deadline passed first.
    bool WriteAll(const QByteArray& bytes, std::chrono::milliseconds deadline) {
        const auto end = Clock::now() + deadline;
        int written = 0;
        while (written < bytes.size() && Clock::now() < end) {
            int refused = 0;
            written +=
                m_port.WriteFor(reinterpret_cast<const uint8_t*>(bytes.constData()) + written,
                                static_cast<int>(bytes.size()) - written, 50, refused);
            EXPECT_EQ(refused, 0);
        }
        return written == bytes.size();
    }

    void DeviceSends(uint8_t byte) { ASSERT_TRUE(m_pty.WriteAll(&byte, 1)); }

    TempPortMap m_map;
    PtyPair m_pty;
    RxRecorder m_rx;
    CComPort m_port;
};

TEST_F(CComPortLineControlTest, EachChoiceIsWhatTheKernelHolds) {
    struct Case {
        FlowControl choice;
        bool crtscts, ixon, ixoff;
    };
    // In an order that changes every bit at least once; Keep comes after RTS/CTS and keeps it.
    const Case cases[] = {{FlowControl::XonXoff, false, true, true},
                          {FlowControl::RtsCts, true, false, false},
                          {FlowControl::KeepDevice, true, false, false},
                          {FlowControl::None, false, false, false},
                          {FlowControl::KeepDevice, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(FlowControlKey(c.choice).toStdString());
        EXPECT_FALSE(m_port.SetFlowControl(c.choice).Failed());
        const termios tio = DeviceTermios();
        EXPECT_EQ((tio.c_cflag & CRTSCTS) != 0, c.crtscts);
        EXPECT_EQ((tio.c_iflag & IXON) != 0, c.ixon);
        EXPECT_EQ((tio.c_iflag & IXOFF) != 0, c.ixoff);
        EXPECT_EQ(tio.c_iflag & IXANY, 0u);
    }
}

TEST_F(CComPortLineControlTest, APseudoTerminalHasNoModemLinesButFlowControl) {
    const LineAbilities abilities = m_port.Abilities();
    EXPECT_TRUE(abilities.flowControl);
    EXPECT_FALSE(abilities.modemLines);
    EXPECT_FALSE(abilities.lineBreak);
    EXPECT_FALSE(m_port.ReadInputs().has_value());
    EXPECT_TRUE(m_port.SetOutputLine(OutputLine::Dtr, false).Failed());
    // CRTSCTS stays in a pseudo-terminal's flags but no CTS can hold it.
    ASSERT_FALSE(m_port.SetFlowControl(FlowControl::RtsCts).Failed());
    EXPECT_EQ(m_port.FlowControlInForce(), FlowControl::None);
    ASSERT_FALSE(m_port.SetFlowControl(FlowControl::XonXoff).Failed());
    EXPECT_EQ(m_port.FlowControlInForce(), FlowControl::XonXoff);
}

TEST_F(CComPortLineControlTest, XoffPausesTheOutputAndXonResumesItWithNothingLost) {
    ASSERT_FALSE(m_port.SetFlowControl(FlowControl::XonXoff).Failed());
    FarEnd device(m_pty);
    const QByteArray first = Counting(3000);
    ASSERT_TRUE(WriteAll(first, 5s));
    ASSERT_TRUE(WaitUntil([&] { return device.Count() == first.size(); }));

    DeviceSends(kXoff);
    // The line discipline has taken the XOFF once a write makes no progress any more.
    const QByteArray rest = Counting(20000).mid(3000);
    int written = 0;
    const auto stopBy = Clock::now() + 2s;
    int refused = 0;
    while (Clock::now() < stopBy) {
        const int n = m_port.WriteFor(reinterpret_cast<const uint8_t*>(rest.constData()) + written,
                                      static_cast<int>(rest.size()) - written, 100, refused);
        written += n;
        if (n == 0) {
            break;
        }
    }
    ASSERT_LT(written, rest.size()) << "the XOFF did not stop the output";
    // Held: nothing more reaches the device however long the port tries.
    const qsizetype heldAt = device.Count();
    const auto heldSince = Clock::now();
    while (Clock::now() - heldSince < 400ms) {
        EXPECT_EQ(m_port.WriteFor(reinterpret_cast<const uint8_t*>(rest.constData()) + written,
                                  static_cast<int>(rest.size()) - written, 100, refused),
                  0);
    }
    EXPECT_EQ(device.Count(), heldAt);
    EXPECT_LE(heldAt, first.size() + written) << "more arrived than was written";

    DeviceSends(kXon);
    ASSERT_TRUE(WriteAll(rest.mid(written), 5s));
    ASSERT_TRUE(WaitUntil([&] { return device.Count() == first.size() + rest.size(); }));
    EXPECT_EQ(device.Bytes(), first + rest);
    // The flow characters were the line's, not data.
    EXPECT_TRUE(m_rx.Received().isEmpty());
}

TEST_F(CComPortLineControlTest, WithoutXonXoffTheFlowCharactersAreDataBothWays) {
    for (const FlowControl choice : {FlowControl::None, FlowControl::KeepDevice}) {
        SCOPED_TRACE(FlowControlKey(choice).toStdString());
        ASSERT_FALSE(m_port.SetFlowControl(choice).Failed());
        const QByteArray frame("\x13\x11\x13\x00\x11", 5);
        ASSERT_TRUE(WriteAll(frame, 2s));
        EXPECT_EQ(m_pty.ReadExactly(frame.size(), 2000), frame);
        const qsizetype before = m_rx.Received().size();
        ASSERT_TRUE(m_pty.WriteAll(frame));
        ASSERT_TRUE(WaitUntil([&] { return m_rx.Received().size() == before + frame.size(); }));
        EXPECT_EQ(m_rx.Received().mid(before), frame);
    }
}

}  // namespace
