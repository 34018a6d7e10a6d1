/*
 * Binds a loopback socket to port 0, asks the system which port it got, and hands out clients by
 * polling ahead of accept.
 */
#include "LoopbackListener.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

LoopbackListener::LoopbackListener(int backlog) {
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port in address is still 0 here, so the system picks a free one; getsockname then
    // overwrites address with the real port.
    EXPECT_EQ(::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(m_fd, backlog), 0);
    ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
}

LoopbackListener::~LoopbackListener() {
    ::close(m_fd);
}

QString LoopbackListener::Url(const char* scheme) const {
    return QStringLiteral("%1://127.0.0.1:%2").arg(QLatin1String(scheme)).arg(m_port);
}

int LoopbackListener::Accept(const std::atomic<bool>& stop, int acceptFlags) const {
    // Short waits, so that stop is seen within one of them.
    while (!stop) {
        pollfd listener{m_fd, POLLIN, 0};
        if (::poll(&listener, 1, 20) <= 0) {
            continue;
        }
        // The caller owns the returned socket and has to close it. A failed accept4 only leads to
        // another wait.
        const int client = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | acceptFlags);
        if (client >= 0) {
            return client;
        }
    }
    return -1;
}
