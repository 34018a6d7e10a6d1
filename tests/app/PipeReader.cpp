/*
 * Drains a named pipe through a non-blocking descriptor into a growing buffer, where -1 as the
 * descriptor means closed.
 */
#include "PipeReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

bool PipeReader::MakePipe(const QString& path) {
    return ::mkfifo(path.toLocal8Bit().constData(), 0600) == 0;
}

PipeReader::PipeReader(const QString& path)
    : m_fd(::open(path.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}

PipeReader::~PipeReader() {
    Close();
}

bool PipeReader::ReadAvailable() {
    char buffer[65536];
    // Reads until the pipe gives nothing more, so one call can take several buffers; an
    // interrupted read is tried again.
    while (m_fd >= 0) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n > 0) {
            m_data.append(buffer, n);
        } else if (n == 0) {
            return false;  // no writer (not yet, or no more)
        } else if (errno != EINTR) {
            return true;  // EAGAIN: a writer, and nothing more for now
        }
    }
    return false;
}

void PipeReader::Close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        // Makes the destructor's Close do nothing after an earlier one.
        m_fd = -1;
    }
}
