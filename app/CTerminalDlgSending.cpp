// Periodic and multi-packet sending: what one round of each SendingWorker does, on the window's
// thread (every control read or changed, every box raised and every transmission, WM_TX_SEND),
// and when each starts and stops. Between transmissions a worker waits in its pause, which this
// window wakes whenever it changes a value the pause depends on.

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "CTerminalDlg.h"
#include "TerminalMessages.h"
#include "TxDataEntry.h"
#include "platform/MessageBox.h"
#include "res/resource.h"

using namespace platform;

namespace {

const char* const kNoDataToSend =
    QT_TRANSLATE_NOOP("CTerminalDlg", "전송할 Data가 현재 존재하지 않습니다.");
//: The box cannot be changed while the Wireless UART window is open.
const char* const kWirelessRefusal =
    QT_TRANSLATE_NOOP("CTerminalDlg", "Wireless UART 실행 시 임의로 선택하실 수 없습니다.");

// Heights of the window (menu bar included) without and with the multi-data list.
constexpr int kShortHeight = 580;
constexpr int kTallHeight = 679;
constexpr int kStatusGap = 5;
constexpr int kStatusHeight = 18;
constexpr int kStatusRow[] = {IDC_STATUS_PORT, IDC_STATUS_TIME, IDC_STATUS_SPARE, IDC_OWNER_LINE};
constexpr int kMultiDataArea[] = {
    IDC_MULTI_DATA_LIST,     IDC_INSERT,           IDC_UPDATE, IDC_DELETE,
    IDC_MULTI_INTERVAL_UNIT, IDC_MULTI_INTERVAL_MS};
// The list and its buttons, locked while the multi-packet worker reads the rows.
constexpr int kListControls[] = {IDC_MULTI_DATA_LIST, IDC_DELETE, IDC_UPDATE, IDC_INSERT};
constexpr int kListColumnCheck = 2;

using Next = SendingWorker::Next;

}  // namespace

// --- the Periodic box and the periodic worker ----------------------------------------------

bool CTerminalDlg::RefusedWhileWirelessOpen() {
    if (!m_wirelessLink.IsWindowOpen()) {
        return false;
    }
    MessageBox(this, tr(kWirelessRefusal), tr("Warning"), MB_ICONEXCLAMATION);
    UpdateData(false);  // the check box the click changed shows the state again
    return true;
}

void CTerminalDlg::OnPeriodic() {
    if (RefusedWhileWirelessOpen()) {
        return;
    }
    UpdateData(true);
    if (m_bMultiData) {
        // In Multi-Data mode the box only says whether the list is sent again.
        return;
    }
    if (m_bPeriodic) {
        if (m_txEdit.text().isEmpty()) {
            m_bPeriodic = 0;
            MessageBox(this, tr(kNoDataToSend), tr("Warning"), MB_ICONEXCLAMATION);
            UpdateData(false);
            return;
        }
        if (!m_periodicSending.IsStarted()) {
            StartPeriodicSending();
        }
        return;
    }
    m_periodicSending.Stop();
    m_txEdit.setReadOnly(false);
    EnableDlgItem(IDC_SEND, true);
    EnableDlgItem(IDC_IMMEDIATELY, m_nTxMode == hextext::kAscii);
}

void CTerminalDlg::StartPeriodicSending() {
    m_txEdit.setReadOnly(true);
    EnableDlgItem(IDC_SEND, false);
    EnableDlgItem(IDC_IMMEDIATELY, false);
    m_periodicSending.Start();
}

Next CTerminalDlg::SendPeriodicOnce() {
    // Multi-Data mode, turned on during the last pause, has the TX edit for its list.
    if (m_bMultiData) {
        return Next::End();
    }
    // The repair, the test and the transmission in one call to this thread: each hand-over
    // between the threads waits for the scheduler, so one call a transmission keeps the cycle
    // exact.
    OnKillFocusPeriod();
    if (m_txEdit.text().isEmpty()) {
        AfxMessageBox(this, tr(kNoDataToSend));
        return Next::End();
    }
    // A field that refuses its text would refuse it again at every transmission, each time with
    // a prompt: the one prompt ends periodic sending, as unticking the box would.
    if (!UpdateData(true)) {
        return Next::End();
    }
    SendMessage(WM_TX_SEND);
    return Next::Pause(m_nPeriodMs, [this] {
        return m_bConnected ? SendPause::Test::Go : SendPause::Test::EndPause;
    });
}

void CTerminalDlg::EndPeriodicSending() {
    EnableDlgItem(IDC_SEND, true);
    if (m_bMultiData) {
        // Multi-Data mode was turned on during the last pause: its TX edit stays read-only, its
        // Immediately box disabled and its Periodic box (repeat the list) as the user set it.
        return;
    }
    m_bPeriodic = 0;
    UpdateData(false);
    m_txEdit.setReadOnly(false);
    EnableDlgItem(IDC_IMMEDIATELY, m_nTxMode == hextext::kAscii);
}

// --- the period and interval fields --------------------------------------------------------

void CTerminalDlg::OnKillFocusPeriod() {
    if (GetDlgItemText(IDC_PERIOD_MS).isEmpty()) {
        m_nPeriodMs = 0;
        SetDlgItemText(IDC_PERIOD_MS, QStringLiteral("0"));
        WakeWorkers();
    }
}

void CTerminalDlg::OnKillFocusInterval() {
    if (GetDlgItemText(IDC_MULTI_INTERVAL_MS).isEmpty()) {
        m_nMultiIntervalMs = 0;
        SetDlgItemText(IDC_MULTI_INTERVAL_MS, QStringLiteral("0"));
        WakeWorkers();
    }
}

// --- Multi-Data mode and its layout --------------------------------------------------------

void CTerminalDlg::OnMultiData() {
    if (RefusedWhileWirelessOpen()) {
        return;
    }
    UpdateData(true);
    if (!m_bMultiData) {
        // The list is hidden from now on and the TX edit is the user's again: no row of the
        // pass may go out after this.
        StopMultiSending();
    }
    Item<QCheckBox>(IDC_PERIODIC)->setChecked(false);
    Item<QCheckBox>(IDC_IMMEDIATELY)->setChecked(false);
    // Reads the boxes again: Periodic and Immediately become 0, and leaving Multi-Data mode
    // stops periodic sending and frees the TX edit and SEND.
    OnPeriodic();
    if (m_bMultiData) {
        ShowMultiDataControls();
    } else {
        HideMultiDataControls();
    }
    m_txEdit.setText(QString());
    m_txEdit.setReadOnly(m_bMultiData);
}

void CTerminalDlg::HideMultiDataControls() {
    EnableDlgItem(IDC_IMMEDIATELY, m_nTxMode == hextext::kAscii);
    ShowMultiDataArea(false);
    resize(width(), kShortHeight);
    PlaceStatusRowBelow(IDC_TX_EDIT);
}

void CTerminalDlg::ShowMultiDataControls() {
    EnableDlgItem(IDC_IMMEDIATELY, false);
    ShowMultiDataArea(true);
    resize(width(), kTallHeight);
    PlaceStatusRowBelow(IDC_MULTI_DATA_LIST);
}

void CTerminalDlg::ShowMultiDataArea(bool show) {
    for (int id : kMultiDataArea) {
        GetDlgItem(id)->setVisible(show);
    }
}

void CTerminalDlg::PlaceStatusRowBelow(int id) {
    const QRect above = GetDlgItem(id)->geometry();
    const int top = above.y() + above.height() + kStatusGap;
    for (int statusId : kStatusRow) {
        QWidget* field = GetDlgItem(statusId);
        field->setGeometry(field->x(), top, field->width(), kStatusHeight);
    }
}

// --- the multi-packet worker ---------------------------------------------------------------

void CTerminalDlg::StartMultiSending() {
    //: The SEND button while periodic or list sending runs: pressing it stops.
    SetDlgItemText(IDC_SEND, tr("STOP"));
    for (int id : kListControls) {
        EnableDlgItem(id, false);
    }
    Item<QLineEdit>(IDC_MULTI_INTERVAL_MS)->setReadOnly(true);
    Item<QLineEdit>(IDC_PERIOD_MS)->setReadOnly(true);
    m_multiSending.Start();
}

Next CTerminalDlg::SendNextMultiDataRow(bool first) {
    if (first) {
        // Counted in one call, so no row changes meanwhile; with none ticked nothing is sent.
        m_nNextMultiRow = 0;
        return CountTickedRows() > 0 ? Next::Now() : Next::End();
    }
    // One call to this thread a row, as for periodic sending; the row count is read anew for
    // every row. A stop that came after the worker's last pause, while this call waited for its
    // turn, is seen here: no row goes out after it.
    if (!m_multiSending.IsRunning() || !m_bMultiData) {
        return Next::End();
    }
    if (m_nNextMultiRow < 0) {
        // The list's period is over: the list goes again only while Periodic is ticked.
        if (!m_bPeriodic) {
            return Next::End();
        }
        m_nNextMultiRow = 0;
    }
    const int row = m_nNextMultiRow++;
    if (row >= m_list.GetItemCount()) {
        return EndMultiDataPass();
    }
    if (!LoadMultiDataRow(row)) {
        return Next::Now();
    }
    OnKillFocusPeriod();
    OnKillFocusInterval();
    if (m_txEdit.text().isEmpty()) {
        AfxMessageBox(this, tr(kNoDataToSend));
        return EndMultiDataPass();
    }
    SendMessage(WM_TX_SEND);
    return Next::Pause(m_nMultiIntervalMs, [this] {
        return m_bConnected ? SendPause::Test::Go : SendPause::Test::Stop;
    });
}

Next CTerminalDlg::EndMultiDataPass() {
    if (!m_bPeriodic) {
        return Next::End();
    }
    m_nNextMultiRow = -1;
    return Next::Pause(m_nPeriodMs, [this] {
        if (!m_bPeriodic) {
            return SendPause::Test::Stop;
        }
        return m_bConnected ? SendPause::Test::Go : SendPause::Test::EndPause;
    });
}

int CTerminalDlg::CountTickedRows() const {
    int ticked = 0;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        ticked += m_list.GetCheckbox(row, kListColumnCheck) != 0 ? 1 : 0;
    }
    return ticked;
}

bool CTerminalDlg::LoadMultiDataRow(int row) {
    if (m_list.GetCheckbox(row, kListColumnCheck) <= 0) {
        return false;
    }
    const QString type = m_list.GetItemText(row, 0);
    const QString value = m_list.GetItemText(row, 1);
    m_nTxMode = ModeFromText(type);
    m_txEdit.SetHexMode(m_nTxMode);
    m_txEdit.setText(value);
    UpdateData(false);
    return true;
}

void CTerminalDlg::EndMultiSending() {
    for (int id : kListControls) {
        EnableDlgItem(id, true);
    }
    Item<QLineEdit>(IDC_MULTI_INTERVAL_MS)->setReadOnly(false);
    Item<QLineEdit>(IDC_PERIOD_MS)->setReadOnly(false);
    // Periodic sending of the edit, still in the pause it was in when Multi-Data mode came on,
    // ends with the list.
    m_periodicSending.Stop();
    UpdateData(false);
    EnableDlgItem(IDC_SEND, true);
    SetDlgItemText(IDC_SEND, tr("SEND"));
}

// --- stopping ------------------------------------------------------------------------------

void CTerminalDlg::AskWorkersToStop() {
    m_bPeriodic = 0;
    m_periodicSending.Stop();
    StopMultiSending();
}

void CTerminalDlg::StopMultiSending() {
    m_multiSending.Stop();
    // SEND reads "STOP" exactly while a press on it would stop; the worker unlocks the list
    // when it has ended.
    SetDlgItemText(IDC_SEND, tr("SEND"));
}
