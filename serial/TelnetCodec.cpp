#include "TelnetCodec.h"

// libtelnet's header uses size_t without including its definition.
#include <stddef.h>
// clang-format off
#include <libtelnet.h>
// clang-format on

#include <cstring>
#include <new>

namespace {

// What this client takes part in: binary transmission both ways (otherwise CR and NUL would be
// changed on the way), no go-ahead, and the COM-PORT-OPTION on its side only (it is the client).
// Everything else the server offers libtelnet refuses on its own.
const telnet_telopt_t kOptions[] = {
    {TelnetCodec::kOptionBinary, TELNET_WILL, TELNET_DO},
    {TelnetCodec::kOptionSuppressGoAhead, TELNET_WILL, TELNET_DO},
    {TelnetCodec::kOptionComPort, TELNET_WILL, TELNET_DONT},
    {-1, 0, 0},
};

void Append(std::vector<uint8_t>* to, const char* bytes, size_t count) {
    if (to != nullptr && count > 0) {
        const auto* begin = reinterpret_cast<const uint8_t*>(bytes);
        to->insert(to->end(), begin, begin + count);
    }
}

}  // namespace

TelnetCodec::TelnetCodec() : m_telnet(telnet_init(kOptions, &TelnetCodec::OnEvent, 0, this)) {
    if (m_telnet == nullptr) {
        throw std::bad_alloc();
    }
}

TelnetCodec::~TelnetCodec() {
    telnet_free(m_telnet);
}

void TelnetCodec::OnEvent(telnet_t*, telnet_event_t* event, void* self) {
    static_cast<TelnetCodec*>(self)->Handle(*event);
}

void TelnetCodec::Handle(const telnet_event_t& event) {
    switch (event.type) {
        case TELNET_EV_SEND:
            // No answer goes to a server whose stream broke off (m_pData: inside Receive).
            if (!(m_bBroken && m_pData != nullptr)) {
                Append(m_pWire, event.data.buffer, event.data.size);
            }
            return;
        case TELNET_EV_DATA:
            // After a break libtelnet may go on in the same call with what it inflated.
            if (!m_bBroken) {
                Append(m_pData, event.data.buffer, event.data.size);
            }
            return;
        case TELNET_EV_DO:
            m_local[event.neg.telopt] = true;
            return;
        case TELNET_EV_DONT:
            m_local[event.neg.telopt] = false;
            return;
        case TELNET_EV_WILL:
            m_remote[event.neg.telopt] = true;
            return;
        case TELNET_EV_WONT:
            m_remote[event.neg.telopt] = false;
            return;
        case TELNET_EV_SUBNEGOTIATION:
            if (event.sub.telopt == TELNET_TELOPT_COMPRESS2) {
                // libtelnet inflates everything after this marker, asked for or not.
                m_bBroken = true;
            } else if (event.sub.telopt == kOptionComPort && !m_bBroken) {
                const auto* begin = reinterpret_cast<const uint8_t*>(event.sub.buffer);
                m_comPortMessages.emplace_back(begin, begin + event.sub.size);
            }
            return;
        case TELNET_EV_WARNING:
            // Negotiation answers out of turn and malformed subnegotiations of other options
            // are read on in a defined way. Two warnings are not: a subnegotiation that did
            // not fit would have its rest passed on as data, and one ended by IAC and a byte
            // other than SE makes libtelnet 0.21 lose a data byte after some options. libtelnet
            // 0.21 leaves the error code of its events unset, so they are told by their words.
            if (std::strstr(event.error.msg, "limit reached") != nullptr ||
                std::strstr(event.error.msg, "alloc") != nullptr ||
                std::strstr(event.error.msg, "after IAC inside SB") != nullptr) {
                m_bBroken = true;
            }
            return;
        case TELNET_EV_ERROR:
        case TELNET_EV_COMPRESS:
            m_bBroken = true;
            return;
        default:
            // Commands (IAC NOP, GA, BRK, ...) and the options libtelnet parses for itself carry
            // nothing for a serial line.
            return;
    }
}

void TelnetCodec::Receive(const uint8_t* bytes, size_t count, std::vector<uint8_t>& data,
                          std::vector<uint8_t>& wire) {
    if (m_bBroken || count == 0) {
        return;
    }
    m_pData = &data;
    m_pWire = &wire;
    telnet_recv(m_telnet, reinterpret_cast<const char*>(bytes), count);
    m_pData = nullptr;
    m_pWire = nullptr;
}

void TelnetCodec::Send(const uint8_t* bytes, size_t count, std::vector<uint8_t>& wire) {
    m_pWire = &wire;
    telnet_send(m_telnet, reinterpret_cast<const char*>(bytes), count);
    m_pWire = nullptr;
}

void TelnetCodec::Request(uint8_t command, uint8_t option, std::vector<uint8_t>& wire) {
    m_pWire = &wire;
    telnet_negotiate(m_telnet, command, option);
    m_pWire = nullptr;
}

void TelnetCodec::Subnegotiate(uint8_t option, const std::vector<uint8_t>& payload,
                               std::vector<uint8_t>& wire) {
    m_pWire = &wire;
    telnet_subnegotiation(m_telnet, option, reinterpret_cast<const char*>(payload.data()),
                          payload.size());
    m_pWire = nullptr;
}

bool TelnetCodec::Refused(uint8_t command, uint8_t option) {
    bool& refused = command == kWill ? m_localRefused[option] : m_remoteRefused[option];
    if (refused || (command == kWill ? m_local[option] : m_remote[option])) {
        return refused;
    }
    // libtelnet turns a refusal into no event: the option just goes back to "no". From there,
    // and only from there, a new request makes it send something, while a request still waiting
    // for its answer sends nothing. A request made here and thrown away tells the two apart.
    std::vector<uint8_t> probe;
    m_pWire = &probe;
    telnet_negotiate(m_telnet, command, option);
    m_pWire = nullptr;
    refused = !probe.empty();
    return refused;
}

std::vector<std::vector<uint8_t>> TelnetCodec::TakeComPortMessages() {
    std::vector<std::vector<uint8_t>> messages;
    messages.swap(m_comPortMessages);
    return messages;
}
