#pragma once
// The window messages between the main window and the wireless window. Their numbers are part of
// the design. They are defined here, with the lower of the two windows, because the wireless
// window sends its messages to the main window, which sits above it and includes this header.

#include "platform/Messages.h"

// Main window -> wireless window: lparam = one received byte. (The same number names the main
// window's own receive handler, OnCommRxData.)
constexpr unsigned WM_COMM_RXDATA = platform::WM_USER + 4;
// Wireless window -> main window: the dialog is gone; forget the pointer.
constexpr unsigned WM_WIRELESS_CLOSED = platform::WM_USER + 11;
// Wireless window -> main window: lparam = zero-terminated hex text, sent in HEX mode.
constexpr unsigned WM_TX_HEXTEXT = platform::WM_USER + 12;
// To either window: data exchange; lparam != 0: controls to members, 0: members to controls.
constexpr unsigned WM_UPDATE_DATA = platform::WM_USER + 13;
