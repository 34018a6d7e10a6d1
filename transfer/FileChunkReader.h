#pragma once
// Reads a file for a sender, in a thread of its own, so that the window never waits for the disk:
// the file comes in chunks through a bounded queue (a few hundred KiB, whatever the file's size),
// and the reader waits while the queue is full. A read that fails ends the file early; Failure()
// says why, and the sender reports it once.
//
// Take and the queries are for the owner's thread; the owner may end the reader at any time (the
// destructor stops it at once, also while it waits for room).

#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

#include "platform/WorkerThread.h"

class FileChunkReader {
public:
    static constexpr std::size_t kChunkBytes = 64 * 1024;
    static constexpr std::size_t kQueuedChunks = 8;

    explicit FileChunkReader(QString path);
    ~FileChunkReader();
    FileChunkReader(const FileChunkReader&) = delete;
    FileChunkReader& operator=(const FileChunkReader&) = delete;

    // Opens the file and starts the reader; false: OpenError() is the errno.
    bool Open();
    int OpenError() const { return m_openError; }
    // The file's size when it was opened.
    std::uint64_t Size() const { return m_size; }

    // The next chunk into chunk (replacing what it held); false when none is queued now.
    bool Take(std::string& chunk);
    // Every chunk of the file has been taken (or the reader failed and what it read is taken).
    bool AtEnd();
    // 0, or the errno of the read that failed.
    int Failure() const { return m_failure.load(); }

private:
    void Run();

    const QString m_path;
    int m_fd = -1;
    int m_openError = 0;
    std::uint64_t m_size = 0;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::string> m_queue;  // under m_mutex
    bool m_bDone = false;             // under m_mutex: the reader has queued its last chunk
    bool m_bStop = false;             // under m_mutex: the owner is going away
    std::atomic<int> m_failure{0};
    platform::WorkerThread m_thread;
};
