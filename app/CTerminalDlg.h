#pragma once
// The main terminal window: port status row, RX and TX panes, the transmit edit and its
// buttons, and in Multi-Data mode the list of packets. Its receive, transmit, sending and list
// code live in CTerminalDlgReceive.cpp, CTerminalDlgTransmit.cpp, CTerminalDlgSending.cpp and
// CTerminalDlgMultiData.cpp. It is the port's receiver. What it adds to the design lives in
// collaborators it owns: periodic and list sending (a SendingWorker each), the session log's
// controls (LogControls), the Line menu's side of the port (LinePanel), the Wireless UART
// window's link (WirelessLink), the receive taps (RxTapList), the menus' additions
// (MenuAdditions), file transfer, the plot and the reconnect wait.

#include <QIcon>
#include <QTimer>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LinePanel.h"
#include "LogControls.h"
#include "PaneTimeStamps.h"
#include "RxTapList.h"
#include "SendingWorker.h"
#include "WirelessLink.h"
#include "controls/CHexAsciiEdit.h"
#include "controls/CHexFieldEdit.h"
#include "controls/CTermView.h"
#include "controls/CXListCtrl.h"
#include "platform/Dialog.h"
#include "res/resource.h"
#include "serial/CComPort.h"
#include "serial/LineControl.h"
#include "serial/PortReturn.h"
#include "serial/PortSettings.h"
#include "transfer/TransferLine.h"

class FileTransfer;
class PortReconnect;
class PlotMenu;
class ProfileMenu;
class QTimer;
class QAction;
class QMenu;

class CTerminalDlg : public platform::Dialog, public RxReceiver, public TransferLine {
    Q_OBJECT
public:
    explicit CTerminalDlg(QWidget* parent = nullptr);
    ~CTerminalDlg() override;

    // "2006년07월 5일 09시03분07초": the local date and time, the day padded with a blank; in
    // English "2006-07-05 09:03:07".
    static QString MakeDateTimeText();
    static QString MakeDateTimeText(const QDateTime& time);

    // Receive (CTerminalDlgReceive.cpp): the port's deliveries; returns the count of bytes
    // taken from the front of the block.
    int OnRxData(const uint8_t* bytes, int count) override;
    void OnLineLost(int error) override;
    // While the Wireless UART window listens: its waits look at their state between two blocks.
    bool WantsOneBlockATurn() const override { return m_wirelessLink.IsListened(); }
    // The block shown and handed on to an open wireless dialog; the count it took. Secret bytes
    // are shown as placeholders; logged is then the block as the log is to have it.
    int ShowAndForwardRxBytes(const uint8_t* bytes, int count, std::vector<uint8_t>& logged);
    // The port's device is gone: one box, then the Disconnected state as after Disconnect.
    LRESULT OnCommLineLost(WPARAM wParam, LPARAM lParam);
    void ShowRxByte(uint8_t byte);
    // A placeholder for a byte that is not to be seen.
    void ShowSecretRxByte();
    void ShowRxBytes(const uint8_t* bytes, int count);
    uint8_t GetLineFeedByte();

    // Transmit (CTerminalDlgTransmit.cpp).
    LRESULT OnTxSend(WPARAM wParam, LPARAM lParam);
    void ShowTxBytes(int count, const uint8_t* bytes, ModuleLink::SecretBytes secret = {});

    // Periodic and multi-packet sending (CTerminalDlgSending.cpp).
    bool LoadMultiDataRow(int row);
    void ShowMultiDataControls();
    void HideMultiDataControls();

    // The multi-data list (CTerminalDlgMultiData.cpp).
    void InitMultiDataList();

    // The line of file transfer (CTerminalDlgTransmit.cpp), for File > Send File... and
    // Receive File...
    int WriteStep(const uint8_t* bytes, int count, int waitMs, int& refusedError) override;
    FlowControl HeldBy() override;
    bool IsLineUp() const override;
    int TxIntervalMs() override;
    int StallLimitMs(int count) override;
    void DeliverPromptly(bool on) override;
    void NoteTransfer(const QString& paneText, const std::string& logText) override;

    // Button and menu handlers, in the order of the message map.
    void OnConnection();
    void OnSend();
    void OnTxModeRadio();
    void OnPeriodic();
    void OnChangeTxEdit();
    void OnImmediately();
    void OnAbout();
    void OnKillFocusPeriod();
    void OnInsertEntry();
    void OnUpdateEntry();
    void OnDeleteEntries();
    void OnMultiData();
    void OnKillFocusInterval();
    void OnWirelessUart();
    void OnAppExit();
    void OnRet();
    LRESULT OnUpdateDataMsg(WPARAM wParam, LPARAM lParam);

    bool PreTranslateMessage(QWidget* target, QEvent* event) override;

protected:
    int OnCreate() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    bool OnInitDialog() override;
    LRESULT WindowProc(unsigned message, WPARAM wParam, LPARAM lParam) override;
    void OnCommand(unsigned command) override;
    void OnSysCommand(unsigned command) override;
    void OnClose() override;
    void OnDestroy() override;
    // Every way of ending the window (the close box, Escape, File > Exit) comes through here.
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Tests and benchmarks look at the window's state through it (tests/app/CTerminalDlgAccess.h).
    friend class CTerminalDlgAccess;

    // The serial link is connected: set by Connect once its box is closed, cleared by Disconnect,
    // a lost line and closing. The sending workers read it.
    std::atomic<int> m_bConnected{0};
    // The Wireless UART window's link, and that window while it is open. Its frames go the
    // transmit path (CTerminalDlgTransmit.cpp).
    WirelessLink m_wirelessLink{
        {.isConnected = [this] { return m_bConnected != 0; },
         .sendThroughEdit = [this](const QString& hexText) { SendThroughTxEdit(hexText); },
         .sendPastEdit = [this](const auto& bytes,
                                auto secret) { SendPastTxEdit(bytes, secret); }}};
    int m_bTxInterval = 0;
    int m_nTxIntervalMs = 0;
    CComPort m_port;
    PortSelection m_selection;
    CTermView m_rxView;
    CTermView m_txView;
    CXListCtrl m_list;             // IDC_MULTI_DATA_LIST
    CHexAsciiEdit m_txEdit;        // IDC_TX_EDIT
    CHexFieldEdit m_lineFeedEdit;  // IDC_LINE_FEED
    // The sending workers read the members below while this window's thread writes them.
    std::atomic<int> m_bPeriodic{0};
    int m_nRxMode = hextext::kHex;
    int m_nTxMode = hextext::kHex;
    std::atomic<int> m_nPeriodMs{1000};
    int m_bImmediately = 0;
    std::atomic<int> m_bMultiData{0};
    std::atomic<int> m_nMultiIntervalMs{0};
    QIcon m_hIcon;

    void ConnectHandlers();
    // What the program adds to the design's menus, from one table.
    void AddMenuItems();
    // "COM5 open at 115200 8N1" while the port is open, else empty: for the log's first line.
    QString OpenLineText() const;
    void LogEvent(const QString& text) { m_logControls.LogEvent(text); }
    // Each pane's "Wrap lines" as the user left it, kept in the settings file.
    void RestorePaneWrapping();
    // ... and its "Time stamps".
    void RestorePaneTimeStamps();
    void Connect();
    // The port has opened, or failed to (at once, or when a network port's attempt ended).
    void FinishConnect(const PortSettings& settings, bool serverSetsLine);
    // The steps of a port just opened, by the user's Connect or by a reopen: the reader, the
    // Line menu's choices, the status row; then, once any box about it is closed, the connected
    // state (the flag the workers read, the buttons, the lamps, line faults told).
    void StartConnection();
    void EnterConnectedState();
    // Reconnect Automatically: the lost port closed and waited for, instead of the box; each
    // time its device is back it is opened again with the settings it had; Disconnect ends the
    // wait.
    void WaitForPortBack(const QString& reason);
    void OnPortBack(const QString& device);
    void FinishReopen();
    void StopWaitingForPort();
    bool IsWaitingForPort() const;
    // The status row's port field: "COM 5", what the device is in its tool tip.
    void ShowConnectedPort();
    // "[port lost 12:00:01.234: reason]" on a line of its own in the RX pane.
    void WritePortEventToPane(const QString& text);
    void ShowConnecting(bool connecting);
    void CancelConnect();
    void Disconnect();
    // Disconnect's steps up to the closed port: status row, flags, check boxes, port.
    void ReleasePort();
    void ShowStatusRow(const PortSettings& settings, bool serverSetsLine);
    void WriteToPane(CTermView& pane, std::string_view text);
    // How many of count received bytes can go into pane as one text and look as if appended
    // one by one (at least one).
    static int PaneRun(const CTermView& pane, int count, bool stamps);
    // text with the pane's time stamps in front of its lines, when the pane shows them: the
    // text to append (text itself, or m_stampedText).
    std::string_view StampPaneText(CTermView& pane, PaneTimeStamps& stamps, std::string_view text,
                                   qint64 timeMs);
    // Reads the controls for the receive path: the integer prompt is shown once, not again for
    // every received block while the same text stays in the field.
    void ReadControlsWhileReceiving();

    // The sending workers' rounds and ends (m_periodicSending, m_multiSending).
    void StartPeriodicSending();
    SendingWorker::Next SendPeriodicOnce();  // one transmission of the TX edit
    void EndPeriodicSending();
    void StartMultiSending();
    // The first round counts the ticked rows; each other one sends the next row if it is ticked.
    SendingWorker::Next SendNextMultiDataRow(bool first);
    SendingWorker::Next EndMultiDataPass();  // the list's period, when Periodic repeats it
    void EndMultiSending();
    int CountTickedRows() const;
    // Periodic and Multi-Data are refused while the Wireless UART window is open, with one box.
    bool RefusedWhileWirelessOpen();
    // Stops both workers and unticks Periodic.
    void AskWorkersToStop();
    // The multi-packet worker's part of it: SEND reads "SEND" again at once.
    void StopMultiSending();
    void WakeWorkers() {
        m_periodicSending.Wake();
        m_multiSending.Wake();
    }
    // The four fields of the status row go 5 pixels below this control.
    void PlaceStatusRowBelow(int id);
    void ShowMultiDataArea(bool show);
    void FitValueColumn();

    // How a write of a transmission ended (CTerminalDlgTransmit.cpp).
    enum class TxEnd { Done, Ended, Stalled, Refused, Gone };
    struct TxResult {
        int written = 0;
        TxEnd end = TxEnd::Done;
        int error = 0;  // Refused: errno
    };
    // Writes count bytes, answering the window meanwhile; under flow control for as long as the
    // line holds them back, without for the port's time limit.
    // logged holds the same bytes as the log is to have them (secret ones masked).
    TxResult WriteToLine(const uint8_t* bytes, const uint8_t* logged, int count);
    // One transmission of data, secret bytes neither shown nor logged; 1 when written whole.
    LRESULT Transmit(const QByteArray& data, ModuleLink::SecretBytes secret);
    // The wireless link's two ways in: HEX text through the TX edit as SEND sends it, or bytes
    // past the emptied edit.
    void SendThroughTxEdit(const QString& hexText);
    void SendPastTxEdit(const QByteArray& bytes, ModuleLink::SecretBytes secret);
    // Whether a transmission is to end now: its connection closed, the window closing, or the
    // sending it belongs to (periodic, multi-packet: as they ran when it began) told to stop.
    bool TransmissionEnded(int connection, bool periodic, bool multi) const;
    // SEND reads "STOP" for a held transmission that nothing else can stop, and "SEND" again
    // once it has ended.
    void OfferHeldStop(bool periodic, bool multi);
    void WithdrawHeldStop();
    // Says what became of a transmission that did not go out whole; nothing when it did.
    void ReportShortTransmission(const TxResult& result, int count);

    // The spare status field: why the line waits, or empty.
    void ShowLineHeld(const QString& text) override { m_linePanel.ShowLineHeld(text); }

    ProfileMenu* m_pProfileMenu = nullptr;  // Tools > Module Profile
    // The Line menu, the lamps and the line's state as the port last said.
    LinePanel m_linePanel{*this, m_port, m_bConnected, m_nConnection};
    // A network port connects: the status row says so and Connection reads Cancel.
    bool m_bConnecting = false;
    PortReconnect* m_pReconnect = nullptr;
    std::optional<PortReturn> m_portReturn;  // what the connection's device is, to wait for it
    PortSettings m_connectedSettings{};      // the line settings a reopen applies again
    bool m_bToldPortAway = false;            // SEND said once that the port is away
    int m_nConnection = 0;         // counts connections, so a wait can tell its own has ended
    bool m_bTransmitting = false;  // inside WriteToLine, whose waits run the event loop
    // A single transmission that the line held: SEND reads "STOP" until it ends, and a press
    // on it ends it (periodic and list sending have their own ways to stop).
    bool m_bHeldStopShown = false;
    bool m_bHeldStopPressed = false;
    bool m_bClosing = false;    // the window is closing: nothing more to tell
    QString m_cutTransmission;  // what the lost line cut short, for the line-lost box

    // A start kept while the last run was ending holds only while the mode it was made in does.
    SendingWorker m_periodicSending{*this,
                                    {.round = [this](bool) { return SendPeriodicOnce(); },
                                     .keepsStart = [this] { return !m_bMultiData; },
                                     .ended = [this] { EndPeriodicSending(); }}};
    SendingWorker m_multiSending{
        *this,
        {.round = [this](bool first) { return SendNextMultiDataRow(first); },
         .keepsStart = [this] { return m_bMultiData != 0; },
         .ended = [this] { EndMultiSending(); }}};
    // The row the multi-packet worker sends next; -1 between passes. Window thread only.
    int m_nNextMultiRow = 0;

    bool m_bLineFeedStale = true;   // the line-feed field changed since m_lineFeedByte was taken
    uint8_t m_lineFeedByte = 0xFF;  // no line feed
    std::vector<char> m_rxText;     // room for a run of received bytes' text, grown only
    int m_refusedFieldId = 0;       // an integer field the receive path already prompted for
    QString m_refusedFieldText;     // ... and the text it held then

    PaneTimeStamps m_rxStamps;
    PaneTimeStamps m_txStamps;
    std::string m_stampedText;  // kept to reuse its buffer

    // The session log's menu items, status field and writers; the first receive tap while a log
    // runs.
    LogControls m_logControls{*this, m_rxTaps, [this] { return GetLineFeedByte(); },
                              [this] { return OpenLineText(); }};
    // Those who get every received block after the panes (the plot window while it is open).
    RxTapList m_rxTaps;
    std::unique_ptr<PlotMenu> m_pPlotMenu;  // Tools > Plot; goes before m_rxTaps
    // File > Send File... and Receive File... and a separator, in front of before in file.
    void AddTransferMenuItems(QMenu* file, QAction* before);
    FileTransfer* m_pTransfer = nullptr;   // a child object of the window
    bool m_bToldTransferBusy = false;      // a transmission was refused during this transfer
    std::vector<uint8_t> m_transferShown;  // what the transfer leaves of a block for the pane
};
