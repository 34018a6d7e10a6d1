#pragma once
// A serial port served by RFC 2217 (rfc2217://host:port; ser2net's "telnet(rfc2217)" accepter):
// a telnet connection in binary mode both ways, whose COM-PORT-OPTION carries the line settings.
//
// Open runs the handshake (Rfc2217Handshake: the telnet options, then the four line settings,
// each answer checked) against the socket, within its time limits whatever the server sends: the
// user must never believe a line runs settings it does not run. Afterwards data travels escaped
// (TelnetCodec); the server's notifications and commands are removed from what is received, and
// libtelnet's answers to a renegotiation are queued by the reader thread and sent as far as the
// socket takes them at once. The reader only ever tries the send lock (a Write waiting for room
// takes the queue along) and never waits for the network, so a server that floods requests and
// reads nothing stalls neither Write nor Close; once the unsent answers pass a bound, its
// connection ends. One lock keeps the codec to one thread at a time, another keeps the bytes of one
// send together on the socket.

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
    bool OpensOverNetwork() const override { return true; }
    void SetCancel(int cancelFd) override { m_connection.SetCancel(cancelFd); }
    int Descriptor() const override { return m_connection.Descriptor(); }
    bool Read(std::vector<uint8_t>& data, LinkEnd& end) override;
    int Write(const uint8_t* bytes, int count, Deadline deadline, LinkEnd& end) override;
    std::vector<uint8_t> TakeEarlyData() override;

    // The server's device may or may not have modem lines; it says so by refusing.
    LineAbilities Abilities() const override { return LineAbilities{true, true, true}; }
    // Each waits for the server's answer (network_time_limits::kAnswer at most).
    bool LineCommandsWait() const override { return true; }
    void CancelLineCommands() override { m_lineControl.Cancel(); }
    LineFault SetFlowControl(FlowControl choice) override;
    LineFault SetOutputLine(OutputLine line, bool raised) override;
    LineFault SetBreak(bool on) override;
    std::optional<ModemInputs> ReadInputs() override;
    FlowControl FlowControlInForce() override { return m_lineControl.FlowInForce(); }

private:
    // Answers and requests queued and not yet sent, beyond what the socket holds.
    static constexpr size_t kControlLimit = 64 * 1024;

    // Owner's thread: a COM-PORT-OPTION payload to the server, queued as the reader's answers
    // are; false when the link is gone or the server reads nothing.
    bool SendComPortPayload(const std::vector<uint8_t>& payload);
    LineFault RequestControl(uint8_t command, uint8_t value);

    bool Handshake(const PortSettings& settings, PortError& error);
    // Any thread: queues telnet control bytes (not data) and sends what the socket takes now.
    // False when the queue would pass kControlLimit (the server does not read).
    bool QueueControl(const std::vector<uint8_t>& wire, LinkEnd& end);
    // Any thread, never waits: sends what is owed and queued, unless a Write is sending.
    void FlushControl(LinkEnd& end);
    // Under m_sendMutex: what is owed and queued first, then wire; returns how much of wire
    // went out.
    size_t SendLocked(const std::vector<uint8_t>& wire, Deadline deadline, LinkEnd& end);

    NetworkAddress m_address;
    TcpConnection m_connection;
    std::mutex m_codecMutex;
    TelnetCodec m_codec;
    std::mutex m_sendMutex;
    // Bytes that must reach the server before any other (under m_sendMutex): the rest of a telnet
    // sequence that a send cut short, which would otherwise run into the next one.
    std::vector<uint8_t> m_owed;
    std::mutex m_controlMutex;       // held for no more than a copy
    std::vector<uint8_t> m_control;  // queued control bytes (under m_controlMutex)
    std::vector<uint8_t> m_raw;      // the reader's
    std::vector<uint8_t> m_earlyData;
    Rfc2217LineControl m_lineControl;
    bool m_bWatchingInputs = false;  // SET-MODEMSTATE-MASK sent (owner's thread)
};
