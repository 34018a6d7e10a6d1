#pragma once
// Carries synchronous calls from other threads to a window's thread. A sender queues its call and
// waits; the window's thread runs the queued calls. Closing the gate releases every waiting
// sender with 0 and refuses later calls, so a worker can always end, and the window's thread
// never waits for a thread that waits for it.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "Messages.h"

namespace platform {

class MessageGate {
public:
    using Handler = std::function<LRESULT()>;
    // Asks the window's thread to run the queued calls (must not block).
    explicit MessageGate(std::function<void()> wake) : m_wake(std::move(wake)) {}

    // Called on a foreign thread: queues the call, wakes the window's thread and waits.
    LRESULT Call(Handler handler);
    // Called on the window's thread: runs every queued call.
    void RunPending();
    // Releases waiting senders with 0; later calls return 0 at once.
    void Close();
    bool IsClosed() const;

private:
    struct PendingCall {
        Handler handler;
        LRESULT result = 0;
        bool done = false;
    };

    std::function<void()> m_wake;
    mutable std::mutex m_mutex;
    std::condition_variable m_done;
    std::deque<std::shared_ptr<PendingCall>> m_queue;
    bool m_bClosed = false;
};

}  // namespace platform
