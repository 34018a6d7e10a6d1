#pragma once
// The highest heap in use (ProcessFigures' HeapInUse) while an instance lives, sampled every
// millisecond on a thread of its own, above what was in use when it started. Past a ceiling it
// calls a brake once (a test ends its server there), so that a fault that lets memory grow
// fails the test instead of taking the machine's memory.

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

class HeapPeak {
public:
    explicit HeapPeak(uint64_t ceiling = UINT64_MAX, std::function<void()> brake = nullptr);
    ~HeapPeak();
    HeapPeak(const HeapPeak&) = delete;
    HeapPeak& operator=(const HeapPeak&) = delete;

    // The highest growth over the start so far.
    uint64_t Growth() const { return m_highest.load(); }
    bool Braked() const { return m_bBraked.load(); }

private:
    void Run(uint64_t ceiling);

    const uint64_t m_start;
    std::function<void()> m_brake;
    std::atomic<uint64_t> m_highest{0};
    std::atomic<bool> m_bBraked{false};
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};
