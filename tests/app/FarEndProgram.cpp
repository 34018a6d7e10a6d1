#include "FarEndProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryFile>
#include <vector>

#include "support/QtTestApp.h"

extern char** environ;

FarEndProgram::FarEndProgram(int masterFd, const QString& folder, const QString& program,
                             const QStringList& arguments)
    : m_master(masterFd) {
    int pair[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        return;
    }
    m_errorFile = folder + QStringLiteral("/.far-end-errors-") + program;
    std::vector<QByteArray> texts{QFile::encodeName(program)};
    for (const QString& argument : arguments) {
        texts.push_back(QFile::encodeName(argument));
    }
    std::vector<char*> argv;
    for (QByteArray& text : texts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);
    const QByteArray where = QFile::encodeName(folder);
    const QByteArray errors = QFile::encodeName(m_errorFile);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pair[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pair[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.constData(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, where.constData());
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        m_pid = pid;
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(pair[1]);
    m_socket = pair[0];
    m_programNotifier = std::make_unique<QSocketNotifier>(m_socket, QSocketNotifier::Read);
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
    const ssize_t n = ::read(m_socket, buffer, sizeof buffer);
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
    WriteWhole(m_socket, buffer, n);
}

void FarEndProgram::Detach() {
    m_programNotifier.reset();
    m_lineNotifier.reset();
}

FarEndProgram::~FarEndProgram() {
    if (m_pid > 0 && !HasExited()) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, &m_status, 0);
    }
    Detach();
    if (m_socket >= 0) {
        ::close(m_socket);
    }
    QFile::remove(m_errorFile);
}

bool FarEndProgram::HasExited() {
    if (m_bExited || m_pid <= 0) {
        return true;
    }
    m_bExited = ::waitpid(m_pid, &m_status, WNOHANG) == m_pid;
    return m_bExited;
}

int FarEndProgram::WaitForExit(int timeoutMs) {
    if (!testing_support::WaitUntil([&] { return HasExited(); },
                                    std::chrono::milliseconds(timeoutMs))) {
        return -1;
    }
    return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1;
}

QString FarEndProgram::Errors() const {
    QFile file(m_errorFile);
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}
