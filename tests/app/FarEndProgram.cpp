/*
 * Relays bytes both ways between a line's descriptor and the socket of a child program, driven by
 * the Qt event loop: a notifier on each end calls a handler that reads one chunk and writes it
 * whole to the other end. Bytes therefore move only while the thread that owns the notifiers
 * handles events.
 */
#include "FarEndProgram.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>

#include "support/QtTestApp.h"

// m_child's initializer uses m_errorFile, so the class must declare m_errorFile before it.
FarEndProgram::FarEndProgram(int masterFd, const QString& folder, const QString& program,
                             const QStringList& arguments)
    : m_master(masterFd),
      m_errorFile(folder + QStringLiteral("/.far-end-errors-") + program),
      m_child(folder, QStringList{program} + arguments, m_errorFile) {
    if (m_child.Socket() < 0) {
        return;
    }
    m_programNotifier = std::make_unique<QSocketNotifier>(m_child.Socket(), QSocketNotifier::Read);
    m_lineNotifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
    QObject::connect(m_programNotifier.get(), &QSocketNotifier::activated,
                     [this] { FromProgram(); });
    QObject::connect(m_lineNotifier.get(), &QSocketNotifier::activated, [this] { FromLine(); });
}

namespace {

// Writes every byte to fd, waiting while it is full (the other side is read by the window or the
// program, which run meanwhile only in their own processes or threads).
void WriteWhole(int fd, const char* bytes, ssize_t count) {
    while (count > 0) {
        // MSG_NOSIGNAL turns a closed peer into EPIPE instead of a fatal SIGPIPE. A terminal is no
        // socket and answers ENOTSOCK, so its bytes go through write. If 4096 of 16384 bytes are
        // taken, the next turn offers the remaining 12288.
        const ssize_t n = ::send(fd, bytes, static_cast<size_t>(count), MSG_NOSIGNAL);
        const ssize_t written =
            n >= 0 || errno != ENOTSOCK ? n : ::write(fd, bytes, static_cast<size_t>(count));
        if (written > 0) {
            bytes += written;
            count -= written;
            continue;
        }
        if (written < 0 && errno != EAGAIN && errno != EINTR) {
            return;
        }
        pollfd ready{fd, POLLOUT, 0};
        ::poll(&ready, 1, 100);
    }
}

}  // namespace

void FarEndProgram::FromProgram() {
    char buffer[16384];
    const ssize_t n = ::read(m_child.Socket(), buffer, sizeof buffer);
    // A descriptor at its end stays readable, so an enabled notifier would fire without pause.
    if (n <= 0) {
        m_programNotifier->setEnabled(false);
        return;
    }
    WriteWhole(m_master, buffer, n);
}

void FarEndProgram::FromLine() {
    char buffer[16384];
    const ssize_t n = ::read(m_master, buffer, sizeof buffer);
    if (n <= 0) {
        m_lineNotifier->setEnabled(false);
        return;
    }
    WriteWhole(m_child.Socket(), buffer, n);
}

void FarEndProgram::Detach() {
    m_programNotifier.reset();
    m_lineNotifier.reset();
}

FarEndProgram::~FarEndProgram() {
    m_child.Kill();
    Detach();
    QFile::remove(m_errorFile);
}

// Returns the exit code, 0 to 255, or -1 both for a timeout and for a program ended by a signal.
int FarEndProgram::WaitForExit(int timeoutMs) {
    if (!testing_support::WaitUntil([&] { return HasExited(); },
                                    std::chrono::milliseconds(timeoutMs))) {
        return -1;
    }
    return WIFEXITED(m_child.Status()) ? WEXITSTATUS(m_child.Status()) : -1;
}

// An empty result can also mean that the file could not be opened.
QString FarEndProgram::Errors() const {
    QFile file(m_errorFile);
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}
