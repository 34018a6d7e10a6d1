// The main window's receive path: every received byte shown in the RX pane in the RX notation,
// with a line break in front of the line-feed byte, and handed on to an open wireless dialog.

#include <QDateTime>

#include "CTerminalDlg.h"
#include "TerminalMessages.h"
#include "controls/HexText.h"
#include "wireless/CWirelessUartDlg.h"

using namespace platform;

int CTerminalDlg::OnRxData(const uint8_t*, int count) {
    return static_cast<int>(OnCommRxData(0, count));
}

void CTerminalDlg::OnLineLost(int error) {
    OnCommLineLost(0, error);
}

LRESULT CTerminalDlg::OnCommRxData(WPARAM, LPARAM lParam) {
    ReadControlsWhileReceiving();
    if (lParam <= 0) {
        return 0;
    }
    const int count = static_cast<int>(std::min<LPARAM>(lParam, kRxBufferSize));
    for (int i = 0; i < count; ++i) {
        const uint8_t byte = g_rxBuffer[i];
        ShowRxByte(byte);
        if (m_pWirelessDlg) {
            m_pWirelessDlg->SendMessage(WM_COMM_RXDATA, 0, byte);
        }
    }
    return count;
}

void CTerminalDlg::ReadControlsWhileReceiving() {
    // With data streaming in, a field that holds no integer would raise one prompt per received
    // block, each prompt's own event loop letting the next block in. So the receive path prompts
    // once, and quietly after that while the field keeps the text it was prompted for.
    const bool quiet =
        m_refusedFieldId != 0 && GetDlgItemText(m_refusedFieldId) == m_refusedFieldText;
    if (UpdateData(true, quiet)) {
        m_refusedFieldId = 0;
        return;
    }
    m_refusedFieldId = LastRefusedField();
    m_refusedFieldText = GetDlgItemText(m_refusedFieldId);
}

void CTerminalDlg::ShowRxByte(uint8_t byte) {
    m_rxText.clear();
    hextext::FormatPaneBytes(m_nRxMode, &byte, 1, GetLineFeedByte(), m_rxText);
    WriteToPane(m_rxView, m_rxText);
}

uint8_t CTerminalDlg::GetLineFeedByte() {
    // The field counts for every byte, so an edit applies to the next one. Its value is parsed
    // again only after its text has changed (edits reach the field on this thread, between two
    // bytes); copying and comparing the text for every byte cost more than showing the byte.
    if (m_bLineFeedStale) {
        m_bLineFeedStale = false;
        if (m_lineFeedEdit.text().isEmpty()) {
            m_lineFeedByte = hextext::kNoLineFeed;
        } else {
            // Reading can rewrite the field (an odd digit count is completed), which marks the
            // value stale once more and costs one more parse of the completed text.
            const QByteArray bytes = m_lineFeedEdit.GetBytes(true);
            m_lineFeedByte =
                bytes.isEmpty() ? hextext::kNoLineFeed : static_cast<uint8_t>(bytes[0]);
        }
    }
    return m_lineFeedByte;
}

void CTerminalDlg::WriteToPane(CTermView& pane, std::string_view text) {
    pane.SetSelectionToEnd();
    pane.AppendText(text);
    pane.ScrollToBottom();
    pane.RepaintNow();
}

QString CTerminalDlg::MakeDateTimeText() {
    return MakeDateTimeText(QDateTime::currentDateTime());
}

QString CTerminalDlg::MakeDateTimeText(const QDateTime& time) {
    const QDate date = time.date();
    const QTime clock = time.time();
    return QString::asprintf("%04d년%02d월%2d일 %02d시%02d분%02d초", date.year(), date.month(),
                             date.day(), clock.hour(), clock.minute(), clock.second());
}
