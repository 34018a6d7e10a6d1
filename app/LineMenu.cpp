#include "LineMenu.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <optional>
#include <utility>

#include "platform/SettingsFile.h"

namespace {

const char* const kFlowControlKey = "line/flow_control";
const char* const kDtrKey = "line/dtr";
const char* const kRtsKey = "line/rts";
const char* const kReconnectKey = "line/reconnect";

// The position in this table is also the index into m_flowItems and into the names in Build, so
// all three must keep the same order. The loops count to 4 by hand and must change with it.
constexpr FlowControl kFlowOrder[] = {FlowControl::KeepDevice, FlowControl::None,
                                      FlowControl::RtsCts, FlowControl::XonXoff};

// A choice that is not in the table gives 0, the item for KeepDevice.
int IndexOf(FlowControl choice) {
    for (int i = 0; i < 4; ++i) {
        if (kFlowOrder[i] == choice) {
            return i;
        }
    }
    return 0;
}

}  // namespace

// The order matters: Build ticks the items from the members Restore has filled, and UpdateItems
// uses the items Build has made. Nobody can be connected to a signal yet, so Restore leaves its
// complaints in m_settingsProblem to be asked for later.
LineMenu::LineMenu(QMenuBar* bar, QAction* before, QObject* parent) : QObject(parent) {
    Restore();
    Build(bar, before);
    UpdateItems();
}

void LineMenu::Build(QMenuBar* bar, QAction* before) {
    m_menu = new QMenu(tr("Line"), bar);
    m_menu->setToolTipsVisible(true);
    bar->insertMenu(before, m_menu);

    QMenu* flow = m_menu->addMenu(tr("Flow control"));
    flow->setToolTipsVisible(true);
    m_flowGroup = new QActionGroup(flow);
    m_flowGroup->setExclusive(true);
    const QString names[] = {
        //: Flow control: hardware flow control as the serial driver has it, XON/XOFF off.
        tr("Keep device setting"),
        //: Flow control: none at all.
        tr("None"), tr("RTS/CTS"), tr("XON/XOFF")};
    for (int i = 0; i < 4; ++i) {
        m_flowItems[i] = flow->addAction(names[i]);
        m_flowItems[i]->setCheckable(true);
        m_flowGroup->addAction(m_flowItems[i]);
    }
    m_flowItems[IndexOf(m_flow)]->setChecked(true);
    connect(m_flowGroup, &QActionGroup::triggered, this, &LineMenu::OnFlowTriggered);

    //: Menu item: the DTR output line is raised while checked.
    m_dtrItem = m_menu->addAction(tr("DTR"));
    m_dtrItem->setCheckable(true);
    m_dtrItem->setChecked(m_bDtr);
    connect(m_dtrItem, &QAction::triggered, this, [this](bool raised) {
        m_bDtr = raised;
        Keep(kDtrKey, raised);
        emit OutputLineChosen(OutputLine::Dtr, raised);
    });
    //: Menu item: the RTS output line is raised while checked.
    m_rtsItem = m_menu->addAction(tr("RTS"));
    m_rtsItem->setCheckable(true);
    m_rtsItem->setChecked(m_bRts);
    connect(m_rtsItem, &QAction::triggered, this, [this](bool raised) {
        m_bRts = raised;
        Keep(kRtsKey, raised);
        emit OutputLineChosen(OutputLine::Rts, raised);
    });
    m_menu->addSeparator();
    m_breakItem = m_menu->addAction(tr("Send Break"));
    connect(m_breakItem, &QAction::triggered, this, [this] { emit BreakChosen(); });
    m_menu->addSeparator();
    //: Menu item: while checked, a connection whose device goes away (unplugged, reset, a
    //: server that closes) waits for it and opens it again when it is back.
    m_reconnectItem = m_menu->addAction(tr("Reconnect Automatically"));
    m_reconnectItem->setCheckable(true);
    m_reconnectItem->setChecked(m_bReconnect);
    connect(m_reconnectItem, &QAction::triggered, this, [this](bool on) {
        m_bReconnect = on;
        Keep(kReconnectKey, on);
    });
}

void LineMenu::OnFlowTriggered(QAction* action) {
    for (int i = 0; i < 4; ++i) {
        if (m_flowItems[i] == action) {
            m_flow = kFlowOrder[i];
        }
    }
    Keep(kFlowControlKey, FlowControlKey(m_flow));
    UpdateItems();
    emit FlowControlChosen(m_flow);
}

void LineMenu::Restore() {
    // A value that means nothing is told once, and the default stands for it.
    const platform::SettingsFile file;
    QStringList problems;
    const QString flow = file.Value(QLatin1String(kFlowControlKey)).toString();
    if (!flow.isEmpty()) {
        if (const std::optional<FlowControl> choice = FlowControlFromKey(flow)) {
            m_flow = *choice;
        } else {
            //: A key of the settings file holds a value that names no choice.
            problems.append(tr("%1 is \"%2\", not one of keep, none, rtscts or xonxoff.")
                                .arg(QLatin1String(kFlowControlKey), flow));
        }
    }
    const std::pair<const char*, bool*> lines[] = {
        {kDtrKey, &m_bDtr}, {kRtsKey, &m_bRts}, {kReconnectKey, &m_bReconnect}};
    for (const auto& [key, raised] : lines) {
        const QString value = file.Value(QLatin1String(key)).toString();
        if (value == QLatin1String("true") || value == QLatin1String("false")) {
            *raised = value == QLatin1String("true");
        } else if (!value.isEmpty()) {
            problems.append(tr("%1 is \"%2\", not true or false.").arg(QLatin1String(key), value));
        }
    }
    if (!problems.isEmpty()) {
        //: The settings file's name, then one line for each key that means nothing.
        m_settingsProblem =
            tr("In the settings file %1:\n%2\nThe Line menu starts with its defaults for these.")
                .arg(file.Path(), problems.join(u'\n'));
    }
}

void LineMenu::Keep(const char* key, const QVariant& value) {
    // The one line of the choice made, the rest of the file as the user wrote it: each write is
    // the file written out and synced, on this thread.
    if (!platform::SettingsFile::Write(QLatin1String(key), value)) {
        emit NotKept();
    }
}

void LineMenu::Connected(const LineAbilities& abilities) {
    m_bConnected = true;
    m_abilities = abilities;
    UpdateItems();
}

// m_abilities keeps the last port's values, which does no harm because UpdateItems looks at them
// only while m_bConnected is true. The break flag is cleared so that it cannot hold back Send
// Break on the next connection.
void LineMenu::Disconnected() {
    m_bConnected = false;
    m_bBreakActive = false;
    UpdateItems();
}

void LineMenu::SetBreakActive(bool active) {
    m_bBreakActive = active;
    UpdateItems();
}

void LineMenu::ShowFlow(FlowControl inForce) {
    if (inForce == m_flow) {
        return;
    }
    m_flow = inForce;
    m_flowItems[IndexOf(m_flow)]->setChecked(true);
    UpdateItems();
}

void LineMenu::ShowOutputLine(OutputLine line, bool raised) {
    bool& state = line == OutputLine::Dtr ? m_bDtr : m_bRts;
    if (state == raised) {
        return;
    }
    state = raised;
    (line == OutputLine::Dtr ? m_dtrItem : m_rtsItem)->setChecked(raised);
}

void LineMenu::UpdateItems() {
    // Before a connection every choice can be made for the next one; a break needs a line.
    const bool flowOk = !m_bConnected || m_abilities.flowControl;
    const bool modemOk = !m_bConnected || m_abilities.modemLines;
    QString why;
    // When both abilities are lacking, the missing control channel is given as the reason, since
    // it explains the missing modem lines too.
    if (m_bConnected && !m_abilities.flowControl) {
        why = tr("A raw TCP port carries bytes only: it has no control channel for the line.");
    } else if (m_bConnected && !m_abilities.modemLines) {
        why = tr("This device has no modem lines.");
    }
    for (int i = 0; i < 4; ++i) {
        // RTS/CTS needs modem lines as well as flow control. With flowControl true and modemLines
        // false, the other three choices stay enabled and this one is greyed.
        const bool modemItem = kFlowOrder[i] == FlowControl::RtsCts;
        const bool enabled = modemItem ? flowOk && modemOk : flowOk;
        m_flowItems[i]->setEnabled(enabled);
        m_flowItems[i]->setToolTip(enabled ? QString() : why);
    }
    m_dtrItem->setEnabled(modemOk);
    m_dtrItem->setToolTip(modemOk ? QString() : why);
    // Only the item is disabled; m_bRts and its tick stay, so the user's RTS choice is there again
    // once another flow control is picked.
    const bool driverOwnsRts = m_flow == FlowControl::RtsCts;
    m_rtsItem->setEnabled(modemOk && !driverOwnsRts);
    m_rtsItem->setToolTip(!modemOk        ? why
                          : driverOwnsRts ? tr("Under RTS/CTS flow control the driver drives RTS.")
                                          : QString());
    const bool breakOk = m_bConnected && m_abilities.lineBreak && !m_bBreakActive;
    m_breakItem->setEnabled(breakOk);
    m_breakItem->setToolTip(!m_bConnected            ? tr("Connect first.")
                            : !m_abilities.lineBreak ? why
                            : m_bBreakActive         ? tr("A break is being sent.")
                                                     : QString());
}
