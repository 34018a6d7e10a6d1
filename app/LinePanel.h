#pragma once
// The main window's side of line control: the Line menu's choices (LineMenu) applied to the port
// (at once while connected, and on every connect), the break, the input-line lamps in the status
// row, and the status text that says a transmission is held back by flow control. It keeps what
// the line runs as the port last said; the menu keeps what the user chose.
//
// A failed line operation is reported in a box with the reason and leaves the connection as it
// is: the user may go on with the line as it runs. Every command is given without a wait (an
// RFC 2217 server answers when it answers, or never); its outcome comes through the event loop,
// and the menu then shows the state the line is in: what was asked, what a refusing server said
// it runs, or the state before when it said nothing. An answer for a connection that has ended
// is dropped. Window thread only.
//
// Its texts are the window's own, under the window's name in the catalogues.

#include <QCoreApplication>
#include <QTimer>
#include <atomic>

#include "serial/LineControl.h"

class CComPort;
class LineMenu;
class ModemLamps;
class QAction;
class QMenuBar;

namespace platform {
class Dialog;
}

class LinePanel {
    Q_DECLARE_TR_FUNCTIONS(CTerminalDlg)
public:
    // window: the boxes' parent, whose spare status field holds the lamps; connected: the
    // window's connected flag; connection: its count of connections, which a late answer of the
    // port is checked against.
    LinePanel(platform::Dialog& window, CComPort& port, const std::atomic<int>& connected,
              const int& connection);

    // The lamps, in the spare status field (hidden until a port with modem lines is connected).
    void CreateLamps();
    // The Line menu on bar in front of before (null: at the end).
    void AddMenu(QMenuBar* bar, QAction* before);
    LineMenu* Menu() const { return m_pLineMenu; }

    // A port has just opened, by the user's Connect or by a reopen: the menu's choices applied
    // to it, one command after the other as each is answered.
    void PortOpened();
    // While the connection's success box is open, a fault is kept and told by Connected.
    void SetConnectBoxOpen(bool open) { m_bConnectBoxOpen = open; }
    // The connected state is entered: the menu's items as the port can carry them, the lamps,
    // and the faults kept meanwhile told.
    void Connected();
    // The port is about to close: the lamps off, the menu as without a port, a break ended.
    void Disconnected();

    // The Line menu's choices.
    void OnFlowControlChosen(FlowControl choice);
    void OnOutputLineChosen(OutputLine line, bool raised);
    void OnSendBreak();
    void UpdateModemLamps();
    // The spare status field: why the line waits, or empty.
    void ShowLineHeld(const QString& text);

private:
    // Tests look at the menu and the lamps through it (tests/app/CTerminalDlgAccess.h).
    friend class CTerminalDlgAccess;

    // The menu's choices applied to the port just opened, from step on; a fault is told in a
    // box.
    enum class LineStep { Flow, Dtr, Rts, Done };
    void ApplyLineControl(LineStep step = LineStep::Flow);
    // The state the output line is in after a command for raised: in the menu and here.
    void ShowOutputLineOutcome(OutputLine line, bool raised, const LineFault& fault);
    void ReportLineFault(const QString& faults);

    platform::Dialog& m_window;
    CComPort& m_port;
    const std::atomic<int>& m_bConnected;
    const int& m_nConnection;
    LineMenu* m_pLineMenu = nullptr;  // a child of the window
    ModemLamps* m_pModemLamps = nullptr;
    // Also the context of the panel's connections, which end with it.
    QTimer m_modemTimer;
    bool m_bBreakOn = false;
    FlowControl m_appliedFlow = FlowControl::KeepDevice;  // the flow control the port runs
    bool m_bDtrRaised = true;  // the output lines as the port last said (opening raises both)
    bool m_bRtsRaised = true;
    bool m_bConnectBoxOpen = false;  // the connection's success box is open
    QString m_deferredLineFaults;    // line faults that came meanwhile, told after it
};
