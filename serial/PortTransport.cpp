#include "PortTransport.h"

#include <QCoreApplication>

namespace {

LineFault NoLineControl() {
    //: A raw network port (tcp://) carries bytes only: no flow control, no modem lines, no break.
    return LineFault{QCoreApplication::translate("PortTransport",
                                                 "This port has no control channel for its line.")};
}

}  // namespace

LineFault PortTransport::SetFlowControl(FlowControl) {
    return NoLineControl();
}

LineFault PortTransport::SetOutputLine(OutputLine, bool) {
    return NoLineControl();
}

LineFault PortTransport::SetBreak(bool) {
    return NoLineControl();
}
