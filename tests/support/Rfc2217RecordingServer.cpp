#include "Rfc2217RecordingServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr uint8_t IAC = 255, DONT = 254, DO = 253, WONT = 252, WILL = 251, SB = 250, SE = 240;
constexpr uint8_t kComPort = 44;
constexpr uint8_t kLastSetting = 4;  // SET-STOPSIZE
constexpr uint8_t kSetControl = 5;

}  // namespace

Rfc2217RecordingServer::Rfc2217RecordingServer(Answers answers)
    : m_listener(1), m_answers(answers) {
    m_thread = std::thread([this] { Serve(); });
}

Rfc2217RecordingServer::~Rfc2217RecordingServer() {
    m_bStop = true;
    m_thread.join();
}

QString Rfc2217RecordingServer::Url() const {
    return m_listener.Url("rfc2217");
}

std::vector<Rfc2217RecordingServer::Command> Rfc2217RecordingServer::Commands() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Returns a copy, so the caller can look through it while the server thread goes on recording.
    return m_commands;
}

void Rfc2217RecordingServer::ClearCommands() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_commands.clear();
}

bool Rfc2217RecordingServer::NotifyModemState(uint8_t state) {
    if (m_client < 0) {
        return false;
    }
    std::vector<uint8_t> message{IAC, SB, kComPort, 107, state};
    // 255 inside a subnegotiation has to be doubled, or the client would take it for the start of
    // a telnet command: state 255 goes out as 255 255.
    if (state == IAC) {
        message.push_back(IAC);
    }
    message.insert(message.end(), {IAC, SE});
    Send(message);
    return true;
}

void Rfc2217RecordingServer::Send(const std::vector<uint8_t>& bytes) {
    std::lock_guard<std::mutex> lock(m_sendMutex);
    (void)::send(m_client, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

void Rfc2217RecordingServer::Serve() {
    auto readable = [this](int fd) {
        while (!m_bStop) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0) {
                return true;
            }
        }
        return false;
    };
    m_client = m_listener.Accept(m_bStop);
    if (m_client < 0) {
        return;
    }
    std::vector<uint8_t> in;
    uint8_t buffer[4096];
    while (readable(m_client)) {
        const ssize_t n = ::recv(m_client, buffer, sizeof buffer, 0);
        if (n <= 0) {
            break;
        }
        in.insert(in.end(), buffer, buffer + n);
        Answer(in);
    }
    const int client = m_client.exchange(-1);
    ::close(client);
}

void Rfc2217RecordingServer::Answer(std::vector<uint8_t>& in) {
    size_t at = 0;
    while (at < in.size()) {
        if (in[at] != IAC) {
            ++at;  // data: the line's, not recorded
            continue;
        }
        // An incomplete command leaves at on its IAC, so the erase at the end keeps it until more
        // bytes come.
        if (at + 1 >= in.size()) {
            break;
        }
        const uint8_t command = in[at + 1];
        if (command == IAC) {
            at += 2;
            continue;
        }
        if (at + 2 >= in.size()) {
            break;
        }
        if (command == SB) {
            std::vector<uint8_t> payload;
            size_t end = at + 3;
            // A doubled IAC adds one 255 and skips two bytes, so 255 255 240 within the payload is
            // data and not the end marker.
            while (end + 1 < in.size() && !(in[end] == IAC && in[end + 1] == SE)) {
                payload.push_back(in[end]);
                end += in[end] == IAC ? 2 : 1;
            }
            if (end + 1 >= in.size()) {
                break;
            }
            if (in[at + 2] == kComPort) {
                OnComPort(payload);
            }
            at = end + 2;
            continue;
        }
        // Agrees to every option offered or requested, whatever its number.
        if (command == WILL) {
            Send({IAC, DO, in[at + 2]});
        } else if (command == DO) {
            Send({IAC, WILL, in[at + 2]});
        } else if (command == WONT || command == DONT) {
            // nothing to answer
        }
        at += 3;
    }
    in.erase(in.begin(), in.begin() + static_cast<ptrdiff_t>(at));
}

void Rfc2217RecordingServer::OnComPort(const std::vector<uint8_t>& payload) {
    if (payload.empty()) {
        return;
    }
    const uint8_t command = payload[0];
    std::vector<uint8_t> value(payload.begin() + 1, payload.end());
    if (command > kLastSetting && value.size() == 1) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_commands.push_back({command, value[0]});
    }
    if (command == kSetControl) {
        const Answers answers = m_answers;
        if (answers == Answers::Silent) {
            return;
        }
        if (value.size() == 1 && value[0] == 0) {
            value[0] = m_flowInForce;
        } else if (answers == Answers::Keep && value.size() == 1) {
            static const uint8_t kKept[] = {0, 1,  1,  1,  6,  6,  6,  8, 8,
                                            8, 11, 11, 11, 14, 14, 14, 14};
            value[0] = value[0] < sizeof kKept ? kKept[value[0]] : value[0];
        } else if (answers == Answers::Refuse && value.size() == 1) {
            // The state the line stays in: lines low, no break, no flow control.
            switch (value[0]) {
                case 8:
                    value[0] = 9;
                    break;
                case 11:
                    value[0] = 12;
                    break;
                case 5:
                    value[0] = 6;
                    break;
                case 2:
                case 3:
                    value[0] = 1;
                    break;
                default:
                    break;
            }
        }
    }
    std::vector<uint8_t> answer{IAC, SB, kComPort, static_cast<uint8_t>(command + 100)};
    for (const uint8_t byte : value) {
        answer.push_back(byte);
        if (byte == IAC) {
            answer.push_back(IAC);
        }
    }
    answer.insert(answer.end(), {IAC, SE});
    Send(answer);
}
