#include "DialogTemplates.h"

namespace res {

using namespace platform;

// The wireless module window. Its controls come with the module configuration; until then it is
// an empty window of the template's size.
const DialogTemplate& WirelessUartDialog() {
    static const DialogTemplate dialog{IDD_WIRELESS_UART,
                                       "Wireless UART",
                                       400,
                                       300,
                                       "굴림",
                                       9,
                                       kDlgSysMenu | kDlgMinimizeBox,
                                       0,
                                       {}};
    return dialog;
}

}  // namespace res
