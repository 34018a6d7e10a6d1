/*
 * A polling thread compares the heap in use with a baseline taken before it starts; the destructor
 * sets the stop flag and joins it.
 */
#include "HeapPeak.h"

#include <chrono>

#include "ProcessFigures.h"

HeapPeak::HeapPeak(uint64_t ceiling, std::function<void()> brake)
    : m_start(testing_support::HeapInUse()),
      m_brake(std::move(brake)),
      m_thread([this, ceiling] { Run(ceiling); }) {}

HeapPeak::~HeapPeak() {
    m_bStop = true;
    m_thread.join();
}

void HeapPeak::Run(uint64_t ceiling) {
    while (!m_bStop.load()) {
        const uint64_t now = testing_support::HeapInUse();
        const uint64_t growth = now > m_start ? now - m_start : 0;
        if (growth > m_highest.load()) {
            m_highest = growth;
        }
        // The exchange is reached only past the ceiling, so the first such sample alone calls the
        // brake, on the sampling thread.
        if (growth > ceiling && !m_bBraked.exchange(true) && m_brake) {
            m_brake();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
