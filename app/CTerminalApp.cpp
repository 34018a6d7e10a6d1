#include "CTerminalApp.h"

#include <QCoreApplication>

#include "CTerminalDlg.h"
#include "wireless/CWirelessUartDlg.h"

bool CTerminalApp::InitInstance() {
    // The desktop framework's hosted-control and 3-D look switches have no counterpart here: Qt
    // draws every control in the desktop's own style. The help command has no handler either:
    // the program ships no help file, so F1 does nothing, as the design has it.
    CTerminalDlg dlg;
    dlg.DoModal();
    // The wireless dialog outlives the main window until the application ends; end it here so
    // that nothing of the program is left when the window has closed.
    if (CWirelessUartDlg* wireless = dlg.WirelessDlg()) {
        wireless->DestroyWindow();
        // It deletes itself at the next turn of the event loop, which has ended: turn it once.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return false;
}
