// The main window's side of file transfer: File > Send File... and Receive File..., and the line
// the transfer runs on (TransferLine): the port's short write steps, its flow control, the TX
// interval, and the one line in the TX pane and the log that says what a transfer did. The
// transfer itself is FileTransfer's (transfer/).

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "CTerminalDlg.h"
#include "transfer/FileTransfer.h"

void CTerminalDlg::AddTransferMenuItems() {
    m_pTransfer = new FileTransfer(*this, this);
    if (!MenuBar() || MenuBar()->actions().isEmpty()) {
        return;
    }
    QMenu* file = MenuBar()->actions().first()->menu();
    QAction* before = m_pStartLogAction
                          ? m_pStartLogAction
                          : (file->actions().isEmpty() ? nullptr : file->actions().first());
    auto* send = new QAction(tr("Send File..."), file);
    auto* receive = new QAction(tr("Receive File..."), file);
    send->setObjectName(QStringLiteral("sendFileAction"));
    receive->setObjectName(QStringLiteral("receiveFileAction"));
    file->insertAction(before, send);
    file->insertAction(before, receive);
    file->insertSeparator(before);
    connect(send, &QAction::triggered, m_pTransfer, &FileTransfer::OnSendFile);
    connect(receive, &QAction::triggered, m_pTransfer, &FileTransfer::OnReceiveFile);
}

int CTerminalDlg::WriteStep(const uint8_t* bytes, int count, int waitMs, int& refusedError) {
    refusedError = 0;
    if (!m_port.IsOpen()) {
        refusedError = ENODEV;
        return 0;
    }
    const int n = m_port.WriteFor(bytes, count, waitMs, refusedError);
    LogTx(bytes, n);
    return n;
}

FlowControl CTerminalDlg::HeldBy() {
    return m_port.FlowControlInForce();
}

bool CTerminalDlg::IsLineUp() const {
    return m_bConnected && m_port.IsOpen() && !m_port.IsHungUp() && !m_bClosing;
}

int CTerminalDlg::TxIntervalMs() {
    return m_bTxInterval ? std::max(m_nTxIntervalMs, 0) : 0;
}

int CTerminalDlg::StallLimitMs(int count) {
    return CComPort::WriteTimeLimitMs(count, MakePortSettings(m_selection));
}

void CTerminalDlg::NoteTransfer(const QString& paneText, const std::string& logText) {
    // The pane shows the line, never the file's bytes; a line of its own whatever came before.
    const std::string text = "\r\n" + paneText.toStdString() + "\r\n";
    WriteToPane(m_txView, text);
    LogEvent(QString::fromStdString(logText));
}
