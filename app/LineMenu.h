#pragma once
// The main window's "Line" menu: the flow control the port runs (four radio items), the two
// output lines DTR and RTS (checkable: the state they are driven to), and Send Break. It keeps
// the user's choices, in the settings file between runs, and says what the port can do with
// them: items the connected port cannot carry are disabled, with a tool tip that says why. It
// touches no port; the window applies what the menu reports, and once the port has answered it
// sets the items to the state the line is in (ShowFlow, ShowOutputLine), which the next
// connection of this run applies. The settings file keeps what the user chose: a server that
// refused it says nothing of the next one.
//
// Its last item, Reconnect Automatically, says whether a connection whose device goes away
// waits for it to come back (the window's PortReconnect) instead of ending with a box.

#include <QObject>
#include <QVariant>

#include "serial/LineControl.h"

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;

class LineMenu : public QObject {
    Q_OBJECT
public:
    // Adds the menu to bar in front of the menu before, or at the end when before is null.
    LineMenu(QMenuBar* bar, QAction* before, QObject* parent = nullptr);

    FlowControl Flow() const { return m_flow; }
    bool Dtr() const { return m_bDtr; }
    bool Rts() const { return m_bRts; }
    bool Reconnect() const { return m_bReconnect; }
    QMenu* Menu() const { return m_menu; }
    // What was wrong with the menu's keys in the settings file when it was read (the defaults
    // took their place), in words for a box; empty when nothing was.
    const QString& SettingsProblem() const { return m_settingsProblem; }

    // What the port that is now open can do; Disconnected() when none is open.
    void Connected(const LineAbilities& abilities);
    void Disconnected();
    // While a break is on, Send Break waits for it to end.
    void SetBreakActive(bool active);
    // What the line runs after a command that the port refused or left unanswered.
    void ShowFlow(FlowControl inForce);
    void ShowOutputLine(OutputLine line, bool raised);

signals:
    // A choice could not be kept in the settings file (the file cannot be used).
    void NotKept();
    void FlowControlChosen(FlowControl choice);
    void OutputLineChosen(OutputLine line, bool raised);
    void BreakChosen();

private:
    void Build(QMenuBar* bar, QAction* before);
    void Restore();
    void Keep(const char* key, const QVariant& value);
    void UpdateItems();
    void OnFlowTriggered(QAction* action);

    QMenu* m_menu = nullptr;
    QActionGroup* m_flowGroup = nullptr;
    QAction* m_flowItems[4] = {};  // in FlowControl's order
    QAction* m_dtrItem = nullptr;
    QAction* m_rtsItem = nullptr;
    QAction* m_breakItem = nullptr;
    QAction* m_reconnectItem = nullptr;

    FlowControl m_flow = FlowControl::KeepDevice;
    bool m_bDtr = true;  // raised, as Linux raises both on open
    bool m_bRts = true;
    bool m_bReconnect = false;
    bool m_bConnected = false;
    bool m_bBreakActive = false;
    LineAbilities m_abilities;
    QString m_settingsProblem;
};
