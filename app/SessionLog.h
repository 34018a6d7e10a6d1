#pragma once
// A log of the session in a file, written by a thread of its own so that the receive path never
// waits for the disk. The window hands over every piece of traffic and every link event; they
// wait in a bounded queue, and the writer turns them into the file's format and writes them.
//
// Two formats: Raw holds every received byte exactly and nothing else (for other tools); Text
// holds the lines of TextLogFormatter (both directions and the link's events).
//
// A log never stops for speed: when the disk is slower than the line, the owner asks HasRoomFor()
// before it hands over received bytes and holds them back while the queue is full (the port's
// reader then waits, and the line's flow control holds the rest), so the file keeps the whole
// session at whatever rate the disk takes. A write that fails, or a file no longer at its path
// (deleted, renamed, its folder removed or renamed), stops logging: what was handed over before
// is written when it can be, nothing after it, and Failure() says why. The owner learns of it
// by polling IsEnded(); nothing here raises a box.
//
// A named pipe is another program's to read, and one that stops reading would hold the port for
// good: there, a queue that fills ends the log (kNoReader, kReaderFellBehind) as it always did.
//
// Nothing here waits on the owner's thread. The file may be a named pipe: Open() does not wait
// for a reader; one that nobody reads yet is opened by the writer once a reader comes, and what
// is handed over meanwhile waits in the queue. A reader that goes away ends the log with EPIPE,
// never with SIGPIPE: the writer thread keeps that signal blocked whatever the program does with
// it.

#include <sys/stat.h>

#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

#include "TextLogFormatter.h"
#include "platform/WorkerThread.h"

class SessionLog {
public:
    enum class Format { Raw, Text };
    using Direction = TextLogFormatter::Direction;

    // Why logging stopped early: an errno value of the failed write, or one of these.
    static constexpr int kFileDeleted = -2;       // the file was deleted, its folder is still there
    static constexpr int kFolderRemoved = -3;     // the file's folder was removed, the file with it
    static constexpr int kFileRenamed = -4;       // the file was renamed or moved out of its folder
    static constexpr int kFolderRenamed = -5;     // the file's folder was renamed or moved
    static constexpr int kFileReplaced = -6;      // another file is at its path now
    static constexpr int kNoReader = -7;          // a named pipe nobody read while the queue filled
    static constexpr int kReaderFellBehind = -8;  // a named pipe's reader was slower than the data

    struct Options {
        int gapMs = 100;                                // the text log's silence rule
        std::size_t queueBytes = std::size_t{4} << 20;  // traffic waiting for the writer
        int writeDelayMs = 0;  // tests and benchmarks: a disk that sleeps before every write
    };

    SessionLog(QString path, Format format, Options options);
    SessionLog(QString path, Format format) : SessionLog(std::move(path), format, Options{}) {}
    // Writes what was handed over, closes the file, ends the writer.
    ~SessionLog();
    SessionLog(const SessionLog&) = delete;
    SessionLog& operator=(const SessionLog&) = delete;

    // Creates the file, or empties an existing one (the caller has asked the user), and starts
    // the writer; a named pipe without a reader is left to the writer (WaitsForReader()). Never
    // waits for a reader. false: nothing started, OpenError() is the errno.
    bool Open();
    int OpenError() const { return m_openError; }

    // The owner's thread; never waits for the disk. timeMs: milliseconds since the epoch.
    void AddBytes(Direction direction, const uint8_t* bytes, std::size_t count, uint8_t lineFeed,
                  qint64 timeMs);
    void AddEvent(std::string text, qint64 timeMs);
    // Whether count more received bytes fit the queue now; the owner's thread. A file's owner
    // holds its bytes back while this says no (a pipe's queue has its own rule: always yes).
    // Sent bytes and events are never held: they are few and come from the user.
    bool HasRoomFor(std::size_t count);
    // Traffic handed over and not yet written out.
    std::size_t QueuedBytes();
    // Asks the writer to write what is queued and close the file; returns at once.
    void Close();

    // The writer has closed the file (after Close, or after a failure).
    bool IsEnded() const { return m_bEnded.load(); }
    // 0 while all is well, or after an orderly Close; else the reason (see above).
    int Failure() const { return m_failure.load(); }
    // A named pipe that nobody has opened for reading yet: the writer opens it once someone does.
    bool WaitsForReader() const { return m_bWaitingForReader.load(); }
    // Bytes in the file so far.
    std::uint64_t BytesWritten() const { return m_written.load(); }
    const QString& Path() const { return m_path; }
    Format LogFormat() const { return m_format; }

private:
    struct Piece {
        bool event = false;
        Direction direction = Direction::Rx;
        uint8_t lineFeed = 0xFF;
        qint64 timeMs = 0;
        std::string data;  // bytes, or the event's text
    };

    void Enqueue(Piece piece);
    void Run();  // the writer thread
    void WriteUntilEnd();
    void Release(std::size_t& bytes);
    void FormatPiece(const Piece& piece, std::string& out);
    bool WaitForReader();
    bool WriteOut(std::string& out);
    bool WaitForRoom();
    int IdentityFd() const { return m_fd >= 0 ? m_fd : m_identityFd; }
    bool FileStillThere() const;
    int WhereTheFileWent() const;
    void Fail(int reason);

    const QString m_path;
    const Format m_format;
    const Options m_options;
    int m_fd = -1;
    // The file as it was opened, for telling later whether the path still leads to it: the
    // written descriptor, or one that only names the pipe while it waits for a reader (O_PATH
    // opens neither end).
    int m_identityFd = -1;
    QByteArray m_folderName;
    struct stat m_folder {};  // the file's folder when it was opened
    bool m_bPipe = false;
    int m_openError = 0;
    TextLogFormatter m_formatter;  // writer thread only

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Piece> m_queue;      // under m_mutex
    std::size_t m_queuedBytes = 0;  // under m_mutex: queued and in the writer's hands
    bool m_bClosing = false;        // under m_mutex: nothing more comes

    std::atomic<bool> m_bAccepting{false};  // owner's thread reads it before queuing
    std::atomic<bool> m_bWaitingForReader{false};
    // The owner is going away: a reader that takes nothing more gets little time (WaitForRoom).
    std::atomic<bool> m_bAbandoned{false};
    std::atomic<bool> m_bEnded{false};
    std::atomic<int> m_failure{0};
    std::atomic<std::uint64_t> m_written{0};
    platform::WorkerThread m_writer;
};
