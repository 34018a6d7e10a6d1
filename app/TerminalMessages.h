#pragma once
// The window messages the main window handles. Those it shares with the wireless window are
// defined with that window (wireless/WirelessMessages.h); this header adds the main window's own.

#include "platform/Messages.h"
#include "wireless/WirelessMessages.h"

// The port's receiver (the main window) -> itself: the port's device is gone; lparam = errno.
constexpr unsigned WM_COMM_LINELOST = platform::WM_USER + 5;
// Main window and sending workers -> main window: transmit the contents of the TX edit.
constexpr unsigned WM_TX_SEND = platform::WM_USER + 10;
