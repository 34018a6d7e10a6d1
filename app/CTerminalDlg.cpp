#include "CTerminalDlg.h"

#include <malloc.h>

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTime>
#include <QTimer>
#include <array>
#include <tuple>
#include <utility>

#include "CAboutDlg.h"
#include "CPortSettingsDlg.h"
#include "InterfaceLanguage.h"
#include "LineMenu.h"
#include "MenuAdditions.h"
#include "PlotMenu.h"
#include "PortReconnect.h"
#include "TerminalMessages.h"
#include "platform/DataExchange.h"
#include "platform/MessageBox.h"
#include "platform/PreTranslateFilter.h"
#include "platform/SettingsFile.h"
#include "platform/SettingsProblemBox.h"
#include "res/DialogTemplates.h"
#include "res/Resources.h"
#include "res/resource.h"
#include "serial/PortDirectory.h"
#include "serial/PortError.h"
#include "transfer/FileTransfer.h"
#include "wireless/CWirelessUartDlg.h"
#include "wireless/ProfileMenu.h"

using namespace platform;

namespace {

constexpr int kTextLimit = 10 * 1024 * 1024;

//: The port state at the bottom left of the main window.
const char* const kPortClosed = QT_TRANSLATE_NOOP("CTerminalDlg", "Port Closed");

// Keys of the settings file for the panes' "Wrap lines".
const char* const kRxWrapLinesKey = "panes/rx_wrap_lines";
const char* const kTxWrapLinesKey = "panes/tx_wrap_lines";
// ... and for their "Time stamps".
const char* const kRxTimeStampsKey = "panes/rx_time_stamps";
const char* const kTxTimeStampsKey = "panes/tx_time_stamps";

}  // namespace

CTerminalDlg::CTerminalDlg(QWidget* parent) : Dialog(res::TerminalDialog(), parent) {
    m_hIcon = res::LoadIcon(IDR_MAINFRAME);
}

CTerminalDlg::~CTerminalDlg() {
    // The wireless dialog uses this window's link: it goes first. It would outlive the window
    // otherwise, until the application ends.
    m_wirelessLink.CloseWindow();
    // The sending workers end before the members they use go away. Destroying the window first
    // asks them to stop and releases one that waits for the window, so the joins cannot block.
    DestroyWindow();
    m_periodicSending.Join();
    m_multiSending.Join();
    if (g_hMainWnd == this) {
        g_hMainWnd = nullptr;
    }
}

void CTerminalDlg::DoDataExchange(DataExchange& dx) {
    // A sending worker's pause depends on these members: when the exchange changes one, the
    // pause is woken to read it again, also when a later field refuses its text.
    const auto pauseInputs = [this] {
        return std::array<int, 4>{m_bPeriodic, m_nPeriodMs, m_bMultiData, m_nMultiIntervalMs};
    };
    const std::array<int, 4> before = pauseInputs();
    try {
        DDX_Control(dx, IDC_MULTI_DATA_LIST, m_list);
        DDX_Control(dx, IDC_TX_EDIT, m_txEdit);
        DDX_Control(dx, IDC_LINE_FEED, m_lineFeedEdit);
        DDX_Check(dx, IDC_PERIODIC, m_bPeriodic);
        DDX_Radio(dx, IDC_RX_ASCII, m_nRxMode);
        DDX_Radio(dx, IDC_TX_ASCII, m_nTxMode);
        DDX_Text(dx, IDC_PERIOD_MS, m_nPeriodMs);
        DDX_Check(dx, IDC_IMMEDIATELY, m_bImmediately);
        DDX_Check(dx, IDC_MULTI_DATA, m_bMultiData);
        DDX_Text(dx, IDC_MULTI_INTERVAL_MS, m_nMultiIntervalMs);
    } catch (const DataExchangeFailure&) {
        if (pauseInputs() != before) {
            WakeWorkers();
        }
        throw;
    }
    if (pauseInputs() != before) {
        WakeWorkers();
    }
    // Find in a pane takes byte pairs while the pane shows hex.
    m_rxView.SetHexNotation(m_nRxMode != hextext::kAscii);
    m_txView.SetHexNotation(m_nTxMode != hextext::kAscii);
}

LRESULT CTerminalDlg::WindowProc(unsigned message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMM_LINELOST:
            return OnCommLineLost(wParam, lParam);
        case WM_TX_SEND:
            return OnTxSend(wParam, lParam);
        case WM_UPDATE_DATA:
            return OnUpdateDataMsg(wParam, lParam);
        default:
            return Dialog::WindowProc(message, wParam, lParam);
    }
}

// --- creation and initialisation ---------------------------------------------------------------

int CTerminalDlg::OnCreate() {
    const QRect client(QPoint(0, 0), MapDialogSize(406, 421));
    for (CTermView* pane : {&m_rxView, &m_txView}) {
        pane->CreateLogPane(client, Client(), IDC_LOG_PANE);
        pane->setProperty("dlgCtrlId", IDC_LOG_PANE);
        // The panes carry no tab stop: Tab moves between the window's controls, a click puts
        // the focus into a pane for Ctrl+A and Ctrl+C.
        pane->setFocusPolicy(Qt::ClickFocus);
    }
    m_rxView.setAccessibleName(tr("RX pane"));
    m_txView.setAccessibleName(tr("TX pane"));
    return 0;
}

bool CTerminalDlg::OnInitDialog() {
    Dialog::OnInitDialog();

    const QString aboutText = res::LoadString(IDS_ABOUTBOX);
    if (SystemMenu() && !aboutText.isEmpty()) {
        SystemMenu()->addSeparator();
        SystemMenu()->addAction(aboutText)->setData(IDM_ABOUTBOX);
    }
    // The window icon stands for both icon sizes. A Linux window manager draws minimised windows
    // itself, so the design's painting of the icon into a minimised window has no counterpart.
    setWindowIcon(m_hIcon);
    g_hMainWnd = this;

    m_rxView.setGeometry(GetDlgItem(IDC_RX_PANE_AREA)->geometry());
    m_rxView.SetTextLimit(kTextLimit);
    m_txView.setGeometry(GetDlgItem(IDC_TX_PANE_AREA)->geometry());
    m_txView.SetTextLimit(kTextLimit);
    RestorePaneWrapping();
    RestorePaneTimeStamps();

    m_lineFeedEdit.Configure({.formatted = true, .hexMode = true, .byteCount = 1});
    SetDlgItemText(IDC_STATUS_PORT, tr(kPortClosed));
    EnableDlgItem(IDC_PERIODIC, false);
    EnableDlgItem(IDC_MULTI_DATA, false);
    EnableDlgItem(IDC_IMMEDIATELY, false);
    InitMultiDataList();
    HideMultiDataControls();
    m_linePanel.CreateLamps();
    m_pReconnect = new PortReconnect(this);
    connect(m_pReconnect, &PortReconnect::DeviceBack, this, &CTerminalDlg::OnPortBack);
    m_pTransfer = new FileTransfer(*this, this);
    AddMenuItems();

    // Enter goes to the focused control and never presses a button (see PreTranslateMessage).
    for (QPushButton* button : Client()->findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    ConnectHandlers();
    return true;
}

void CTerminalDlg::AddMenuItems() {
    using Where = MenuAdditions::Where;
    using Spot = MenuAdditions::Spot;
    const MenuAdditions::Row rows[] = {
        {ID_APP_EXIT, Where::BeforeItem,
         [this](const Spot& at) { AddTransferMenuItems(at.menu, at.before); }},
        {ID_APP_EXIT, Where::BeforeItem,
         [this](const Spot& at) { m_logControls.AddMenuItems(at.menu, at.before); }},
        {ID_TOOLS_WIRELESS_UART, Where::MenuEnd,
         [this](const Spot& at) { m_pProfileMenu = new ProfileMenu(at.menu, this); }},
        {ID_TOOLS_WIRELESS_UART, Where::MenuEnd,
         [this](const Spot& at) {
             m_pPlotMenu = std::make_unique<PlotMenu>(at.menu, this, m_rxTaps);
         }},
        // Between "Tools" and "Veltrix info...".
        {ID_INFO_ABOUT, Where::BeforeMenu,
         [this](const Spot& at) { m_linePanel.AddMenu(at.bar, at.before); }},
    };
    MenuAdditions::Place(MenuBar(), rows);
}

void CTerminalDlg::RestorePaneWrapping() {
    const SettingsFile settings;
    const QString languageRemark = InterfaceLanguageSettingRemark(settings);
    if (!settings.Problem().isEmpty() || !settings.Remarks().isEmpty() ||
        !languageRemark.isEmpty()) {
        // Told once the window runs, over it rather than before it shows.
        QTimer::singleShot(0, this, [this, settings, languageRemark] {
            ReportSettingsProblemOnce(this, settings, {languageRemark});
        });
    }
    const std::pair<CTermView*, const char*> panes[] = {{&m_rxView, kRxWrapLinesKey},
                                                        {&m_txView, kTxWrapLinesKey}};
    for (const auto& [pane, key] : panes) {
        pane->SetWrapLines(settings.Value(QLatin1String(key), false).toBool());
        // A file that cannot be used stays as it is; it is told about once.
        connect(pane, &CTermView::WrapLinesChanged, this, [this, key = key](bool wrap) {
            if (!SettingsFile::Write(QLatin1String(key), wrap)) {
                ReportSettingsProblemOnce(this, SettingsFile());
            }
        });
    }
}

void CTerminalDlg::RestorePaneTimeStamps() {
    const SettingsFile settings;
    const int gapMs = LogControls::GapMsSetting();
    const std::tuple<CTermView*, PaneTimeStamps*, const char*> panes[] = {
        {&m_rxView, &m_rxStamps, kRxTimeStampsKey}, {&m_txView, &m_txStamps, kTxTimeStampsKey}};
    for (const auto& [pane, stamps, key] : panes) {
        stamps->SetGapMs(gapMs);
        pane->SetTimeStamps(settings.Value(QLatin1String(key), false).toBool());
        connect(pane, &CTermView::TimeStampsChanged, this,
                [this, pane = pane, stamps = stamps, key = key](bool on) {
                    // What arrives from now on is stamped; the text before stays as it is.
                    stamps->Restart(pane->IsAtLineStart());
                    if (!SettingsFile::Write(QLatin1String(key), on)) {
                        ReportSettingsProblemOnce(this, SettingsFile());
                    }
                });
    }
}

void CTerminalDlg::ConnectHandlers() {
    OnClicked(IDC_CONNECTION, [this] { OnConnection(); });
    OnClicked(IDC_SEND, [this] { OnSend(); });
    OnClicked(IDC_TX_HEX, [this] { OnTxModeRadio(); });
    OnClicked(IDC_PERIODIC, [this] { OnPeriodic(); });
    connect(&m_txEdit, &CHexAsciiEdit::TextChanged, this, &CTerminalDlg::OnChangeTxEdit);
    OnClicked(IDC_IMMEDIATELY, [this] { OnImmediately(); });
    GetDlgItem(IDC_PERIOD_MS)->installEventFilter(this);  // OnKillFocusPeriod
    OnClicked(IDC_INSERT, [this] { OnInsertEntry(); });
    OnClicked(IDC_UPDATE, [this] { OnUpdateEntry(); });
    OnClicked(IDC_DELETE, [this] { OnDeleteEntries(); });
    OnClicked(IDC_MULTI_DATA, [this] { OnMultiData(); });
    GetDlgItem(IDC_MULTI_INTERVAL_MS)->installEventFilter(this);  // OnKillFocusInterval
    OnClicked(IDC_TX_ASCII, [this] { OnTxModeRadio(); });
    OnClicked(IDC_RET, [this] { OnRet(); });
    connect(&m_lineFeedEdit, &QLineEdit::textChanged, this, [this] { m_bLineFeedStale = true; });
}

// --- input -------------------------------------------------------------------------------------

bool CTerminalDlg::PreTranslateMessage(QWidget*, QEvent* event) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) {
        return false;
    }
    // Enter is handed to the focused control as it is and goes no further: it never presses a
    // button and never ends the window.
    if (QWidget* focus = focusWidget()) {
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                       key->nativeVirtualKey(), key->nativeModifiers(), key->text(),
                       key->isAutoRepeat(), key->count());
        PreTranslateFilter::SendDirect(focus, &copy);
    }
    return true;
}

void CTerminalDlg::keyPressEvent(QKeyEvent* event) {
    // A Return that a control handed back to its parents stops here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    Dialog::keyPressEvent(event);
}

bool CTerminalDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (watched == GetDlgItem(IDC_PERIOD_MS)) {
            OnKillFocusPeriod();
        } else if (watched == GetDlgItem(IDC_MULTI_INTERVAL_MS)) {
            OnKillFocusInterval();
        }
    }
    return Dialog::eventFilter(watched, event);
}

void CTerminalDlg::OnCommand(unsigned command) {
    switch (command) {
        case ID_APP_EXIT:
            OnAppExit();
            break;
        case ID_TOOLS_WIRELESS_UART:
            OnWirelessUart();
            break;
        case ID_INFO_ABOUT:
            OnAbout();
            break;
        default:
            break;
    }
}

void CTerminalDlg::OnSysCommand(unsigned command) {
    if ((command & 0xFFF0) == IDM_ABOUTBOX) {
        OnAbout();
        return;
    }
    Dialog::OnSysCommand(command);
}

// --- connection --------------------------------------------------------------------------------

void CTerminalDlg::OnConnection() {
    if (IsWaitingForPort()) {
        StopWaitingForPort();
    } else if (m_bConnecting) {
        CancelConnect();
    } else if (m_bConnected) {
        Disconnect();
    } else {
        Connect();
    }
}

void CTerminalDlg::Connect() {
    UpdateData(true);
    CPortSettingsDlg settingsDlg(this);
    settingsDlg.m_bTxInterval = m_bTxInterval;
    settingsDlg.m_nTxIntervalMs = m_nTxIntervalMs;
    settingsDlg.m_selection = m_selection;
    if (settingsDlg.DoModal() != IDOK) {
        return;
    }
    m_selection = settingsDlg.m_selection;
    m_bTxInterval = settingsDlg.m_bTxInterval;
    m_nTxIntervalMs = settingsDlg.m_nTxIntervalMs;

    const PortSettings settings = MakePortSettings(m_selection);
    const bool serverSetsLine = CComPort::ServerSetsLine(settings.port);
    ShowStatusRow(settings, serverSetsLine);
    // A network port connects off this thread: the window answers meanwhile, and Cancel ends it.
    const int opened = m_port.BeginOpen(this, settings, [this, settings, serverSetsLine] {
        FinishConnect(settings, serverSetsLine);
    });
    if (opened == CComPort::kOpening) {
        ShowConnecting(true);
        return;
    }
    FinishConnect(settings, serverSetsLine);
}

void CTerminalDlg::ShowConnecting(bool connecting) {
    m_bConnecting = connecting;
    if (connecting) {
        //: In the status row's port field while a network port connects.
        SetDlgItemText(IDC_STATUS_PORT, tr("Connecting…"));
        //: The Connection button while a network port connects: pressing it ends the attempt.
        SetDlgItemText(IDC_CONNECTION, tr("Cancel"));
    } else {
        SetDlgItemText(IDC_STATUS_PORT, tr(kPortClosed));
        SetDlgItemText(IDC_CONNECTION, tr("Connection"));
    }
    if (connecting) {
        setCursor(Qt::BusyCursor);
    } else {
        unsetCursor();
    }
}

void CTerminalDlg::CancelConnect() {
    // Close ends the attempt at once; the port is as if never opened.
    m_port.Close();
    ShowConnecting(false);
}

void CTerminalDlg::FinishConnect(const PortSettings& settings, bool serverSetsLine) {
    if (m_bConnecting) {
        ShowConnecting(false);
    }
    const QString caption = QStringLiteral("COM %1").arg(settings.port);
    if (!m_port.IsOpen()) {
        //: The first line of the box; the reason why follows on the next line.
        MessageBox(this,
                   tr("시리얼 연결에 실패하였습니다.\n") + DescribePortError(m_port.LastError()),
                   caption, MB_ICONERROR);
        return;
    }
    // Read from the port directory once: what to wait for if the device goes, and its name.
    m_portReturn = PortReturn::Of(PortDirectory(), settings.port);
    m_connectedSettings = settings;
    StartConnection();
    // Bytes that arrive while this box is open are shown at once; the link counts as connected
    // only when it has been closed.
    QString connected = tr("시리얼 통신 연결에 성공하였습니다.");
    if (serverSetsLine) {
        //: Under the success line of a raw TCP (tcp://) port's connection.
        connected += u'\n' + tr("The server's configuration sets the line (rate, data bits, "
                                "parity, stop bits); the settings chosen here do not reach the "
                                "device.");
    }
    m_linePanel.SetConnectBoxOpen(true);
    MessageBox(this, connected, caption, MB_ICONEXCLAMATION);
    m_linePanel.SetConnectBoxOpen(false);
    if (!m_port.IsOpen()) {
        return;  // the link was lost while the box was open, and the user has been told
    }
    LogEvent(QStringLiteral("connected COM%1 %2%3")
                 .arg(settings.port)
                 .arg(LogControls::LineSettingsText(settings))
                 .arg(m_bTxInterval ? QStringLiteral(", TX interval %1 ms").arg(m_nTxIntervalMs)
                                    : QString()));
    EnterConnectedState();
}

void CTerminalDlg::StartConnection() {
    ++m_nConnection;
    // The reader first: a network port's server answers line control through it. Before the
    // first byte goes out; a fault is told once the connection is entered.
    m_port.StartReceiveThread();
    m_linePanel.PortOpened();
    ShowConnectedPort();
    SetDlgItemText(IDC_STATUS_TIME, MakeDateTimeText());
}

void CTerminalDlg::EnterConnectedState() {
    m_bConnected = 1;
    EnableDlgItem(IDC_PERIODIC, true);
    EnableDlgItem(IDC_MULTI_DATA, true);
    SetDlgItemText(IDC_CONNECTION, tr("Disconnect"));
    m_linePanel.Connected();
    // The Serial Configuration dialog and the connection's box have left about a megabyte of
    // freed heap between live blocks, which malloc keeps; a flood that may follow now fills the
    // panes' text on top of it. Given back, the window meets it about a megabyte smaller.
    ::malloc_trim(0);
}

QString CTerminalDlg::OpenLineText() const {
    if (!m_bConnected && !m_port.IsOpen()) {
        return QString();
    }
    return QStringLiteral("COM%1 open at %2")
        .arg(m_port.Port())
        .arg(LogControls::LineSettingsText(MakePortSettings(m_selection)));
}

void CTerminalDlg::ShowStatusRow(const PortSettings& settings, bool serverSetsLine) {
    SetDlgItemText(IDC_SETTINGS_PORT, QStringLiteral("COM %1").arg(settings.port));
    // The dialog's choice does not reach the device behind a raw TCP port, and what the
    // server's configuration runs is not known here: the row says so instead of showing values
    // that may be false.
    //: In the status row's rate, data bits, parity and stop bits fields of a raw TCP (tcp://)
    //: port, whose server's configuration sets them. At most about 9 characters: the field holds
    //: "115200".
    const QString byServer = tr("by server");
    SetDlgItemText(IDC_SETTINGS_DATA,
                   serverSetsLine ? byServer : g_dataBitsText[m_selection.dataBitsIndex]);
    SetDlgItemText(IDC_SETTINGS_PARITY,
                   serverSetsLine ? byServer : QString::number(m_selection.parityIndex));
    SetDlgItemText(IDC_SETTINGS_STOP,
                   serverSetsLine ? byServer : g_stopBitsText[m_selection.stopBitsIndex]);
    SetDlgItemText(IDC_SETTINGS_RATE,
                   serverSetsLine ? byServer : g_baudRateText[m_selection.baudIndex]);
    SetDlgItemText(IDC_SETTINGS_INTERVAL,
                   m_bTxInterval ? QString::number(m_nTxIntervalMs) : QStringLiteral("0"));
}

void CTerminalDlg::Disconnect() {
    LogEvent(QStringLiteral("disconnected COM%1").arg(m_port.Port()));
    ReleasePort();
    MessageBox(this, tr("시리얼 통신 해제에 성공하였습니다."), QString(), MB_ICONERROR);
    SetDlgItemText(IDC_CONNECTION, tr("Connection"));
}

LRESULT CTerminalDlg::OnCommLineLost(WPARAM, LPARAM) {
    QString reason = DescribePortError(m_port.LastError());
    if (!m_cutTransmission.isEmpty()) {
        reason += u'\n' + m_cutTransmission;
        m_cutTransmission.clear();
    }
    if (m_linePanel.Menu()->Reconnect() && m_portReturn && m_bConnected && !m_bClosing) {
        WaitForPortBack(reason);
        return 0;
    }
    const QString caption = QStringLiteral("COM %1").arg(m_port.Port());
    // The window is disconnected before the box opens: nothing is sent to the dead port while
    // the user reads it, and Connect works as soon as the device is back.
    LogEvent(QStringLiteral("device gone COM%1: %2").arg(m_port.Port()).arg(reason));
    ReleasePort();
    SetDlgItemText(IDC_CONNECTION, tr("Connection"));
    //: The first line of the box; the reason why follows on the next line.
    MessageBox(this, tr("시리얼 연결이 끊어졌습니다.\n") + reason, caption, MB_ICONERROR);
    return 0;
}

void CTerminalDlg::ReleasePort() {
    SetDlgItemText(IDC_STATUS_PORT, tr(kPortClosed));
    GetDlgItem(IDC_STATUS_PORT)->setToolTip(QString());
    SetDlgItemText(IDC_STATUS_TIME, QString());
    m_bConnected = 0;
    AskWorkersToStop();
    EnableDlgItem(IDC_PERIODIC, false);
    EnableDlgItem(IDC_MULTI_DATA, false);
    UpdateData(false);
    m_linePanel.Disconnected();
    ++m_nConnection;  // a transmission waiting for the line ends
    m_port.Close();
}

// --- reconnect --------------------------------------------------------------------------------

void CTerminalDlg::ShowConnectedPort() {
    SetDlgItemText(IDC_STATUS_PORT, QStringLiteral("COM %1").arg(m_connectedSettings.port));
    // The field shows the design's "COM 5"; what the device is goes beside it, as the port list
    // names it, so that two windows side by side are told apart.
    GetDlgItem(IDC_STATUS_PORT)
        ->setToolTip(m_portReturn ? m_portReturn->LabelOf(m_port.DevicePath()) : QString());
}

bool CTerminalDlg::IsWaitingForPort() const {
    return m_pReconnect != nullptr && m_pReconnect->IsWaiting();
}

void CTerminalDlg::WaitForPortBack(const QString& reason) {
    const int port = m_port.Port();
    LogEvent(QStringLiteral("device gone COM%1: %2; waiting for it").arg(port).arg(reason));
    ReleasePort();
    //: A line of the RX pane: the port's device went away at this time, for this reason.
    WritePortEventToPane(tr("port lost %1: %2")
                             .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")),
                                  QString(reason).replace(u'\n', u' ')));
    //: The status row's port field while the window waits for a lost port's device.
    SetDlgItemText(IDC_STATUS_PORT, tr("Waiting…"));
    //: The status row's spare field while the window waits for a lost port's device. At most
    //: about 15 characters: the field holds "Waiting for XON".
    ShowLineHeld(tr("COM %1 is gone").arg(port));
    SetDlgItemText(IDC_CONNECTION, tr("Disconnect"));
    m_bToldPortAway = false;
    m_pReconnect->Wait(*m_portReturn);
}

void CTerminalDlg::OnPortBack(const QString& device) {
    const int opened =
        m_port.BeginReopen(this, m_connectedSettings, device, [this] { FinishReopen(); });
    if (opened != CComPort::kOpening) {
        FinishReopen();
    }
}

void CTerminalDlg::FinishReopen() {
    if (!m_port.IsOpen()) {
        m_pReconnect->OpenFailed();  // not ready yet (udev, a server still starting)
        return;
    }
    m_pReconnect->Stop();
    ShowLineHeld(QString());
    StartConnection();
    LogEvent(QStringLiteral("port back COM%1 %2")
                 .arg(m_connectedSettings.port)
                 .arg(LogControls::LineSettingsText(m_connectedSettings)));
    //: A line of the RX pane: the lost port's device came back and was opened at this time.
    WritePortEventToPane(
        tr("port back %1").arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz"))));
    EnterConnectedState();
}

void CTerminalDlg::StopWaitingForPort() {
    m_pReconnect->Stop();
    m_port.Close();  // a reopen under way ends with it
    LogEvent(QStringLiteral("disconnected COM%1").arg(m_connectedSettings.port));
    ShowLineHeld(QString());
    SetDlgItemText(IDC_STATUS_PORT, tr(kPortClosed));
    MessageBox(this, tr("시리얼 통신 해제에 성공하였습니다."), QString(), MB_ICONERROR);
    SetDlgItemText(IDC_CONNECTION, tr("Connection"));
}

void CTerminalDlg::WritePortEventToPane(const QString& text) {
    const QByteArray line =
        QByteArray(m_rxView.IsAtLineStart() ? "[" : "\n[") + text.toUtf8() + "]\n";
    WriteToPane(m_rxView, std::string_view(line.constData(), line.size()));
}

// --- other windows -----------------------------------------------------------------------------

void CTerminalDlg::OnAbout() {
    CAboutDlg about(this);
    about.DoModal();
}

void CTerminalDlg::OnWirelessUart() {
    if (m_wirelessLink.RaiseWindow()) {
        return;
    }
    Item<QCheckBox>(IDC_MULTI_DATA)->setChecked(false);
    OnMultiData();
    CWirelessUartDlg* window = m_wirelessLink.OpenWindow();
    if (m_pProfileMenu) {
        m_pProfileMenu->SetWindow(window);
    }
}

LRESULT CTerminalDlg::OnUpdateDataMsg(WPARAM, LPARAM lParam) {
    return UpdateData(lParam != 0);
}

// --- closing -----------------------------------------------------------------------------------

void CTerminalDlg::OnAppExit() {
    EndDialog(IDCANCEL);
}

void CTerminalDlg::done(int result) {
    // A transmission waiting for the line inside this window's event loop ends with it.
    m_bClosing = true;
    Dialog::done(result);
}

void CTerminalDlg::OnClose() {
    m_bClosing = true;
    m_bConnected = 0;
    AskWorkersToStop();
    Dialog::OnClose();
}

void CTerminalDlg::OnDestroy() {
    if (m_pReconnect != nullptr) {
        m_pReconnect->Stop();
    }
    // The log is written out and closed by its writer; the window's destruction waits for it.
    m_logControls.StopLog();
    Dialog::OnDestroy();
    m_bConnected = 0;
    AskWorkersToStop();
    m_linePanel.Disconnected();
    m_port.Close();
}
