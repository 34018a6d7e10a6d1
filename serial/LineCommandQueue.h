#pragma once
// The line commands of a port whose server answers each one (RFC 2217), run one after the other
// on a thread of their own: the port's owner, the window's thread, never waits for a server that
// answers late or never (ser2net 4.3 answers none). Run in the order they came, so the line ends
// up as the last command asked. Each job says its outcome itself (it posts it to the owner).
//
// Threads: Post and Stop on the port's owner thread.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "platform/WorkerThread.h"

class LineCommandQueue {
public:
    LineCommandQueue() = default;
    ~LineCommandQueue() { Stop(); }
    LineCommandQueue(const LineCommandQueue&) = delete;
    LineCommandQueue& operator=(const LineCommandQueue&) = delete;

    // Queues job; the thread starts with the first one.
    void Post(std::function<void()> job);
    // Drops the jobs not begun, waits for the one that runs (whose wait the caller has ended)
    // and ends the thread; Post starts it afresh.
    void Stop();

private:
    void Run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_bStop = false;
    platform::WorkerThread m_thread;
};
