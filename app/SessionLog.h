#pragma once
// A log of the session in a file, written by a thread of its own so that the receive path never
// waits for the disk. The window hands over every piece of traffic and every link event; they
// wait in a bounded queue, and the writer turns them into the file's format and writes them.
//
// Two formats: Raw holds every received byte exactly and nothing else (for other tools); Text
// holds the lines of TextLogFormatter (both directions and the link's events).
//
// When the disk falls behind by more than the queue holds, or a write fails, or the file is no
// longer at its path (its folder removed or renamed), logging stops: what was handed over before
// is written when it can be, nothing after it, and Failure() says why. The owner learns of it by
// polling IsEnded(); nothing here raises a box.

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
    static constexpr int kFellBehind = -1;  // the queue was full
    static constexpr int kFileMoved = -2;   // the path no longer leads to the file

    struct Options {
        int gapMs = 100;                                // the text log's silence rule
        std::size_t queueBytes = std::size_t{4} << 20;  // traffic waiting for the writer
        int writeDelayMs = 0;                           // benchmarks: a disk that sleeps
    };

    SessionLog(QString path, Format format, Options options);
    SessionLog(QString path, Format format) : SessionLog(std::move(path), format, Options{}) {}
    // Writes what was handed over, closes the file, ends the writer.
    ~SessionLog();
    SessionLog(const SessionLog&) = delete;
    SessionLog& operator=(const SessionLog&) = delete;

    // Creates the file, or empties an existing one (the caller has asked the user), and starts
    // the writer. false: nothing started, OpenError() is the errno.
    bool Open();
    int OpenError() const { return m_openError; }

    // The owner's thread; never waits for the disk. timeMs: milliseconds since the epoch.
    void AddBytes(Direction direction, const uint8_t* bytes, std::size_t count, uint8_t lineFeed,
                  qint64 timeMs);
    void AddEvent(std::string text, qint64 timeMs);
    // Asks the writer to write what is queued and close the file; returns at once.
    void Close();

    // The writer has closed the file (after Close, or after a failure).
    bool IsEnded() const { return m_bEnded.load(); }
    // 0 while all is well, or after an orderly Close; else the reason (see above).
    int Failure() const { return m_failure.load(); }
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
    void FormatPiece(const Piece& piece, std::string& out);
    bool WriteOut(std::string& out);
    bool FileStillThere();
    void Fail(int reason);

    const QString m_path;
    const Format m_format;
    const Options m_options;
    int m_fd = -1;
    int m_openError = 0;
    TextLogFormatter m_formatter;  // writer thread only

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Piece> m_queue;      // under m_mutex
    std::size_t m_queuedBytes = 0;  // under m_mutex: queued and in the writer's hands
    bool m_bClosing = false;        // under m_mutex: nothing more comes

    std::atomic<bool> m_bAccepting{false};  // owner's thread reads it before queuing
    std::atomic<bool> m_bEnded{false};
    std::atomic<int> m_failure{0};
    std::atomic<std::uint64_t> m_written{0};
    platform::WorkerThread m_writer;
};
