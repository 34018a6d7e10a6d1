#include "MessagePump.h"

#include <QCoreApplication>

namespace platform {

void PumpPendingOnce() {
    // One pass of the event dispatcher sends the events posted before it started, not those
    // posted meanwhile.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace platform
