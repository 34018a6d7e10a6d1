/*
 * Defines the shared connection flag, which starts at 0, not connected.
 */
#include "SerialLink.h"

std::atomic<int> g_bConnected{0};
