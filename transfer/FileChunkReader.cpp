/*
 * Reads a regular file in a worker thread and hands its chunks to the owner through a bounded
 * queue. Open starts Run, which waits for room, reads without holding the lock and queues the
 * result; Take frees a place and wakes it. The mutex guards the queue and both flags.
 */
#include "FileChunkReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

FileChunkReader::FileChunkReader(QString path) : m_path(std::move(path)) {}

FileChunkReader::~FileChunkReader() {
    {
        std::lock_guard lock(m_mutex);
        m_bStop = true;
    }
    m_wake.notify_all();
    // The thread must have ended before the descriptor it reads from is closed.
    m_thread.Join();
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

bool FileChunkReader::Open() {
    // Opening a named pipe without O_NONBLOCK would wait for a writer on this thread.
    m_fd = ::open(m_path.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (m_fd < 0) {
        m_openError = errno;
        return false;
    }
    struct stat info {};
    const bool statted = ::fstat(m_fd, &info) == 0;
    if (!statted || !S_ISREG(info.st_mode)) {
        // Only a file has a size to count against; a device or a pipe could stream for ever.
        m_openError = statted ? EINVAL : errno;
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    m_size = static_cast<std::uint64_t>(info.st_size);
    if (!m_thread.Start([this] { Run(); })) {
        m_openError = EAGAIN;
        return false;
    }
    return true;
}

void FileChunkReader::Run() {
    std::string chunk;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_bStop || m_queue.size() < kQueuedChunks; });
            if (m_bStop) {
                return;
            }
        }
        chunk.resize(kChunkBytes);
        const ssize_t n = ::read(m_fd, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        std::lock_guard lock(m_mutex);
        // The errno is stored before m_bDone is set, so an owner that sees AtEnd() true also finds
        // the failure.
        if (n < 0) {
            m_failure = errno;
        }
        if (n <= 0) {
            m_bDone = true;
            return;
        }
        chunk.resize(static_cast<std::size_t>(n));
        m_queue.push_back(std::move(chunk));
        chunk = std::string();
    }
}

bool FileChunkReader::Take(std::string& chunk) {
    {
        std::lock_guard lock(m_mutex);
        if (m_queue.empty()) {
            return false;
        }
        chunk = std::move(m_queue.front());
        m_queue.pop_front();
    }
    m_wake.notify_all();
    return true;
}

bool FileChunkReader::AtEnd() {
    std::lock_guard lock(m_mutex);
    // Both are needed: m_bDone is set while up to kQueuedChunks chunks may still wait to be taken.
    return m_bDone && m_queue.empty();
}
