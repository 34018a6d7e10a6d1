// Connect and Disconnect through the Serial Configuration dialog on a real pseudo-terminal.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>

#include "TerminalFixture.h"
#include "serial/CComPort.h"
#include "serial/PortDirectory.h"
#include "support/FloodServer.h"

using namespace platform;

using TerminalConnectionTest = TerminalFixture;

namespace {

// Reads the six settings fields in a fixed order: port, rate, data bits, parity, stop bits,
// interval. The tests compare the list by position, so a reordered or added id changes what each
// expected row must hold. Parity comes back as its number, not its name: "0" is None. The
// connection's own state, its port and its time, is in other fields and is checked apart from this
// row.
QStringList StatusRow(CTerminalDlg& dlg) {
    QStringList row;
    for (int id : {IDC_SETTINGS_PORT, IDC_SETTINGS_RATE, IDC_SETTINGS_DATA, IDC_SETTINGS_PARITY,
                   IDC_SETTINGS_STOP, IDC_SETTINGS_INTERVAL}) {
        row << dlg.GetDlgItemText(id);
    }
    return row;
}

}  // namespace

// With no adjust function the dialog connects with what it starts with, so the expected row pins
// those first values: 9600 baud, 8 data bits, parity 0, 1 stop bit, no interval.
TEST_F(TerminalConnectionTest, ConnectWithTheDefaultsFillsTheStatusRow) {
    RunConnection(kPort);
    CTerminalDlg& dlg = *m_dlg;
    EXPECT_EQ(StatusRow(dlg), (QStringList{"COM 7", "9600", "8", "0", "1", "0"}));
    EXPECT_EQ(dlg.GetDlgItemText(IDC_STATUS_PORT), QStringLiteral("COM 7"));
    // The time is the moment of connecting, so only its shape can be checked. The day may be
    // padded with a blank or a zero: both " 5일" and "05일" match, while month, hour, minute and
    // second need two digits.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d{4}년\\d{2}월[ \\d]\\d일 \\d{2}시\\d{2}분\\d{2}초$"))
            .match(dlg.GetDlgItemText(IDC_STATUS_TIME))
            .hasMatch())
        << dlg.GetDlgItemText(IDC_STATUS_TIME).toStdString();
    EXPECT_EQ(dlg.GetDlgItemText(IDC_CONNECTION), QStringLiteral("Disconnect"));
    EXPECT_EQ(State().m_bConnected.load(), 1);
    EXPECT_TRUE(dlg.GetDlgItem(IDC_PERIODIC)->isEnabled());
    EXPECT_TRUE(dlg.GetDlgItem(IDC_MULTI_DATA)->isEnabled());
    EXPECT_TRUE(CTerminalDlgAccess(dlg).m_port.IsOpen());
    // A fatal check, since the lines below index the list: with no box recorded, Boxes()[0] would
    // read past its end.
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(m_boxes->Boxes()[0].text, QStringLiteral("시리얼 통신 연결에 성공하였습니다."));
    EXPECT_EQ(m_boxes->Boxes()[0].caption, QStringLiteral("COM 7"));
    EXPECT_EQ(m_boxes->Boxes()[0].icon, MB_ICONEXCLAMATION);
}

TEST_F(TerminalConnectionTest, ChosenSettingsReachTheStatusRow) {
    struct Case {
        // The first four are positions in the dialog's combo boxes, not the values themselves: in
        // the first case baud 11 gives 115200, data 2 gives 7 bits and stop 2 gives 2 stop bits.
        // Only interval is a plain number, in milliseconds.
        int baud, data, parity, stop, interval;
        bool intervalOn;
        QStringList row;
    };
    // The last case sets an interval of 5 but leaves its box unticked, so the row must show "0";
    // the second ticks the box and shows its 20. It also has 5 data bits with 1.5 stop bits, a
    // pair the port accepts.
    const Case cases[] = {
        {11, 2, 2, 2, 0, false, {"COM 7", "115200", "7", "2", "2", "0"}},
        {5, 3, 0, 0, 20, true, {"COM 7", "9600", "8", "0", "1", "20"}},
        {0, 0, 4, 1, 5, false, {"COM 7", "300", "5", "4", "1.5", "0"}},
    };
    for (const Case& c : cases) {
        RunConnection(kPort, [&](CPortSettingsDlg& s) {
            // QComboBox emits activated for a user's choice only, not for setCurrentIndex, so each
            // change handler is called here right after its index is set.
            s.Item<QComboBox>(IDC_BAUD_RATE)->setCurrentIndex(c.baud);
            s.OnSelChangeBaudRate();
            s.Item<QComboBox>(IDC_DATA_BITS)->setCurrentIndex(c.data);
            s.OnSelChangeDataBits();
            s.Item<QComboBox>(IDC_PARITY)->setCurrentIndex(c.parity);
            s.OnSelChangeParity();
            s.Item<QComboBox>(IDC_STOP_BITS)->setCurrentIndex(c.stop);
            s.OnSelChangeStopBits();
            s.Item<QCheckBox>(IDC_TX_INTERVAL)->setChecked(c.intervalOn);
            s.SetDlgItemText(IDC_TX_INTERVAL_MS, QString::number(c.interval));
        });
        EXPECT_EQ(StatusRow(*m_dlg), c.row);
        EXPECT_EQ(State().m_bTxInterval, c.intervalOn ? 1 : 0);
        // The number is kept even when the tick is off: the last case expects the flag 0 and the
        // number 5 together, though its row shows "0".
        EXPECT_EQ(State().m_nTxIntervalMs, c.interval);
        ASSERT_EQ(State().m_bConnected.load(), 1);
        // One button both connects and disconnects, so the port has to be closed before the next
        // case can connect through the dialog again.
        Disconnect();
    }
}

TEST_F(TerminalConnectionTest, CancelChangesNothing) {
    RunConnection(kPort, {}, /*cancel=*/true);
    // -1 means that no port has been chosen yet; a cancelled dialog must not leave its selection
    // behind.
    EXPECT_EQ(State().m_selection.port, -1);
    // Six null strings, one for each field StatusRow reads. QString compares null and empty as
    // equal, so blank fields match.
    EXPECT_EQ(StatusRow(*m_dlg), QStringList(6, QString()));
    EXPECT_EQ(m_dlg->GetDlgItemText(IDC_CONNECTION), QStringLiteral("Connection"));
    EXPECT_EQ(State().m_bConnected.load(), 0);
    EXPECT_TRUE(m_boxes->Boxes().empty());
}

TEST_F(TerminalConnectionTest, APortHeldElsewhereFailsWithTheMessageAndKeepsTheNewSettings) {
    CComPort holder;
    // The order is port, data bits, parity, stop bits, baud rate: the rate comes last, unlike in
    // the status row.
    PortSettings settings{kPort, 8, NOPARITY, ONESTOPBIT, 9600};
    // Open returns 1 on success. Were the port not really held here, the connection below would
    // succeed and the test would prove nothing.
    ASSERT_EQ(holder.Open(m_dlg.get(), settings), 1);
    RunConnection(kPort);
    EXPECT_EQ(State().m_bConnected.load(), 0);
    EXPECT_EQ(m_dlg->GetDlgItemText(IDC_CONNECTION), QStringLiteral("Connection"));
    EXPECT_EQ(m_dlg->GetDlgItemText(IDC_STATUS_PORT), QStringLiteral("Port Closed"));
    // Two fields name the port and differ after a failure: the status field says it is closed,
    // while the settings row already shows the port that was tried.
    EXPECT_EQ(m_dlg->GetDlgItemText(IDC_SETTINGS_PORT), QStringLiteral("COM 7"));
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(m_boxes->Boxes()[0].text,
              QStringLiteral("시리얼 연결에 실패하였습니다.\n다른 프로그램이 장치 %1을(를) "
                             "사용하고 있습니다 (Device or resource busy).")
                  .arg(m_pty.SlavePath()));
    EXPECT_EQ(m_boxes->Boxes()[0].caption, QStringLiteral("COM 7"));
    EXPECT_EQ(m_boxes->Boxes()[0].icon, MB_ICONERROR);
    holder.Close();

    // Freed, the same port connects.
    m_boxes->Clear();
    RunConnection(kPort);
    EXPECT_EQ(State().m_bConnected.load(), 1);
}

// Both cases use port 9, and their order matters: the second removes the port from the map, so a
// case after it would no longer find it. The row holds the settings that were tried, which stay on
// show although the connection failed.
TEST_F(TerminalConnectionTest, AFailedConnectionSaysWhyUnderTheFailureLine) {
    PtyPair ninth;
    m_map->Pin(9, ninth.SlavePath());
    const struct {
        const char* what;
        std::function<void(CPortSettingsDlg&)> adjust;
        QString reason;
        QStringList row;
    } cases[] = {
        {"5 data bits, 2 stop bits",
         [](CPortSettingsDlg& s) {
             // Index 0 is 5 data bits and index 2 below is 2 stop bits. The device refuses this
             // pair when the port is opened, so the dialog accepts the choice and the reason
             // arrives with the failure.
             s.Item<QComboBox>(IDC_DATA_BITS)->setCurrentIndex(0);
             s.OnSelChangeDataBits();
             s.Item<QComboBox>(IDC_STOP_BITS)->setCurrentIndex(2);
             s.OnSelChangeStopBits();
         },
         QStringLiteral("장치가 통신 설정(데이터 비트 5, 패리티 None, 정지 비트 2)을 지원하지 "
                        "않습니다."),
         {"COM 9", "9600", "5", "0", "2", "0"}},
        {"unplugged after it was chosen",
         [&](CPortSettingsDlg& s) {
             // Set back to 8 data bits and 1 stop bit, so that the pair refused in the first case
             // cannot be the reason for this failure.
             s.Item<QComboBox>(IDC_DATA_BITS)->setCurrentIndex(3);
             s.OnSelChangeDataBits();
             s.Item<QComboBox>(IDC_STOP_BITS)->setCurrentIndex(0);
             s.OnSelChangeStopBits();
             // Taken out while the dialog is up: the port could still be chosen but is gone when
             // it is opened. A failed ASSERT here leaves only the lambda, not the test.
             ASSERT_TRUE(PortDirectory::Unpin(m_map->MapDir(), 9, ninth.SlavePath()));
         },
         QStringLiteral("이 컴퓨터에는 COM9 포트가 없습니다."),
         {"COM 9", "9600", "8", "0", "1", "0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorder keeps boxes from one case to the next; without this the second case would
        // count two.
        m_boxes->Clear();
        RunConnection(9, c.adjust);
        EXPECT_EQ(State().m_bConnected.load(), 0);
        EXPECT_EQ(m_dlg->GetDlgItemText(IDC_CONNECTION), QStringLiteral("Connection"));
        EXPECT_EQ(StatusRow(*m_dlg), c.row);
        ASSERT_EQ(m_boxes->Boxes().size(), 1u);
        EXPECT_EQ(m_boxes->Boxes()[0].text,
                  QStringLiteral("시리얼 연결에 실패하였습니다.\n") + c.reason);
        EXPECT_EQ(m_boxes->Boxes()[0].caption, QStringLiteral("COM 9"));
        EXPECT_EQ(m_boxes->Boxes()[0].icon, MB_ICONERROR);
    }
}

TEST_F(TerminalConnectionTest, AVanishedDeviceEndsTheConnectionOnceAsDisconnectWould) {
    ConnectToPty();
    const QStringList row = StatusRow(*m_dlg);
    m_pty.CloseSlave();
    // Shown in the pane before the line drops, so the later check of the same text proves that
    // losing the link neither clears the pane nor adds to it.
    Receive(QByteArray("\x01\x02"));
    ASSERT_TRUE(RxPaneShows(QStringLiteral("01 02 ")));
    // Unticked as on Disconnect (a worker in its pause ends too: the long-pause table of
    // test_TerminalSending.cpp).
    State().m_bPeriodic = 1;

    m_pty.CloseMaster();
    // The loss is noticed in its own time after the master closes, hence the wait. The checks
    // below do not wait again: when the box is recorded, the window must already be in its
    // disconnected state.
    ASSERT_TRUE(testing_support::WaitUntil([&] { return !m_boxes->Boxes().empty(); }));
    // The reason outlives the connection: it can still be read although the port is closed by now.
    EXPECT_TRUE(State().m_port.LastError().kind == PortError::Kind::LinkLost);
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(m_boxes->Boxes()[0].text,
              QStringLiteral("시리얼 연결이 끊어졌습니다.\n장치 %1이(가) 분리되었거나 상대편이 "
                             "회선을 닫았습니다.")
                  .arg(m_pty.SlavePath()));
    EXPECT_EQ(m_boxes->Boxes()[0].caption, QStringLiteral("COM 7"));
    EXPECT_EQ(m_boxes->Boxes()[0].icon, MB_ICONERROR);

    EXPECT_EQ(State().m_rxView.Text(), QStringLiteral("01 02 "));
    EXPECT_EQ(State().m_bConnected.load(), 0);
    EXPECT_FALSE(State().m_port.IsOpen());
    EXPECT_EQ(m_dlg->GetDlgItemText(IDC_CONNECTION), QStringLiteral("Connection"));
    EXPECT_EQ(m_dlg->GetDlgItemText(IDC_STATUS_PORT), QStringLiteral("Port Closed"));
    EXPECT_TRUE(m_dlg->GetDlgItemText(IDC_STATUS_TIME).isEmpty());
    EXPECT_EQ(StatusRow(*m_dlg), row);
    EXPECT_FALSE(m_dlg->GetDlgItem(IDC_PERIODIC)->isEnabled());
    EXPECT_FALSE(m_dlg->GetDlgItem(IDC_MULTI_DATA)->isEnabled());
    EXPECT_FALSE(m_dlg->Item<QCheckBox>(IDC_PERIODIC)->isChecked());
    EXPECT_EQ(State().m_bPeriodic, 0);

    // Told once; and once the device is back, Connect works again.
    QCoreApplication::processEvents();
    // A second notice still in the event queue has been delivered by now and would make this two.
    EXPECT_EQ(m_boxes->Boxes().size(), 1u);
    // A closed pair cannot be opened again, so a new one, pinned as port 8, plays the returned
    // device.
    PtyPair back;
    m_map->Pin(8, back.SlavePath());
    m_boxes->Clear();
    RunConnection(8);
    EXPECT_EQ(State().m_bConnected.load(), 1);
    EXPECT_EQ(m_dlg->GetDlgItemText(IDC_CONNECTION), QStringLiteral("Disconnect"));
}

TEST_F(TerminalConnectionTest, DisconnectClosesThePortAndKeepsTheStatusRow) {
    ConnectToPty();
    const QStringList row = StatusRow(*m_dlg);
    m_dlg->Item<QAbstractButton>(IDC_CONNECTION)->click();
    EXPECT_EQ(State().m_bConnected.load(), 0);
    EXPECT_FALSE(State().m_port.IsOpen());
    EXPECT_EQ(m_dlg->GetDlgItemText(IDC_STATUS_PORT), QStringLiteral("Port Closed"));
    EXPECT_TRUE(m_dlg->GetDlgItemText(IDC_STATUS_TIME).isEmpty());
    EXPECT_EQ(StatusRow(*m_dlg), row);
    EXPECT_EQ(m_dlg->GetDlgItemText(IDC_CONNECTION), QStringLiteral("Connection"));
    EXPECT_FALSE(m_dlg->GetDlgItem(IDC_PERIODIC)->isEnabled());
    // One box in all: ConnectToPty leaves none of its own in the recorder, so this one comes from
    // the disconnect.
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(m_boxes->Boxes()[0].text, QStringLiteral("시리얼 통신 해제에 성공하였습니다."));
    EXPECT_EQ(m_boxes->Boxes()[0].caption, QString());
    EXPECT_EQ(m_boxes->Boxes()[0].icon, MB_ICONERROR);
}

TEST_F(TerminalConnectionTest, ClosingTheWindowWhileConnectedClosesThePort) {
    ConnectToPty();
    m_dlg->close();
    // The window counts as destroyed, but the fixture still owns the object, so its state can be
    // read below.
    EXPECT_TRUE(m_dlg->IsDestroyed());
    EXPECT_EQ(State().m_bConnected.load(), 0);
    EXPECT_FALSE(State().m_port.IsOpen());
    // The port is free again for anyone.
    CComPort other;
    PortSettings settings{kPort, 8, NOPARITY, ONESTOPBIT, 9600};
    // A port held elsewhere fails to open, as the busy-port test shows, so a 1 here proves that
    // the window let go of it.
    EXPECT_EQ(other.Open(nullptr, settings), 1);
    other.Close();
}

TEST_F(TerminalConnectionTest, SerialDialogPreselectsTheLastPortAndReadsItsNumber) {
    // With ports 3, 7 and 12 in the map, the one wanted is neither the first nor the fixture's
    // usual one, and its number has two digits. A preselection by list position, or a number cut
    // to one digit, would not give 12.
    PtyPair third, twelfth;
    m_map->Pin(3, third.SlavePath());
    m_map->Pin(12, twelfth.SlavePath());
    RunConnection(12);
    EXPECT_EQ(State().m_selection.port, 12);
    Disconnect();
    int preselected = -1;
    // Has to be in place before the click: the dialog is modal, so click() returns only after the
    // dialog ends, which EndDialog does from inside this callback.
    const QPointer<QObject> watcher = testing_support::WhenModalShown([&](QWidget* modal) {
        auto* s = qobject_cast<CPortSettingsDlg*>(modal);
        preselected = s->m_selection.port;
        EXPECT_TRUE(s->Item<QComboBox>(IDC_PORT)->currentText().startsWith(u"COM12 \u2014 pts/"));
        EXPECT_EQ(s->Item<QComboBox>(IDC_PORT)
                      ->itemData(s->Item<QComboBox>(IDC_PORT)->currentIndex(), Qt::ToolTipRole)
                      .toString(),
                  twelfth.SlavePath());
        s->EndDialog(IDCANCEL);
    });
    m_dlg->Item<QAbstractButton>(IDC_CONNECTION)->click();
    // QPointer turns null if the watcher has already deleted itself, and deleting null does
    // nothing.
    delete watcher.data();
    // Still -1 if the dialog never came up, so this also proves that the callback ran.
    EXPECT_EQ(preselected, 12);
}

TEST_F(TerminalConnectionTest, ARawTcpPortShowsThatTheServerSetsTheLine) {
    // A raw port whose server takes the connection and sends nothing.
    FloodServer server({FloodServer::Answers::Nothing, FloodServer::Flood::Nothing, true});
    m_map->Pin(8, server.RawUrl());
    const QString byServer = QStringLiteral("by server");
    RunConnection(8, [](CPortSettingsDlg& s) {
        // 300 baud and 2 stop bits differ from the defaults, so they are recognisable when the row
        // of the next connection shows them.
        s.Item<QComboBox>(IDC_BAUD_RATE)->setCurrentIndex(0);
        s.OnSelChangeBaudRate();
        s.Item<QComboBox>(IDC_STOP_BITS)->setCurrentIndex(2);
        s.OnSelChangeStopBits();
    });
    ASSERT_EQ(State().m_bConnected.load(), 1);
    // The interval stays a number because the program itself keeps it; the four line settings give
    // way to the server's.
    EXPECT_EQ(StatusRow(*m_dlg),
              (QStringList{"COM 8", byServer, byServer, byServer, byServer, "0"}));
    // The words are wider than the numbers these fields usually hold, so the drawn text must fit
    // the field with 4 pixels to spare.
    for (int id : {IDC_SETTINGS_RATE, IDC_SETTINGS_DATA, IDC_SETTINGS_PARITY, IDC_SETTINGS_STOP}) {
        const auto* field = m_dlg->Item<QLineEdit>(id);
        EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()),
                  field->contentsRect().width() - 4)
            << "field " << id;
    }
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(m_boxes->Boxes()[0].text,
              QStringLiteral("시리얼 통신 연결에 성공하였습니다.\nThe server's configuration sets "
                             "the line (rate, data bits, parity, stop bits); the settings chosen "
                             "here do not reach the device."));
    Disconnect();

    // A port whose line the dialog sets shows the settings again.
    m_boxes->Clear();
    RunConnection(kPort);
    // The 300 and the 2 were chosen for the raw port: they never reached that device but stayed in
    // the selection, and apply here without being set again.
    EXPECT_EQ(StatusRow(*m_dlg), (QStringList{"COM 7", "300", "8", "0", "2", "0"}));
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(m_boxes->Boxes()[0].text, QStringLiteral("시리얼 통신 연결에 성공하였습니다."));
}

TEST_F(TerminalConnectionTest, AServerThatFloodsRequestsAndReadsNoAnswerEndsTheLinkWithThatReason) {
    // It answers the opening, then floods telnet negotiation requests and reads nothing more.
    FloodServer server({FloodServer::Answers::Everything, FloodServer::Flood::Requests, false});
    m_map->Pin(8, server.Rfc2217Url());
    // No check for a connected state follows, because the flood may already have ended the link.
    RunConnection(8);
    // Waits for both signs: the first box is the connection's success and the second tells of the
    // loss. The limit is long because the link ends only after the server has left answers unread.
    ASSERT_TRUE(testing_support::WaitUntil(
        [&] { return State().m_bConnected.load() == 0 && m_boxes->Boxes().size() >= 2; },
        std::chrono::seconds(10)));
    ASSERT_EQ(m_boxes->Boxes().size(), 2u);
    EXPECT_EQ(m_boxes->Boxes()[1].text,
              QStringLiteral("시리얼 연결이 끊어졌습니다.\nThe server %1 sends telnet negotiation "
                             "requests but does not read the answers.")
                  .arg(server.Rfc2217Url()));
    EXPECT_FALSE(State().m_port.IsOpen());
}
