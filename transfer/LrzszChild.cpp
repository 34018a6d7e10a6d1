#include "LrzszChild.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <vector>

#include "ReceiveName.h"

extern char** environ;

namespace {

// A step waits at most this long for the line before the window handles what came meanwhile.
constexpr int kStepMs = 20;
// How often the child's end and the start limit are looked at when nothing else happens.
constexpr int kWatchMs = 20;
// What waits for the line before the child's output is no longer read: a streaming sender is
// then held back by the line's pace, not by this program's memory.
constexpr std::size_t kLineQueueBytes = 64 * 1024;

void SetNonBlocking(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

}  // namespace

LrzszChild::LrzszChild(TransferLine& line, Direction direction, Protocol protocol, QString target,
                       Options options, QObject* parent)
    : QObject(parent),
      m_line(line),
      m_direction(direction),
      m_protocol(protocol),
      m_target(std::move(target)),
      m_options(options) {
    connect(&m_pump, &QTimer::timeout, this, &LrzszChild::Pump);
}

LrzszChild::~LrzszChild() {
    if (m_pid > 0) {
        // The owner is going away: nobody is left to wait a second for a polite end.
        ::kill(m_pid, SIGKILL);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
    CloseChannels();
}

bool LrzszChild::IsInstalled() {
    return !QStandardPaths::findExecutable(QStringLiteral("sz")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("rz")).isEmpty();
}

QString LrzszChild::ProtocolName(Protocol protocol) {
    switch (protocol) {
        case Protocol::Xmodem:
            return QStringLiteral("XMODEM");
        case Protocol::Xmodem1k:
            return QStringLiteral("XMODEM-1K");
        case Protocol::Ymodem:
            return QStringLiteral("YMODEM");
        case Protocol::Zmodem:
            return QStringLiteral("ZMODEM");
    }
    return QString();
}

QString LrzszChild::Program() const {
    return m_direction == Direction::Send ? QStringLiteral("sz") : QStringLiteral("rz");
}

QStringList LrzszChild::Arguments() const {
    // -vv: the file names and the progress lines on standard error, which the window shows.
    QStringList arguments{QStringLiteral("-vv")};
    if (m_direction == Direction::Receive) {
        // Restricted: rz itself refuses absolute names and writes nothing outside its folder
        // that it can tell; the names are checked here as well (ReceiveName.h).
        arguments << QStringLiteral("-R");
    }
    switch (m_protocol) {
        case Protocol::Xmodem:
            arguments << QStringLiteral("--xmodem");
            break;
        case Protocol::Xmodem1k:
            arguments << QStringLiteral("--xmodem") << QStringLiteral("--1k");
            break;
        case Protocol::Ymodem:
            arguments << QStringLiteral("--ymodem");
            // YMODEM's blocks are of 1024 bytes, which every YMODEM loader takes (U-Boot's loady
            // among them); sz alone would send blocks of 128 and take eight times as long.
            if (m_direction == Direction::Send) {
                arguments << QStringLiteral("--1k");
            }
            break;
        case Protocol::Zmodem:
            arguments << QStringLiteral("--zmodem");
            break;
    }
    if (m_direction == Direction::Send) {
        arguments << QFileInfo(m_target).fileName();
    } else if (m_protocol == Protocol::Xmodem || m_protocol == Protocol::Xmodem1k) {
        // The file dialog has asked before replacing it.
        arguments << QStringLiteral("--overwrite") << QFileInfo(m_target).fileName();
    }
    return arguments;
}

QString LrzszChild::WorkingFolder() const {
    const bool intoFolder = m_direction == Direction::Receive &&
                            (m_protocol == Protocol::Ymodem || m_protocol == Protocol::Zmodem);
    return intoFolder ? m_target : QFileInfo(m_target).absolutePath();
}

bool LrzszChild::Start() {
    if (m_direction == Direction::Send) {
        m_total = static_cast<std::uint64_t>(QFileInfo(m_target).size());
    }
    int pair[2] = {-1, -1};
    int errPipe[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        m_startError = errno;
        return false;
    }
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        m_startError = errno;
        ::close(pair[0]);
        ::close(pair[1]);
        return false;
    }
    const QByteArray program = Program().toLocal8Bit();
    const QByteArray folder = QFile::encodeName(WorkingFolder());
    std::vector<QByteArray> texts{program};
    for (const QString& argument : Arguments()) {
        texts.push_back(QFile::encodeName(argument));
    }
    std::vector<char*> argv;
    for (QByteArray& text : texts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pair[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pair[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The child gets the signals' defaults and an open mask, whatever this program blocks or
    // ignores (SIGPIPE, the workers' masks): SIGINT must reach it as the end of the transfer.
    sigset_t all;
    sigset_t none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    const int spawned =
        ::posix_spawnp(&pid, program.constData(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(pair[1]);
    ::close(errPipe[1]);
    if (spawned != 0) {
        m_startError = spawned;
        ::close(pair[0]);
        ::close(errPipe[0]);
        return false;
    }
    m_pid = pid;
    m_fd = pair[0];
    m_errFd = errPipe[0];
    SetNonBlocking(m_fd);
    SetNonBlocking(m_errFd);
    // The child's end is seen at once where the system tells it (a process descriptor turns
    // readable); the watch's polling is what remains elsewhere.
    m_pidFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (m_pidFd >= 0) {
        m_endNotifier = std::make_unique<QSocketNotifier>(m_pidFd, QSocketNotifier::Read);
        connect(m_endNotifier.get(), &QSocketNotifier::activated, this, &LrzszChild::CheckChild);
    }
    m_readNotifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    m_writeNotifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Write);
    m_errNotifier = std::make_unique<QSocketNotifier>(m_errFd, QSocketNotifier::Read);
    m_writeNotifier->setEnabled(false);
    connect(m_readNotifier.get(), &QSocketNotifier::activated, this, &LrzszChild::ReadChild);
    connect(m_writeNotifier.get(), &QSocketNotifier::activated, this, &LrzszChild::WriteChild);
    connect(m_errNotifier.get(), &QSocketNotifier::activated, this, &LrzszChild::ReadErrors);
    m_clock.start();
    m_pump.start(kWatchMs);
    m_line.DeliverPromptly(true);
    return true;
}

void LrzszChild::ReadChild() {
    if (m_toLineQueue.size() - m_toLineHead >= kLineQueueBytes) {
        m_readNotifier->setEnabled(false);
        return;
    }
    if (m_toLineHead >= m_toLineQueue.size() / 2) {
        // What went out makes room; a line that never empties the queue would otherwise keep
        // every byte the child ever wrote. This moves no more than half a queue.
        m_toLineQueue.erase(0, m_toLineHead);
        m_toLineHead = 0;
    }
    // All the child has written, up to what may wait for the line: a streaming sender (ZMODEM)
    // otherwise costs a turn of the event loop for every read.
    const std::size_t had = m_toLineQueue.size();
    char buffer[16384];
    while (m_toLineQueue.size() - m_toLineHead < kLineQueueBytes) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n > 0) {
            m_toLineQueue.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
            // The child closed its end (it is ending); its exit is heard of apart.
            m_readNotifier->setEnabled(false);
        }
        break;
    }
    if (m_toLineQueue.size() > had) {
        // At once, not at the next turn of the loop: a protocol that waits for each block's
        // answer (XMODEM) pays every turn once per block.
        Pump();
    }
}

void LrzszChild::TakeRx(const uint8_t* bytes, int count) {
    if (count <= 0 || m_fd < 0) {
        return;
    }
    m_fromLine += static_cast<std::uint64_t>(count);
    m_toChild.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(count));
    WriteChild();
}

void LrzszChild::WriteChild() {
    while (!m_toChild.empty() && m_fd >= 0) {
        const ssize_t n =
            ::send(m_fd, m_toChild.data(), m_toChild.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            m_toChild.erase(0, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno != EAGAIN) {
            // The child is gone (EPIPE): what it would have read is no one's now.
            m_toChild.clear();
        }
        break;
    }
    if (m_writeNotifier) {
        m_writeNotifier->setEnabled(!m_toChild.empty());
    }
}

void LrzszChild::ReadErrors() {
    char buffer[4096];
    const ssize_t n = ::read(m_errFd, buffer, sizeof buffer);
    if (n <= 0) {
        if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
            m_errNotifier->setEnabled(false);
        }
        return;
    }
    m_errText.append(buffer, static_cast<std::size_t>(n));
    // Progress lines end in a carriage return, messages in a line feed.
    std::size_t start = 0;
    for (std::size_t i = 0; i < m_errText.size(); ++i) {
        if (m_errText[i] == '\r' || m_errText[i] == '\n') {
            ParseErrorLine(QString::fromLocal8Bit(m_errText.data() + start, i - start).trimmed());
            start = i + 1;
        }
    }
    m_errText.erase(0, start);
}

void LrzszChild::ParseErrorLine(const QString& line) {
    if (line.isEmpty()) {
        return;
    }
    static const QRegularExpression progress(
        QStringLiteral("Bytes (?:Sent|received):\\s*(\\d+)/\\s*(\\d+)"));
    const QRegularExpressionMatch match = progress.match(line);
    if (match.hasMatch()) {
        m_bReported = true;
        m_reported = match.captured(1).toULongLong();
        m_total = match.captured(2).toULongLong();
        emit Progressed();
        return;
    }
    const QString receiving = QStringLiteral("Receiving: ");
    const QString sending = QStringLiteral("Sending: ");
    if (line.startsWith(receiving)) {
        m_currentName = line.mid(receiving.size());
        m_bReported = false;
        m_total = 0;
        if (!IsNameInsideFolder(m_currentName)) {
            m_refusedName = m_currentName;
            Stop(End::BadName);
            return;
        }
        m_received << m_currentName;
        emit Progressed();
        return;
    }
    if (line.startsWith(sending)) {
        m_currentName = line.mid(sending.size());
        emit Progressed();
        return;
    }
    if (line.contains(QStringLiteral("Transfer complete"))) {
        m_bCompleteSaid = true;
    }
    m_lastMessage = line;
}

std::uint64_t LrzszChild::Done() const {
    std::uint64_t done =
        m_bReported ? m_reported : (m_direction == Direction::Send ? m_toLine : m_fromLine);
    return m_total > 0 ? std::min(done, m_total) : done;
}

void LrzszChild::Cancel() {
    Stop(End::Cancelled);
}

void LrzszChild::Stop(End end, int detail) {
    if (m_end != End::Running || m_bSignalled) {
        return;
    }
    m_pendingEnd = end;
    m_pendingDetail = detail;
    m_bSignalled = true;
    m_sinceSignal.start();
    if (m_pid > 0) {
        // sz and rz answer SIGINT with the CAN sequence on their output, which still goes out.
        ::kill(m_pid, SIGINT);
    }
    m_pump.start(0);
}

void LrzszChild::Pump() {
    if (m_end != End::Running) {
        m_pump.stop();
        return;
    }
    const bool lineUp = m_line.IsLineUp();
    if (!lineUp) {
        Stop(End::LineGone);
        m_toLineQueue.clear();
        m_toLineHead = 0;
    }
    if (lineUp && m_toLineHead < m_toLineQueue.size()) {
        int refused = 0;
        const int count = static_cast<int>(
            std::min<std::size_t>(m_toLineQueue.size() - m_toLineHead, kLineQueueBytes));
        const int n =
            m_line.WriteStep(reinterpret_cast<const uint8_t*>(m_toLineQueue.data()) + m_toLineHead,
                             count, kStepMs, refused);
        m_toLineHead += static_cast<std::size_t>(std::max(n, 0));
        m_toLine += static_cast<std::uint64_t>(std::max(n, 0));
        if (refused != 0) {
            Stop(End::Refused, refused);
            m_toLineQueue.clear();
            m_toLineHead = 0;
        }
        if (n > 0) {
            emit Progressed();
        }
    }
    if (m_toLineHead == m_toLineQueue.size() ||
        m_toLineQueue.size() - m_toLineHead < kLineQueueBytes) {
        if (m_readNotifier && m_fd >= 0) {
            m_readNotifier->setEnabled(true);
        }
    }
    if (m_fromLine == 0 && !m_bSignalled && m_clock.elapsed() >= m_options.startLimitMs) {
        Stop(End::NoAnswer);
    }
    CheckChild();
    if (m_end == End::Running) {
        m_pump.start(m_toLineHead < m_toLineQueue.size() ? 0 : kWatchMs);
    }
}

void LrzszChild::CheckChild() {
    if (m_pid <= 0) {
        return;
    }
    int status = 0;
    const pid_t reaped = ::waitpid(m_pid, &status, WNOHANG);
    if (reaped == m_pid) {
        Reap(status);
        return;
    }
    if (m_bSignalled && !m_bKilled && m_sinceSignal.elapsed() >= m_options.killAfterMs) {
        m_bKilled = true;
        ::kill(m_pid, SIGKILL);
    }
}

void LrzszChild::Reap(int status) {
    m_pid = -1;
    // What the child said last (the CAN sequence of a cancel) still goes out.
    char buffer[4096];
    ssize_t n = 0;
    while (m_fd >= 0 && (n = ::read(m_fd, buffer, sizeof buffer)) > 0) {
        m_toLineQueue.append(buffer, static_cast<std::size_t>(n));
    }
    ReadErrors();
    if (!m_errText.empty()) {
        ParseErrorLine(QString::fromLocal8Bit(m_errText).trimmed());
        m_errText.clear();
    }
    if (m_line.IsLineUp() && m_toLineHead < m_toLineQueue.size()) {
        int refused = 0;
        m_toLine += static_cast<std::uint64_t>(std::max(
            0, m_line.WriteStep(
                   reinterpret_cast<const uint8_t*>(m_toLineQueue.data()) + m_toLineHead,
                   static_cast<int>(m_toLineQueue.size() - m_toLineHead), kStepMs, refused)));
    }
    m_toLineQueue.clear();
    m_toLineHead = 0;
    if (m_pendingEnd != End::Running) {
        m_end = m_pendingEnd;
        m_exitDetail = m_pendingDetail;
    } else if (WIFEXITED(status)) {
        m_exitDetail = WEXITSTATUS(status);
        m_end = m_exitDetail == 0 ? End::Done : End::Failed;
    } else if (WIFSIGNALED(status)) {
        m_exitDetail = WTERMSIG(status);
        m_end = End::Crashed;
    } else {
        m_end = End::Failed;
    }
    CloseChannels();
    m_pump.stop();
    m_line.DeliverPromptly(false);
    emit Progressed();
    emit Finished();
}

void LrzszChild::CloseChannels() {
    m_readNotifier.reset();
    m_writeNotifier.reset();
    m_errNotifier.reset();
    m_endNotifier.reset();
    if (m_pidFd >= 0) {
        ::close(m_pidFd);
        m_pidFd = -1;
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_errFd >= 0) {
        ::close(m_errFd);
        m_errFd = -1;
    }
}
