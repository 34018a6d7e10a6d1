#pragma once
// The telnet layer of a network port, on top of libtelnet: escaping of data (0xFF doubled),
// option negotiation and the framing of subnegotiations in both directions. It does no I/O: bytes
// from the server go in, the data bytes among them come out, and whatever must go to the server
// (escaped data, requests, libtelnet's own answers to the server's negotiation) is appended to a
// wire buffer that the caller sends. That keeps the receive side testable at every split point
// and fuzzable without a socket.
//
// Everything that is not data is removed from what comes out, wherever a read splits it: commands
// (IAC NOP, GA, BRK ...), negotiations and subnegotiations (the server's line state and modem
// state notifications among them). The payloads of COM-PORT-OPTION subnegotiations are kept for
// the RFC 2217 layer (Rfc2217Transport), which awaits the answers to its settings.
//
// The codec breaks off (Broken) where the server sends what would make libtelnet read the rest
// differently from plain telnet: the start of compression, which this client never asked for, a
// subnegotiation beyond libtelnet's buffer, whose rest libtelnet would pass on as data, or one
// that ends without IAC SE, after which libtelnet may lose a byte. Nothing comes out after that
// point; the connection has to end.
//
// Not thread-safe: one thread at a time (Rfc2217Transport holds a lock around each call).

#include <cstddef>
#include <cstdint>
#include <vector>

struct telnet_t;
union telnet_event_t;

class TelnetCodec {
public:
    static constexpr uint8_t kIac = 255;
    static constexpr uint8_t kWill = 251;
    static constexpr uint8_t kDo = 253;
    static constexpr uint8_t kOptionBinary = 0;
    static constexpr uint8_t kOptionSuppressGoAhead = 3;
    static constexpr uint8_t kOptionComPort = 44;

    TelnetCodec();
    ~TelnetCodec();
    TelnetCodec(const TelnetCodec&) = delete;
    TelnetCodec& operator=(const TelnetCodec&) = delete;

    // Bytes from the server, in any pieces: their data bytes are appended to data, libtelnet's
    // answers to the server's negotiation to wire.
    void Receive(const uint8_t* bytes, size_t count, std::vector<uint8_t>& data,
                 std::vector<uint8_t>& wire);
    // Data for the server, escaped, appended to wire.
    void Send(const uint8_t* bytes, size_t count, std::vector<uint8_t>& wire);
    // Asks for an option: kWill = this side will do it, kDo = the server is asked to.
    void Request(uint8_t command, uint8_t option, std::vector<uint8_t>& wire);
    void Subnegotiate(uint8_t option, const std::vector<uint8_t>& payload,
                      std::vector<uint8_t>& wire);

    // Whether the option is in force: on this side (the server said DO) or on the server's (WILL).
    bool LocalEnabled(uint8_t option) const { return m_local[option]; }
    bool RemoteEnabled(uint8_t option) const { return m_remote[option]; }
    // Whether the server turned a Request of this side down (DONT or WONT). Only meaningful
    // after a Request of the option.
    bool Refused(uint8_t command, uint8_t option);

    // The COM-PORT-OPTION subnegotiations received since the last call, without the option byte.
    std::vector<std::vector<uint8_t>> TakeComPortMessages();
    bool Broken() const { return m_bBroken; }

private:
    static void OnEvent(telnet_t* telnet, telnet_event_t* event, void* self);
    void Handle(const telnet_event_t& event);

    telnet_t* m_telnet = nullptr;
    std::vector<uint8_t>* m_pData = nullptr;  // where the running call puts data
    std::vector<uint8_t>* m_pWire = nullptr;  // where the running call puts bytes to send
    bool m_local[256] = {};
    bool m_remote[256] = {};
    bool m_localRefused[256] = {};
    bool m_remoteRefused[256] = {};
    std::vector<std::vector<uint8_t>> m_comPortMessages;
    bool m_bBroken = false;
};
