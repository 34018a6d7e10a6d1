/*
 * Runs a loopback server on one thread that takes a client, answers as much of its telnet
 * handshake as the behaviour asks for, then sends the chosen flood until told to end. Serve takes
 * the connections one by one; AnswerHandshake collects input and has Answer parse it; FloodClient
 * sends the chunks that NextFlood builds. The test's thread shares only atomics with it: two flags
 * to end it and two counters to read. Every wait on a client is a poll of at most 20 ms, so the
 * stop flag is soon seen.
 */
#include "FloodServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "PtyFlood.h"

namespace {

constexpr uint8_t IAC = 255, DONT = 254, DO = 253, WONT = 252, WILL = 251, SB = 250, NOP = 241,
                  SE = 240;
constexpr uint8_t kComPort = 44;
constexpr uint8_t kSetStopSize = 4;
constexpr size_t kChunk = 64 * 1024;

}  // namespace

// The thread starts in the body, when all the members it uses have been initialised.
FloodServer::FloodServer(Behaviour behaviour) : m_behaviour(behaviour), m_listener(4) {
    m_thread = std::thread([this] { Serve(); });
}

FloodServer::~FloodServer() {
    // The flag has to be set before the join, or the join would wait for a loop that has no reason
    // to end.
    m_bStop = true;
    m_thread.join();
}

QString FloodServer::Rfc2217Url() const {
    return m_listener.Url("rfc2217");
}

QString FloodServer::RawUrl() const {
    return m_listener.Url("tcp");
}

void FloodServer::Serve() {
    for (;;) {
        const int client = m_listener.Accept(m_bStop, SOCK_NONBLOCK);
        if (client < 0) {
            return;
        }
        // Reset before the connection is counted, so whoever sees the new count does not read the
        // bytes of the client before.
        m_flooded = 0;
        ++m_connections;
        ServeOne(client);
        ::close(client);
    }
}

void FloodServer::ServeOne(int client) {
    if (m_behaviour.answers != Answers::Nothing && !AnswerHandshake(client)) {
        return;
    }
    FloodClient(client);
}

// Bytes left over from one read stay in this buffer for the next, as a command can be cut
// anywhere.
bool FloodServer::AnswerHandshake(int client) {
    Bytes in;
    uint8_t buffer[4096];
    while (!m_bStop) {
        pollfd fd{client, POLLIN, 0};
        if (::poll(&fd, 1, 20) <= 0) {
            continue;
        }
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
            return false;
        }
        if (n < 0) {
            continue;
        }
        in.insert(in.end(), buffer, buffer + n);
        Bytes out;
        const bool done = Answer(in, out);
        if (!out.empty()) {
            // Small answers into an empty socket: they go out whole.
            (void)::send(client, out.data(), out.size(), MSG_NOSIGNAL);
        }
        // The answer has been sent by now, so it reaches the client ahead of the flood.
        if (done) {
            return true;
        }
    }
    return false;
}

bool FloodServer::Answer(Bytes& in, Bytes& out) {
    size_t at = 0;
    bool done = false;
    while (at < in.size() && !done) {
        if (in[at] != IAC) {
            ++at;
            continue;
        }
        // An escaped 0xFF needs two bytes, anything else three. With only 255 251 at hand, both
        // stay in the buffer until the option arrives.
        if (at + 1 >= in.size() || (in[at + 1] != IAC && at + 2 >= in.size())) {
            break;
        }
        const uint8_t command = in[at + 1];
        if (command == IAC) {
            at += 2;
        } else if (command == SB) {
            Bytes payload;
            size_t end = at + 3;
            // Undoes the escaping on the way: 1 255 255 7 becomes 1 255 7, and the doubled byte is
            // not taken for the start of the end marker.
            while (end + 1 < in.size() && !(in[end] == IAC && in[end + 1] == SE)) {
                payload.push_back(in[end]);
                end += in[end] == IAC ? 2 : 1;
            }
            // No end marker yet: the position still points at the opening IAC, so the whole
            // subnegotiation is parsed afresh after the next read.
            if (end + 1 >= in.size()) {
                break;
            }
            if (in[at + 2] == kComPort && !payload.empty() &&
                m_behaviour.answers == Answers::Everything) {
                out.insert(out.end(), {IAC, SB, kComPort, static_cast<uint8_t>(payload[0] + 100)});
                for (size_t i = 1; i < payload.size(); ++i) {
                    out.push_back(payload[i]);
                    if (payload[i] == IAC) {
                        out.push_back(IAC);
                    }
                }
                out.insert(out.end(), {IAC, SE});
                // The stop size counts as the last setting: 4 1 is answered with 104 1, and the
                // flood follows.
                done = payload[0] == kSetStopSize;
            }
            at = end + 2;
        } else {
            const uint8_t option = in[at + 2];
            if (command == WILL) {
                out.insert(out.end(), {IAC, DO, option});
            } else if (command == DO) {
                out.insert(out.end(), {IAC, WILL, option});
            }
            // Ends the handshake at the client's offer of option 44. The loop stops there too, so
            // later requests from the same read go unanswered.
            done = command == WILL && option == kComPort &&
                   m_behaviour.answers == Answers::Negotiation;
            at += 3;
        }
    }
    in.erase(in.begin(), in.begin() + static_cast<ptrdiff_t>(at));
    return done;
}

void FloodServer::NextFlood(Bytes& chunk, uint64_t& dataByte) const {
    static const uint8_t kNop[] = {IAC, NOP};
    static const uint8_t kRequests[] = {IAC, DO, 99, IAC, WILL, 98};
    static const uint8_t kNotification[] = {IAC, SB, kComPort, 106, 0x60, IAC, SE};
    const bool telnet = m_behaviour.answers != Answers::Nothing;
    const uint64_t dataEnd = m_behaviour.hangUpAfter != 0 ? m_behaviour.hangUpAfter : UINT64_MAX;
    chunk.clear();
    // Only whole units are added, so a chunk never ends inside a command and may run slightly
    // over: 10923 requests of 6 bytes make 65538.
    while (chunk.size() < kChunk) {
        switch (m_behaviour.flood) {
            case Flood::Nothing:
                return;
            case Flood::Nops:
                chunk.insert(chunk.end(), std::begin(kNop), std::end(kNop));
                break;
            case Flood::Requests:
                chunk.insert(chunk.end(), std::begin(kRequests), std::end(kRequests));
                break;
            case Flood::Notifications:
                chunk.insert(chunk.end(), std::begin(kNotification), std::end(kNotification));
                break;
            case Flood::Text: {
                static const char kLine[] = "T=23.5 C RH=41 % ok\r\n";
                chunk.insert(chunk.end(), kLine, kLine + sizeof kLine - 1);
                break;
            }
            case Flood::Data: {
                if (dataByte == dataEnd) {
                    return;
                }
                const uint8_t byte = SequenceByte(dataByte++);
                chunk.push_back(byte);
                // The second byte is not counted in dataByte, which numbers the data before
                // escaping.
                if (telnet && byte == IAC) {
                    chunk.push_back(IAC);
                }
                break;
            }
        }
    }
}

void FloodServer::FloodClient(int client) {
    Bytes chunk;
    uint64_t dataByte = 0;
    Bytes drop(kChunk);
    NextFlood(chunk, dataByte);
    size_t at = 0;
    while (!m_bStop) {
        if (at == chunk.size() && m_behaviour.flood != Flood::Nothing) {
            // Counted once the whole chunk is with the socket. For data, dataByte already stands
            // at the chunk's end: with hangUpAfter at 100000 the last chunk stops short there, is
            // sent, and the connection closes.
            m_flooded = m_behaviour.flood == Flood::Data ? dataByte : m_flooded + chunk.size();
            if ((m_behaviour.hangUpAfter != 0 && dataByte == m_behaviour.hangUpAfter) ||
                m_bFinish.load()) {
                return;  // the line pulled in the middle of the flood
            }
            NextFlood(chunk, dataByte);
            at = 0;
        }
        const short wanted = static_cast<short>((at < chunk.size() ? POLLOUT : 0) |
                                                (m_behaviour.reads ? POLLIN : 0));
        pollfd fd{client, wanted, 0};
        if (::poll(&fd, 1, 20) <= 0) {
            continue;
        }
        // poll reports POLLHUP and POLLERR unasked, so a client that leaves is noticed even when
        // its data is not read.
        if (fd.revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::recv(client, drop.data(), drop.size(), 0);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
                return;  // the client went away
            }
        }
        if (fd.revents & POLLOUT) {
            // The socket does not block and may take only part of the chunk; the rest follows in
            // the next round. MSG_NOSIGNAL turns a closed connection into an error instead of a
            // SIGPIPE that would end the test program.
            const ssize_t n = ::send(client, chunk.data() + at, chunk.size() - at, MSG_NOSIGNAL);
            if (n < 0 && errno != EAGAIN && errno != EINTR) {
                return;
            }
            at += n > 0 ? static_cast<size_t>(n) : 0;
        }
    }
}
