#pragma once
// The line beside the bytes on an RFC 2217 port: SET-CONTROL for the flow control, DTR, RTS and
// the break, each answered by the server with the state it then runs, and SET-MODEMSTATE-MASK
// with the NOTIFY-MODEMSTATE messages that carry the input lines. Kept apart from the transport,
// which owns the connection: the transport hands every COM-PORT-OPTION message the reader finds
// to OnServerMessage, and sends the payloads Request gives it.
//
// Threads: Request on one thread at a time (the port's line-command thread), which waits
// (bounded) for the answer that the reader thread passes in; Cancel, Inputs on any thread.

#include <QString>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "LineControl.h"

class Rfc2217LineControl {
public:
    static constexpr uint8_t kSetControl = 5;
    static constexpr uint8_t kNotifyModemState = 7;
    static constexpr uint8_t kSetModemStateMask = 11;
    // SET-CONTROL values.
    static constexpr uint8_t kAskFlowControl = 0;  // answered with the flow control in force
    static constexpr uint8_t kNoFlowControl = 1;
    static constexpr uint8_t kXonXoffFlowControl = 2;
    static constexpr uint8_t kHardwareFlowControl = 3;
    static constexpr uint8_t kBreakOn = 5;
    static constexpr uint8_t kBreakOff = 6;
    static constexpr uint8_t kDtrOn = 8;
    static constexpr uint8_t kDtrOff = 9;
    static constexpr uint8_t kRtsOn = 11;
    static constexpr uint8_t kRtsOff = 12;
    // XON/XOFF for what the server receives: values 1 to 3 name the flow control of what it
    // sends, which some servers take for both directions and others do not.
    static constexpr uint8_t kInboundXonXoff = 15;
    // The modem state's line bits: CTS, DSR, RI, DCD (the low four are their changes).
    static constexpr uint8_t kInputLinesMask = 0xF0;

    // Sends one payload [command, value] as a subnegotiation; false when it could not go out.
    using Sender = std::function<bool(const std::vector<uint8_t>& payload)>;

    // The SET-CONTROL value of a flow-control choice; none for KeepDevice, which sends nothing.
    static std::optional<uint8_t> FlowControlValue(FlowControl choice);
    static uint8_t OutputLineValue(OutputLine line, bool raised);
    static ModemInputs InputsOf(uint8_t modemState);

    // Sends [command, value] and waits up to limit for the server's answer; a fault when it does
    // not answer, answers another value (the fault then says what the line runs), the request
    // could not be sent, or Cancel came.
    LineFault Request(uint8_t command, uint8_t value, const Sender& send,
                      std::chrono::milliseconds limit);
    // Ends a Request's wait at once and refuses every later one: the port is closing.
    void Cancel();
    // Reader thread: a COM-PORT-OPTION message of the server (without the option byte). True
    // when it was line control's: an answer to a Request, or a modem-state notification.
    bool OnServerMessage(const std::vector<uint8_t>& message);
    // The input lines of the last notification, or none before the first.
    std::optional<ModemInputs> Inputs() const;
    // FlowControlInForce: what the last accepted SET-CONTROL made of it (None before any).
    FlowControl FlowInForce() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_answered;
    int m_awaited = -1;  // the server's command number of the answer awaited, or -1
    std::optional<std::vector<uint8_t>> m_answer;
    bool m_bCancelled = false;
    std::optional<ModemInputs> m_inputs;
    FlowControl m_flow = FlowControl::None;
};
