#pragma once
// The program's dialog templates, one table each.

#include "platform/DialogTemplate.h"

namespace res {

// Control ids of the templates that more than one file names.
constexpr int IDD_TERMINAL = 102;
constexpr int IDD_WIRELESS_UART = 103;
constexpr int IDD_ABOUTBOX = 129;
constexpr int IDD_PORT_SETTINGS = 132;

const platform::DialogTemplate& TerminalDialog();      // 102
const platform::DialogTemplate& WirelessUartDialog();  // 103
const platform::DialogTemplate& AboutDialog();         // 129

}  // namespace res

namespace res {
const platform::DialogTemplate& PortSettingsDialog();  // 132
}  // namespace res
