#include "SessionLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <cerrno>
#include <chrono>
#include <thread>

namespace {

// The writer writes in pieces of about this size: large enough for few system calls, small
// enough that the memory it holds stays low.
constexpr std::size_t kWriteChunk = 256 * 1024;
// How often an idle writer looks whether its file is still at its path.
constexpr auto kCheckInterval = std::chrono::milliseconds(250);

}  // namespace

SessionLog::SessionLog(QString path, Format format, Options options)
    : m_path(std::move(path)), m_format(format), m_options(options), m_formatter(options.gapMs) {}

SessionLog::~SessionLog() {
    Close();
    m_writer.Join();
    if (m_fd >= 0) {
        ::close(m_fd);  // the writer never started
    }
}

bool SessionLog::Open() {
    const QByteArray name = m_path.toLocal8Bit();
    m_fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (m_fd < 0) {
        m_openError = errno;
        return false;
    }
    m_bAccepting = true;
    m_writer.Start([this] { Run(); });
    return true;
}

void SessionLog::AddBytes(Direction direction, const uint8_t* bytes, std::size_t count,
                          uint8_t lineFeed, qint64 timeMs) {
    if (count == 0 || (m_format == Format::Raw && direction != Direction::Rx)) {
        return;
    }
    Piece piece;
    piece.direction = direction;
    piece.lineFeed = lineFeed;
    piece.timeMs = timeMs;
    piece.data.assign(reinterpret_cast<const char*>(bytes), count);
    Enqueue(std::move(piece));
}

void SessionLog::AddEvent(std::string text, qint64 timeMs) {
    if (m_format == Format::Raw) {
        return;
    }
    Piece piece;
    piece.event = true;
    piece.timeMs = timeMs;
    piece.data = std::move(text);
    Enqueue(std::move(piece));
}

void SessionLog::Enqueue(Piece piece) {
    if (!m_bAccepting) {
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        if (m_queuedBytes + piece.data.size() > m_options.queueBytes) {
            // What is queued is still written; this piece and everything after it is not, so
            // the file ends with a whole prefix of the session.
            m_bAccepting = false;
            m_bClosing = true;
            int none = 0;
            m_failure.compare_exchange_strong(none, kFellBehind);
        } else {
            m_queuedBytes += piece.data.size();
            m_queue.push_back(std::move(piece));
        }
    }
    m_wake.notify_one();
}

void SessionLog::Close() {
    m_bAccepting = false;
    {
        const std::lock_guard lock(m_mutex);
        m_bClosing = true;
    }
    m_wake.notify_one();
}

void SessionLog::Fail(int reason) {
    int none = 0;
    m_failure.compare_exchange_strong(none, reason);
    m_bAccepting = false;
}

void SessionLog::Run() {
    std::string out;
    std::deque<Piece> batch;
    auto lastCheck = std::chrono::steady_clock::now();
    bool failed = false;
    while (!failed) {
        bool closing = false;
        std::size_t batchBytes = 0;
        {
            std::unique_lock lock(m_mutex);
            // An idle text log ends its open line once the silence rule would end it anyway,
            // so the file never lags behind a quiet link.
            const auto wait = m_formatter.HasOpenLine()
                                  ? std::min<std::chrono::milliseconds>(
                                        kCheckInterval, std::chrono::milliseconds(m_options.gapMs))
                                  : kCheckInterval;
            if (m_queue.empty() && !m_bClosing) {
                m_wake.wait_for(lock, wait);
            }
            batch.swap(m_queue);
            closing = m_bClosing && batch.empty();
        }
        for (const Piece& piece : batch) {
            FormatPiece(piece, out);
            batchBytes += piece.data.size();
            if (out.size() >= kWriteChunk && !WriteOut(out)) {
                failed = true;
                break;
            }
        }
        batch.clear();
        {
            const std::lock_guard lock(m_mutex);
            m_queuedBytes -= std::min(batchBytes, m_queuedBytes);
        }
        if (failed) {
            break;
        }
        const bool idle = batchBytes == 0;
        if (closing ||
            (idle && m_formatter.HasOpenLine() &&
             QDateTime::currentMSecsSinceEpoch() - m_formatter.LastByteTime() >= m_options.gapMs)) {
            m_formatter.EndLine(out);
        }
        if (!out.empty() && !WriteOut(out)) {
            break;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now - lastCheck >= kCheckInterval || closing) {
            lastCheck = now;
            if (!FileStillThere()) {
                Fail(kFileMoved);
                break;
            }
        }
        if (closing) {
            break;
        }
    }
    ::close(m_fd);
    m_fd = -1;
    {
        // A failed writer takes nothing more; what is still queued is dropped.
        const std::lock_guard lock(m_mutex);
        m_queue.clear();
        m_queuedBytes = 0;
    }
    m_bEnded = true;
}

void SessionLog::FormatPiece(const Piece& piece, std::string& out) {
    if (m_format == Format::Raw) {
        out += piece.data;
    } else if (piece.event) {
        m_formatter.AddEvent(piece.timeMs, piece.data, out);
    } else {
        m_formatter.AddBytes(piece.direction, reinterpret_cast<const uint8_t*>(piece.data.data()),
                             piece.data.size(), piece.timeMs, piece.lineFeed, out);
    }
}

bool SessionLog::WriteOut(std::string& out) {
    if (m_options.writeDelayMs > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(m_options.writeDelayMs));
    }
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::write(m_fd, out.data() + done, out.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(errno);
            return false;
        }
        done += static_cast<std::size_t>(n);
        m_written += static_cast<std::uint64_t>(n);
    }
    out.clear();
    return true;
}

bool SessionLog::FileStillThere() {
    // Writing on into a file whose folder was removed succeeds and goes nowhere; the path
    // must still lead to the file being written.
    struct stat atPath {};
    struct stat written {};
    const QByteArray name = m_path.toLocal8Bit();
    return ::fstat(m_fd, &written) == 0 && ::stat(name.constData(), &atPath) == 0 &&
           atPath.st_dev == written.st_dev && atPath.st_ino == written.st_ino;
}
