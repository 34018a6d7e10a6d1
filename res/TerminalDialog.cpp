#include "DialogTemplates.h"

namespace res {

using platform::ControlKind;
using namespace platform;

// The main terminal window, in resource (tab) order; positions and sizes in dialog units.
const DialogTemplate& TerminalDialog() {
    static const DialogTemplate dialog{
        IDD_TERMINAL,
        "Veltrix  Inc. - ",
        406,
        421,
        "MS Sans Serif",
        8,
        kDlgSysMenu | kDlgSizingBorder | kDlgMinimizeBox,
        185,
        {
            {1006, ControlKind::PushButton, "Connection", 275, 5, 48, 25},
            {1020, ControlKind::CheckBox, "Periodic", 308, 210, 37, 12},
            {1028, ControlKind::Edit, "", 349, 210, 35, 12, kNumber | kRight},
            {1013, ControlKind::RadioButton, "ASCII", 29, 210, 33, 12, kGroup},
            {1014, ControlKind::RadioButton, "HEX", 65, 210, 33, 12},
            {-1, ControlKind::Text, "[ms]", 387, 210, 17, 12, kGroup},
            {1036, ControlKind::Bitmap, "", 333, 11, 69, 27, kNone, {}, 143},
            {1011, ControlKind::WhiteRect, "", 2, 224, 402, 96, kHidden},
            {-1, ControlKind::Text, "Port", 10, 5, 39, 8},
            {-1, ControlKind::Text, "Rates", 51, 5, 39, 8},
            {-1, ControlKind::Text, "Data", 92, 5, 39, 8},
            {-1, ControlKind::Text, "Parity", 133, 5, 39, 8},
            {-1, ControlKind::Text, "stop", 174, 5, 39, 8},
            {1022, ControlKind::Edit, "", 10, 18, 39, 12, kReadOnly | kCenter},
            {1023, ControlKind::Edit, "", 133, 18, 39, 12, kReadOnly | kCenter},
            {1024, ControlKind::Edit, "", 174, 18, 39, 12, kReadOnly | kCenter},
            {1025, ControlKind::Edit, "", 92, 18, 39, 12, kReadOnly | kCenter},
            {1026, ControlKind::Edit, "", 51, 18, 39, 12, kReadOnly | kCenter},
            {1021, ControlKind::CheckBox, "Immediately", 172, 210, 55, 12},
            {-1, ControlKind::Text, "< TX >", 2, 210, 24, 12},
            {-1, ControlKind::EtchedFrame, "", 2, 0, 325, 36},
            {1015, ControlKind::RadioButton, "ASCII", 29, 42, 33, 12, kGroup},
            {1016, ControlKind::RadioButton, "HEX", 65, 42, 33, 12},
            {1027, ControlKind::Edit, "", 382, 42, 22, 12, kCenter | kGroup},
            {-1, ControlKind::Text, "Line Feed in Hex Mode", 322, 42, 55, 12},
            {1010, ControlKind::WhiteRect, "", 2, 56, 402, 149, kHidden},
            {-1, ControlKind::Text, "< RX >", 2, 42, 24, 12},
            {1031, ControlKind::Edit, "", 2, 323, 344, 13, kAutoHScroll},
            {1029, ControlKind::PushButton, "SEND", 349, 323, 35, 13},
            {-1, ControlKind::Text, "Interval(ms)", 215, 5, 39, 8},
            {1030, ControlKind::Edit, "", 215, 18, 39, 12, kReadOnly | kCenter},
            {1032, ControlKind::Edit, "", 2, 407, 52, 12, kReadOnly},
            {1033, ControlKind::Edit, "", 54, 407, 145, 12, kReadOnly},
            {1034, ControlKind::Edit, "", 200, 407, 68, 12, kReadOnly},
            {1043, ControlKind::Text, "Veltrix Inc. - wireless UART tools", 273, 407, 131, 12},
            {1041, ControlKind::ListView, "List1", 2, 340, 345, 64, kSingleSel | kBorder},
            {1035, ControlKind::PushButton, "Insert", 349, 365, 35, 12},
            {1037, ControlKind::PushButton, "Update", 349, 378, 35, 12},
            {1038, ControlKind::PushButton, "Delete", 349, 391, 35, 12},
            {1039, ControlKind::CheckBox, "Multi-Data", 228, 210, 48, 12},
            {1040, ControlKind::Edit, "", 349, 352, 35, 12, kNumber | kRight},
            {1044, ControlKind::Text, "[ms]", 387, 352, 17, 12},
            {1059, ControlKind::PushButton, "RET", 385, 323, 19, 13},
        }};
    return dialog;
}

}  // namespace res
