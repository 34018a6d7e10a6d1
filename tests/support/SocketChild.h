#pragma once
// A program started for a test's far end of the line (sz or rz, or anything), in a folder of the
// test's, its standard input and output on one end of a socket pair and the test holding the
// other. lrzsz refuses a pty master as its terminal (it cancels at once), so whoever plays the
// device carries the bytes between the master and Socket(). Its standard error goes to a file or
// to /dev/null. Killed and reaped when the object goes; the carrying stays with the user.

#include <sys/types.h>

#include <QString>
#include <QStringList>

class SocketChild {
public:
    // command: the program (looked up in PATH) and its arguments. errorFile: where its standard
    // error goes; empty for /dev/null.
    SocketChild(const QString& folder, const QStringList& command, const QString& errorFile = {});
    ~SocketChild();
    SocketChild(const SocketChild&) = delete;
    SocketChild& operator=(const SocketChild&) = delete;

    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }
    // The test's end of the pair; -1 when none could be made.
    int Socket() const { return m_socket; }
    // Reaps it when it has ended, without waiting; true too when it never started.
    bool HasExited();
    // Its wait status once HasExited(); -1 before.
    int Status() const { return m_status; }
    // Ends it now (SIGKILL) unless it has ended, and reaps it.
    void Kill();

private:
    int m_socket = -1;
    pid_t m_pid = -1;
    int m_status = -1;
    bool m_bExited = false;
};
