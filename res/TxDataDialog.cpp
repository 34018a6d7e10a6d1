/*
 * Describes the small dialog that edits one packet: a choice of notation, the data, OK and Cancel.
 * It names no picture or menu, so it passes no resource source.
 */
#include "DialogTemplates.h"

namespace res {

using namespace platform;

// "TX DATA": one packet of the multi-data list, in resource (tab) order.
const DialogTemplate& TxDataDialog() {
    // The notation list is 67 high in a dialog of 48, because its height takes in the opened list.
    static const DialogTemplate dialog{
        IDD_TX_DATA,
        QT_TRANSLATE_NOOP("DialogTemplate", "TX DATA"),
        345,
        48,
        "MS Sans Serif",
        8,
        kDlgSysMenu,
        0,
        {
            {IDOK, ControlKind::DefPushButton, QT_TRANSLATE_NOOP("DialogTemplate", "OK"), 235, 27,
             50, 14, kGroup},
            {IDCANCEL, ControlKind::PushButton, QT_TRANSLATE_NOOP("DialogTemplate", "Cancel"), 288,
             27, 50, 14},
            {IDC_TX_EDIT, ControlKind::Edit, "", 44, 7, 293, 14, kAutoHScroll},
            {IDC_TX_DATA_MODE, ControlKind::DropDown, "", 7, 7, 35, 67, kNone, {"ASCII", "HEX"}},
        }};
    return dialog;
}

}  // namespace res
