#pragma once
// How late the UI thread's event loop answers while an instance lives: a 10 ms precise timer on
// the thread that creates it, and the longest gap between two of its ticks beyond those 10 ms.
// A window that waits on the UI thread for a server, a file or a child shows here as one long
// gap, whatever the wait is hidden behind (a blocking call, a loop that never returns to the
// event loop). Worst() counts the time since the last tick too, so a loop blocked right now is
// not missed by asking while it is blocked.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <chrono>

class EventLoopLateness : public QObject {
public:
    EventLoopLateness();

    // The longest the loop has been late so far.
    std::chrono::milliseconds Worst() const;
    // Starts counting afresh from now.
    void Reset();

private:
    void Tick();

    static constexpr std::chrono::milliseconds kPeriod{10};
    QTimer m_timer;
    QElapsedTimer m_sinceLastTick;
    qint64 m_worstMs = 0;
};
