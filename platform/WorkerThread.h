#pragma once
// A worker thread that its owner always ends before it goes away: the destructor joins.

#include <functional>
#include <thread>

namespace platform {

class WorkerThread {
public:
    WorkerThread() = default;
    ~WorkerThread() { Join(); }
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    bool Start(std::function<void()> body);
    void Join();
    bool Joinable() const { return m_thread.joinable(); }

private:
    std::thread m_thread;
};

}  // namespace platform
