#include "Rfc2217Transport.h"

#include <cerrno>

#include "NetworkTimeLimits.h"
#include "Rfc2217Handshake.h"

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

bool Rfc2217Transport::Open(const QString&, const PortSettings& settings, PortError& error) {
    if (!m_connection.Connect(m_address, Clock::now() + network_time_limits::kConnect, error)) {
        return false;
    }
    if (!Handshake(settings, error)) {
        m_connection.Close();
        return false;
    }
    return true;
}

bool Rfc2217Transport::Handshake(const PortSettings& settings, PortError& error) {
    // The reader thread does not run yet: the codec is this thread's alone.
    std::vector<uint8_t> wire;
    Rfc2217Handshake handshake(m_codec, settings, Clock::now(), wire);
    while (handshake.Running()) {
        if (m_connection.Cancelled()) {
            return error.Set(PortError::Kind::Other, ECANCELED);
        }
        // A send that finds the connection gone is left to the receive side, which has the
        // server's last words.
        LinkEnd sendEnd;
        if (!QueueControl(wire, sendEnd)) {
            handshake.AnswersNotRead();
            break;
        }
        wire.clear();
        if (!m_connection.WaitReadable(handshake.Deadline())) {
            handshake.Wait(Clock::now());
            continue;
        }
        LinkEnd end;
        m_raw.clear();
        m_connection.Receive(m_raw, end);
        handshake.Receive(m_raw.data(), m_raw.size(), Clock::now(), wire);
        if (end.gone) {
            handshake.ConnectionEnded(end);
        }
    }
    m_earlyData = handshake.TakeEarlyData();
    return handshake.Succeeded() || handshake.Report(error);
}

bool Rfc2217Transport::Read(std::vector<uint8_t>& data, LinkEnd& end) {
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
    const bool queued = QueueControl(wire, sendEnd);
    if (!end.gone && sendEnd.gone) {
        end = sendEnd;
    }
    if (!end.gone && !queued) {
        // Told in the words the opening uses for the same server, not as a bare errno.
        end.Set(EPROTO, PortError::Kind::AnswersNotRead);
    } else if (!end.gone && broken) {
        end.Set(EPROTO);
    }
    return false;  // a socket's poll costs nothing worth saving
}

int Rfc2217Transport::Write(const uint8_t* bytes, int count, Deadline deadline, LinkEnd& end) {
    std::vector<uint8_t> wire;
    {
        std::lock_guard<std::mutex> lock(m_codecMutex);
        m_codec.Send(bytes, static_cast<size_t>(count), wire);
    }
    std::unique_lock<std::mutex> lock(m_sendMutex);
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
    lock.unlock();
    // What the reader queued while this send held the lock: it tried the lock and left it here.
    LinkEnd controlEnd;
    FlushControl(controlEnd);
    return written;
}

bool Rfc2217Transport::QueueControl(const std::vector<uint8_t>& wire, LinkEnd& end) {
    if (!wire.empty()) {
        std::lock_guard<std::mutex> lock(m_controlMutex);
        if (m_control.size() + wire.size() > kControlLimit) {
            return false;
        }
        m_control.insert(m_control.end(), wire.begin(), wire.end());
    }
    FlushControl(end);
    return true;
}

void Rfc2217Transport::FlushControl(LinkEnd& end) {
    // Whoever finds the lock taken leaves its bytes to the holder, and every holder looks at the
    // queue again once it has let go: bytes queued while it sent (by the other thread, which
    // found the lock taken) go out then, and none wait for a later read or write.
    for (;;) {
        std::unique_lock<std::mutex> lock(m_sendMutex, std::try_to_lock);
        if (!lock.owns_lock()) {
            return;
        }
        (void)SendLocked({}, Clock::now(), end);
        const bool full = !m_owed.empty();  // the socket took not all: the next send goes on
        lock.unlock();
        std::lock_guard<std::mutex> control(m_controlMutex);
        if (full || end.gone || m_control.empty()) {
            return;
        }
    }
}

size_t Rfc2217Transport::SendLocked(const std::vector<uint8_t>& wire, Deadline deadline,
                                    LinkEnd& end) {
    if (m_owed.empty()) {
        std::lock_guard<std::mutex> lock(m_controlMutex);
        m_owed.swap(m_control);
    }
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
    return QueueControl(wire, end) && !end.gone;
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
    const LineFault fault = RequestControl(Rfc2217LineControl::kSetControl, *value);
    if (!fault.Failed() && choice == FlowControl::XonXoff) {
        // XON/XOFF is meant both ways: a server that takes 2 for its sending side only is told
        // of its receiving side as well. Its answer decides nothing: 2 is the flow control of
        // both ways for the servers that know no other, and ser2net 4.3 answers 15 with 16
        // whatever it does.
        (void)RequestControl(Rfc2217LineControl::kSetControl, Rfc2217LineControl::kInboundXonXoff);
    }
    return fault;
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
