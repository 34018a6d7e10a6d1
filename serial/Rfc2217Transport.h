#pragma once
// A serial port served by RFC 2217 (rfc2217://host:port; ser2net's "telnet(rfc2217)" accepter):
// a telnet connection in binary mode both ways, whose COM-PORT-OPTION carries the line settings.
//
// Open negotiates BINARY both ways, SUPPRESS-GO-AHEAD and COM-PORT-OPTION, then sends
// SET-BAUDRATE, SET-DATASIZE, SET-PARITY and SET-STOPSIZE and awaits the server's answer to each,
// within a time limit. It fails, with the reason, when the server refuses an option it needs,
// does not answer, or answers a different value than was asked: the user must never believe a
// line runs settings it does not run.
//
// Afterwards data travels escaped (TelnetCodec); the server's notifications and commands are
// removed from what is received, and libtelnet's own answers to a renegotiation are sent from
// the reader thread. One lock keeps the codec to one thread at a time, another keeps the bytes
// of one send together on the socket.

#include <functional>
#include <mutex>

#include "NetworkAddress.h"
#include "PortTransport.h"
#include "Rfc2217LineControl.h"
#include "TcpConnection.h"
#include "TelnetCodec.h"

class Rfc2217Transport : public PortTransport {
public:
    explicit Rfc2217Transport(NetworkAddress address) : m_address(std::move(address)) {}

    bool Open(const QString& device, const PortSettings& settings, PortError& error) override;
    int Descriptor() const override { return m_connection.Descriptor(); }
    void Read(std::vector<uint8_t>& data, LinkEnd& end) override;
    int Write(const uint8_t* bytes, int count, Deadline deadline, LinkEnd& end) override;
    std::vector<uint8_t> TakeEarlyData() override;

    // The server's device may or may not have modem lines; it says so by refusing.
    LineAbilities Abilities() const override { return LineAbilities{true, true, true}; }
    LineFault SetFlowControl(FlowControl choice) override;
    LineFault SetOutputLine(OutputLine line, bool raised) override;
    LineFault SetBreak(bool on) override;
    std::optional<ModemInputs> ReadInputs() override;
    FlowControl FlowControlInForce() override { return m_lineControl.FlowInForce(); }

private:
    // Owner's thread: a COM-PORT-OPTION payload to the server; false when the link is gone.
    bool SendComPortPayload(const std::vector<uint8_t>& payload);
    LineFault RequestControl(uint8_t command, uint8_t value);
    enum class Wait { Done, TimedOut, Failed };

    bool Negotiate(PortError& error);
    bool ApplySettings(const PortSettings& settings, PortError& error);
    // Open only: reads from the server until done() holds or deadline passes. Failed (with error)
    // when the server closes the connection or breaks the protocol meanwhile.
    Wait AwaitServer(const std::function<bool()>& done, Deadline deadline, PortError& error);
    // Telnet control bytes (not data): what cannot go out by deadline goes first next time.
    void SendControl(const std::vector<uint8_t>& wire, Deadline deadline, LinkEnd& end);
    // Under m_sendMutex: what is owed first, then wire; returns how much of wire went out.
    size_t SendLocked(const std::vector<uint8_t>& wire, Deadline deadline, LinkEnd& end);

    NetworkAddress m_address;
    TcpConnection m_connection;
    std::mutex m_codecMutex;
    TelnetCodec m_codec;
    std::mutex m_sendMutex;
    // Bytes that must reach the server before any other (under m_sendMutex): the rest of a telnet
    // sequence that a send cut short, which would otherwise run into the next one.
    std::vector<uint8_t> m_owed;
    std::vector<uint8_t> m_raw;  // the reader's
    std::vector<uint8_t> m_earlyData;
    Rfc2217LineControl m_lineControl;
    bool m_bWatchingInputs = false;  // SET-MODEMSTATE-MASK sent (owner's thread)
};
