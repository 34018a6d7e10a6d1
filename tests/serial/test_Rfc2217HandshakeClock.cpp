// The RFC 2217 handshake on a clock of the test's own: when its time limits strike, whatever
// comes meanwhile, and where its cap on early data lies. The same handshake against real sockets
// is in test_NetworkFlood.cpp and test_Rfc2217Handshake.cpp.

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "serial/NetworkTimeLimits.h"
#include "serial/Rfc2217Handshake.h"
#include "serial/TelnetCodec.h"

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;
using TimePoint = Rfc2217Handshake::TimePoint;

constexpr uint8_t IAC = 255, DO = 253, WILL = 251, SB = 250, NOP = 241, SE = 240;
constexpr uint8_t kComPort = 44;
const PortSettings kSettings{1, 8, NOPARITY, ONESTOPBIT, 9600};
const Bytes kNop = {IAC, NOP};
// The server's agreement to all the client asks for.
const Bytes kAgreed = {IAC, DO, 0, IAC, WILL, 0, IAC, DO, 3, IAC, WILL, 3, IAC, DO, kComPort};

// The value goes in unescaped, so it must hold no 0xFF. Answer(2, {8}) gives 255 250 44 102 8 255
// 240.
Bytes Answer(uint8_t command, Bytes value) {
    Bytes answer = {IAC, SB, kComPort, static_cast<uint8_t>(command + 100)};
    answer.insert(answer.end(), value.begin(), value.end());
    answer.insert(answer.end(), {IAC, SE});
    return answer;
}

// The values agree with kSettings, command by command: 0x00002580 is 9600, then 8 data bits, no
// parity and one stop bit, both of which go over the wire as 1.
const Bytes kAnswers[] = {Answer(1, {0, 0, 0x25, 0x80}), Answer(2, {8}), Answer(3, {1}),
                          Answer(4, {1})};

// A handshake at time zero and what the server sends it, at a time in milliseconds.
class Handshake {
public:
    explicit Handshake(size_t earlyDataLimit = PortTransport::kEarlyDataLimit)
        : m_handshake(m_codec, kSettings, m_zero, m_wire, earlyDataLimit) {}
    // The time is handed in with the bytes, so no test here sleeps. What the handshake writes to
    // m_wire is not looked at.
    void At(int ms, const Bytes& bytes) {
        m_handshake.Receive(bytes.data(), bytes.size(), m_zero + std::chrono::milliseconds(ms),
                            m_wire);
    }
    // Lets time pass with nothing received, the other way in which a limit can strike.
    void WaitUntil(int ms) { m_handshake.Wait(m_zero + std::chrono::milliseconds(ms)); }
    int DeadlineMs() const { return static_cast<int>((m_handshake.Deadline() - m_zero) / 1ms); }
    PortError::Kind Kind() const {
        PortError error;
        m_handshake.Report(error);
        return error.kind;
    }
    Rfc2217Handshake& Get() { return m_handshake; }

private:
    // m_handshake is built from the three members above it. Members are initialised in the order
    // they are declared, so it has to stay last.
    TelnetCodec m_codec;
    Bytes m_wire;
    TimePoint m_zero{};
    Rfc2217Handshake m_handshake;
};

constexpr int kLimitMs = static_cast<int>(network_time_limits::kAnswer / 1ms);

TEST(Rfc2217HandshakeClock, ACommandFloodDoesNotMoveTheTimeLimit) {
    for (const bool negotiated : {false, true}) {
        Handshake handshake;
        if (negotiated) {
            handshake.At(500, kAgreed);
        }
        // The agreement at 500 ms is progress and starts a new time limit from that moment; the
        // NOPs from 501 ms on must leave it where it is.
        const int limit = (negotiated ? 500 : 0) + kLimitMs;
        EXPECT_EQ(handshake.DeadlineMs(), limit);
        for (int ms = negotiated ? 501 : 0; ms < limit; ++ms) {
            handshake.At(ms, kNop);
            ASSERT_TRUE(handshake.Get().Running()) << ms << " ms";
        }
        // A NOP at the very limit does not count as an answer, unlike the real answers in the next
        // test.
        handshake.At(limit, kNop);
        EXPECT_FALSE(handshake.Get().Running());
        EXPECT_EQ(handshake.Kind(), PortError::Kind::NoAnswer);
    }
}

TEST(Rfc2217HandshakeClock, EachAnswerGivesTheNextItsFullTime) {
    // With a gap of kLimitMs the wait stops 1 ms short of the limit and the answer lands right on
    // it. With 1 ms more, WaitUntil(ms - 1) itself reaches the limit, so the first answer is never
    // delivered.
    struct Case {
        int gapMs;  // between two answers
        bool done;
    } cases[] = {{kLimitMs, true}, {kLimitMs + 1, false}};
    // An answer read at the very moment of the limit still counts: it was there in time.
    for (const Case& c : cases) {
        Handshake handshake;
        handshake.At(0, kAgreed);
        int ms = 0;
        for (const Bytes& answer : kAnswers) {
            ms += c.gapMs;
            handshake.WaitUntil(ms - 1);
            if (!handshake.Get().Running()) {
                break;
            }
            handshake.At(ms, answer);
        }
        EXPECT_EQ(handshake.Get().Succeeded(), c.done) << "gap " << c.gapMs << " ms";
    }
}

TEST(Rfc2217HandshakeClock, SilenceEndsItAtTheLimitAndNotBefore) {
    Handshake handshake;
    handshake.WaitUntil(kLimitMs - 1);
    EXPECT_TRUE(handshake.Get().Running());
    handshake.WaitUntil(kLimitMs);
    EXPECT_FALSE(handshake.Get().Running());
    EXPECT_EQ(handshake.Kind(), PortError::Kind::NoAnswer);
}

TEST(Rfc2217HandshakeClock, EarlyDataUpToTheCapIsKeptBeyondItTheOpeningFails) {
    constexpr size_t kCap = 1000;
    // 1000 bytes fill the cap and the handshake runs on; the 1001st ends it with an error of its
    // own kind, not NoAnswer.
    for (const size_t early : {kCap, kCap + 1}) {
        Handshake handshake(kCap);
        handshake.At(0, Bytes(early, 'x'));
        EXPECT_EQ(handshake.Get().Running(), early <= kCap) << early;
        if (early > kCap) {
            EXPECT_EQ(handshake.Kind(), PortError::Kind::DataBeforeNegotiation);
            continue;
        }
        handshake.At(1, kAgreed);
        for (const Bytes& answer : kAnswers) {
            handshake.At(2, answer);
        }
        // The early bytes must survive the negotiation and all four answers, and come out without
        // any of those bytes among them.
        ASSERT_TRUE(handshake.Get().Succeeded());
        EXPECT_EQ(handshake.Get().TakeEarlyData(), Bytes(early, 'x'));
    }
}

}  // namespace
