/*
 * Sends RFC 2217 line commands and pairs each with the server's answer. Request notes the answer
 * code it expects, sends through the caller's function and sleeps; OnServerMessage stores the
 * matching answer and wakes it, so it must run on another thread than the waiting one. Cancel ends
 * the wait from outside. One mutex guards the expected code, the answer, the cancel flag, the flow
 * control in force and the last modem inputs. There is a single answer slot, so requests must run
 * one at a time.
 */
#include "Rfc2217LineControl.h"

#include <QCoreApplication>
#include <iterator>

#include "ComPortOption.h"

namespace {

// "BREAK OFF": a SET-CONTROL value as RFC 2217 names it.
QString ControlValueName(uint8_t value) {
    // The position is the value, so the order must stay: 8 gives "DTR ON", 12 "RTS OFF", and 13 or
    // more an empty string.
    static const char* const kNames[] = {"FLOW CONTROL?", "NO FLOW CONTROL", "XON/XOFF",  "RTS/CTS",
                                         "BREAK?",        "BREAK ON",        "BREAK OFF", "DTR?",
                                         "DTR ON",        "DTR OFF",         "RTS?",      "RTS ON",
                                         "RTS OFF"};
    return value < std::size(kNames) ? QString::fromLatin1(kNames[value]) : QString();
}

QString ValueText(uint8_t command, uint8_t value) {
    const QString name =
        command == Rfc2217LineControl::kSetControl ? ControlValueName(value) : QString();
    // For a SET-CONTROL command 8 becomes "8 (DTR ON)"; a value without a name, or one of another
    // command, stays a bare number.
    return name.isEmpty() ? QString::number(value) : QStringLiteral("%1 (%2)").arg(value).arg(name);
}

QString ControlText(uint8_t command, uint8_t value) {
    if (command == Rfc2217LineControl::kSetModemStateMask) {
        return QStringLiteral("SET-MODEMSTATE-MASK %1").arg(value);
    }
    return QStringLiteral("SET-CONTROL %1").arg(ValueText(command, value));
}

LineFault PortClosing() {
    //: A line command that was still waiting when the connection was closed.
    return LineFault{
        QCoreApplication::translate("Rfc2217LineControl", "The connection is being closed.")};
}

}  // namespace

std::optional<uint8_t> Rfc2217LineControl::FlowControlValue(FlowControl choice) {
    switch (choice) {
        case FlowControl::KeepDevice:
            // No value stands for leaving the device's setting alone, so there is nothing to send.
            return std::nullopt;
        case FlowControl::None:
            return kNoFlowControl;
        case FlowControl::RtsCts:
            return kHardwareFlowControl;
        case FlowControl::XonXoff:
            return kXonXoffFlowControl;
    }
    return std::nullopt;
}

uint8_t Rfc2217LineControl::OutputLineValue(OutputLine line, bool raised) {
    if (line == OutputLine::Dtr) {
        return raised ? kDtrOn : kDtrOff;
    }
    return raised ? kRtsOn : kRtsOff;
}

ModemInputs Rfc2217LineControl::InputsOf(uint8_t modemState) {
    // The fields are filled by position, which is why 0x80 comes before 0x40. For example, 0xB0
    // sets the first three and clears the fourth; the low four bits are ignored.
    return ModemInputs{(modemState & 0x10) != 0, (modemState & 0x20) != 0, (modemState & 0x80) != 0,
                       (modemState & 0x40) != 0};
}

namespace {

// What a SET-CONTROL answer says the line runs, into the fault of a refusal.
void TakeAnsweredState(uint8_t value, LineFault& fault) {
    // Only flow control, DTR and RTS states are carried over; a break or question value leaves the
    // fault as it was.
    switch (value) {
        case Rfc2217LineControl::kNoFlowControl:
            fault.flow = FlowControl::None;
            break;
        case Rfc2217LineControl::kXonXoffFlowControl:
            fault.flow = FlowControl::XonXoff;
            break;
        case Rfc2217LineControl::kHardwareFlowControl:
            fault.flow = FlowControl::RtsCts;
            break;
        case Rfc2217LineControl::kDtrOn:
        case Rfc2217LineControl::kRtsOn:
            fault.raised = true;
            break;
        case Rfc2217LineControl::kDtrOff:
        case Rfc2217LineControl::kRtsOff:
            fault.raised = false;
            break;
        default:
            break;
    }
}

}  // namespace

// Blocks until the answer, the limit or Cancel, whichever comes first. An empty LineFault means
// the server confirmed the value.
LineFault Rfc2217LineControl::Request(uint8_t command, uint8_t value, const Sender& send,
                                      std::chrono::milliseconds limit) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bCancelled) {
            return PortClosing();
        }
        // Set before sending, because the answer can arrive on the other thread before send
        // returns. The lock is released for the send itself, so that OnServerMessage and Cancel
        // are not held up by it.
        m_awaited = command + com_port_option::kServerOffset;
        m_answer.reset();
    }
    if (!send({command, value})) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_awaited = -1;
        //: An RFC 2217 command could not be sent: the connection to the server is gone.
        return LineFault{
            QCoreApplication::translate("Rfc2217LineControl", "%1 could not be sent to the server.")
                .arg(ControlText(command, value))};
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    // The predicate also catches an answer or a cancel that came before the wait began, and sends
    // spurious wake-ups back to sleep.
    const bool answered =
        m_answered.wait_for(lock, limit, [&] { return m_answer.has_value() || m_bCancelled; });
    m_awaited = -1;
    // Cancelling wins even if an answer has arrived as well.
    if (m_bCancelled) {
        return PortClosing();
    }
    if (!answered) {
        //: The RFC 2217 server left a line command unanswered; %2 is the time limit in seconds.
        return LineFault{QCoreApplication::translate("Rfc2217LineControl",
                                                     "The server did not answer %1 within %2 s.")
                             .arg(ControlText(command, value))
                             .arg(limit.count() / 1000.0)};
    }
    const std::vector<uint8_t> expected{static_cast<uint8_t>(command + 100), value};
    const bool question = command == kSetControl && value == kAskFlowControl;
    if (question && m_answer->size() == 2) {
        // Taking over the reported value lets the loop below record it: an answer of
        // kHardwareFlowControl makes m_flow RtsCts.
        value = (*m_answer)[1];  // the answer is the flow control in force
    } else if (*m_answer != expected) {
        // The size is at least 1, since OnServerMessage drops empty messages; the command byte is
        // not counted, so five bytes read "(4 bytes)".
        const QString answer = m_answer->size() == 2
                                   ? ValueText(command, (*m_answer)[1])
                                   : QStringLiteral("(%1 bytes)").arg(m_answer->size() - 1);
        //: The RFC 2217 server refused a line command: it answered with another state.
        LineFault refused{QCoreApplication::translate("Rfc2217LineControl",
                                                      "The server refused %1: it answered %2.")
                              .arg(ControlText(command, value), answer)};
        if (command == kSetControl && m_answer->size() == 2) {
            TakeAnsweredState((*m_answer)[1], refused);
        }
        return refused;
    }
    // Only a confirmed flow control value matches a choice here; DTR, RTS and break commands leave
    // m_flow unchanged.
    if (command == kSetControl) {
        for (const FlowControl choice :
             {FlowControl::None, FlowControl::RtsCts, FlowControl::XonXoff}) {
            if (FlowControlValue(choice) == value) {
                m_flow = choice;
            }
        }
    }
    return {};
}

void Rfc2217LineControl::Cancel() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Nothing here clears the flag again, so later requests are refused before they send.
    m_bCancelled = true;
    m_answered.notify_all();
}

bool Rfc2217LineControl::OnServerMessage(const std::vector<uint8_t>& message) {
    if (message.empty()) {
        return false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // Modem state arrives unasked and must not fill the answer slot. One of the wrong length is
    // still consumed, but the previous inputs stay.
    if (message[0] == kNotifyModemState + com_port_option::kServerOffset) {
        if (message.size() == 2) {
            m_inputs = InputsOf(message[1]);
        }
        return true;
    }
    // The first matching answer is kept; a repeat, or one that comes when nothing is awaited, is
    // returned to the caller as not taken.
    if (m_awaited >= 0 && message[0] == m_awaited && !m_answer) {
        m_answer = message;
        m_answered.notify_all();
        return true;
    }
    return false;
}

std::optional<ModemInputs> Rfc2217LineControl::Inputs() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Empty until the server has sent its first well-formed modem state.
    return m_inputs;
}

FlowControl Rfc2217LineControl::FlowInForce() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_flow;
}
