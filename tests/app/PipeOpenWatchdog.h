#pragma once
// For tests of what must not wait for a named pipe's reader: were something to wait in open()
// anyway, this one ends the wait after a while (a reader that opens and goes again), so that the
// test fails on its own checks instead of hanging.

#include <QString>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class PipeOpenWatchdog {
public:
    static constexpr auto kPatience = std::chrono::seconds(3);

    explicit PipeOpenWatchdog(const QString& path);
    ~PipeOpenWatchdog();
    PipeOpenWatchdog(const PipeOpenWatchdog&) = delete;
    PipeOpenWatchdog& operator=(const PipeOpenWatchdog&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_bDone = false;
    std::thread m_thread;
};
