/*
 * Moves bytes through the master descriptor of a pseudo-terminal. WriteAll and ReadExactly fix
 * their deadline once on entry, try the transfer first and poll only when nothing moved, so time
 * already spent shortens the next wait. ReadAvailable uses the same descriptor but does not poll.
 */
#include "PtyPair.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace {

int LeftMs(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Part milliseconds are cut: 0.6 ms left gives 0, which the callers treat as time run out.
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

PtyPair::PtyPair() {
    std::string error;
    if (!m_pty.Open(error)) {
        ADD_FAILURE() << error;
        return;
    }
    m_slavePath = QString::fromStdString(m_pty.SlavePath());
}

PtyPair::~PtyPair() = default;

bool PtyPair::WriteAll(const void* data, size_t count, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    const char* bytes = static_cast<const char*>(data);
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(m_pty.MasterFd(), bytes + done, count - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        // EAGAIN and EINTR fall through to the wait; other errors end the write, with part of the
        // data possibly sent already.
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        }
        pollfd fd{m_pty.MasterFd(), POLLOUT, 0};
        const int left = LeftMs(deadline);
        if (left == 0 || ::poll(&fd, 1, left) < 0) {
            return false;
        }
    }
    return true;
}

QByteArray PtyPair::ReadExactly(size_t count, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    QByteArray result;
    char buffer[65536];
    // Each read takes what it can get up to the buffer size, so the result may exceed count: asked
    // for 10 with 25 waiting, it can return 25.
    while (static_cast<size_t>(result.size()) < count) {
        const ssize_t n = ::read(m_pty.MasterFd(), buffer, sizeof buffer);
        if (n > 0) {
            result.append(buffer, static_cast<int>(n));
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            break;
        }
        pollfd fd{m_pty.MasterFd(), POLLIN, 0};
        const int left = LeftMs(deadline);
        if (left == 0 || ::poll(&fd, 1, left) < 0) {
            break;
        }
    }
    return result;
}

QByteArray PtyPair::ReadAvailable() {
    QByteArray result;
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(m_pty.MasterFd(), buffer, sizeof buffer)) > 0) {
        result.append(buffer, static_cast<int>(n));
    }
    return result;
}
