#pragma once
// The pause of the sending workers between two transmissions. It is a timed wait, not a busy
// loop: it costs no processor time while it waits and lasts the milliseconds it is given on any
// machine. The window's thread wakes it whenever it writes something the pause depends on (a
// stop request, a disconnection, a new length typed into a field); the pause then asks its stop
// test again and re-reads its length, measured from the pause's start, so a change takes effect
// at once.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

class SendPause {
public:
    // What a stop test answers: go on waiting, end the pause, or stop the worker.
    enum class Test { Go, EndPause, Stop };

    // Waits lengthMs milliseconds (0 or less: no pause). Asks test before waiting and after
    // every wake. Returns false when test answered Stop, true otherwise.
    bool Wait(const std::atomic<int>& lengthMs, const std::function<Test()>& test);
    // Wakes every waiting worker to test and re-read its length. Call it after the write.
    void Wake();

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::uint64_t m_wakes = 0;
};
