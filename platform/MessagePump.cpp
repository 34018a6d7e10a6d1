#include "MessagePump.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace platform {

void PumpMessage(int maxWaitMs) {
    // Handles what is pending now; when nothing is, waits a little for the next event, so a
    // waiting loop neither spins the processor nor falls behind the user.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (maxWaitMs > 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                        maxWaitMs);
    }
}

void PumpPendingOnce() {
    // One pass of the event dispatcher sends the events posted before it started, not those
    // posted meanwhile.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace platform
