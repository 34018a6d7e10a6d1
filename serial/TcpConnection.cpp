/*
 * Resolves a host name, connects to the first address that accepts, and then moves bytes over a
 * non-blocking socket. Connect runs first and leaves the descriptor that Receive, WaitReadable and
 * Send share; Close resets it to -1. Waits take an absolute deadline and recompute the time left
 * on each pass, so a signal cannot lengthen them. Resolving, connecting and WaitReadable also
 * watch the cancel descriptor, while Send watches only its socket. Failures before the connection
 * stands go into a PortError, later ones into the caller's LinkEnd.
 */
#include "TcpConnection.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using AddressList = std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)>;

// Keep-alive: the first probe after 10 s of silence, then every 5 s; 3 unanswered probes end the
// connection. Data the server does not acknowledge for 30 s ends it too.
constexpr int kKeepIdleSeconds = 10;
constexpr int kKeepIntervalSeconds = 5;
constexpr int kKeepProbes = 3;
// In milliseconds, unlike the seconds above. Keep-alive probes start on an idle connection, so
// data still unacknowledged needs this limit of its own.
constexpr unsigned kUserTimeoutMs = 30000;

// Clamped at 0 because poll takes a negative timeout as "wait for ever": a deadline 5 ms in the
// past gives 0, a look without waiting.
int MillisecondsLeft(PortTransport::Deadline deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<int64_t>(left, 0, INT_MAX));
}

// getaddrinfo has no time limit of its own, and a name server that does not answer holds it for
// many seconds: it runs on a thread of its own, which frees its result itself when nobody waits
// for it any more. It says it is done on an eventfd, which the wait polls beside the cancel one.
struct Lookup {
    Lookup() : doneFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~Lookup() {
        if (doneFd >= 0) {
            ::close(doneFd);
        }
    }
    Lookup(const Lookup&) = delete;
    Lookup& operator=(const Lookup&) = delete;

    std::mutex mutex;
    bool finished = false;
    // At most one of finished and abandoned is ever set. Whichever side takes the mutex first sets
    // its flag, and that decides who frees the address list.
    bool abandoned = false;
    int status = 0;
    addrinfo* result = nullptr;
    const int doneFd;
};

// Returns an empty list exactly when the lookup failed, with error already filled in.
AddressList Resolve(const NetworkAddress& address, PortTransport::Deadline deadline, int cancelFd,
                    PortError& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    hints.ai_flags = AI_NUMERICSERV;
    const std::string host = address.host.toStdString();
    const std::string service = std::to_string(address.port);

    auto lookup = std::make_shared<Lookup>();
    if (lookup->doneFd < 0) {
        error.Set(PortError::Kind::Other, errno);
        return AddressList(nullptr, &::freeaddrinfo);
    }
    // Everything is captured by value, since the thread may outlive this call. Its share of lookup
    // keeps the mutex and the eventfd alive until it has finished.
    std::thread([lookup, host, service, hints] {
        addrinfo* result = nullptr;
        const int status = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &result);
        std::lock_guard<std::mutex> lock(lookup->mutex);
        if (lookup->abandoned) {
            if (result != nullptr) {
                ::freeaddrinfo(result);
            }
            return;
        }
        lookup->status = status;
        lookup->result = result;
        lookup->finished = true;
        const uint64_t one = 1;
        (void)::write(lookup->doneFd, &one, sizeof one);
    }).detach();

    for (;;) {
        pollfd fds[2] = {{lookup->doneFd, POLLIN, 0}, {cancelFd, POLLIN, 0}};
        const int ready = ::poll(fds, cancelFd >= 0 ? 2 : 1, MillisecondsLeft(deadline));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        break;
    }
    std::unique_lock<std::mutex> lock(lookup->mutex);
    // The flag decides, not the result of poll: a lookup that finished just after the deadline,
    // but before this lock, is still used.
    if (!lookup->finished) {
        lookup->abandoned = true;
        // The end of the wait does not say why it ended, so the cancel descriptor is looked at
        // once more, with no waiting.
        pollfd cancel{cancelFd, POLLIN, 0};
        if (cancelFd >= 0 && ::poll(&cancel, 1, 0) > 0) {
            error.Set(PortError::Kind::Other, ECANCELED);
        } else {
            // A lookup out of time is reported in the resolver's own words for a temporary
            // failure.
            error.answer = QString::fromLocal8Bit(::gai_strerror(EAI_AGAIN));
            error.Set(PortError::Kind::HostUnknown, 0);
        }
        return AddressList(nullptr, &::freeaddrinfo);
    }
    AddressList list(lookup->result, &::freeaddrinfo);
    if (lookup->status == EAI_SYSTEM) {
        error.Set(PortError::Kind::Other, errno);
    } else if (lookup->status != 0) {
        error.answer = QString::fromLocal8Bit(::gai_strerror(lookup->status));
        error.Set(PortError::Kind::HostUnknown, 0);
    }
    return lookup->status == 0 ? std::move(list) : AddressList(nullptr, &::freeaddrinfo);
}

PortError::Kind KindOfConnectError(int error) {
    switch (error) {
        case ECONNREFUSED:
            return PortError::Kind::ConnectionRefused;
        case ENETUNREACH:
        case EHOSTUNREACH:
        case ENETDOWN:
        case EHOSTDOWN:
            return PortError::Kind::Unreachable;
        case ETIMEDOUT:
            return PortError::Kind::TimedOut;
        default:
            return PortError::Kind::Other;
    }
}

// The end of what a server said, one line of printable text.
QString PrintableTail(const std::vector<uint8_t>& said) {
    // Of 300 bytes, those from index 180 to 299 are kept.
    constexpr size_t kMaxShown = 120;
    const size_t from = said.size() > kMaxShown ? said.size() - kMaxShown : 0;
    QString text;
    for (size_t i = from; i < said.size(); ++i) {
        const uint8_t byte = said[i];
        // Control and non-ASCII bytes become spaces, which simplified() then trims and collapses:
        // "\r\nPort busy\r\n" becomes "Port busy".
        text += byte >= 0x20 && byte < 0x7F ? QChar(byte) : QChar(' ');
    }
    return text.simplified();
}

}  // namespace

// The words are looked for in the shortened text, so only the last 120 bytes of what the server
// said can make it ServerBusy.
bool TcpConnection::RefuseClosed(const std::vector<uint8_t>& said, const LinkEnd& end,
                                 PortError& error) {
    error.answer = PrintableTail(said);
    const bool busy = error.answer.contains(QStringLiteral("in use"), Qt::CaseInsensitive) ||
                      error.answer.contains(QStringLiteral("busy"), Qt::CaseInsensitive);
    return error.Set(busy ? PortError::Kind::ServerBusy : PortError::Kind::ServerClosed, end.error);
}

TcpConnection::~TcpConnection() {
    Close();
}

// One deadline covers the lookup and all addresses together: an address that never answers can use
// up the time of those after it.
bool TcpConnection::Connect(const NetworkAddress& address, Deadline deadline, PortError& error) {
    Close();
    const AddressList addresses = Resolve(address, deadline, m_cancelFd, error);
    if (!addresses) {
        return false;
    }
    int failure = ETIMEDOUT;
    for (const addrinfo* candidate = addresses.get(); candidate != nullptr;
         candidate = candidate->ai_next) {
        if (ConnectTo(*candidate, deadline, failure)) {
            SetOptions();
            return true;
        }
        // Asked before the deadline, so that a cancelled opening is reported as cancelled even
        // when its time has also run out.
        if (Cancelled()) {
            failure = ECANCELED;
            break;
        }
        if (Clock::now() >= deadline) {
            failure = ETIMEDOUT;
            break;
        }
    }
    // With several addresses the last failure is the one told: unreachable on the first and
    // refused on the second gives ConnectionRefused.
    return error.Set(KindOfConnectError(failure), failure);
}

bool TcpConnection::ConnectTo(const addrinfo& candidate, Deadline deadline, int& failure) {
    m_fd = ::socket(candidate.ai_family, candidate.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                    candidate.ai_protocol);
    if (m_fd < 0) {
        failure = errno;
        return false;
    }
    if (::connect(m_fd, candidate.ai_addr, candidate.ai_addrlen) == 0) {
        return true;
    }
    failure = errno;
    // An interrupted connect goes on in the kernel, so EINTR is waited out like EINPROGRESS
    // instead of calling connect again.
    while (failure == EINPROGRESS || failure == EINTR) {
        const int ready = PollUntil(m_fd, POLLOUT, deadline);
        if (ready == 0) {
            failure = Cancelled() ? ECANCELED : ETIMEDOUT;
        } else if (ready < 0) {
            failure = errno;
        } else {
            // Writable means only that the attempt is over. SO_ERROR tells how: 0 ends the loop as
            // connected, another value is the reason.
            socklen_t length = sizeof failure;
            if (::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &failure, &length) != 0) {
                failure = errno;
            }
        }
    }
    if (failure == 0) {
        return true;
    }
    // Leaves m_fd at -1, so that the next candidate's socket does not overwrite an open
    // descriptor.
    Close();
    return false;
}

// The results are ignored: an option the system refuses leaves a connection that still carries
// data.
void TcpConnection::SetOptions() {
    const int on = 1;
    (void)::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    (void)::setsockopt(m_fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    (void)::setsockopt(m_fd, IPPROTO_TCP, TCP_KEEPIDLE, &kKeepIdleSeconds, sizeof kKeepIdleSeconds);
    (void)::setsockopt(m_fd, IPPROTO_TCP, TCP_KEEPINTVL, &kKeepIntervalSeconds,
                       sizeof kKeepIntervalSeconds);
    (void)::setsockopt(m_fd, IPPROTO_TCP, TCP_KEEPCNT, &kKeepProbes, sizeof kKeepProbes);
    (void)::setsockopt(m_fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &kUserTimeoutMs, sizeof kUserTimeoutMs);
}

void TcpConnection::Close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

// Makes one recv of at most kReadChunk bytes; more stays in the socket for the next call. An
// orderly close sets end with error 0, and a socket with nothing to read leaves end untouched.
void TcpConnection::Receive(std::vector<uint8_t>& bytes, LinkEnd& end) {
    m_buffer.resize(PortTransport::kReadChunk);
    const ssize_t n = ::recv(m_fd, m_buffer.data(), m_buffer.size(), 0);
    if (n > 0) {
        bytes.insert(bytes.end(), m_buffer.data(), m_buffer.data() + n);
    } else if (n == 0) {
        end.Set(0);
    } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        end.Set(errno);
    }
}

// False after a cancel or a failed poll too, so a caller that must tell them apart asks
// Cancelled().
bool TcpConnection::WaitReadable(Deadline deadline) {
    return PollUntil(m_fd, POLLIN, deadline) > 0;
}

int TcpConnection::PollUntil(int fd, short events, Deadline deadline) const {
    for (;;) {
        pollfd fds[2] = {{fd, events, 0}, {m_cancelFd, POLLIN, 0}};
        const int ready = ::poll(fds, m_cancelFd >= 0 ? 2 : 1, MillisecondsLeft(deadline));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready < 0) {
            return -1;
        }
        // Any event on fd counts, including an error or hang-up that was not asked for, and wins
        // over a cancel that came at the same time.
        return fds[0].revents != 0 ? 1 : 0;
    }
}

// The descriptor is polled but not read, so a cancel stays in force for every later wait until its
// owner resets it.
bool TcpConnection::Cancelled() const {
    pollfd fd{m_cancelFd, POLLIN, 0};
    return m_cancelFd >= 0 && ::poll(&fd, 1, 0) > 0;
}

// A short count with end unset means the time ran out: if 600 of 1000 bytes fit before the
// deadline, it returns 600 and the caller keeps the rest. A deadline of now sends what fits
// without waiting.
size_t TcpConnection::Send(const uint8_t* bytes, size_t count, Deadline deadline, LinkEnd& end) {
    size_t sent = 0;
    while (sent < count) {
        // MSG_NOSIGNAL: a connection the server has closed must not raise SIGPIPE, which would
        // end the program.
        const ssize_t n = ::send(m_fd, bytes + sent, count - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            end.Set(errno);
            break;
        }
        pollfd fd{m_fd, POLLOUT, 0};
        const int ready = ::poll(&fd, 1, MillisecondsLeft(deadline));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            break;
        }
        // Without room but with an error or a hang-up the next send says which.
    }
    return sent;
}
