/*
 * Hands a call from a foreign thread to the window's thread and brings the result back. Sender and
 * queue share ownership of each PendingCall, whose done and result are written only under m_mutex.
 * RunPending takes calls from the front, in the order they were queued, until the queue is empty
 * or the gate is closed.
 */
#include "MessageGate.h"

namespace platform {

LRESULT MessageGate::Call(Handler handler) {
    auto call = std::make_shared<PendingCall>();
    call->handler = std::move(handler);
    {
        std::lock_guard lock(m_mutex);
        if (m_bClosed) {
            return 0;
        }
        m_queue.push_back(call);
    }
    m_wake();
    std::unique_lock lock(m_mutex);
    // notify_all wakes every sender, so each waits for its own call's flag. If the call was
    // finished or released before this line, the wait returns at once.
    m_done.wait(lock, [&] { return call->done; });
    return call->result;
}

void MessageGate::RunPending() {
    for (;;) {
        std::shared_ptr<PendingCall> call;
        {
            std::lock_guard lock(m_mutex);
            if (m_queue.empty() || m_bClosed) {
                return;
            }
            call = m_queue.front();
            m_queue.pop_front();
        }
        // The handler runs without the lock: it may send messages of its own.
        const LRESULT result = call->handler();
        {
            std::lock_guard lock(m_mutex);
            call->result = result;
            call->done = true;
        }
        m_done.notify_all();
    }
}

void MessageGate::Close() {
    {
        std::lock_guard lock(m_mutex);
        m_bClosed = true;
        for (auto& call : m_queue) {
            call->done = true;
            call->result = 0;
        }
        m_queue.clear();
    }
    m_done.notify_all();
}

bool MessageGate::IsClosed() const {
    std::lock_guard lock(m_mutex);
    return m_bClosed;
}

}  // namespace platform
