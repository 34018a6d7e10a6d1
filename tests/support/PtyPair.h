#pragma once
// A real pseudo-terminal pair for the tests: the slave is the "serial device" the port opens, the
// test plays the other end of the line on the master.

#include <QByteArray>
#include <QString>
#include <cstddef>

class PtyPair {
public:
    PtyPair();  // fails the current test when no pair can be made
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    int Master() const { return m_master; }
    const QString& SlavePath() const { return m_slavePath; }
    // Gives up the slave descriptor that openpty returned, so that the port is its only user.
    void CloseSlave();
    // Hangs up the line: the slave side then sees EIO / POLLHUP.
    void CloseMaster();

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
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
};
