// Line control of an rfc2217:// port against the tests' own recording server: the exact
// SET-CONTROL value for each flow-control choice, each output line and the break, the modem
// state mask and its notifications as input lines, and a refused or unanswered command reported
// with the connection left open. Against ser2net in test_NetworkPort.cpp.

#include <gtest/gtest.h>

#include <chrono>

#include "serial/CComPort.h"
#include "support/QtTestApp.h"
#include "support/Rfc2217RecordingServer.h"
#include "support/RxRecorder.h"
#include "support/TempPortMap.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Command = Rfc2217RecordingServer::Command;
using testing_support::WaitUntil;

constexpr int kPort = 171;

// Each test gets its own server, pinned port map and open port, so recorded commands and
// flow-control state don't carry over from one test to the next.
class Rfc2217LineControlTest : public testing::Test {
protected:
    void SetUp() override {
        testing_support::QtApp();
        // The pin has to exist before Open, which is given only the number kPort and reaches the
        // server through the URL mapped to it.
        m_map.Pin(kPort, m_server.Url());
        ASSERT_EQ(m_port.Open(&m_rx, {kPort, 8, NOPARITY, ONESTOPBIT, 115200}), 1)
            << DescribePortError(m_port.LastError()).toStdString();
        m_port.StartReceiveThread();
        // Opening the port can send commands of its own. Dropping them here lets the tests compare
        // the recorded list exactly, starting from an empty one.
        m_server.ClearCommands();
    }

    // A failed or completed line command must leave the port usable: still open, and a two-byte
    // write accepted in full.
    void ExpectLineStillCarriesData() {
        const uint8_t bytes[] = {'o', 'k'};
        EXPECT_TRUE(m_port.IsOpen());
        EXPECT_EQ(m_port.Write(bytes, 2), 2);
    }

    TempPortMap m_map;
    Rfc2217RecordingServer m_server;
    RxRecorder m_rx;
    // Declared last, so destroyed first: the port holds a pointer to m_rx from Open and is
    // connected to m_server, and both must outlive it.
    CComPort m_port;
};

TEST_F(Rfc2217LineControlTest, EachItemSendsItsSetControlValue) {
    const struct {
        const char* what;
        std::function<LineFault(CComPort&)> act;
        std::vector<uint8_t> values;
    } cases[] = {
        {"no flow control", [](CComPort& p) { return p.SetFlowControl(FlowControl::None); }, {1}},
        // Outbound, then inbound: XON/XOFF both ways.
        {"XON/XOFF", [](CComPort& p) { return p.SetFlowControl(FlowControl::XonXoff); }, {2, 15}},
        {"RTS/CTS", [](CComPort& p) { return p.SetFlowControl(FlowControl::RtsCts); }, {3}},
        {"keep: asks", [](CComPort& p) { return p.SetFlowControl(FlowControl::KeepDevice); }, {0}},
        {"break on", [](CComPort& p) { return p.SetBreak(true); }, {5}},
        {"break off", [](CComPort& p) { return p.SetBreak(false); }, {6}},
        {"DTR on", [](CComPort& p) { return p.SetOutputLine(OutputLine::Dtr, true); }, {8}},
        {"DTR off", [](CComPort& p) { return p.SetOutputLine(OutputLine::Dtr, false); }, {9}},
        {"RTS on", [](CComPort& p) { return p.SetOutputLine(OutputLine::Rts, true); }, {11}},
        {"RTS off", [](CComPort& p) { return p.SetOutputLine(OutputLine::Rts, false); }, {12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the commands of earlier rows would still be in the list and the exact
        // comparison below would fail from the second row on.
        m_server.ClearCommands();
        const LineFault fault = c.act(m_port);
        EXPECT_FALSE(fault.Failed()) << fault.reason.toStdString();
        std::vector<Command> expected;
        for (const uint8_t value : c.values) {
            // Command code 5 is SET-CONTROL. The XON/XOFF row thus expects {5, 2} and then {5,
            // 15}, in that order; the other rows expect a single command.
            expected.push_back({5, value});
        }
        EXPECT_EQ(m_server.Commands(), expected);
    }
    ExpectLineStillCarriesData();
}

TEST_F(Rfc2217LineControlTest, KeepingTheServersFlowControlLearnsWhatHoldsTheLine) {
    // KeepDevice sends value 0, a question, and the server's answer decides what is in force. Each
    // row's answer differs from the one before, so a result left over from the previous row would
    // fail.
    const struct {
        uint8_t answer;
        FlowControl inForce;
    } cases[] = {{3, FlowControl::RtsCts}, {2, FlowControl::XonXoff}, {1, FlowControl::None}};
    for (const auto& c : cases) {
        m_server.SetFlowInForce(c.answer);
        EXPECT_FALSE(m_port.SetFlowControl(FlowControl::KeepDevice).Failed());
        EXPECT_EQ(m_port.FlowControlInForce(), c.inForce) << int(c.answer);
    }
}

TEST_F(Rfc2217LineControlTest, TheModemStateNotificationsAreTheInputLines) {
    // The first look asks for the four lines' changes.
    EXPECT_FALSE(m_port.ReadInputs().has_value());
    // ReadInputs returns without a value before any notification has come, so the request is
    // waited for here instead of being expected at once.
    ASSERT_TRUE(WaitUntil([&] { return !m_server.Commands().empty(); }, 3s));
    // Mask 0xF0 selects the four level bits: 0x10 CTS, 0x20 DSR, 0x40 RI, 0x80 DCD. The fields of
    // ModemInputs put dcd before ri, so 0x40 sets the last field and 0x80 the third.
    EXPECT_EQ(m_server.Commands(), (std::vector<Command>{{11, 0xF0}}));
    const struct {
        uint8_t state;
        ModemInputs inputs;  // cts, dsr, dcd, ri
    } cases[] = {{0x10, {true, false, false, false}}, {0x20, {false, true, false, false}},
                 {0x40, {false, false, false, true}}, {0x80, {false, false, true, false}},
                 {0xF3, {true, true, true, true}},    {0x0F, {false, false, false, false}}};
    // The last two rows show that the low four bits don't count: 0xF3 reads as all lines on, 0x0F
    // as all lines off.
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.state));
        ASSERT_TRUE(m_server.NotifyModemState(c.state));
        // An empty optional never equals a value, so this passes only once a notification has been
        // taken in. It polls because the notification arrives asynchronously.
        EXPECT_TRUE(WaitUntil([&] { return m_port.ReadInputs() == c.inputs; }, 2s));
    }
    // Only once.
    EXPECT_EQ(m_server.Commands().size(), 1u);
    EXPECT_TRUE(m_rx.Received().isEmpty()) << "a notification came through as data";
}

TEST_F(Rfc2217LineControlTest, ARefusedCommandIsAFaultWithTheServersAnswerAndTheLineStays) {
    m_server.SetAnswers(Rfc2217RecordingServer::Answers::Refuse);
    // The refusing server answers with a different value from the one requested: 8 goes out, 9
    // comes back, and that mismatch is the fault. The reason text must name both.
    const LineFault fault = m_port.SetOutputLine(OutputLine::Dtr, true);
    ASSERT_TRUE(fault.Failed());
    EXPECT_TRUE(fault.reason.contains(QStringLiteral("SET-CONTROL 8 (DTR ON)")))
        << fault.reason.toStdString();
    EXPECT_TRUE(fault.reason.contains(QStringLiteral("answered 9 (DTR OFF)")))
        << fault.reason.toStdString();
    EXPECT_TRUE(m_port.SetFlowControl(FlowControl::XonXoff).Failed());
    // A refused choice must not be remembered as in force, or callers would believe XON/XOFF holds
    // the line.
    EXPECT_EQ(m_port.FlowControlInForce(), FlowControl::None);
    ExpectLineStillCarriesData();
}

TEST_F(Rfc2217LineControlTest, AnUnansweredCommandIsAFaultAfterThreeSecondsAndTheLineStays) {
    m_server.SetAnswers(Rfc2217RecordingServer::Answers::Silent);
    const auto start = Clock::now();
    const LineFault fault = m_port.SetBreak(true);
    const auto took = Clock::now() - start;
    ASSERT_TRUE(fault.Failed());
    EXPECT_TRUE(
        fault.reason.contains(QStringLiteral("did not answer SET-CONTROL 5 (BREAK ON) within 3 s")))
        << fault.reason.toStdString();
    // The lower bound shows that the command really waited out its 3 s, with 100 ms of tolerance;
    // the upper one leaves room for a slow machine while still catching a second full wait.
    EXPECT_GE(took, 2900ms);
    EXPECT_LT(took, 4500ms);
    // The next command is answered as its own.
    m_server.SetAnswers(Rfc2217RecordingServer::Answers::Agree);
    EXPECT_FALSE(m_port.SetBreak(false).Failed());
    ExpectLineStillCarriesData();
}

}  // namespace
