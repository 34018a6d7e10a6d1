// The window's side of line control (LinePanel.h).

#include "LinePanel.h"

#include <QLineEdit>
#include <QTimer>
#include <functional>
#include <utility>

#include "LineMenu.h"
#include "ModemLamps.h"
#include "platform/Dialog.h"
#include "platform/MessageBox.h"
#include "platform/SettingsFile.h"
#include "platform/SettingsProblemBox.h"
#include "res/resource.h"
#include "serial/CComPort.h"

using namespace platform;

namespace {

// The lamps follow the lines at 10 Hz while connected: a change shows within 100 ms, and a
// TIOCMGET (or the last notification of a network port) ten times a second costs nothing.
constexpr int kModemPollMs = 100;
constexpr int kBreakMs = 250;

}  // namespace

LinePanel::LinePanel(Dialog& window, CComPort& port, const std::atomic<int>& connected,
                     const int& connection)
    : m_window(window), m_port(port), m_bConnected(connected), m_nConnection(connection) {
    m_modemTimer.setInterval(kModemPollMs);
    QObject::connect(&m_modemTimer, &QTimer::timeout, [this] { UpdateModemLamps(); });
}

void LinePanel::CreateLamps() {
    m_pModemLamps = new ModemLamps(m_window.GetDlgItem(IDC_STATUS_SPARE));
    m_pModemLamps->hide();
}

void LinePanel::AddMenu(QMenuBar* bar, QAction* before) {
    m_pLineMenu = new LineMenu(bar, before, &m_window);
    QObject* context = &m_modemTimer;
    QObject::connect(m_pLineMenu, &LineMenu::FlowControlChosen, context,
                     [this](FlowControl choice) { OnFlowControlChosen(choice); });
    QObject::connect(m_pLineMenu, &LineMenu::OutputLineChosen, context,
                     [this](OutputLine line, bool raised) { OnOutputLineChosen(line, raised); });
    QObject::connect(m_pLineMenu, &LineMenu::BreakChosen, context, [this] { OnSendBreak(); });
    QObject::connect(m_pLineMenu, &LineMenu::NotKept, context,
                     [this] { ReportSettingsProblemOnce(&m_window, SettingsFile()); });
    if (!m_pLineMenu->SettingsProblem().isEmpty()) {
        // Told once the window runs, over it rather than before it shows.
        QTimer::singleShot(0, context, [this] {
            MessageBox(&m_window, m_pLineMenu->SettingsProblem(), QStringLiteral("Warning"),
                       MB_ICONEXCLAMATION);
        });
    }
}

void LinePanel::PortOpened() {
    m_appliedFlow = FlowControl::KeepDevice;
    m_bDtrRaised = true;
    m_bRtsRaised = true;
    ApplyLineControl();
}

void LinePanel::ApplyLineControl(LineStep step) {
    // Flow control first: under RTS/CTS the driver owns RTS, which is then left alone. One
    // command at a time, each once the one before has been answered: the first fault ends it,
    // and the rest of the line stays as the device had it.
    const LineAbilities abilities = m_port.Abilities();
    const int connection = m_nConnection;
    auto then = [this, connection](LineStep next, const QString& what,
                                   std::function<void(const LineFault&)> shown) {
        return [this, connection, next, what, shown](const LineFault& fault) {
            if (connection != m_nConnection) {
                return;
            }
            shown(fault);
            if (!fault.Failed()) {
                ApplyLineControl(next);
                return;
            }
            ReportLineFault(
                QStringLiteral("%1: %2\n%3")
                    .arg(what, fault.reason,
                         tr("The other line settings were left as the device had them.")));
        };
    };
    // Opening a port raises DTR and RTS (the kernel does, ser2net does); only a line the user
    // lowered needs a word, so a server without modem lines costs no command on every connect.
    switch (step) {
        case LineStep::Flow:
            if (abilities.flowControl) {
                const FlowControl flow = m_pLineMenu->Flow();
                m_port.SetFlowControl(
                    flow, then(LineStep::Dtr, tr("Flow control"), [this, flow](const LineFault& f) {
                        // What the device had is what a refusal leaves, unless it said.
                        m_appliedFlow =
                            f.Failed() ? f.flow.value_or(FlowControl::KeepDevice) : flow;
                        m_pLineMenu->ShowFlow(m_appliedFlow);
                    }));
                return;
            }
            m_appliedFlow = m_pLineMenu->Flow();
            [[fallthrough]];
        case LineStep::Dtr:
            if (abilities.modemLines && !m_pLineMenu->Dtr()) {
                m_port.SetOutputLine(
                    OutputLine::Dtr, false,
                    then(LineStep::Rts, QStringLiteral("DTR"), [this](const LineFault& f) {
                        ShowOutputLineOutcome(OutputLine::Dtr, false, f);
                    }));
                return;
            }
            [[fallthrough]];
        case LineStep::Rts:
            if (abilities.modemLines && !m_pLineMenu->Rts() &&
                m_pLineMenu->Flow() != FlowControl::RtsCts) {
                m_port.SetOutputLine(
                    OutputLine::Rts, false,
                    then(LineStep::Done, QStringLiteral("RTS"), [this](const LineFault& f) {
                        ShowOutputLineOutcome(OutputLine::Rts, false, f);
                    }));
                return;
            }
            [[fallthrough]];
        case LineStep::Done:
            break;
    }
}

void LinePanel::ShowOutputLineOutcome(OutputLine line, bool raised, const LineFault& fault) {
    bool& state = line == OutputLine::Dtr ? m_bDtrRaised : m_bRtsRaised;
    // A refusal that said nothing, or no answer, leaves the line as it was before.
    state = fault.Failed() ? fault.raised.value_or(state) : raised;
    m_pLineMenu->ShowOutputLine(line, state);
}

void LinePanel::Connected() {
    const LineAbilities abilities = m_port.Abilities();
    m_pLineMenu->Connected(abilities);
    if (abilities.modemLines) {
        QWidget* field = m_window.GetDlgItem(IDC_STATUS_SPARE);
        m_pModemLamps->setGeometry(field->rect().adjusted(2, 2, -2, -2));
        m_pModemLamps->show();
        UpdateModemLamps();
        m_modemTimer.start();
    }
    ReportLineFault(std::exchange(m_deferredLineFaults, QString()));
}

void LinePanel::Disconnected() {
    m_modemTimer.stop();
    m_pModemLamps->hide();
    m_pLineMenu->Disconnected();
    if (m_bBreakOn && m_port.IsOpen()) {
        // Not every driver ends a break when the port closes; the line must not stay in it. (A
        // network port's server closes the device with the connection, which ends it there.)
        m_port.SetBreak(false, {});
    }
    m_bBreakOn = false;
    m_deferredLineFaults.clear();
    ShowLineHeld(QString());
}

void LinePanel::ReportLineFault(const QString& faults) {
    if (faults.isEmpty()) {
        return;
    }
    if (m_bConnectBoxOpen) {
        // Told after the connection's own box, not over it.
        m_deferredLineFaults = faults;
        return;
    }
    MessageBox(&m_window,
               //: Box after a line operation (flow control, DTR, RTS, break) failed; the
               //: reasons follow on lines of their own.
               tr("The line could not be set as chosen; the port stays connected.\n%1").arg(faults),
               QStringLiteral("COM %1").arg(m_port.Port()), MB_ICONERROR);
}

void LinePanel::OnFlowControlChosen(FlowControl choice) {
    if (!m_bConnected || !m_port.IsOpen()) {
        return;  // taken at the next connect
    }
    const int connection = m_nConnection;
    m_port.SetFlowControl(choice, [this, connection, choice](const LineFault& fault) {
        if (connection != m_nConnection) {
            return;
        }
        if (fault.Failed()) {
            m_appliedFlow = fault.flow.value_or(m_appliedFlow);
            m_pLineMenu->ShowFlow(m_appliedFlow);
            ReportLineFault(tr("Flow control: %1").arg(fault.reason));
            return;
        }
        const bool leavesRtsCts = m_appliedFlow == FlowControl::RtsCts;
        m_appliedFlow = choice;
        if (leavesRtsCts && choice != FlowControl::RtsCts && m_port.Abilities().modemLines) {
            // Leaving RTS/CTS hands RTS back: it goes to the state the menu shows.
            OnOutputLineChosen(OutputLine::Rts, m_pLineMenu->Rts());
        }
    });
}

void LinePanel::OnOutputLineChosen(OutputLine line, bool raised) {
    if (!m_bConnected || !m_port.IsOpen()) {
        return;
    }
    const int connection = m_nConnection;
    m_port.SetOutputLine(line, raised, [this, connection, line, raised](const LineFault& fault) {
        if (connection != m_nConnection) {
            return;
        }
        ShowOutputLineOutcome(line, raised, fault);
        if (fault.Failed()) {
            ReportLineFault(QStringLiteral("%1: %2").arg(
                line == OutputLine::Dtr ? QStringLiteral("DTR") : QStringLiteral("RTS"),
                fault.reason));
        }
    });
}

void LinePanel::OnSendBreak() {
    if (!m_bConnected || !m_port.IsOpen() || m_bBreakOn) {
        return;
    }
    // Send Break waits from now on, also while the port has not answered yet.
    m_bBreakOn = true;
    m_pLineMenu->SetBreakActive(true);
    const int connection = m_nConnection;
    m_port.SetBreak(true, [this, connection](const LineFault& fault) {
        if (connection != m_nConnection || !m_bBreakOn) {
            return;
        }
        if (fault.Failed()) {
            m_bBreakOn = false;
            m_pLineMenu->SetBreakActive(false);
            ReportLineFault(tr("Break: %1").arg(fault.reason));
            return;
        }
        // The break ends from the event loop: the window answers during it.
        QTimer::singleShot(kBreakMs, &m_modemTimer, [this, connection] {
            if (connection != m_nConnection || !m_bBreakOn) {
                return;  // the port closed meanwhile, which ends the break
            }
            m_bBreakOn = false;
            m_pLineMenu->SetBreakActive(false);
            m_port.SetBreak(false, [this, connection](const LineFault& end) {
                if (connection == m_nConnection && end.Failed()) {
                    ReportLineFault(tr("Break: %1").arg(end.reason));
                }
            });
        });
    });
}

void LinePanel::UpdateModemLamps() {
    if (const std::optional<ModemInputs> inputs = m_port.ReadInputs()) {
        m_pModemLamps->SetInputs(*inputs);
    }
}

void LinePanel::ShowLineHeld(const QString& text) {
    // The status row's spare field says it; the lamps, which live in the same field, step aside.
    m_window.SetDlgItemText(IDC_STATUS_SPARE, text);
    m_pModemLamps->setVisible(text.isEmpty() && m_modemTimer.isActive());
}
