#include "CWirelessUartDlg.h"

#include "platform/UserMessages.h"
#include "res/DialogTemplates.h"

using namespace platform;

namespace {
constexpr qsizetype kKeptBytes = 64 * 1024;
}

CWirelessUartDlg::CWirelessUartDlg() : Dialog(res::WirelessUartDialog(), nullptr) {
    setAttribute(Qt::WA_DeleteOnClose, false);
}

LRESULT CWirelessUartDlg::WindowProc(unsigned message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMM_RXDATA:
            m_receivedBytes.append(static_cast<char>(lParam & 0xFF));
            if (m_receivedBytes.size() > 2 * kKeptBytes) {
                m_receivedBytes.remove(0, m_receivedBytes.size() - kKeptBytes);
            }
            return 1;
        case WM_UPDATE_DATA:
            return UpdateData(lParam != 0);
        default:
            return Dialog::WindowProc(message, wParam, lParam);
    }
}

void CWirelessUartDlg::OnDestroy() {
    if (g_hMainWnd) {
        g_hMainWnd->SendMessage(WM_WIRELESS_CLOSED);
    }
}

void CWirelessUartDlg::PostNcDestroy() {
    deleteLater();
}
