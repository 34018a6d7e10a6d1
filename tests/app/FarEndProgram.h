#pragma once
// A program on the far end of the test's line: sz or rz (or anything) in a folder of the test's,
// its standard input and output joined to the pseudo-terminal's master as a device's shell joins
// them to its line. The program runs on a socket (support/SocketChild) and the test's event loop
// carries the bytes both ways. Killed when the object goes.

#include <QSocketNotifier>
#include <QString>
#include <QStringList>
#include <memory>

#include "support/SocketChild.h"

class FarEndProgram {
public:
    FarEndProgram(int masterFd, const QString& folder, const QString& program,
                  const QStringList& arguments);
    ~FarEndProgram();
    FarEndProgram(const FarEndProgram&) = delete;
    FarEndProgram& operator=(const FarEndProgram&) = delete;

    bool Started() const { return m_child.Started(); }
    // Waits (running the event loop) until it exits; its exit status, or -1 when it did not
    // end within timeoutMs or ended by a signal.
    int WaitForExit(int timeoutMs);
    bool HasExited() { return m_child.HasExited(); }
    // What it wrote on its standard error.
    QString Errors() const;
    // Stops carrying bytes (before the test closes the master).
    void Detach();

private:
    void FromProgram();
    void FromLine();

    int m_master = -1;
    QString m_errorFile;
    SocketChild m_child;
    std::unique_ptr<QSocketNotifier> m_programNotifier;
    std::unique_ptr<QSocketNotifier> m_lineNotifier;
};
