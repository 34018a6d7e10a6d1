#include "EventLoopLateness.h"

#include <algorithm>

EventLoopLateness::EventLoopLateness() {
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kPeriod);
    connect(&m_timer, &QTimer::timeout, this, &EventLoopLateness::Tick);
    m_timer.start();
    m_sinceLastTick.start();
}

std::chrono::milliseconds EventLoopLateness::Worst() const {
    const qint64 pending = m_sinceLastTick.elapsed() - kPeriod.count();
    return std::chrono::milliseconds(std::max(m_worstMs, pending));
}

void EventLoopLateness::Reset() {
    m_worstMs = 0;
    m_sinceLastTick.restart();
}

void EventLoopLateness::Tick() {
    m_worstMs = std::max(m_worstMs, m_sinceLastTick.restart() - kPeriod.count());
}
