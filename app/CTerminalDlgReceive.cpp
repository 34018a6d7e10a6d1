// The main window's receive path: every received byte shown in the RX pane in the RX notation,
// with a line break in front of the line-feed byte, and handed on to the link's listener (an open
// wireless dialog), which may end the block early (the bytes after a completed module answer wait
// for the next delivery).
//
// Bytes are shown as runs where that looks exactly as byte after byte would: without a wireless
// dialog nothing can change the notation or the line-feed field while a block is handled (no
// event is handled meanwhile), so a run of bytes becomes one text and one append - the pane's
// four writing steps once per run instead of once per byte.

#include <QDateTime>

#include "CTerminalDlg.h"
#include "InterfaceLanguage.h"
#include "TerminalMessages.h"
#include "controls/HexText.h"
#include "transfer/FileTransfer.h"

using namespace platform;

int CTerminalDlg::OnRxData(const uint8_t* bytes, int count) {
    // A received block goes three ways: whoever the route gives it to (a file transfer, the
    // Wireless UART window and the panes, or the panes alone: ShowAndForwardRxBytes) takes what
    // it takes, and the receive taps (the session log first, then the plot) get just that, with
    // secret bytes masked.
    if (!m_rxTaps.HaveRoomFor(count)) {
        // The disk is slower than the line: the block waits in the port's queue (the port asks
        // again in a moment), so the log keeps every byte and the panes show no byte it lacks.
        m_logControls.NoteReceiveHeld();
        return 0;
    }
    std::vector<uint8_t> masked;  // stays empty unless a secret came
    const int taken = ShowAndForwardRxBytes(bytes, count, masked);
    // Only what was taken: the rest comes again with the next delivery.
    m_rxTaps.Deliver(masked.empty() ? bytes : masked.data(), taken);
    return taken;
}

int CTerminalDlg::ShowAndForwardRxBytes(const uint8_t* bytes, int count,
                                        std::vector<uint8_t>& logged) {
    ReadControlsWhileReceiving();
    if (count <= 0) {
        return 0;
    }
    // A running protocol transfer takes the bytes; a ZMODEM start request is taken out.
    if (m_pTransfer && m_pTransfer->TakeRx(bytes, count, m_transferShown)) {
        ShowRxBytes(m_transferShown.data(), static_cast<int>(m_transferShown.size()));
        return count;
    }
    if (!m_wirelessLink.IsListened()) {
        ShowRxBytes(bytes, count);
        return count;
    }
    // The dialog handles each byte before the next is shown; its handling may run an event loop
    // of its own, in which the user may change the notation or the line-feed field.
    return m_wirelessLink.HandOver(bytes, count, logged, [this](uint8_t byte, bool secret) {
        if (secret) {
            ShowSecretRxByte();
        } else {
            ShowRxByte(byte);
        }
    });
}

void CTerminalDlg::OnLineLost(int error) {
    OnCommLineLost(0, error);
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
    ShowRxBytes(&byte, 1);
}

void CTerminalDlg::ShowSecretRxByte() {
    std::string text;
    hextext::AppendMaskedBytes(m_nRxMode, 1, text);
    const bool stamps = m_rxView.IsTimeStamps();
    WriteToPane(m_rxView, stamps ? StampPaneText(m_rxView, m_rxStamps, text,
                                                 QDateTime::currentMSecsSinceEpoch())
                                 : std::string_view(text));
}

void CTerminalDlg::ShowRxBytes(const uint8_t* bytes, int count) {
    const uint8_t lineFeed = GetLineFeedByte();
    const bool stamps = m_rxView.IsTimeStamps();
    // One arrival time for the block: its bytes came together.
    const qint64 now = stamps ? QDateTime::currentMSecsSinceEpoch() : 0;
    while (count > 0) {
        const int run = PaneRun(m_rxView, count, stamps);
        const std::size_t room = hextext::PaneTextCapacity(run);
        if (m_rxText.size() < room) {
            m_rxText.resize(room);
        }
        const char* end =
            hextext::FormatPaneBytes(m_nRxMode, bytes, run, lineFeed, m_rxText.data());
        const std::string_view text(m_rxText.data(), end - m_rxText.data());
        WriteToPane(m_rxView, stamps ? StampPaneText(m_rxView, m_rxStamps, text, now) : text);
        bytes += run;
        count -= run;
    }
}

int CTerminalDlg::PaneRun(const CTermView& pane, int count, bool stamps) {
    // Appended byte by byte, the pane is emptied before the first byte that finds it past its
    // limit. A run gives the same text as long as the pane stays within its limit until the
    // run's last byte; each byte's text is at most "\r\n" and a hex pair with its blank, and
    // with time stamps a stamp for the line it may begin, and one more for a silence before.
    const qsizetype stamp = stamps ? PaneTimeStamps::kStampLength + 2 : 0;
    const qsizetype mostTextPerByte = 5 + stamp;
    const qsizetype fitting =
        (pane.RoomBeforeLimit() - CTermView::MaxCharacters(0) - stamp) / mostTextPerByte;
    return fitting > 0 ? static_cast<int>(std::min<qsizetype>(count, 1 + fitting)) : 1;
}

std::string_view CTerminalDlg::StampPaneText(CTermView& pane, PaneTimeStamps& stamps,
                                             std::string_view text, qint64 timeMs) {
    // An empty pane, or one that the limit rule empties with this append, begins a line.
    if (pane.TextLength() == 0 || pane.RoomBeforeLimit() < 0) {
        stamps.Restart(true);
    }
    m_stampedText.clear();
    stamps.Stamp(text, timeMs, m_stampedText);
    return m_stampedText;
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
    if (CurrentInterfaceLanguage() == InterfaceLanguage::English) {
        return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    const QDate date = time.date();
    const QTime clock = time.time();
    return QString::asprintf("%04d년%02d월%2d일 %02d시%02d분%02d초", date.year(), date.month(),
                             date.day(), clock.hour(), clock.minute(), clock.second());
}
