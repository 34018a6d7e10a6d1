#include "LineCommandQueue.h"

#include <pthread.h>

#include <utility>

void LineCommandQueue::Post(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
    if (!m_thread.Joinable() && !m_thread.Start([this] { Run(); })) {
        // Without a thread of its own the command cannot wait anywhere: it is dropped, as Stop
        // drops those not begun.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.clear();
    }
}

void LineCommandQueue::Stop() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
        m_jobs.clear();
    }
    m_wake.notify_one();
    m_thread.Join();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bStop = false;
}

void LineCommandQueue::Run() {
    // Named so that it can be told apart in top -H, gdb and the tests.
    ::pthread_setname_np(::pthread_self(), "veltrix-line");
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_bStop || !m_jobs.empty(); });
        if (m_bStop) {
            return;
        }
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}
