// The main window's transmit path: every transmission goes through OnTxSend, which writes the TX
// edit's bytes to the port and echoes them in the TX pane once all of them are written; the
// wireless dialog's frames too, through its link (WirelessLink). File transfer (transfer/) writes
// through the port's own short steps instead, as the line it runs on (TransferLine, at the end).

#include <QAction>
#include <QDateTime>
#include <QMenu>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "CTerminalDlg.h"
#include "TerminalMessages.h"
#include "controls/HexText.h"
#include "platform/MessageBox.h"
#include "platform/MessagePump.h"
#include "transfer/FileTransfer.h"

using namespace platform;

LRESULT CTerminalDlg::OnTxSend(WPARAM, LPARAM) {
    if (!UpdateData(true)) {
        return 0;
    }
    // Every byte of the edit goes out: a transmission longer than one receive block is sent
    // whole, never cut.
    return Transmit(m_txEdit.GetBytes(true), {});
}

LRESULT CTerminalDlg::Transmit(const QByteArray& data, ModuleLink::SecretBytes secret) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
    const int count = static_cast<int>(data.size());
    if (!m_bConnected && IsWaitingForPort()) {
        // Nothing goes anywhere while the port is away; said once, not at every press.
        if (!m_bToldPortAway) {
            m_bToldPortAway = true;
            //: SEND while Reconnect Automatically waits for the lost port's device.
            MessageBox(
                this,
                tr("COM %1 is gone. Nothing is sent until it is back; the window waits for it.")
                    .arg(m_connectedSettings.port),
                tr("Warning"), MB_ICONEXCLAMATION);
        }
        return 0;
    }
    if (!m_bConnected) {
        AfxMessageBox(this, tr("Serial이 연결되지 않았습니다."));
        return 0;
    }
    if (m_pTransfer != nullptr && m_pTransfer->IsRunning()) {
        // The line is the transfer's: a byte of this transmission would land inside the file.
        // Said once a transfer, not at every tick of periodic sending.
        if (!m_bToldTransferBusy) {
            m_bToldTransferBusy = true;
            //: SEND (or periodic or list sending) while File > Send File... or Receive File...
            //: runs.
            MessageBox(this,
                       tr("A file transfer is using the line. Nothing else is sent until it has "
                          "ended or is cancelled."),
                       tr("Warning"), MB_ICONEXCLAMATION);
        }
        return 0;
    }
    m_bToldTransferBusy = false;
    if (count == 0) {
        AfxMessageBox(this, tr("전송할 Data가 현재 존재하지 않습니다."));
        return 0;
    }
    if (m_bTransmitting) {
        // This transmission's own waits let the user act; a second one would run into it.
        MessageBox(this,
                   tr("A transmission is waiting for the line. It goes on when the line lets it; "
                      "STOP or Disconnect ends it."),
                   tr("Warning"), MB_ICONEXCLAMATION);
        return 0;
    }
    m_bTransmitting = true;
    // The log gets the secret bytes as placeholders; without a secret, the bytes themselves.
    std::vector<uint8_t> masked;
    if (secret.count > 0) {
        masked.assign(bytes, bytes + count);
        for (int i = 0; i < count; ++i) {
            if (secret.Contains(i)) {
                masked[static_cast<size_t>(i)] = hextext::kMaskByte;
            }
        }
    }
    const uint8_t* logged = masked.empty() ? bytes : masked.data();
    TxResult result;
    if (m_bTxInterval) {
        // Paced sending keeps the window busy; the port's receive queue keeps what arrives
        // meanwhile and it is shown afterwards.
        for (int i = 0; i < count && result.end == TxEnd::Done; ++i) {
            if (i > 0) {
                QThread::msleep(static_cast<unsigned long>(std::max(m_nTxIntervalMs, 0)));
            }
            const TxResult step = WriteToLine(bytes + i, logged + i, 1);
            result.written += step.written;
            result.end = step.end;
            result.error = step.error;
        }
    } else {
        result = WriteToLine(bytes, logged, count);
    }
    m_bTransmitting = false;
    WithdrawHeldStop();
    // What went out is shown, also when the transmission did not go out whole.
    if (result.written > 0) {
        ShowTxBytes(result.written, bytes, secret);
    }
    if (result.end != TxEnd::Done) {
        ReportShortTransmission(result, count);
        return 0;
    }
    m_wirelessLink.TellTransmitted();
    return 1;
}

CTerminalDlg::TxResult CTerminalDlg::WriteToLine(const uint8_t* bytes, const uint8_t* logged,
                                                 int count) {
    using Clock = std::chrono::steady_clock;
    // Each step waits at most this long for the line, then the window handles what came: short
    // enough that a held line leaves the window answering well within a tenth of a second, also
    // on a slow machine.
    constexpr int kStepMs = 20;
    // A line that takes nothing for this long under flow control is said to be held.
    constexpr auto kHeldAfter = std::chrono::milliseconds(200);

    const int connection = m_nConnection;
    const bool periodic = m_periodicSending.IsRunning();
    const bool multi = m_multiSending.IsRunning();
    const FlowControl flow = m_port.FlowControlInForce();
    const auto start = Clock::now();
    // Without flow control a line that takes nothing is stalled, not held: the write gives up
    // after twice its line time and a second, as it always has, and says so.
    const auto limit =
        std::chrono::milliseconds(CComPort::WriteTimeLimitMs(count, MakePortSettings(m_selection)));
    auto lastProgress = start;
    bool held = false;
    TxResult result;
    if (!m_port.IsOpen()) {
        result.end = TxEnd::Refused;
        result.error = ENODEV;
        return result;
    }
    while (result.written < count) {
        int refused = 0;
        const int n =
            m_port.WriteFor(bytes + result.written, count - result.written, kStepMs, refused);
        m_logControls.LogTx(logged + result.written, n);
        result.written += n;
        if (result.written == count) {
            break;
        }
        const auto now = Clock::now();
        if (n > 0) {
            lastProgress = now;
        }
        if (m_port.IsHungUp()) {
            result.end = TxEnd::Gone;
            break;
        }
        if (refused != 0) {
            result.end = TxEnd::Refused;
            result.error = refused;
            break;
        }
        if (flow == FlowControl::None && now - start >= limit) {
            result.end = TxEnd::Stalled;
            break;
        }
        if (flow != FlowControl::None && !held && now - lastProgress >= kHeldAfter) {
            held = true;
            ShowLineHeld(flow == FlowControl::XonXoff ? tr("Waiting for XON")
                                                      : tr("Waiting for CTS"));
            OfferHeldStop(periodic, multi);
        } else if (held && n > 0) {
            held = false;
            ShowLineHeld(QString());
        }
        PumpPendingOnce();
        if (TransmissionEnded(connection, periodic, multi)) {
            result.end = TxEnd::Ended;
            break;
        }
    }
    if (held && connection == m_nConnection) {
        ShowLineHeld(QString());
    }
    return result;
}

bool CTerminalDlg::TransmissionEnded(int connection, bool periodic, bool multi) const {
    return connection != m_nConnection || !m_port.IsOpen() || !m_bConnected || m_bClosing ||
           m_bHeldStopPressed || (periodic && !m_periodicSending.IsRunning()) ||
           (multi && !m_multiSending.IsRunning());
}

void CTerminalDlg::OfferHeldStop(bool periodic, bool multi) {
    // Periodic sending has disabled SEND (unticking Periodic stops it) and list sending has
    // made it its own STOP already. "STOP" stays until the transmission ends, also when the
    // line lets bytes through again for a while: a button that changed under the pointer would
    // turn a press meant to stop into a second transmission.
    if (periodic || multi || m_bHeldStopShown) {
        return;
    }
    m_bHeldStopShown = true;
    SetDlgItemText(IDC_SEND, tr("STOP"));
}

void CTerminalDlg::WithdrawHeldStop() {
    if (m_bHeldStopShown) {
        SetDlgItemText(IDC_SEND, tr("SEND"));
    }
    m_bHeldStopShown = false;
    m_bHeldStopPressed = false;
}

void CTerminalDlg::ReportShortTransmission(const TxResult& result, int count) {
    //: How much of a transmission reached the line: "120 of 200 bytes went out."
    const QString sent = tr("%1 of %n byte(s) went out.", nullptr, count).arg(result.written);
    switch (result.end) {
        case TxEnd::Done:
            return;
        case TxEnd::Gone:
            // The line-lost box that follows says it, with why the line ended.
            m_cutTransmission = tr("The transmission was cut short: %1").arg(sent);
            return;
        case TxEnd::Ended:
            if (m_bClosing) {
                return;
            }
            MessageBox(this, tr("The transmission was ended while the line held it: %1").arg(sent),
                       tr("Warning"), MB_ICONEXCLAMATION);
            return;
        case TxEnd::Stalled:
            MessageBox(this,
                       tr("The line took no more bytes, so the transmission stopped: %1\n"
                          "Without flow control the program does not wait for a device that "
                          "stops taking bytes; if the device holds the line back, choose Line > "
                          "Flow control.")
                           .arg(sent),
                       tr("Error"), MB_ICONERROR);
            return;
        case TxEnd::Refused:
            MessageBox(this,
                       tr("The device refused the write (%1): %2")
                           .arg(QString::fromLocal8Bit(std::strerror(result.error)), sent),
                       tr("Error"), MB_ICONERROR);
            return;
    }
}

void CTerminalDlg::ShowTxBytes(int count, const uint8_t* bytes, ModuleLink::SecretBytes secret) {
    std::string text;
    text.reserve(static_cast<size_t>(count) * 5);
    // The secret run in the middle, the rest as always.
    const int secretStart = std::clamp(secret.offset, 0, count);
    const int secretEnd = std::clamp(secret.offset + secret.count, secretStart, count);
    const uint8_t lineFeed = GetLineFeedByte();
    hextext::FormatPaneBytes(m_nTxMode, bytes, secretStart, lineFeed, text);
    hextext::AppendMaskedBytes(m_nTxMode, secretEnd - secretStart, text);
    hextext::FormatPaneBytes(m_nTxMode, bytes + secretEnd, count - secretEnd, lineFeed, text);
    WriteToPane(m_txView,
                m_txView.IsTimeStamps()
                    ? StampPaneText(m_txView, m_txStamps, text, QDateTime::currentMSecsSinceEpoch())
                    : std::string_view(text));
}

void CTerminalDlg::OnSend() {
    if (m_bHeldStopShown) {
        // "STOP" of a held transmission: the write ends at its next step and says what went
        // out.
        m_bHeldStopPressed = true;
        return;
    }
    if (m_multiSending.IsStarted()) {
        // "STOP" only stops: the worker ends before its next row, the current one is never cut.
        StopMultiSending();
        return;
    }
    // A field that refused its text has prompted already; the transmission's own read would
    // refuse it again with a second, identical prompt, and send nothing either way.
    if (!UpdateData(true)) {
        return;
    }
    if (m_bMultiData) {
        StartMultiSending();
    } else {
        SendMessage(WM_TX_SEND);
    }
}

void CTerminalDlg::OnChangeTxEdit() {
    if (m_nTxMode != hextext::kAscii || !m_bImmediately || !m_bConnected) {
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

void CTerminalDlg::SendThroughTxEdit(const QString& hexText) {
    // The TX edit holds the text in HEX until it has been sent.
    m_nTxMode = hextext::kHex;
    m_txEdit.SetHexMode(hextext::kHex);
    m_txEdit.setText(hexText);
    UpdateData(false);
    SendMessage(WM_TX_SEND);
    m_txEdit.setText(QString());
}

void CTerminalDlg::SendPastTxEdit(const QByteArray& bytes, ModuleLink::SecretBytes secret) {
    // The bytes go straight to the transmission, the edit left empty, in HEX as every frame.
    m_nTxMode = hextext::kHex;
    m_txEdit.SetHexMode(hextext::kHex);
    m_txEdit.setText(QString());
    UpdateData(false);
    if (UpdateData(true)) {
        Transmit(bytes, secret);
    }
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
    EnableDlgItem(IDC_IMMEDIATELY, m_nTxMode == hextext::kAscii);
}

void CTerminalDlg::OnImmediately() {
    if (RefusedWhileWirelessOpen()) {
        return;
    }
    UpdateData(true);
}

// --- the line of file transfer ------------------------------------------------------------------

void CTerminalDlg::AddTransferMenuItems(QMenu* file, QAction* before) {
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
    m_logControls.LogTx(bytes, n);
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

void CTerminalDlg::DeliverPromptly(bool on) {
    m_port.SetPromptDelivery(on);
}

void CTerminalDlg::NoteTransfer(const QString& paneText, const std::string& logText) {
    // The pane shows the line, never the file's bytes; a line of its own whatever came before.
    const std::string text = "\r\n" + paneText.toStdString() + "\r\n";
    WriteToPane(m_txView, text);
    LogEvent(QString::fromStdString(logText));
}
