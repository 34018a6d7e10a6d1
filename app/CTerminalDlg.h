#pragma once
// The main terminal window: port status row, RX and TX panes, the transmit edit and its
// buttons, and in Multi-Data mode the list of packets. Its receive, transmit, sending-worker and
// list code live in CTerminalDlgReceive.cpp, CTerminalDlgTransmit.cpp, CTerminalDlgSending.cpp
// and CTerminalDlgMultiData.cpp. It is the port's receiver and the Wireless UART window's link.

#include <QIcon>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PaneTimeStamps.h"
#include "RxTapList.h"
#include "SendPause.h"
#include "SessionLog.h"
#include "SessionLogTap.h"
#include "controls/CHexAsciiEdit.h"
#include "controls/CHexFieldEdit.h"
#include "controls/CTermView.h"
#include "controls/CXListCtrl.h"
#include "platform/Dialog.h"
#include "platform/WorkerThread.h"
#include "res/resource.h"
#include "serial/CComPort.h"
#include "serial/LineControl.h"
#include "serial/PortReturn.h"
#include "serial/PortSettings.h"
#include "transfer/TransferLine.h"
#include "wireless/CWirelessUartDlg.h"
#include "wireless/ModuleLink.h"

class FileTransfer;
class LineMenu;
class PortReconnect;
class PlotMenu;
class ProfileMenu;
class ModemLamps;
class QTimer;
class QAction;

class CTerminalDlg : public platform::Dialog,
                     public RxReceiver,
                     public ModuleLink,
                     public TransferLine {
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

    // Line control (CTerminalDlgLine.cpp): the Line menu's choices, the break, the input lines.
    void OnFlowControlChosen(FlowControl choice);
    void OnOutputLineChosen(OutputLine line, bool raised);
    void OnSendBreak();
    void UpdateModemLamps();

    // The link of the Wireless UART window (CTerminalDlgTransmit.cpp): the connection, frames
    // sent in HEX through the TX edit.
    bool IsLinkUp() const override { return m_bConnected != 0; }
    void SendFrame(std::span<const uint8_t> frame, ModuleLink::SecretBytes secret) override;
    void SetListener(ModuleLink::Listener* listener) override;

    // Periodic and multi-packet sending (CTerminalDlgSending.cpp).
    void PeriodicSendProc();
    void MultiSendProc();
    bool LoadMultiDataRow(int row);
    void ShowMultiDataControls();
    void HideMultiDataControls();

    // The multi-data list (CTerminalDlgMultiData.cpp).
    void InitMultiDataList();

    // The session log (CTerminalDlgLog.cpp). OnStartLog asks for the file with Qt's own file
    // dialog and runs StartLog, which asks before it replaces a file; false: nothing started
    // (the user said no, or a box told why).
    void OnStartLog();
    void OnStopLog();
    bool StartLog(const QString& path, SessionLog::Format format);
    bool IsLogging() const { return m_log != nullptr; }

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
    // Guarded: the dialog deletes itself when it closes; the pointer clears as it stops listening
    // to the link, and with its deletion in any case.
    QPointer<CWirelessUartDlg> m_pWirelessDlg;
    // The open wireless dialog as the link's listener, or null.
    ModuleLink::Listener* m_pLinkListener = nullptr;
    std::atomic<int> m_bPeriodicRunning{0};
    std::atomic<int> m_bMultiSendRunning{0};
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
    // The File menu's log items, in front of Exit.
    void AddLogMenuItems();
    void UpdateLogMenuItems();
    void LogEvent(const QString& text);
    void LogTx(const uint8_t* bytes, int count);
    // A few times a second while logging: the status field, and the box when the writer gave up.
    void OnLogTimer();
    void ShowLogStatus();
    void ReportLogFailure(const SessionLog& log);
    static QString DescribeLogFailure(int failure);
    // "115200 8N1": the line settings as the log's event lines name them.
    static QString LineSettingsText(const PortSettings& settings);
    // Each pane's "Wrap lines" as the user left it, kept in the settings file.
    void RestorePaneWrapping();
    // ... and its "Time stamps".
    void RestorePaneTimeStamps();
    // panes/gap_ms of the settings file: the silence after which a time-stamped pane and the
    // text log begin a new line.
    static int GapMsSetting();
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

    // Sending workers. Each kind runs on at most one thread. A start request that comes while
    // the last worker of its kind is still ending is kept, and that worker goes on as the new
    // one instead of ending, so no second thread ever runs beside it.
    void StartPeriodicSending();
    void SendPeriodically();       // worker thread
    LRESULT EndPeriodicSending();  // window thread; 1: a new start was asked for, go on
    void StartMultiSending();
    void SendMultiData();               // worker thread
    LRESULT EndMultiSending();          // window thread; 1 as EndPeriodicSending
    LRESULT SendPeriodicOnce();         // window thread: one transmission of the TX edit
    LRESULT SendMultiDataRow(int row);  // window thread: the row, if it is ticked
    int CountTickedRows() const;
    // Periodic and Multi-Data are refused while the Wireless UART window is open, with one box.
    bool RefusedWhileWirelessOpen();
    // Clears every sending flag, forgets kept start requests and wakes the pauses.
    void AskWorkersToStop();
    // The multi-packet worker's part of it: SEND reads "SEND" again at once.
    void StopMultiSending();
    void WakeWorkers() { m_sendPause.Wake(); }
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
    // Whether a transmission is to end now: its connection closed, the window closing, or the
    // sending it belongs to (periodic, multi-packet: as they ran when it began) told to stop.
    bool TransmissionEnded(int connection, bool periodic, bool multi) const;
    // SEND reads "STOP" for a held transmission that nothing else can stop, and "SEND" again
    // once it has ended.
    void OfferHeldStop(bool periodic, bool multi);
    void WithdrawHeldStop();
    // Says what became of a transmission that did not go out whole; nothing when it did.
    void ReportShortTransmission(const TxResult& result, int count);

    void InitLineControl();
    void InitProfileMenu();
    // The menu's choices applied to the port just opened, from step on, one command after the
    // other as each is answered; a fault is told in a box.
    enum class LineStep { Flow, Dtr, Rts, Done };
    void ApplyLineControl(LineStep step = LineStep::Flow);
    // The state the output line is in after a command for raised: in the menu and here.
    void ShowOutputLineOutcome(OutputLine line, bool raised, const LineFault& fault);
    void InitPlotMenu();
    void StartLineControl();
    void StopLineControl();
    void ReportLineFault(const QString& faults);
    // The spare status field: why the line waits, or empty.
    void ShowLineHeld(const QString& text) override;

    LineMenu* m_pLineMenu = nullptr;
    ProfileMenu* m_pProfileMenu = nullptr;  // Tools > Module Profile
    ModemLamps* m_pModemLamps = nullptr;
    QTimer* m_pModemTimer = nullptr;
    bool m_bBreakOn = false;
    FlowControl m_appliedFlow = FlowControl::KeepDevice;  // the flow control the port runs
    bool m_bDtrRaised = true;  // the output lines as the port last said (opening raises both)
    bool m_bRtsRaised = true;
    bool m_bConnectBoxOpen = false;  // the connection's success box is open
    QString m_deferredLineFaults;    // line faults that came meanwhile, told after it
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

    SendPause m_sendPause;
    platform::WorkerThread m_periodicWorker;
    platform::WorkerThread m_multiSendWorker;
    // Window thread only: a worker has been started and has not made its last call yet, and a
    // start request came while it was ending.
    bool m_bPeriodicWorkerAlive = false;
    bool m_bPeriodicRestart = false;
    bool m_bMultiSendWorkerAlive = false;
    bool m_bMultiSendRestart = false;

    bool m_bLineFeedStale = true;   // the line-feed field changed since m_lineFeedByte was taken
    uint8_t m_lineFeedByte = 0xFF;  // no line feed
    std::vector<char> m_rxText;     // room for a run of received bytes' text, grown only
    int m_refusedFieldId = 0;       // an integer field the receive path already prompted for
    QString m_refusedFieldText;     // ... and the text it held then

    PaneTimeStamps m_rxStamps;
    PaneTimeStamps m_txStamps;
    std::string m_stampedText;  // kept to reuse its buffer

    std::unique_ptr<SessionLog> m_log;
    // The log as the first of the receive taps while it runs (m_rxTaps).
    SessionLogTap m_logTap{m_log, [this] { return GetLineFeedByte(); }};
    // Logs stopped by the user whose writers are still writing out what they were given.
    std::vector<std::unique_ptr<SessionLog>> m_endingLogs;
    QTimer m_logTimer;
    // The writer's queue and pace; tests and benchmarks give it a disk that sleeps.
    SessionLog::Options m_logOptions;
    // The receive path held bytes back for the log's writer since the status field last looked,
    // and what the field shows of it: the writer catches up in steps, so a hold is shown until
    // a whole refresh interval has gone by without one.
    bool m_bLogHeldSinceStatus = false;
    bool m_bLogHoldShown = false;
    QAction* m_pStartLogAction = nullptr;
    QAction* m_pStopLogAction = nullptr;

    // Those who get every received block after the panes (the plot window while it is open).
    RxTapList m_rxTaps;
    std::unique_ptr<PlotMenu> m_pPlotMenu;  // Tools > Plot; goes before m_rxTaps
    // The File menu's transfer items, in front of the log's.
    void AddTransferMenuItems();
    FileTransfer* m_pTransfer = nullptr;   // a child object of the window
    bool m_bToldTransferBusy = false;      // a transmission was refused during this transfer
    std::vector<uint8_t> m_transferShown;  // what the transfer leaves of a block for the pane
};
