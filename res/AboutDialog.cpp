/*
 * Describes the about box as a constant table from which a dialog can be built; no widget is made
 * here. The icon is given only by its number, so the table also hands over ProgramResources() to
 * look it up.
 */
#include "DialogTemplates.h"
#include "Resources.h"

namespace res {

using namespace platform;

const DialogTemplate& AboutDialog() {
    // Built at the first call and shared by later ones. Rows give x, y, width and height: the OK
    // button (178 + 50) and the history edit (7 + 221) both end at 228, 7 units inside the width
    // of 235.
    static const DialogTemplate dialog{
        IDD_ABOUTBOX,
        QT_TRANSLATE_NOOP("DialogTemplate", "Veltrix Terminal"),
        235,
        127,
        "굴림",
        9,
        kDlgSysMenu,
        0,
        {
            {-1, ControlKind::Icon, "", 11, 17, 20, 20, kNone, {}, IDR_MAINFRAME},
            {-1, ControlKind::Text, QT_TRANSLATE_NOOP("DialogTemplate", "Veltrix Terminal Program"),
             40, 10, 131, 8, kNoPrefix},
            {-1, ControlKind::Text,
             QT_TRANSLATE_NOOP("DialogTemplate", "Veltrix Inc. - wireless UART tools"), 40, 28, 131,
             8},
            {IDOK, ControlKind::DefPushButton, QT_TRANSLATE_NOOP("DialogTemplate", "OK"), 178, 7,
             50, 25, kGroup},
            {-1, ControlKind::Text,
             QT_TRANSLATE_NOOP("DialogTemplate", "https://veltrix.example/terminal"), 40, 46, 131,
             8},
            {IDC_HISTORY, ControlKind::Edit, "", 7, 61, 221, 59,
             kMultiLine | kReadOnly | kBorder | kVScroll | kAutoVScroll | kAutoHScroll},
        },
        &ProgramResources(),
        {{IDC_HISTORY, QT_TRANSLATE_NOOP("DialogTemplate", "History")}}};
    return dialog;
}

}  // namespace res
