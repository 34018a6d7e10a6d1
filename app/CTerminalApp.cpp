#include "CTerminalApp.h"

#include "CTerminalDlg.h"

bool CTerminalApp::InitInstance() {
    // The desktop framework's hosted-control and 3-D look switches have no counterpart here: Qt
    // draws every control in the desktop's own style. The help command has no handler either:
    // the program ships no help file, so F1 does nothing, as the design has it. The main window
    // ends an open wireless dialog with itself, so nothing of the program is left once it closes.
    CTerminalDlg dlg;
    dlg.DoModal();
    return false;
}
