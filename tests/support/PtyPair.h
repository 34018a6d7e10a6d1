#pragma once
// A real pseudo-terminal pair for the tests: the slave is the "serial device" the port opens, the
// test plays the other end of the line on the master.

#include <QByteArray>
#include <QString>
#include <cstddef>

#include "tools/module-sim/PseudoTerminal.h"

class PtyPair {
public:
    PtyPair();  // fails the current test when no pair can be made
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    int Master() const { return m_pty.MasterFd(); }
    const QString& SlavePath() const { return m_slavePath; }
    // Gives up the pair's slave descriptor, so that the port is its only user.
    void CloseSlave() { m_pty.CloseSlave(); }
    // Hangs up the line: the slave side then sees EIO / POLLHUP.
    void CloseMaster() { m_pty.CloseMaster(); }

    // Writes all bytes (waiting while the line is full); false on error or after timeoutMs.
    bool WriteAll(const void* data, size_t count, int timeoutMs = 10000);
    bool WriteAll(const QByteArray& bytes, int timeoutMs = 10000) {
        return WriteAll(bytes.constData(), static_cast<size_t>(bytes.size()), timeoutMs);
    }
    // Reads until count bytes have come or timeoutMs ran out; returns what came.
    QByteArray ReadExactly(size_t count, int timeoutMs = 10000);
    // Reads what is there now without waiting.
    QByteArray ReadAvailable();

private:
    PseudoTerminal m_pty;
    QString m_slavePath;
};
