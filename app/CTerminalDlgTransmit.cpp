// The main window's transmit path: every transmission goes through OnTxSend, which writes the TX
// edit's bytes to the port and echoes them in the TX pane once all of them are written.

#include <QThread>

#include "CTerminalDlg.h"
#include "TerminalMessages.h"
#include "controls/HexText.h"
#include "platform/MessageBox.h"
#include "wireless/CWirelessUartDlg.h"

using namespace platform;

LRESULT CTerminalDlg::OnTxSend(WPARAM, LPARAM) {
    if (!UpdateData(true)) {
        return 0;
    }
    // Every byte of the edit goes out: a transmission longer than one receive block is sent
    // whole, never cut.
    const QByteArray data = m_txEdit.GetBytes(true);
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
    const int count = static_cast<int>(data.size());
    if (!g_bConnected) {
        AfxMessageBox(tr("Serial이 연결되지 않았습니다."));
        return 0;
    }
    if (count == 0) {
        AfxMessageBox(tr("전송할 Data가 현재 존재하지 않습니다."));
        return 0;
    }
    if (m_bTxInterval) {
        // Paced sending keeps the window busy; the port's receive queue keeps what arrives
        // meanwhile and it is shown afterwards.
        for (int i = 0; i < count; ++i) {
            if (i > 0) {
                QThread::msleep(static_cast<unsigned long>(std::max(m_nTxIntervalMs, 0)));
            }
            if (m_port.Write(bytes + i, 1) != 1) {
                return 0;
            }
        }
    } else if (m_port.Write(bytes, count) != count) {
        return 0;
    }
    if (m_pWirelessDlg) {
        m_pWirelessDlg->SetProtocolState(STATE_SENT);
    }
    ShowTxBytes(count, bytes);
    return 1;
}

void CTerminalDlg::ShowTxBytes(int count, const uint8_t* bytes) {
    std::string text;
    text.reserve(static_cast<size_t>(count) * 5);
    hextext::FormatPaneBytes(m_nTxMode, bytes, count, GetLineFeedByte(), text);
    WriteToPane(m_txView, text);
}

void CTerminalDlg::OnSend() {
    // A field that refused its text has prompted already; the transmission's own read would
    // refuse it again with a second, identical prompt, and send nothing either way.
    if (!UpdateData(true)) {
        return;
    }
    if (!m_bMultiData) {
        SendMessage(WM_TX_SEND);
    } else if (!m_bMultiSendRunning && !m_bMultiSendRestart) {
        StartMultiSending();
    } else {
        // "STOP": the worker ends at the next turn of its pause, after the current packet.
        m_bMultiSendRunning = 0;
        m_bMultiSendRestart = false;
        WakeWorkers();
    }
}

void CTerminalDlg::OnChangeTxEdit() {
    if (m_nTxMode != 0 || !m_bImmediately || !g_bConnected) {
        return;
    }
    if (!m_txEdit.text().isEmpty()) {
        SendMessage(WM_TX_SEND);
        m_txEdit.setText(QString());
    }
}

void CTerminalDlg::OnRet() {
    if (!UpdateData(true)) {
        return;  // prompted once; nothing would be sent (see OnSend)
    }
    const QString kept = m_txEdit.text();
    const uint8_t carriageReturn = 0x0D;
    m_txEdit.setText(
        QString::fromStdString(hextext::FormatBytes(m_nTxMode, &carriageReturn, 1, true)));
    SendMessage(WM_TX_SEND);
    m_txEdit.setText(kept);
}

LRESULT CTerminalDlg::OnTxHexText(WPARAM, LPARAM lParam) {
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(lParam));
    m_nTxMode = 1;
    m_txEdit.SetHexMode(1);
    m_txEdit.setText(text);
    UpdateData(false);
    SendMessage(WM_TX_SEND);
    m_txEdit.setText(QString());
    return 0;
}

void CTerminalDlg::OnTxModeRadio() {
    if (m_bMultiData) {
        //: The TX notation cannot be switched while the list of packets is being sent.
        MessageBox(this, tr("Multi-Packet Data 전송시 임의로 선택하실 수 없습니다."), tr("Warning"),
                   MB_ICONEXCLAMATION);
        UpdateData(false);
        return;
    }
    UpdateData(true);
    m_txEdit.SetHexMode(m_nTxMode);
    EnableDlgItem(IDC_IMMEDIATELY, m_nTxMode == 0);
}

void CTerminalDlg::OnImmediately() {
    if (m_pWirelessDlg) {
        //: The box cannot be changed while the Wireless UART window is open.
        MessageBox(this, tr("Wireless UART 실행 시 임의로 선택하실 수 없습니다."), tr("Warning"),
                   MB_ICONEXCLAMATION);
        UpdateData(false);
        return;
    }
    UpdateData(true);
}
