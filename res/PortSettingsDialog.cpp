/*
 * Describes the Serial Configuration dialog as one constant table: the window first, then a row
 * for each control, then names for the controls that take a choice or a number. The table is built
 * at the first call and the same object is returned from then on.
 */
#include "DialogTemplates.h"
#include "Resources.h"

namespace res {

using namespace platform;

// "Serial Configuration", in resource (tab) order; positions and sizes in dialog units.
const DialogTemplate& PortSettingsDialog() {
    // Rows on screen are 27 units apart (36, 63, 90, 117, 144), yet most lists are 70 high: that
    // height takes in the opened list. Tab order is the table's, not the screen's, so stop bits
    // and parity come before data bits. The kSorted lists are already written in text order, so
    // sorting moves nothing; the port and rate lists must stay unsorted, since as text "COM10"
    // comes before "COM2" and "115200" before "300".
    static const DialogTemplate dialog{
        IDD_PORT_SETTINGS,
        "Serial Configuration",
        238,
        209,
        "굴림",
        9,
        kDlgNone,
        0,
        {
            {IDC_CONNECT, ControlKind::DefPushButton, "Connect", 154, 10, 74, 31},
            {IDCANCEL, ControlKind::PushButton, "Cancel", 154, 49, 74, 31},
            {-1, ControlKind::Text, "Port", 29, 36, 35, 11},
            {-1, ControlKind::Text, "Data", 29, 90, 34, 11},
            {-1, ControlKind::Text, "Parity", 29, 117, 35, 11},
            {-1, ControlKind::Text, "stop", 29, 144, 35, 11},
            {IDC_PORT,
             ControlKind::DropList,
             "",
             67,
             36,
             54,
             70,
             kNone,
             {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9", "COM10",
              "COM11", "COM12", "COM13", "COM14", "COM15", "COM16"}},
            {IDC_BAUD_RATE,
             ControlKind::DropList,
             "",
             67,
             63,
             54,
             70,
             kNone,
             {"300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "38400", "56000",
              "57600", "115200"}},
            {IDC_STOP_BITS, ControlKind::DropList, "", 67, 144, 54, 70, kSorted, {"1", "1.5", "2"}},
            {IDC_PARITY,
             ControlKind::DropList,
             "",
             67,
             117,
             54,
             37,
             kNone,
             {"None", "Odd", "Even", "Mark", "Space"}},
            {IDC_DATA_BITS,
             ControlKind::DropList,
             "",
             67,
             90,
             54,
             70,
             kSorted,
             {"5", "6", "7", "8"}},
            {-1, ControlKind::Text, "Rates", 29, 63, 35, 11},
            {-1, ControlKind::GroupBox, "Serial Communication", 10, 10, 133, 166},
            {IDC_TX_INTERVAL, ControlKind::CheckBox, "TX Interval (ms)", 10, 187, 75, 12},
            {IDC_TX_INTERVAL_MS, ControlKind::Edit, "", 89, 187, 54, 12, kNumber | kRight},
        },
        &ProgramResources(),
        {
            {IDC_PORT, "Port"},
            {IDC_BAUD_RATE, "Rates"},
            {IDC_DATA_BITS, "Data"},
            {IDC_PARITY, "Parity"},
            {IDC_STOP_BITS, "stop"},
            {IDC_TX_INTERVAL_MS, "TX Interval in ms"},
        }};
    // The names at the end are tied to controls by number, so they do not depend on the order of
    // the rows.
    return dialog;
}

}  // namespace res
