// The main window's line control: the Line menu's choices applied to the port (at once while
// connected, and on every connect), the break, the input-line lamps in the status row, and the
// status text that says a transmission is held back by flow control.
//
// A failed line operation is reported in a box with the reason and leaves the connection as it
// is: the user may go on with the line as it runs.

#include <QLineEdit>
#include <QMenuBar>
#include <QTimer>

#include "CTerminalDlg.h"
#include "LineMenu.h"
#include "ModemLamps.h"
#include "platform/MessageBox.h"
#include "platform/SettingsFile.h"
#include "platform/SettingsProblemBox.h"

using namespace platform;

namespace {

// The lamps follow the lines at 10 Hz while connected: a change shows within 100 ms, and a
// TIOCMGET (or the last notification of a network port) ten times a second costs nothing.
constexpr int kModemPollMs = 100;
constexpr int kBreakMs = 250;

}  // namespace

void CTerminalDlg::InitLineControl() {
    // Between "Tools" and "Veltrix info...": in front of the menu bar's last menu.
    QAction* info = MenuBar() != nullptr && !MenuBar()->actions().isEmpty()
                        ? MenuBar()->actions().last()
                        : nullptr;
    m_pLineMenu = new LineMenu(MenuBar(), info, this);
    connect(m_pLineMenu, &LineMenu::FlowControlChosen, this, &CTerminalDlg::OnFlowControlChosen);
    connect(m_pLineMenu, &LineMenu::OutputLineChosen, this, &CTerminalDlg::OnOutputLineChosen);
    connect(m_pLineMenu, &LineMenu::BreakChosen, this, &CTerminalDlg::OnSendBreak);
    connect(m_pLineMenu, &LineMenu::NotKept, this,
            [this] { ReportSettingsProblemOnce(this, SettingsFile()); });
    if (!m_pLineMenu->SettingsProblem().isEmpty()) {
        // Told once the window runs, over it rather than before it shows.
        QTimer::singleShot(0, this, [this] {
            MessageBox(this, m_pLineMenu->SettingsProblem(), QStringLiteral("Warning"),
                       MB_ICONEXCLAMATION);
        });
    }

    m_pModemLamps = new ModemLamps(GetDlgItem(IDC_STATUS_SPARE));
    m_pModemLamps->hide();
    m_pModemTimer = new QTimer(this);
    m_pModemTimer->setInterval(kModemPollMs);
    connect(m_pModemTimer, &QTimer::timeout, this, &CTerminalDlg::UpdateModemLamps);
}

QString CTerminalDlg::ApplyLineControl() {
    // Flow control first: under RTS/CTS the driver owns RTS, which is then left alone.
    // The first fault ends it: a server that does not answer would otherwise keep the window
    // waiting once for every item.
    QStringList faults;
    const LineAbilities abilities = m_port.Abilities();
    auto apply = [&](const QString& what, const LineFault& fault) {
        if (faults.isEmpty() && fault.Failed()) {
            faults.append(QStringLiteral("%1: %2").arg(what, fault.reason));
            faults.append(tr("The rest of the line was left as the device had it."));
        }
    };
    if (abilities.flowControl) {
        apply(tr("Flow control"), m_port.SetFlowControl(m_pLineMenu->Flow()));
    }
    m_appliedFlow = m_pLineMenu->Flow();
    // Opening a port raises DTR and RTS (the kernel does, ser2net does); only a line the user
    // lowered needs a word, so a server without modem lines costs no wait on every connect.
    if (abilities.modemLines && faults.isEmpty() && !m_pLineMenu->Dtr()) {
        apply(QStringLiteral("DTR"), m_port.SetOutputLine(OutputLine::Dtr, false));
    }
    if (abilities.modemLines && faults.isEmpty() && !m_pLineMenu->Rts() &&
        m_pLineMenu->Flow() != FlowControl::RtsCts) {
        apply(QStringLiteral("RTS"), m_port.SetOutputLine(OutputLine::Rts, false));
    }
    return faults.join(u'\n');
}

void CTerminalDlg::StartLineControl() {
    const LineAbilities abilities = m_port.Abilities();
    m_pLineMenu->Connected(abilities);
    if (abilities.modemLines) {
        QWidget* field = GetDlgItem(IDC_STATUS_SPARE);
        m_pModemLamps->setGeometry(field->rect().adjusted(2, 2, -2, -2));
        m_pModemLamps->show();
        UpdateModemLamps();
        m_pModemTimer->start();
    }
}

void CTerminalDlg::StopLineControl() {
    m_pModemTimer->stop();
    m_pModemLamps->hide();
    m_pLineMenu->Disconnected();
    if (m_bBreakOn && m_port.IsOpen()) {
        // Not every driver ends a break when the port closes; the line must not stay in it.
        (void)m_port.SetBreak(false);
    }
    m_bBreakOn = false;
    ShowLineHeld(QString());
}

void CTerminalDlg::ReportLineFault(const QString& faults) {
    if (faults.isEmpty()) {
        return;
    }
    MessageBox(
        this,
        //: Box after a line operation (flow control, DTR, RTS, break) failed; the
        //: reasons follow on lines of their own.
        tr("The line could not be set as chosen; the connection stays as it is.\n%1").arg(faults),
        QStringLiteral("COM %1").arg(m_port.Port()), MB_ICONERROR);
}

void CTerminalDlg::OnFlowControlChosen(FlowControl choice) {
    if (!m_bConnected || !m_port.IsOpen()) {
        return;  // taken at the next connect
    }
    QString faults;
    const bool leavesRtsCts = m_appliedFlow == FlowControl::RtsCts;
    const LineFault fault = m_port.SetFlowControl(choice);
    if (fault.Failed()) {
        faults = tr("Flow control: %1").arg(fault.reason);
    } else if (leavesRtsCts && choice != FlowControl::RtsCts && m_port.Abilities().modemLines) {
        // Leaving RTS/CTS hands RTS back: it goes to the state the menu shows.
        const LineFault rts = m_port.SetOutputLine(OutputLine::Rts, m_pLineMenu->Rts());
        if (rts.Failed()) {
            faults = QStringLiteral("RTS: %1").arg(rts.reason);
        }
    }
    m_appliedFlow = choice;
    ReportLineFault(faults);
}

void CTerminalDlg::OnOutputLineChosen(OutputLine line, bool raised) {
    if (!m_bConnected || !m_port.IsOpen()) {
        return;
    }
    const LineFault fault = m_port.SetOutputLine(line, raised);
    if (fault.Failed()) {
        ReportLineFault(QStringLiteral("%1: %2").arg(
            line == OutputLine::Dtr ? QStringLiteral("DTR") : QStringLiteral("RTS"), fault.reason));
    }
}

void CTerminalDlg::OnSendBreak() {
    if (!m_bConnected || !m_port.IsOpen() || m_bBreakOn) {
        return;
    }
    const LineFault fault = m_port.SetBreak(true);
    if (fault.Failed()) {
        ReportLineFault(tr("Break: %1").arg(fault.reason));
        return;
    }
    // The break ends from the event loop: the window answers during it.
    m_bBreakOn = true;
    m_pLineMenu->SetBreakActive(true);
    const int connection = m_nConnection;
    QTimer::singleShot(kBreakMs, this, [this, connection] {
        if (connection != m_nConnection || !m_bBreakOn) {
            return;  // the port closed meanwhile, which ends the break
        }
        m_bBreakOn = false;
        m_pLineMenu->SetBreakActive(false);
        const LineFault end = m_port.SetBreak(false);
        if (end.Failed()) {
            ReportLineFault(tr("Break: %1").arg(end.reason));
        }
    });
}

void CTerminalDlg::UpdateModemLamps() {
    if (const std::optional<ModemInputs> inputs = m_port.ReadInputs()) {
        m_pModemLamps->SetInputs(*inputs);
    }
}

void CTerminalDlg::ShowLineHeld(const QString& text) {
    // The status row's spare field says it; the lamps, which live in the same field, step aside.
    SetDlgItemText(IDC_STATUS_SPARE, text);
    m_pModemLamps->setVisible(text.isEmpty() && m_pModemTimer->isActive());
}
