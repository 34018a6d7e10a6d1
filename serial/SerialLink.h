#pragma once
// Whether the serial link is connected: set by the main window's Connect, cleared by Disconnect
// and closing; read by the transmit path, the sending workers and the wireless window, which
// refuse to send while it is 0. A plain flag written by one side and polled by the others.

#include <atomic>

extern std::atomic<int> g_bConnected;
