/*
 * Starts a program with one end of a socket pair as its standard input and output, and keeps the
 * other end for the test. The constructor reports no error itself: a failed pair leaves both
 * members at -1, a failed spawn only the pid. HasExited() and Kill() share the exit flag, so the
 * child is reaped once and its pid is not signalled after that.
 */
#include "SocketChild.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <vector>

extern char** environ;

SocketChild::SocketChild(const QString& folder, const QStringList& command,
                         const QString& errorFile) {
    int pair[2] = {-1, -1};
    if (command.isEmpty() || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        return;
    }
    std::vector<QByteArray> texts;
    for (const QString& word : command) {
        texts.push_back(QFile::encodeName(word));
    }
    std::vector<char*> argv;
    // argv points into the byte arrays, so the loop above must have finished growing the vector
    // first.
    for (QByteArray& text : texts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);
    const QByteArray where = QFile::encodeName(folder);
    const QByteArray errors =
        errorFile.isEmpty() ? QByteArrayLiteral("/dev/null") : QFile::encodeName(errorFile);
    const int errorFlags = errorFile.isEmpty() ? O_WRONLY : O_WRONLY | O_CREAT | O_TRUNC;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pair[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pair[1], STDOUT_FILENO);
    // File actions run in the order they are added: a relative error file is opened from the
    // test's own folder, before the change to the child's.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.constData(), errorFlags, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, where.constData());
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        m_pid = pid;
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(pair[1]);
    m_socket = pair[0];
}

SocketChild::~SocketChild() {
    Kill();
    if (m_socket >= 0) {
        ::close(m_socket);
    }
}

bool SocketChild::HasExited() {
    if (m_bExited || m_pid <= 0) {
        return true;
    }
    m_bExited = ::waitpid(m_pid, &m_status, WNOHANG) == m_pid;
    return m_bExited;
}

void SocketChild::Kill() {
    if (!HasExited()) {
        ::kill(m_pid, SIGKILL);
        m_bExited = ::waitpid(m_pid, &m_status, 0) == m_pid;
    }
}
