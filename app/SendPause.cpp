#include "SendPause.h"

#include <chrono>

bool SendPause::Wait(const std::atomic<int>& lengthMs, const std::function<Test()>& test) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    std::unique_lock lock(m_mutex);
    for (;;) {
        // The test and the length are read under the lock that Wake takes, so a write made
        // before a Wake is either seen here or wakes the wait below: none is missed.
        switch (test()) {
            case Test::Stop:
                return false;
            case Test::EndPause:
                return true;
            case Test::Go:
                break;
        }
        const int length = lengthMs;
        const Clock::time_point end = start + std::chrono::milliseconds(length);
        if (length <= 0 || Clock::now() >= end) {
            return true;
        }
        const std::uint64_t wakes = m_wakes;
        m_wake.wait_until(lock, end, [&] { return m_wakes != wakes; });
    }
}

void SendPause::Wake() {
    {
        std::lock_guard lock(m_mutex);
        ++m_wakes;
    }
    m_wake.notify_all();
}
