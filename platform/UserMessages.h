#pragma once
// The program's own window messages. Their numbers are part of the design: every window that
// sends or handles one uses these names.

#include "Messages.h"

namespace platform {

constexpr unsigned WM_COMM_RXDATA = WM_USER + 4;       // lparam = count in g_rxBuffer, or one byte
constexpr unsigned WM_COMM_LINELOST = WM_USER + 5;     // the port's device is gone; lparam = errno
constexpr unsigned WM_TX_SEND = WM_USER + 10;          // transmit the TX edit
constexpr unsigned WM_WIRELESS_CLOSED = WM_USER + 11;  // the wireless dialog is gone
constexpr unsigned WM_TX_HEXTEXT = WM_USER + 12;       // lparam = zero-terminated hex text
constexpr unsigned WM_UPDATE_DATA = WM_USER + 13;      // lparam != 0: controls to members
constexpr unsigned WM_HEXFIELD_COMMIT = WM_USER + 10000;  // wparam = control id

}  // namespace platform
