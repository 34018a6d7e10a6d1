#pragma once
// The main window's state for tests and benchmarks, under the members' own names:
// CTerminalDlgAccess(dlg).m_txEdit. The window keeps its state private; what a test checks or
// sets behind the window's back goes through here, so that it stands out.

#include "app/CTerminalDlg.h"
#include "wireless/CWirelessUartDlg.h"

class CTerminalDlgAccess {
public:
    explicit CTerminalDlgAccess(CTerminalDlg& dlg)
        : m_bConnected(dlg.m_bConnected),
          m_wirelessLink(dlg.m_wirelessLink),
          m_pWirelessDlg(dlg.m_wirelessLink.Window()),
          m_periodicSending(dlg.m_periodicSending),
          m_multiSending(dlg.m_multiSending),
          m_bTxInterval(dlg.m_bTxInterval),
          m_nTxIntervalMs(dlg.m_nTxIntervalMs),
          m_port(dlg.m_port),
          m_selection(dlg.m_selection),
          m_rxView(dlg.m_rxView),
          m_txView(dlg.m_txView),
          m_list(dlg.m_list),
          m_txEdit(dlg.m_txEdit),
          m_lineFeedEdit(dlg.m_lineFeedEdit),
          m_bPeriodic(dlg.m_bPeriodic),
          m_nRxMode(dlg.m_nRxMode),
          m_nTxMode(dlg.m_nTxMode),
          m_nPeriodMs(dlg.m_nPeriodMs),
          m_bImmediately(dlg.m_bImmediately),
          m_bMultiData(dlg.m_bMultiData),
          m_nMultiIntervalMs(dlg.m_nMultiIntervalMs),
          m_hIcon(dlg.m_hIcon),
          m_linePanel(dlg.m_linePanel),
          m_pLineMenu(dlg.m_linePanel.m_pLineMenu),
          m_pModemLamps(dlg.m_linePanel.m_pModemLamps),
          m_logControls(dlg.m_logControls),
          m_log(dlg.m_logControls.m_log),
          m_logOptions(dlg.m_logControls.m_logOptions),
          m_bConnecting(dlg.m_bConnecting) {}

    std::atomic<int>& m_bConnected;
    WirelessLink& m_wirelessLink;
    // The open Wireless UART window, as the window's link knows it.
    QPointer<CWirelessUartDlg> m_pWirelessDlg;
    SendingWorker& m_periodicSending;
    SendingWorker& m_multiSending;
    int& m_bTxInterval;
    int& m_nTxIntervalMs;
    CComPort& m_port;
    PortSelection& m_selection;
    CTermView& m_rxView;
    CTermView& m_txView;
    CXListCtrl& m_list;
    CHexAsciiEdit& m_txEdit;
    CHexFieldEdit& m_lineFeedEdit;
    std::atomic<int>& m_bPeriodic;
    int& m_nRxMode;
    int& m_nTxMode;
    std::atomic<int>& m_nPeriodMs;
    int& m_bImmediately;
    std::atomic<int>& m_bMultiData;
    std::atomic<int>& m_nMultiIntervalMs;
    QIcon& m_hIcon;
    LinePanel& m_linePanel;
    LineMenu*& m_pLineMenu;
    ModemLamps*& m_pModemLamps;
    LogControls& m_logControls;
    std::unique_ptr<SessionLog>& m_log;
    SessionLog::Options& m_logOptions;
    bool& m_bConnecting;
};
