#pragma once
// The window message that both the main window and the wireless window handle. Its number is part
// of the design. It is defined here, with the lower of the two windows, because the main window
// sits above it and includes this header. Everything else between the two goes through the
// ModuleLink.

#include "platform/Messages.h"

// To either window: data exchange; lparam != 0: controls to members, 0: members to controls.
constexpr unsigned WM_UPDATE_DATA = platform::WM_USER + 13;
