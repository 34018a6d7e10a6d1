#pragma once
// The opening of an RFC 2217 port, without I/O and without a clock of its own: bytes from the
// server go in with the time they came, what must go to the server comes out, and the caller
// waits for the server no longer than Deadline(). Kept apart from the socket so that its time
// limits and its cap on early data can be tried with any stream and any passage of time.
//
// Two steps. The negotiation asks for BINARY both ways, SUPPRESS-GO-AHEAD and COM-PORT-OPTION;
// once the server has agreed, SET-BAUDRATE, SET-DATASIZE, SET-PARITY and SET-STOPSIZE go out
// together and are awaited in turn. It fails, with the reason, when the server refuses an option
// it needs, answers another value than was asked, closes the connection, breaks the telnet rules,
// or leaves a step unanswered for network_time_limits::kAnswer (the negotiation within that
// time, each setting's answer within that time of the one before). Only answers move the time
// limit on: a server that sends anything else, however fast, is timed out all the same.
//
// Data bytes that come before the end (a device that speaks early) are kept for the port, up to
// its queue cap; a server that sends more before the negotiation is done is no RFC 2217 port
// (a pin that names a raw port) or is flooding, and the opening fails.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "ComPortOption.h"
#include "PortError.h"
#include "PortSettings.h"
#include "PortTransport.h"

class TelnetCodec;

class Rfc2217Handshake {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // Starts at now; the negotiation's requests are appended to wire.
    Rfc2217Handshake(TelnetCodec& codec, const PortSettings& settings, TimePoint now,
                     std::vector<uint8_t>& wire,
                     size_t earlyDataLimit = PortTransport::kEarlyDataLimit);

    // Bytes from the server, read at now. libtelnet's answers, and the settings once the
    // negotiation is done, are appended to wire.
    void Receive(const uint8_t* bytes, size_t count, TimePoint now, std::vector<uint8_t>& wire);
    // Nothing came until now.
    void Wait(TimePoint now);
    // The server closed the connection, or it broke, while the handshake ran.
    void ConnectionEnded(const LinkEnd& end);
    // The server does not read what it is sent (the caller could not send wire).
    void AnswersNotRead();

    bool Running() const { return m_step == Step::Negotiating || m_step == Step::Setting; }
    bool Succeeded() const { return m_step == Step::Done; }
    // When the running step's time is up.
    TimePoint Deadline() const { return m_deadline; }
    // Data bytes received so far, for the port to deliver first.
    std::vector<uint8_t> TakeEarlyData();
    size_t EarlyDataSize() const { return m_earlyData.size(); }
    // After a failure: its kind, errno, subject and answer into error. Returns false.
    bool Report(PortError& error) const;

private:
    enum class Step { Negotiating, Setting, Done, Failed };

    void Negotiate(std::vector<uint8_t>& wire);
    void TakeAnswers();
    void Fail(PortError::Kind kind, int systemError = 0);

    TelnetCodec& m_codec;
    PortSettings m_settings;
    size_t m_earlyDataLimit;
    Step m_step = Step::Negotiating;
    TimePoint m_now;
    TimePoint m_deadline;
    std::map<uint8_t, com_port_option::Request> m_pending;  // settings not yet answered
    std::vector<uint8_t> m_earlyData;
    PortError m_error;
};
