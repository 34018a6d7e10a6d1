/*
 * Connects the window as a user would, with a timer working the modal dialog because the click
 * that opens it returns only once the dialog has closed.
 */
#include "WindowConnect.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include "app/CPortSettingsDlg.h"
#include "app/CTerminalDlg.h"
#include "res/resource.h"
#include "tests/app/CTerminalDlgAccess.h"

namespace bench {

bool ConnectWindow(CTerminalDlg& dlg, int port) {
    // The dialog runs modally inside the click: a timer acts in it once it is up.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* settings = qobject_cast<CPortSettingsDlg*>(QApplication::activeModalWidget());
        if (!settings || !settings->isVisible()) {
            return;
        }
        // Stopped first, so the port is chosen and Connect clicked only once, even if the dialog
        // stays open.
        poll.stop();
        settings->Item<QComboBox>(IDC_PORT)->setCurrentIndex(settings->PortIndex(port));
        // Setting the index from code emits no activated signal, unlike a user's choice.
        settings->OnSelChangePort();
        settings->Item<QPushButton>(IDC_CONNECT)->click();
    });
    poll.start();
    dlg.Item<QPushButton>(IDC_CONNECTION)->click();
    return CTerminalDlgAccess(dlg).m_bConnected != 0;
}

}  // namespace bench
