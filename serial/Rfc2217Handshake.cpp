#include "Rfc2217Handshake.h"

#include <algorithm>
#include <cerrno>

#include "NetworkTimeLimits.h"
#include "TcpConnection.h"
#include "TelnetCodec.h"

namespace {

namespace cpo = com_port_option;

QString RequestText(const cpo::Request& request) {
    return cpo::CommandName(request.command) + QLatin1Char(' ') +
           cpo::ValueText(request.command, request.value);
}

}  // namespace

Rfc2217Handshake::Rfc2217Handshake(TelnetCodec& codec, const PortSettings& settings, TimePoint now,
                                   std::vector<uint8_t>& wire, size_t earlyDataLimit)
    : m_codec(codec),
      m_settings(settings),
      m_earlyDataLimit(earlyDataLimit),
      m_now(now),
      m_deadline(now + network_time_limits::kAnswer) {
    // Reserved whole, as the port's queue that takes it over is: growing by doubling would hold
    // the early bytes twice for a moment, and past the cap twice the cap.
    m_earlyData.reserve(m_earlyDataLimit + PortTransport::kReadChunk);
    using Codec = TelnetCodec;
    m_codec.Request(Codec::kWill, Codec::kOptionBinary, wire);
    m_codec.Request(Codec::kDo, Codec::kOptionBinary, wire);
    m_codec.Request(Codec::kWill, Codec::kOptionSuppressGoAhead, wire);
    m_codec.Request(Codec::kDo, Codec::kOptionSuppressGoAhead, wire);
    m_codec.Request(Codec::kWill, Codec::kOptionComPort, wire);
}

void Rfc2217Handshake::Receive(const uint8_t* bytes, size_t count, TimePoint now,
                               std::vector<uint8_t>& wire) {
    if (!Running()) {
        return;
    }
    m_now = now;
    m_codec.Receive(bytes, count, m_earlyData, wire);
    if (m_codec.Broken()) {
        Fail(PortError::Kind::ProtocolError, EPROTO);
        return;
    }
    if (m_step == Step::Negotiating) {
        Negotiate(wire);
    }
    // Notifications are taken with every piece, answers or not: a server that floods them
    // must not pile them up until the time is up.
    TakeAnswers();
    if (!Running()) {
        return;
    }
    if (m_earlyData.size() > m_earlyDataLimit) {
        Fail(PortError::Kind::DataBeforeNegotiation);
        return;
    }
    Wait(now);
}

void Rfc2217Handshake::Negotiate(std::vector<uint8_t>& wire) {
    using Codec = TelnetCodec;
    // Go-ahead suppression is asked for but not needed: a GA is removed like any command.
    if (m_codec.Refused(Codec::kWill, Codec::kOptionComPort)) {
        m_error.subject = QStringLiteral("COM-PORT-OPTION (RFC 2217)");
        Fail(PortError::Kind::OptionRefused);
        return;
    }
    if (m_codec.Refused(Codec::kWill, Codec::kOptionBinary) ||
        m_codec.Refused(Codec::kDo, Codec::kOptionBinary)) {
        // Outside binary mode CR and NUL would be changed on the way.
        //: The telnet option the server refused, shown in "The server ... refused %2".
        m_error.subject = PortError::tr("BINARY (8비트 그대로 전송)");
        Fail(PortError::Kind::OptionRefused);
        return;
    }
    if (!m_codec.LocalEnabled(Codec::kOptionBinary) ||
        !m_codec.RemoteEnabled(Codec::kOptionBinary) ||
        !m_codec.LocalEnabled(Codec::kOptionComPort)) {
        return;
    }
    // Notifications that came with the negotiation answer nothing.
    (void)m_codec.TakeComPortMessages();
    // All four go out at once and are answered in turn: one round trip, not four.
    for (const cpo::Request& request : cpo::SettingRequests(m_settings)) {
        std::vector<uint8_t> payload(1 + request.value.size(), request.command);
        std::copy(request.value.begin(), request.value.end(), payload.begin() + 1);
        m_codec.Subnegotiate(TelnetCodec::kOptionComPort, payload, wire);
        m_pending.emplace(request.command, request);
    }
    m_step = Step::Setting;
    m_deadline = m_now + network_time_limits::kAnswer;
}

void Rfc2217Handshake::TakeAnswers() {
    for (const std::vector<uint8_t>& message : m_codec.TakeComPortMessages()) {
        if (m_step != Step::Setting) {
            continue;
        }
        const std::optional<uint8_t> command = cpo::AnsweredCommand(message);
        const auto request = command ? m_pending.find(*command) : m_pending.end();
        if (request == m_pending.end()) {
            continue;  // a notification, or an answer already had
        }
        const std::vector<uint8_t> value(message.begin() + 1, message.end());
        if (value != request->second.value) {
            m_error.subject = RequestText(request->second);
            m_error.answer = cpo::ValueText(*command, value);
            Fail(PortError::Kind::SettingChanged);
            return;
        }
        m_pending.erase(request);
        m_deadline = m_now + network_time_limits::kAnswer;
    }
    if (m_step == Step::Setting && m_pending.empty()) {
        m_step = Step::Done;
    }
}

void Rfc2217Handshake::Wait(TimePoint now) {
    if (!Running() || now < m_deadline) {
        return;
    }
    m_error.subject =
        m_step == Step::Negotiating
            //: What the server left unanswered, shown in "The server ... did not answer %2".
            ? PortError::tr("텔넷 옵션 협상 (RFC 2217 포트가 아닐 수 있습니다)")
            : RequestText(m_pending.begin()->second);
    Fail(PortError::Kind::NoAnswer);
}

void Rfc2217Handshake::ConnectionEnded(const LinkEnd& end) {
    if (Running()) {
        TcpConnection::RefuseClosed(m_earlyData, end, m_error);
        m_step = Step::Failed;
    }
}

void Rfc2217Handshake::AnswersNotRead() {
    if (Running()) {
        Fail(PortError::Kind::AnswersNotRead);
    }
}

std::vector<uint8_t> Rfc2217Handshake::TakeEarlyData() {
    std::vector<uint8_t> data;
    data.swap(m_earlyData);
    return data;
}

bool Rfc2217Handshake::Report(PortError& error) const {
    error.subject = m_error.subject;
    error.answer = m_error.answer;
    return error.Set(m_error.kind, m_error.systemError);
}

void Rfc2217Handshake::Fail(PortError::Kind kind, int systemError) {
    m_error.Set(kind, systemError);
    m_step = Step::Failed;
}
