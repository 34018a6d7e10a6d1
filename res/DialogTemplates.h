#pragma once
// The program's dialog templates, one table each.

#include <QtGlobal>  // QT_TRANSLATE_NOOP, which marks the tables' texts for the catalogue

#include "platform/DialogTemplate.h"
#include "platform/Messages.h"
#include "resource.h"

namespace res {

const platform::DialogTemplate& TerminalDialog();      // IDD_TERMINAL
const platform::DialogTemplate& WirelessUartDialog();  // IDD_WIRELESS_UART
const platform::DialogTemplate& AboutDialog();         // IDD_ABOUTBOX
const platform::DialogTemplate& PortSettingsDialog();  // IDD_PORT_SETTINGS
const platform::DialogTemplate& TxDataDialog();        // IDD_TX_DATA

}  // namespace res
