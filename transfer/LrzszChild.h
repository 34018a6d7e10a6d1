#pragma once
// One lrzsz program (sz or rz) run as a child whose standard input and output are joined to the
// line while it runs: what it writes goes out on the line in the window's short write steps, and
// what the line brings (TakeRx) goes to it. Its standard error, read with -vv, says which file it
// is at and how far (the progress shown); its last words say why it failed.
//
// The child talks through a socket pair, not pipes: a write to a child that has gone away then
// fails with EPIPE instead of raising SIGPIPE (MSG_NOSIGNAL). Nothing here waits: the child's
// output is read when it is ready and only while what waits for the line is small, so a child
// that streams (ZMODEM) is held back by the line's pace and never by memory. Its end is heard
// through a process descriptor, and polled where the system has none.
//
// Cancel ends the child the protocol's way: SIGINT, on which sz and rz send the CAN sequence and
// exit; if it is still there a second later it is killed. The line is the terminal's again once
// Finished() has come. Everything runs on the window's thread.

#include <QElapsedTimer>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <string>

#include "TransferLine.h"

class LrzszChild : public QObject {
    Q_OBJECT
public:
    enum class Protocol { Xmodem, Xmodem1k, Ymodem, Zmodem };
    enum class Direction { Send, Receive };
    enum class End {
        Running,
        Done,       // the child said the transfer is complete (exit status 0)
        Cancelled,  // the user ended it
        Failed,     // the child exited with a failure (LastMessage says what it said)
        Crashed,    // the child ended by a signal it was not sent by us (ExitDetail: the signal)
        LineGone,   // the port closed or its device went away
        NoAnswer,   // nothing came from the far end within the start limit
        BadName,    // the sender offered a name outside the folder (RefusedName)
        Refused,    // the device refused a write (ExitDetail: errno)
    };
    struct Options {
        // A far end that sends nothing for this long after the start has not started.
        int startLimitMs = 60000;
        // After SIGINT, the child has this long before it is killed.
        int killAfterMs = 1000;
    };

    // Send: target is the file. Receive: with XMODEM the file to write, else the folder the
    // sender's files go into.
    LrzszChild(TransferLine& line, Direction direction, Protocol protocol, QString target,
               Options options, QObject* parent = nullptr);
    LrzszChild(TransferLine& line, Direction direction, Protocol protocol, QString target,
               QObject* parent = nullptr)
        : LrzszChild(line, direction, protocol, std::move(target), Options{}, parent) {}
    ~LrzszChild() override;

    // Whether sz and rz can be found on PATH.
    static bool IsInstalled();
    // The program and arguments the child is started with, in its working folder.
    QString Program() const;
    QStringList Arguments() const;
    QString WorkingFolder() const;

    // Starts the child; false: StartError() is the errno (ENOENT: lrzsz is not installed).
    bool Start();
    int StartError() const { return m_startError; }
    // Bytes from the line for the child; never waits.
    void TakeRx(const uint8_t* bytes, int count);
    void Cancel();

    Direction Way() const { return m_direction; }
    Protocol Kind() const { return m_protocol; }
    const QString& Target() const { return m_target; }
    End Ending() const { return m_end; }
    int ExitDetail() const { return m_exitDetail; }
    // The file the child is at, as it names it, and its bytes done and total as it reports them
    // (total 0: not known); without a report, the bytes that passed on the line.
    const QString& CurrentName() const { return m_currentName; }
    std::uint64_t Done() const;
    std::uint64_t Total() const { return m_total; }
    std::uint64_t BytesToLine() const { return m_toLine; }
    std::uint64_t BytesFromLine() const { return m_fromLine; }
    // The files a receive wrote, by the names the sender gave.
    const QStringList& ReceivedNames() const { return m_received; }
    const QString& RefusedName() const { return m_refusedName; }
    // The child's last line on its standard error.
    const QString& LastMessage() const { return m_lastMessage; }
    qint64 ElapsedMs() const { return m_clock.elapsed(); }
    // The child's process id while it runs, else -1.
    int ProcessId() const { return m_pid; }

    static QString ProtocolName(Protocol protocol);

signals:
    void Progressed();
    void Finished();

private:
    void ReadChild();
    void ReadErrors();
    void ParseErrorLine(const QString& line);
    void WriteChild();
    void Pump();
    void CheckChild();
    void Stop(End end, int detail = 0);
    void Reap(int status);
    void CloseChannels();

    TransferLine& m_line;
    const Direction m_direction;
    const Protocol m_protocol;
    const QString m_target;
    const Options m_options;

    int m_pid = -1;
    int m_fd = -1;     // our end of the child's standard input and output
    int m_errFd = -1;  // the child's standard error
    int m_pidFd = -1;  // readable once the child has ended; -1 where the system has none
    int m_startError = 0;
    std::unique_ptr<QSocketNotifier> m_readNotifier;
    std::unique_ptr<QSocketNotifier> m_writeNotifier;
    std::unique_ptr<QSocketNotifier> m_errNotifier;
    std::unique_ptr<QSocketNotifier> m_endNotifier;
    QTimer m_pump;  // writes to the line, watches the child
    QElapsedTimer m_clock;
    QElapsedTimer m_sinceSignal;

    std::string m_toLineQueue;  // from the child, for the line
    std::size_t m_toLineHead = 0;
    std::string m_toChild;  // from the line, for the child
    std::string m_errText;  // a part line of standard error
    std::uint64_t m_toLine = 0;
    std::uint64_t m_fromLine = 0;
    std::uint64_t m_reported = 0;
    std::uint64_t m_total = 0;
    bool m_bReported = false;

    End m_end = End::Running;
    End m_pendingEnd = End::Running;  // why the child was signalled, until it is gone
    int m_pendingDetail = 0;
    int m_exitDetail = 0;
    bool m_bSignalled = false;
    bool m_bKilled = false;
    bool m_bCompleteSaid = false;
    QString m_currentName;
    QStringList m_received;
    QString m_refusedName;
    QString m_lastMessage;
};
