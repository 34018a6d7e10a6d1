#pragma once
// A user's connection of the main window: Connection, COM<port> chosen in the Serial
// Configuration dialog, Connect; the box that follows is the caller's recorder's. Shared by the
// benchmarks that measure the window as it is used.

class CTerminalDlg;

namespace bench {

// Whether the window is connected once the click has been handled.
bool ConnectWindow(CTerminalDlg& dlg, int port);

}  // namespace bench
