/*
 * Lays out the main window as one constant table, built at the first call and shared after that.
 * From top to bottom it holds the settings row, the receive options and pane, the transmit options
 * and pane, the line to send, the list of packets with its buttons, and the status row. The menu
 * bar and the logo are given by number only, and ProgramResources() at the end of the table is
 * where those numbers are looked up. Changing the order of the rows changes the tab order, even
 * when nothing moves on screen.
 */
#include "DialogTemplates.h"
#include "Resources.h"

namespace res {

using platform::ControlKind;
using namespace platform;

// The main terminal window, in resource (tab) order; positions and sizes in dialog units.
const DialogTemplate& TerminalDialog() {
    // As in Windows dialog templates, kGroup opens a group that runs to the next row with kGroup.
    // TX ASCII and TX HEX form one, closed by "[ms]"; RX ASCII and RX HEX form another, closed by
    // the line feed edit. A radio button moved past one of these rows would change groups. The two
    // hidden rectangles reserve room for the panes: the receive one ends at 56 + 149 = 205, above
    // the transmit options at 210, and the transmit one at 224 + 96 = 320, above the edit at 323.
    static const DialogTemplate dialog{
        IDD_TERMINAL,
        "Veltrix  Inc. - ",
        406,
        421,
        "MS Sans Serif",
        8,
        kDlgSysMenu | kDlgSizingBorder | kDlgMinimizeBox,
        IDR_MENU_TERMINAL,
        {
            {IDC_CONNECTION, ControlKind::PushButton, "Connection", 275, 5, 48, 25},
            {IDC_PERIODIC, ControlKind::CheckBox, "Periodic", 308, 210, 37, 12},
            {IDC_PERIOD_MS, ControlKind::Edit, "", 349, 210, 35, 12, kNumber | kRight},
            {IDC_TX_ASCII, ControlKind::RadioButton, "ASCII", 29, 210, 33, 12, kGroup},
            {IDC_TX_HEX, ControlKind::RadioButton, "HEX", 65, 210, 33, 12},
            {-1, ControlKind::Text, "[ms]", 387, 210, 17, 12, kGroup},
            {IDC_LOGO, ControlKind::Bitmap, "", 333, 11, 69, 27, kNone, {}, IDB_LOGO},
            {IDC_TX_PANE_AREA, ControlKind::WhiteRect, "", 2, 224, 402, 96, kHidden},
            {-1, ControlKind::Text, "Port", 10, 5, 39, 8},
            {-1, ControlKind::Text, "Rates", 51, 5, 39, 8},
            {-1, ControlKind::Text, "Data", 92, 5, 39, 8},
            {-1, ControlKind::Text, "Parity", 133, 5, 39, 8},
            {-1, ControlKind::Text, "stop", 174, 5, 39, 8},
            {IDC_SETTINGS_PORT, ControlKind::Edit, "", 10, 18, 39, 12, kReadOnly | kCenter},
            {IDC_SETTINGS_PARITY, ControlKind::Edit, "", 133, 18, 39, 12, kReadOnly | kCenter},
            {IDC_SETTINGS_STOP, ControlKind::Edit, "", 174, 18, 39, 12, kReadOnly | kCenter},
            {IDC_SETTINGS_DATA, ControlKind::Edit, "", 92, 18, 39, 12, kReadOnly | kCenter},
            {IDC_SETTINGS_RATE, ControlKind::Edit, "", 51, 18, 39, 12, kReadOnly | kCenter},
            {IDC_IMMEDIATELY, ControlKind::CheckBox, "Immediately", 172, 210, 55, 12},
            {-1, ControlKind::Text, "< TX >", 2, 210, 24, 12},
            {-1, ControlKind::EtchedFrame, "", 2, 0, 325, 36},
            {IDC_RX_ASCII, ControlKind::RadioButton, "ASCII", 29, 42, 33, 12, kGroup},
            {IDC_RX_HEX, ControlKind::RadioButton, "HEX", 65, 42, 33, 12},
            {IDC_LINE_FEED, ControlKind::Edit, "", 382, 42, 22, 12, kCenter | kGroup},
            {-1, ControlKind::Text, "Line Feed in Hex Mode", 322, 42, 55, 12},
            {IDC_RX_PANE_AREA, ControlKind::WhiteRect, "", 2, 56, 402, 149, kHidden},
            {-1, ControlKind::Text, "< RX >", 2, 42, 24, 12},
            {IDC_TX_EDIT, ControlKind::Edit, "", 2, 323, 344, 13, kAutoHScroll},
            {IDC_SEND, ControlKind::PushButton, "SEND", 349, 323, 35, 13},
            {-1, ControlKind::Text, "Interval(ms)", 215, 5, 39, 8},
            {IDC_SETTINGS_INTERVAL, ControlKind::Edit, "", 215, 18, 39, 12, kReadOnly | kCenter},
            {IDC_STATUS_PORT, ControlKind::Edit, "", 2, 407, 52, 12, kReadOnly},
            {IDC_STATUS_TIME, ControlKind::Edit, "", 54, 407, 145, 12, kReadOnly},
            {IDC_STATUS_SPARE, ControlKind::Edit, "", 200, 407, 68, 12, kReadOnly},
            {IDC_OWNER_LINE, ControlKind::Text, "Veltrix Inc. - wireless UART tools", 273, 407, 131,
             12},
            {IDC_MULTI_DATA_LIST, ControlKind::ListView, "List1", 2, 340, 345, 64,
             kSingleSel | kBorder},
            {IDC_INSERT, ControlKind::PushButton, "Insert", 349, 365, 35, 12},
            {IDC_UPDATE, ControlKind::PushButton, "Update", 349, 378, 35, 12},
            {IDC_DELETE, ControlKind::PushButton, "Delete", 349, 391, 35, 12},
            {IDC_MULTI_DATA, ControlKind::CheckBox, "Multi-Data", 228, 210, 48, 12},
            {IDC_MULTI_INTERVAL_MS, ControlKind::Edit, "", 349, 352, 35, 12, kNumber | kRight},
            {IDC_MULTI_INTERVAL_UNIT, ControlKind::Text, "[ms]", 387, 352, 17, 12},
            {IDC_RET, ControlKind::PushButton, "RET", 385, 323, 19, 13},
        },
        &ProgramResources(),
        {
            {IDC_PERIOD_MS, "Period [ms]"},
            {IDC_TX_ASCII, "TX ASCII"},
            {IDC_TX_HEX, "TX HEX"},
            {IDC_LOGO, "Veltrix logo"},
            {IDC_SETTINGS_PORT, "Port"},
            {IDC_SETTINGS_RATE, "Rates"},
            {IDC_SETTINGS_DATA, "Data"},
            {IDC_SETTINGS_PARITY, "Parity"},
            {IDC_SETTINGS_STOP, "stop"},
            {IDC_RX_ASCII, "RX ASCII"},
            {IDC_RX_HEX, "RX HEX"},
            {IDC_LINE_FEED, "Line Feed in Hex Mode"},
            {IDC_TX_EDIT, "TX data"},
            {IDC_SETTINGS_INTERVAL, "Interval(ms)"},
            {IDC_STATUS_PORT, "Port state"},
            {IDC_STATUS_TIME, "Connected since"},
            {IDC_STATUS_SPARE, "Status"},
            {IDC_MULTI_INTERVAL_MS, "Interval between packets [ms]"},
        }};
    // The names at the end tell apart controls that look alike out of context: both pairs of radio
    // buttons read "ASCII" and "HEX", so they are named with TX or RX in front, and each read-only
    // settings edit takes the word of the label above it. The settings columns are 41 units apart
    // and 39 wide, which leaves a gap of 2; a wider edit would run into its neighbour.
    return dialog;
}

}  // namespace res
