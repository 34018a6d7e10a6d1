/*
 * Runs one body at a time on a std::thread; false from Start means that the system could not give
 * a thread.
 */
#include "WorkerThread.h"

#include <system_error>

namespace platform {

bool WorkerThread::Start(std::function<void()> body) {
    Join();
    try {
        m_thread = std::thread(std::move(body));
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void WorkerThread::Join() {
    // A thread cannot wait for itself, so a call from the body returns at once.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) {
        m_thread.join();
    }
}

}  // namespace platform
