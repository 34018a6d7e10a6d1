#include "Rfc2217Transport.h"

#include <cerrno>
#include <map>

#include "ComPortOption.h"
#include "NetworkTimeLimits.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace cpo = com_port_option;

QString RequestText(const cpo::Request& request) {
    return cpo::CommandName(request.command) + QLatin1Char(' ') +
           cpo::ValueText(request.command, request.value);
}

}  // namespace

bool Rfc2217Transport::Open(const QString&, const PortSettings& settings, PortError& error) {
    if (!m_connection.Connect(m_address, Clock::now() + network_time_limits::kConnect, error)) {
        return false;
    }
    if (!Negotiate(error) || !ApplySettings(settings, error)) {
        m_connection.Close();
        return false;
    }
    return true;
}

bool Rfc2217Transport::Negotiate(PortError& error) {
    using Codec = TelnetCodec;
    std::vector<uint8_t> wire;
    m_codec.Request(Codec::kWill, Codec::kOptionBinary, wire);
    m_codec.Request(Codec::kDo, Codec::kOptionBinary, wire);
    m_codec.Request(Codec::kWill, Codec::kOptionSuppressGoAhead, wire);
    m_codec.Request(Codec::kDo, Codec::kOptionSuppressGoAhead, wire);
    m_codec.Request(Codec::kWill, Codec::kOptionComPort, wire);
    LinkEnd end;
    SendControl(wire, Clock::now() + network_time_limits::kAnswer, end);

    // Go-ahead suppression is asked for but not needed: a GA is removed like any command.
    QString refused;
    auto settled = [&] {
        if (m_codec.Refused(Codec::kWill, Codec::kOptionComPort)) {
            refused = QStringLiteral("COM-PORT-OPTION (RFC 2217)");
        } else if (m_codec.Refused(Codec::kWill, Codec::kOptionBinary) ||
                   m_codec.Refused(Codec::kDo, Codec::kOptionBinary)) {
            // Outside binary mode CR and NUL would be changed on the way.
            //: The telnet option the server refused, shown in "The server ... refused %2".
            refused = PortError::tr("BINARY (8비트 그대로 전송)");
        }
        return !refused.isEmpty() || (m_codec.LocalEnabled(Codec::kOptionBinary) &&
                                      m_codec.RemoteEnabled(Codec::kOptionBinary) &&
                                      m_codec.LocalEnabled(Codec::kOptionComPort));
    };
    switch (AwaitServer(settled, Clock::now() + network_time_limits::kAnswer, error)) {
        case Wait::Done:
            break;
        case Wait::TimedOut:
            //: What the server left unanswered, shown in "The server ... did not answer %2".
            error.subject = PortError::tr("텔넷 옵션 협상 (RFC 2217 포트가 아닐 수 있습니다)");
            return error.Set(PortError::Kind::NoAnswer, 0);
        case Wait::Failed:
            return false;
    }
    if (!refused.isEmpty()) {
        error.subject = refused;
        return error.Set(PortError::Kind::OptionRefused, 0);
    }
    return true;
}

bool Rfc2217Transport::ApplySettings(const PortSettings& settings, PortError& error) {
    std::map<uint8_t, cpo::Request> pending;
    std::vector<uint8_t> wire;
    for (const cpo::Request& request : cpo::SettingRequests(settings)) {
        std::vector<uint8_t> payload{request.command};
        payload.insert(payload.end(), request.value.begin(), request.value.end());
        m_codec.Subnegotiate(TelnetCodec::kOptionComPort, payload, wire);
        pending.emplace(request.command, request);
    }
    (void)m_codec.TakeComPortMessages();  // notifications that came with the negotiation
    LinkEnd end;
    SendControl(wire, Clock::now() + network_time_limits::kAnswer, end);

    // All four go out at once and are answered in turn: one round trip, not four. Each answer is
    // awaited within the time limit counted from the one before.
    Deadline deadline = Clock::now() + network_time_limits::kAnswer;
    bool changed = false;
    auto answered = [&] {
        for (const std::vector<uint8_t>& message : m_codec.TakeComPortMessages()) {
            const std::optional<uint8_t> command = cpo::AnsweredCommand(message);
            const auto request = command ? pending.find(*command) : pending.end();
            if (request == pending.end()) {
                continue;  // a notification, or an answer already had
            }
            const std::vector<uint8_t> value(message.begin() + 1, message.end());
            if (value != request->second.value) {
                error.subject = RequestText(request->second);
                error.answer = cpo::ValueText(*command, value);
                changed = true;
                return true;
            }
            pending.erase(request);
            deadline = Clock::now() + network_time_limits::kAnswer;
        }
        return pending.empty();
    };
    for (;;) {
        switch (AwaitServer(answered, deadline, error)) {
            case Wait::Done:
                return changed ? error.Set(PortError::Kind::SettingChanged, 0) : true;
            case Wait::TimedOut:
                // An answer that came just now moved the deadline on.
                if (Clock::now() < deadline) {
                    continue;
                }
                error.subject = RequestText(pending.begin()->second);
                return error.Set(PortError::Kind::NoAnswer, 0);
            case Wait::Failed:
                return false;
        }
    }
}

Rfc2217Transport::Wait Rfc2217Transport::AwaitServer(const std::function<bool()>& done,
                                                     Deadline deadline, PortError& error) {
    // The reader thread does not run yet: the codec is this thread's alone.
    while (!done()) {
        if (!m_connection.WaitReadable(deadline)) {
            return Wait::TimedOut;
        }
        LinkEnd end;
        m_raw.clear();
        m_connection.Receive(m_raw, end);
        std::vector<uint8_t> wire;
        m_codec.Receive(m_raw.data(), m_raw.size(), m_earlyData, wire);
        SendControl(wire, Clock::now() + network_time_limits::kAnswer, end);
        if (m_codec.Broken()) {
            error.Set(PortError::Kind::ProtocolError, EPROTO);
            return Wait::Failed;
        }
        if (end.gone) {
            TcpConnection::RefuseClosed(m_earlyData, end, error);
            return Wait::Failed;
        }
    }
    return Wait::Done;
}

void Rfc2217Transport::Read(std::vector<uint8_t>& data, LinkEnd& end) {
    m_raw.clear();
    m_connection.Receive(m_raw, end);
    std::vector<uint8_t> wire;
    bool broken;
    {
        std::lock_guard<std::mutex> lock(m_codecMutex);
        m_codec.Receive(m_raw.data(), m_raw.size(), data, wire);
        // Answers to line control and the modem state go to line control; line state
        // notifications (overrun, framing errors) are not shown.
        for (const std::vector<uint8_t>& message : m_codec.TakeComPortMessages()) {
            (void)m_lineControl.OnServerMessage(message);
        }
        broken = m_codec.Broken();
    }
    LinkEnd sendEnd;
    SendControl(wire, Clock::now() + network_time_limits::kAnswer, sendEnd);
    if (!end.gone && sendEnd.gone) {
        end = sendEnd;
    }
    if (!end.gone && broken) {
        end.Set(EPROTO);
    }
}

int Rfc2217Transport::Write(const uint8_t* bytes, int count, Deadline deadline, LinkEnd& end) {
    std::vector<uint8_t> wire;
    {
        std::lock_guard<std::mutex> lock(m_codecMutex);
        m_codec.Send(bytes, static_cast<size_t>(count), wire);
    }
    std::lock_guard<std::mutex> lock(m_sendMutex);
    const size_t sent = SendLocked(wire, deadline, end);
    // Count the data bytes whose escaped form went out whole. One cut between the two bytes of
    // an escaped 0xFF counts as sent: its second half is owed and goes out first next time, so
    // that the lone IAC does not turn the next byte into a command.
    int written = 0;
    size_t at = 0;
    for (; written < count; ++written) {
        const size_t length = bytes[written] == TelnetCodec::kIac ? 2 : 1;
        if (at + length > sent) {
            if (at < sent && !end.gone) {
                m_owed.assign(wire.begin() + static_cast<ptrdiff_t>(sent),
                              wire.begin() + static_cast<ptrdiff_t>(at + length));
                ++written;
            }
            break;
        }
        at += length;
    }
    return written;
}

void Rfc2217Transport::SendControl(const std::vector<uint8_t>& wire, Deadline deadline,
                                   LinkEnd& end) {
    if (wire.empty()) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_sendMutex);
    const size_t sent = SendLocked(wire, deadline, end);
    if (sent < wire.size() && !end.gone) {
        m_owed.insert(m_owed.end(), wire.begin() + static_cast<ptrdiff_t>(sent), wire.end());
    }
}

size_t Rfc2217Transport::SendLocked(const std::vector<uint8_t>& wire, Deadline deadline,
                                    LinkEnd& end) {
    if (!m_owed.empty()) {
        const size_t paid = m_connection.Send(m_owed.data(), m_owed.size(), deadline, end);
        m_owed.erase(m_owed.begin(), m_owed.begin() + static_cast<ptrdiff_t>(paid));
        if (!m_owed.empty()) {
            return 0;
        }
    }
    return m_connection.Send(wire.data(), wire.size(), deadline, end);
}

bool Rfc2217Transport::SendComPortPayload(const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> wire;
    {
        std::lock_guard<std::mutex> lock(m_codecMutex);
        m_codec.Subnegotiate(TelnetCodec::kOptionComPort, payload, wire);
    }
    LinkEnd end;
    SendControl(wire, Clock::now() + network_time_limits::kAnswer, end);
    return !end.gone;
}

LineFault Rfc2217Transport::RequestControl(uint8_t command, uint8_t value) {
    return m_lineControl.Request(
        command, value,
        [this](const std::vector<uint8_t>& payload) { return SendComPortPayload(payload); },
        network_time_limits::kAnswer);
}

LineFault Rfc2217Transport::SetFlowControl(FlowControl choice) {
    const std::optional<uint8_t> value = Rfc2217LineControl::FlowControlValue(choice);
    if (!value) {
        // The server's own setting stays; asked for only so that a held line is known as held.
        // A server that does not say leaves it unknown, which is no fault of the user's choice.
        (void)RequestControl(Rfc2217LineControl::kSetControl, Rfc2217LineControl::kAskFlowControl);
        return {};
    }
    return RequestControl(Rfc2217LineControl::kSetControl, *value);
}

LineFault Rfc2217Transport::SetOutputLine(OutputLine line, bool raised) {
    return RequestControl(Rfc2217LineControl::kSetControl,
                          Rfc2217LineControl::OutputLineValue(line, raised));
}

LineFault Rfc2217Transport::SetBreak(bool on) {
    return RequestControl(Rfc2217LineControl::kSetControl,
                          on ? Rfc2217LineControl::kBreakOn : Rfc2217LineControl::kBreakOff);
}

std::optional<ModemInputs> Rfc2217Transport::ReadInputs() {
    if (!m_bWatchingInputs) {
        // Asked for once, by the first look: the server then notifies every change of the four
        // lines. Its answer is not awaited; the lamps stay dark until the first notification.
        m_bWatchingInputs = true;
        (void)SendComPortPayload(
            {Rfc2217LineControl::kSetModemStateMask, Rfc2217LineControl::kInputLinesMask});
    }
    return m_lineControl.Inputs();
}

std::vector<uint8_t> Rfc2217Transport::TakeEarlyData() {
    std::vector<uint8_t> data;
    data.swap(m_earlyData);
    return data;
}
