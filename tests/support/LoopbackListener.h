#pragma once
// The listening end of the tests' own servers: a TCP socket on 127.0.0.1 at a port the system
// picks, and the wait for the next client that gives up when its server is ending, so that no
// server thread sits in accept() past its test.

#include <QString>
#include <atomic>
#include <cstdint>

class LoopbackListener {
public:
    // Fails the current test when the socket cannot listen.
    explicit LoopbackListener(int backlog);
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    // "<scheme>://127.0.0.1:<port>", the address the port map takes.
    QString Url(const char* scheme) const;
    // The next client's socket (close-on-exec, plus acceptFlags such as SOCK_NONBLOCK); -1 once
    // stop is set.
    int Accept(const std::atomic<bool>& stop, int acceptFlags = 0) const;

private:
    int m_fd = -1;
    uint16_t m_port = 0;
};
