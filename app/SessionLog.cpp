#include "SessionLog.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QFileInfo>
#include <cerrno>
#include <chrono>
#include <optional>
#include <thread>

namespace {

// The writer writes in pieces of about this size: large enough for few system calls, small
// enough that the memory it holds stays low. Each written piece gives its traffic's room in the
// queue back, so a window held back by a slow disk goes on in steps of this, not of the queue.
constexpr std::size_t kWriteChunk = 1024 * 1024;
// How often an idle writer looks whether its file is still at its path.
constexpr auto kCheckInterval = std::chrono::milliseconds(250);
// How often a named pipe without a reader is tried again.
constexpr auto kReaderPollInterval = std::chrono::milliseconds(50);
// A pipe's writer waits for room in slices of this, so that it notices its owner going away.
constexpr int kRoomPollMs = 50;
// How long the owner's end still lets a reader that takes nothing more hold up the writer.
constexpr auto kAbandonGrace = std::chrono::milliseconds(500);

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool IsNamedPipe(const char* name) {
    struct stat atPath {};
    return ::stat(name, &atPath) == 0 && S_ISFIFO(atPath.st_mode);
}

}  // namespace

SessionLog::SessionLog(QString path, Format format, Options options)
    : m_path(std::move(path)), m_format(format), m_options(options), m_formatter(options.gapMs) {}

SessionLog::~SessionLog() {
    m_bAbandoned = true;
    Close();
    m_writer.Join();
}

bool SessionLog::Open() {
    const QByteArray name = m_path.toLocal8Bit();
    // O_NONBLOCK: a named pipe without a reader would hold open() (and the window with it) until
    // one comes; it fails with ENXIO instead and the writer tries again. A regular file ignores
    // the flag; a pipe's writes wait for room in WaitForRoom.
    m_fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
    if (m_fd < 0) {
        const int error = errno;
        if (error != ENXIO || !IsNamedPipe(name.constData())) {
            m_openError = error;
            return false;
        }
        m_identityFd = ::open(name.constData(), O_PATH | O_CLOEXEC);
        if (m_identityFd < 0) {
            m_openError = errno;
            return false;
        }
        m_bWaitingForReader = true;
    }
    struct stat opened {};
    m_bPipe = ::fstat(IdentityFd(), &opened) == 0 && S_ISFIFO(opened.st_mode);
    m_folderName = QFileInfo(m_path).absolutePath().toLocal8Bit();
    if (::stat(m_folderName.constData(), &m_folder) != 0) {
        m_folder = {};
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

bool SessionLog::HasRoomFor(std::size_t count) {
    if (m_bPipe || !m_bAccepting) {
        return true;
    }
    const std::lock_guard lock(m_mutex);
    return m_queuedBytes + count <= m_options.queueBytes;
}

std::size_t SessionLog::QueuedBytes() {
    const std::lock_guard lock(m_mutex);
    return m_queuedBytes;
}

void SessionLog::Enqueue(Piece piece) {
    if (!m_bAccepting) {
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        if (m_bPipe && m_queuedBytes + piece.data.size() > m_options.queueBytes) {
            // What is queued is still written; this piece and everything after it is not, so
            // the file ends with a whole prefix of the session.
            m_bAccepting = false;
            m_bClosing = true;
            int none = 0;
            m_failure.compare_exchange_strong(none,
                                              m_bWaitingForReader ? kNoReader : kReaderFellBehind);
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
    // A reader that goes away ends the log with EPIPE, not the program: whatever the program
    // does with SIGPIPE, this thread never takes it (a write's SIGPIPE goes to the writing
    // thread, and one that is blocked stays pending there and goes with the thread).
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    if (m_fd >= 0 || WaitForReader()) {
        WriteUntilEnd();
    }
    for (int* fd : {&m_fd, &m_identityFd}) {
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    }
    {
        // A failed writer takes nothing more; what is still queued is dropped.
        const std::lock_guard lock(m_mutex);
        m_queue.clear();
        m_queuedBytes = 0;
    }
    m_bEnded = true;
}

bool SessionLog::WaitForReader() {
    const QByteArray name = m_path.toLocal8Bit();
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            if (m_wake.wait_for(lock, kReaderPollInterval, [this] { return m_bClosing; })) {
                // Stopped, or the queue filled, before anyone read: nothing is written.
                return false;
            }
        }
        if (!FileStillThere()) {
            Fail(WhereTheFileWent());
            return false;
        }
        const int fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd >= 0) {
            struct stat opened {};
            struct stat waited {};
            if (::fstat(fd, &opened) != 0 || ::fstat(m_identityFd, &waited) != 0 ||
                !SameFile(opened, waited)) {
                ::close(fd);
                Fail(kFileReplaced);
                return false;
            }
            m_fd = fd;
            m_bWaitingForReader = false;
            return true;
        }
        if (errno != ENXIO && errno != EINTR) {
            Fail(errno);
            return false;
        }
    }
}

void SessionLog::Release(std::size_t& bytes) {
    const std::lock_guard lock(m_mutex);
    m_queuedBytes -= std::min(bytes, m_queuedBytes);
    bytes = 0;
}

void SessionLog::WriteUntilEnd() {
    std::string out;
    // A chunk and the text of the piece that takes it past (a delivery's 4096 bytes make 24 KiB).
    out.reserve(kWriteChunk + kWriteChunk / 4);
    std::deque<Piece> batch;
    auto lastCheck = std::chrono::steady_clock::now();
    bool failed = false;
    while (!failed) {
        bool closing = false;
        bool idle = true;
        std::size_t formatted = 0;  // traffic in out, its room not yet given back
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
        for (Piece& piece : batch) {
            FormatPiece(piece, out);
            formatted += piece.data.size();
            idle = idle && piece.data.empty();
            // Its memory goes now, not with the whole batch.
            std::string().swap(piece.data);
            if (out.size() >= kWriteChunk) {
                if (!WriteOut(out)) {
                    failed = true;
                    break;
                }
                Release(formatted);
            }
        }
        batch.clear();
        if (failed) {
            break;
        }
        if (closing ||
            (idle && m_formatter.HasOpenLine() &&
             QDateTime::currentMSecsSinceEpoch() - m_formatter.LastByteTime() >= m_options.gapMs)) {
            m_formatter.EndLine(out);
        }
        if (!out.empty() && !WriteOut(out)) {
            break;
        }
        Release(formatted);
        const auto now = std::chrono::steady_clock::now();
        if (now - lastCheck >= kCheckInterval || closing) {
            lastCheck = now;
            if (!FileStillThere()) {
                Fail(WhereTheFileWent());
                break;
            }
        }
        if (closing) {
            break;
        }
    }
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
            if (errno == EINTR || (errno == EAGAIN && WaitForRoom())) {
                continue;
            }
            Fail(errno == EAGAIN ? kReaderFellBehind : errno);
            return false;
        }
        done += static_cast<std::size_t>(n);
        m_written += static_cast<std::uint64_t>(n);
    }
    out.clear();
    return true;
}

bool SessionLog::WaitForRoom() {
    // A full pipe: its reader takes the bytes at its own pace, and the queue's bound says when
    // that is too slow. Only the owner's end cuts the wait short, so that a reader that has
    // stopped reading never holds up the window's end for long.
    std::optional<std::chrono::steady_clock::time_point> abandonedAt;
    for (;;) {
        pollfd fd{m_fd, POLLOUT, 0};
        const int ready = ::poll(&fd, 1, kRoomPollMs);
        if (ready > 0) {
            return true;  // room, or an error that the next write names
        }
        if (ready < 0 && errno != EINTR) {
            return false;
        }
        if (m_bAbandoned) {
            const auto now = std::chrono::steady_clock::now();
            if (!abandonedAt) {
                abandonedAt = now;
            } else if (now - *abandonedAt >= kAbandonGrace) {
                return false;
            }
        }
    }
}

bool SessionLog::FileStillThere() const {
    // Writing on into a file whose folder was removed succeeds and goes nowhere; the path
    // must still lead to the file being written.
    struct stat atPath {};
    struct stat written {};
    const QByteArray name = m_path.toLocal8Bit();
    return ::fstat(IdentityFd(), &written) == 0 && ::stat(name.constData(), &atPath) == 0 &&
           SameFile(atPath, written);
}

int SessionLog::WhereTheFileWent() const {
    // A file that no name leads to any more was deleted, alone or with its folder; one that
    // still has a name is elsewhere. The folder is the one the file was opened in, not
    // whatever has its name now.
    struct stat folder {};
    struct stat file {};
    struct stat atPath {};
    const bool folderThere =
        ::stat(m_folderName.constData(), &folder) == 0 && SameFile(folder, m_folder);
    const bool named = ::fstat(IdentityFd(), &file) == 0 && file.st_nlink > 0;
    if (!folderThere) {
        return named ? kFolderRenamed : kFolderRemoved;
    }
    if (::stat(m_path.toLocal8Bit().constData(), &atPath) == 0) {
        return kFileReplaced;
    }
    return named ? kFileRenamed : kFileDeleted;
}
