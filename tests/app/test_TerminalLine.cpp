// The Line menu of the main window on a real pseudo-terminal: where it sits and what it holds,
// the choices kept in the settings file and applied at connect and at once, the items a device
// without modem lines cannot carry, and a transmission held back by XOFF: the window answers
// meanwhile and says so, nothing is lost, STOP (SEND's own for a single transmission, the
// list's) and Disconnect end it. The termios side is in tests/serial
// (test_CComPortLineControl.cpp); a stalled line without flow control is in
// test_TerminalTransmit.cpp.

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <QAccessible>
#include <QActionGroup>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "MultiDataFixture.h"
#include "app/LineMenu.h"
#include "app/ModemLamps.h"
#include "platform/MenuItemAccessible.h"
#include "platform/SettingsFile.h"
#include "support/EventLoopLateness.h"
#include "support/Rfc2217RecordingServer.h"

using namespace platform;
using namespace std::chrono_literals;
using testing_support::WaitUntil;

namespace {

using Clock = std::chrono::steady_clock;

// Triggers the Line menu's actions by their text and looks for the effect where it must arrive: in
// the terminal settings of the device, in the settings file, or among the commands a recording RFC
// 2217 server received. FlowDevice plays the far end on its own thread, so that it can hold and
// release the line while the window's thread is inside a send. A choice made before connecting is
// applied at connect and one made afterwards at once, so the order of trigger and connect decides
// what a test covers. XON and XOFF are sent as ordinary bytes in the data stream.
constexpr char kXon = 0x11;
constexpr char kXoff = 0x13;

// The device end: reads everything, sends XOFF once xoffAfter bytes have come and XON holdFor
// later (never, when holdFor is zero).
class FlowDevice {
public:
    FlowDevice(PtyPair& pty, qsizetype xoffAfter, std::chrono::milliseconds holdFor)
        : m_pty(pty), m_xoffAfter(xoffAfter), m_holdFor(holdFor), m_thread([this] { Loop(); }) {}
    // Loop looks at the flag between reads, so the join lasts no longer than the pass in progress.
    // It must finish before the members go, since the thread uses them.
    ~FlowDevice() {
        m_bStop = true;
        m_thread.join();
    }
    // The copy is taken under the lock, so the caller has a fixed snapshot while the thread goes
    // on appending.
    QByteArray Bytes() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_bytes;
    }
    // Bytes that came while the line was held (after the XOFF had been read by the far side's
    // line discipline, which the test cannot see: after the bytes queued before it drained).
    bool XonSent() const { return m_bXonSent; }

private:
    // Each pass reads what has come, then decides on the XOFF, then on the XON. It keeps reading
    // while the line is held, so bytes already under way when the XOFF went out are still
    // collected.
    void Loop() {
        Clock::time_point xoffAt{};
        while (!m_bStop) {
            // Small reads, so that the XOFF goes out close to its byte count: after a 64 KiB
            // read the rest of the transmission could already sit in the pty's buffers (about
            // 68 KiB), and the line would never be held.
            const QByteArray got = m_pty.ReadExactly(4096, 10);
            qsizetype count;
            {
                // Held just for the append and the count; the writes below happen outside it, so
                // Bytes() does not wait for the pseudo-terminal.
                std::lock_guard<std::mutex> lock(m_mutex);
                m_bytes += got;
                count = m_bytes.size();
            }
            // The count is compared after a whole read, so the XOFF goes out at or somewhat after
            // the limit: with a limit of 50, a read that brings the total from 48 to 60 triggers
            // it at 60.
            if (!m_bXoffSent && count >= m_xoffAfter) {
                m_pty.WriteAll(&kXoff, size_t{1});
                m_bXoffSent = true;
                xoffAt = Clock::now();
            }
            // The hold is measured from the XOFF, and xoffAt means nothing before that, hence the
            // first test. The time is looked at once a pass, so the hold lasts holdFor or a little
            // longer, not less.
            if (m_bXoffSent && !m_bXonSent && m_holdFor.count() > 0 &&
                Clock::now() - xoffAt >= m_holdFor) {
                m_pty.WriteAll(&kXon, size_t{1});
                m_bXonSent = true;
            }
        }
    }

    PtyPair& m_pty;
    const qsizetype m_xoffAfter;
    const std::chrono::milliseconds m_holdFor;
    std::mutex m_mutex;
    QByteArray m_bytes;
    std::atomic<bool> m_bStop{false};
    // A plain bool is enough, as just the thread touches it. The XON flag is read by the test as
    // well and is therefore atomic.
    bool m_bXoffSent = false;
    std::atomic<bool> m_bXonSent{false};
    // Declared last so that it starts last: members are initialised in the order of declaration,
    // and Loop uses those above from its first pass.
    std::thread m_thread;
};

class TerminalLineTest : public MultiDataFixture {
protected:
    // Looked up at each call, because a test that replaces the main window gets a new menu with
    // it.
    LineMenu& Line() { return *State().m_pLineMenu; }
    // Searches the menu and one level of submenus, in order, for the exact text, so "RTS" does not
    // find "RTS/CTS". A missing item is recorded as a failure and gives null.
    QAction* Item(const QString& text) {
        for (QAction* action : Line().Menu()->actions()) {
            if (action->text() == text) {
                return action;
            }
            if (action->menu() != nullptr) {
                for (QAction* inner : action->menu()->actions()) {
                    if (inner->text() == text) {
                        return inner;
                    }
                }
            }
        }
        ADD_FAILURE() << "no item " << text.toStdString();
        return nullptr;
    }
    // Opens the device a second time by its path. Terminal settings belong to the device and not
    // to a descriptor, so this sees what the program set on its own. O_NOCTTY keeps the terminal
    // from becoming the test's controlling one.
    termios DeviceTermios() {
        const int probe = ::open(QFile::encodeName(m_pty.SlavePath()).constData(),
                                 O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        termios tio{};
        EXPECT_GE(probe, 0);
        EXPECT_EQ(::tcgetattr(probe, &tio), 0);
        ::close(probe);
        return tio;
    }
    QString SpareField() { return m_dlg->GetDlgItemText(IDC_STATUS_SPARE); }
};

TEST_F(TerminalLineTest, TheLineMenuSitsBetweenToolsAndInfoWithItsItemsAndDefaults) {
    const QList<QAction*> bar = m_dlg->MenuBar()->actions();
    ASSERT_EQ(bar.size(), 4);
    EXPECT_EQ(bar[1]->text(), QStringLiteral("Tools"));
    EXPECT_EQ(bar[2]->text(), QStringLiteral("Line"));
    EXPECT_EQ(bar[3]->text(), QStringLiteral("Veltrix info..."));

    const QStringList flow = {QStringLiteral("Keep device setting"), QStringLiteral("None"),
                              QStringLiteral("RTS/CTS"), QStringLiteral("XON/XOFF")};
    for (const QString& text : flow) {
        QAction* item = Item(text);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isCheckable());
        // Without a settings file entry the first choice holds, which leaves the flow control as
        // the device has it.
        EXPECT_EQ(item->isChecked(), text == flow[0]) << text.toStdString();
        EXPECT_TRUE(item->actionGroup() != nullptr && item->actionGroup()->isExclusive());
        EXPECT_TRUE(item->isEnabled());
    }
    for (const char* line : {"DTR", "RTS"}) {
        QAction* item = Item(QString::fromLatin1(line));
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isCheckable() && item->isChecked()) << line;
        EXPECT_TRUE(item->isEnabled()) << "chosen for the next connection";
    }
    // A break needs a line.
    EXPECT_FALSE(Item(QStringLiteral("Send Break"))->isEnabled());
}

TEST_F(TerminalLineTest, ChoicesAreKeptInTheSettingsFileAndComeBackInTheNextWindow) {
    Item(QStringLiteral("XON/XOFF"))->trigger();
    Item(QStringLiteral("DTR"))->trigger();
    {
        const QSettings file(SettingsFilePath(), QSettings::IniFormat);
        EXPECT_EQ(file.value(QStringLiteral("line/flow_control")).toString(),
                  QStringLiteral("xonxoff"));
        EXPECT_EQ(file.value(QStringLiteral("line/dtr")).toBool(), false);
        // Each choice writes its own key only: RTS, never chosen, keeps its default unwritten.
        EXPECT_FALSE(file.contains(QStringLiteral("line/rts")));
    }
    m_dlg->DestroyWindow();
    m_dlg = std::make_unique<CTerminalDlg>();
    ASSERT_TRUE(m_dlg->Create());
    EXPECT_EQ(Line().Flow(), FlowControl::XonXoff);
    EXPECT_TRUE(Item(QStringLiteral("XON/XOFF"))->isChecked());
    EXPECT_FALSE(Item(QStringLiteral("Keep device setting"))->isChecked());
    EXPECT_FALSE(Item(QStringLiteral("DTR"))->isChecked());
    EXPECT_TRUE(Item(QStringLiteral("RTS"))->isChecked());
}

TEST_F(TerminalLineTest, TheUsersFileKeepsItsLinesAndAValueThatMeansNothingIsTold) {
    // The window is ended before the file is replaced, so that the next one starts from the text
    // written here.
    m_dlg->DestroyWindow();
    {
        QFile file(SettingsFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Two values that mean nothing and one that is valid, to show that they are judged one by
        // one: the bad ones are named together in a single box, the good one is used.
        file.write("; my lab's settings\n[line]\nflow_control=hardware\ndtr=maybe\nrts=false\n");
    }
    m_boxes->Clear();
    m_dlg = std::make_unique<CTerminalDlg>();
    ASSERT_TRUE(m_dlg->Create());
    // The box may appear after Create has returned, so the event loop has to run before it can be
    // counted.
    ASSERT_TRUE(WaitUntil([&] { return !m_boxes->Boxes().empty(); }, 2s));
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    const QString text = m_boxes->Boxes()[0].text;
    for (const QString& part :
         {SettingsFilePath(), QStringLiteral("line/flow_control is \"hardware\""),
          QStringLiteral("line/dtr is \"maybe\"")}) {
        EXPECT_TRUE(text.contains(part)) << text.toStdString();
    }
    EXPECT_FALSE(text.contains(QStringLiteral("line/rts"))) << text.toStdString();
    // A value that means nothing falls back to its default, here keeping the device's setting and
    // DTR raised, while rts=false from the same file still counts.
    EXPECT_EQ(Line().Flow(), FlowControl::KeepDevice);
    EXPECT_TRUE(Line().Dtr());
    EXPECT_FALSE(Line().Rts());
    // A choice changes its own line and leaves the user's comment.
    Item(QStringLiteral("None"))->trigger();
    QFile file(SettingsFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray kept = file.readAll();
    EXPECT_TRUE(kept.startsWith("; my lab's settings\n")) << kept.toStdString();
    EXPECT_TRUE(kept.contains("flow_control=none")) << kept.toStdString();
}

TEST_F(TerminalLineTest, RtsCtsHandsRtsToTheDriver) {
    Item(QStringLiteral("RTS/CTS"))->trigger();
    // Under RTS/CTS the driver moves RTS by itself, so a manual state would have no meaning. The
    // item is disabled and its tooltip gives the reason, even before a connection.
    EXPECT_FALSE(Item(QStringLiteral("RTS"))->isEnabled());
    EXPECT_FALSE(Item(QStringLiteral("RTS"))->toolTip().isEmpty());
    Item(QStringLiteral("None"))->trigger();
    EXPECT_TRUE(Item(QStringLiteral("RTS"))->isEnabled());
}

TEST_F(TerminalLineTest, OnAPseudoTerminalTheModemItemsAreDisabledAndSaySo) {
    ConnectToPty();
    const QString none = QStringLiteral("This device has no modem lines.");
    for (const char* text : {"DTR", "RTS", "RTS/CTS", "Send Break"}) {
        QAction* item = Item(QString::fromLatin1(text));
        EXPECT_FALSE(item->isEnabled()) << text;
        EXPECT_EQ(item->toolTip(), none) << text;
    }
    // These need no modem lines: XON and XOFF travel among the data bytes, so a pseudo-terminal
    // can carry them.
    for (const char* text : {"Keep device setting", "None", "XON/XOFF"}) {
        EXPECT_TRUE(Item(QString::fromLatin1(text))->isEnabled()) << text;
    }
    EXPECT_FALSE(State().m_pModemLamps->isVisible());
    EXPECT_EQ(SpareField(), QString());
    EXPECT_TRUE(m_boxes->Boxes().empty());
    Disconnect();
    // With no device there is nothing to rule the item out, and it can be chosen for the next
    // connection again.
    EXPECT_TRUE(Item(QStringLiteral("DTR"))->isEnabled());
}

TEST_F(TerminalLineTest, AScreenReaderHearsEachItemsKindStateAndWhyItIsDisabled) {
    ConnectToPty();
    struct Case {
        const char* text;
        QAccessible::Role role;
        bool checked;
        bool enabled;
    };
    // Checked and enabled are independent: DTR and RTS stay checked while disabled, so the reader
    // still hears the state chosen for a later connection.
    const Case cases[] = {{"Keep device setting", QAccessible::RadioButton, true, true},
                          {"None", QAccessible::RadioButton, false, true},
                          {"RTS/CTS", QAccessible::RadioButton, false, false},
                          {"XON/XOFF", QAccessible::RadioButton, false, true},
                          {"DTR", QAccessible::CheckBox, true, false},
                          {"RTS", QAccessible::CheckBox, true, false},
                          {"Send Break", QAccessible::MenuItem, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QAction* item = Item(QString::fromLatin1(c.text));
        // The accessible item is looked up through the menu that owns the action, which for an
        // entry of a submenu is that submenu and not the Line menu.
        auto* menu = qobject_cast<QMenu*>(item->parent());
        ASSERT_NE(menu, nullptr);
        QAccessibleInterface* iface = MenuItemAccessible::Of(menu, item);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), c.role);
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromLatin1(c.text));
        // The state members are one-bit fields, so they are turned into bool before the
        // comparison.
        EXPECT_EQ(bool(iface->state().checked), c.checked);
        EXPECT_EQ(bool(iface->state().disabled), !c.enabled);
        EXPECT_EQ(iface->text(QAccessible::Description),
                  c.enabled ? QString() : QStringLiteral("This device has no modem lines."));
    }
}

TEST_F(TerminalLineTest, FlowControlAppliesAtConnectAndAtOnceWhileConnected) {
    Item(QStringLiteral("XON/XOFF"))->trigger();
    ConnectToPty();
    // IXON is the flag that makes the terminal layer stop output on XOFF. It is read from the
    // device, so a menu that merely changed its check mark would fail.
    EXPECT_NE(DeviceTermios().c_iflag & IXON, 0u);
    Item(QStringLiteral("None"))->trigger();
    // None has to clear both directions, the obeying of XOFF (IXON) and the sending of it (IXOFF).
    EXPECT_EQ(DeviceTermios().c_iflag & (IXON | IXOFF), 0u);
    Item(QStringLiteral("XON/XOFF"))->trigger();
    EXPECT_NE(DeviceTermios().c_iflag & IXON, 0u);
    EXPECT_TRUE(m_boxes->Boxes().empty());
}

struct HeldCase {
    const char* name;
    int intervalMs;  // TX interval; 0 = off
    int size;        // bytes in the TX edit: more than the pseudo-terminal's buffers take
    qsizetype xoffAfter;
};

// XON/XOFF chosen, connected with the case's TX interval, and c.size letters from first on in
// the TX edit in ASCII, ready for SEND.
class HeldLineTest : public TerminalLineTest {
protected:
    QByteArray ConnectWithHeldText(const HeldCase& c, char first) {
        Item(QStringLiteral("XON/XOFF"))->trigger();
        ConnectToPty([&](CPortSettingsDlg& s) {
            s.Item<QCheckBox>(IDC_TX_INTERVAL)->setChecked(c.intervalMs > 0);
            s.SetDlgItemText(IDC_TX_INTERVAL_MS, QString::number(c.intervalMs));
        });
        QByteArray text(c.size, '\0');
        for (int i = 0; i < c.size; ++i) {
            text[i] = static_cast<char>(first + i % 26);
        }
        Click(IDC_TX_ASCII);
        State().m_txEdit.setText(QString::fromLatin1(text));
        return text;
    }
};

class TerminalHeldTest : public HeldLineTest, public testing::WithParamInterface<HeldCase> {};

TEST_P(TerminalHeldTest, XoffHoldsTheTransmissionTheWindowAnswersAndXonFinishesIt) {
    const HeldCase& c = GetParam();
    const QByteArray text = ConnectWithHeldText(c, 'A');
    FlowDevice device(m_pty, c.xoffAfter, 1500ms);

    // The window's own timer keeps running while the line is held, and the status row says why.
    int ticks = 0;
    bool saidHeld = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        ++ticks;
        saidHeld = saidHeld || SpareField() == QStringLiteral("Waiting for XON");
    });
    watch.start(50);
    const auto start = Clock::now();
    Click(IDC_SEND);
    const auto took = Clock::now() - start;
    watch.stop();

    EXPECT_TRUE(device.XonSent());
    EXPECT_GE(took, 1500ms);
    EXPECT_GE(ticks, 15) << "the window did not answer while the line was held";
    EXPECT_TRUE(saidHeld);
    EXPECT_EQ(SpareField(), QString());
    ASSERT_TRUE(WaitUntil([&] { return device.Bytes().size() >= text.size(); }));
    EXPECT_EQ(device.Bytes(), text);
    EXPECT_EQ(State().m_txView.Text().size(), text.size());
    EXPECT_TRUE(m_boxes->Boxes().empty());
}

// In the first case about 70000 bytes can still slip into the buffers after the XOFF at 100000,
// which leaves some 30000 of the 200000 to be held. In the second all 300 bytes would fit, but at
// 1 ms between bytes most of them are still unsent when the XOFF comes at 50.
INSTANTIATE_TEST_SUITE_P(Pacing, TerminalHeldTest,
                         testing::Values(HeldCase{"Whole", 0, 200000, 100000},
                                         HeldCase{"ByteByByte", 1, 300, 50}),
                         [](const testing::TestParamInfo<HeldCase>& info) {
                             return std::string(info.param.name);
                         });

class TerminalHeldStopTest : public HeldLineTest, public testing::WithParamInterface<HeldCase> {};

// A single SEND that XOFF holds for good: SEND reads "STOP" while the line holds it, a press on
// it ends the transmission with the count that went out, and the window's event loop is never
// late meanwhile.
TEST_P(TerminalHeldStopTest, StopEndsAHeldSingleTransmissionAndSaysHowMuchWentOut) {
    const HeldCase& c = GetParam();
    const QByteArray text = ConnectWithHeldText(c, 'a');
    FlowDevice device(m_pty, c.xoffAfter, 0ms);
    QPushButton* send = m_dlg->Item<QPushButton>(IDC_SEND);

    bool sawStop = false;
    bool pressed = false;
    auto start = Clock::now();
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (!pressed && SpareField() == QStringLiteral("Waiting for XON") &&
            send->text() == QStringLiteral("STOP")) {
            sawStop = true;
            pressed = true;
            send->click();
        } else if (!pressed && Clock::now() - start > 3s) {
            // No STOP to press: Disconnect ends it, so that the test fails instead of hanging.
            pressed = true;
            m_dlg->Item<QPushButton>(IDC_CONNECTION)->click();
        }
    });
    user.start(20);
    EventLoopLateness lateness;
    Click(IDC_SEND);
    const auto late = lateness.Worst();
    user.stop();

    ASSERT_TRUE(sawStop) << "SEND never read STOP while the line was held";
    EXPECT_LT(Clock::now() - start, 5s);
    // Byte by byte the design's own pause between bytes sleeps the window's thread: the loop may
    // be late by that pause on top of the 100 ms.
    EXPECT_LE(late, 100ms + std::chrono::milliseconds(c.intervalMs))
        << "the window's event loop was late by " << late.count() << " ms";
    EXPECT_EQ(send->text(), QStringLiteral("SEND"));
    EXPECT_EQ(SpareField(), QString());
    EXPECT_EQ(State().m_bConnected.load(), 1);
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    const QString box = m_boxes->Boxes()[0].text;
    const QRegularExpressionMatch said =
        QRegularExpression(
            QStringLiteral("ended while the line held it: (\\d+) of (\\d+) byte\\(s\\) went out"))
            .match(box);
    ASSERT_TRUE(said.hasMatch()) << box.toStdString();
    const int sent = said.captured(1).toInt();
    EXPECT_EQ(said.captured(2).toInt(), c.size);
    EXPECT_GE(sent, c.xoffAfter);
    EXPECT_LT(sent, c.size);
    // Everything that went out reached the device, in order, and the TX pane shows just that.
    ASSERT_TRUE(WaitUntil([&] { return device.Bytes().size() >= sent; }));
    EXPECT_EQ(device.Bytes(), text.left(sent));
    EXPECT_EQ(State().m_txView.Text().size(), sent);

    // SEND is SEND again: the next press sends (the device still holds the line, so it is held
    // again and reads STOP again), not a stop of something gone.
    m_boxes->Clear();
    pressed = false;
    sawStop = false;
    start = Clock::now();
    user.start(20);
    Click(IDC_SEND);
    user.stop();
    EXPECT_TRUE(sawStop);
    EXPECT_EQ(send->text(), QStringLiteral("SEND"));
}

INSTANTIATE_TEST_SUITE_P(Pacing, TerminalHeldStopTest,
                         testing::Values(HeldCase{"Whole", 0, 200000, 100000},
                                         HeldCase{"ByteByByte", 1, 300, 50}),
                         [](const testing::TestParamInfo<HeldCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(TerminalLineTest, StopEndsAHeldMultiDataTransmissionAndSaysHowMuchWentOut) {
    Item(QStringLiteral("XON/XOFF"))->trigger();
    // Byte by byte, so that the XOFF comes in the middle of the row.
    ConnectToPty([](CPortSettingsDlg& s) {
        s.Item<QCheckBox>(IDC_TX_INTERVAL)->setChecked(true);
        s.SetDlgItemText(IDC_TX_INTERVAL_MS, QStringLiteral("1"));
    });
    Click(IDC_MULTI_DATA);
    QByteArray row(400, '\0');
    for (int i = 0; i < row.size(); ++i) {
        row[i] = static_cast<char>(i * 7);
    }
    InsertRow(1, QString::fromLatin1(row.toHex(' ')));
    Tick(0);
    FlowDevice device(m_pty, 50, 0ms);
    bool stopped = false;
    QTimer stopper;
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        if (!stopped && SpareField() == QStringLiteral("Waiting for XON")) {
            stopped = true;
            Click(IDC_SEND);  // "STOP"
        }
    });
    stopper.start(20);
    Click(IDC_SEND);
    ASSERT_TRUE(WaitUntil([&] { return stopped && !State().m_multiSending.IsRunning(); }, 5s));
    ASSERT_TRUE(WaitUntil([&] { return !m_boxes->Boxes().empty(); }, 5s));
    stopper.stop();
    const qsizetype sent = device.Bytes().size();
    EXPECT_GE(sent, 50);
    EXPECT_LT(sent, row.size());
    EXPECT_EQ(device.Bytes(), row.left(sent));
    EXPECT_TRUE(m_boxes->Boxes()[0].text.contains(
        QStringLiteral("%1 of %2 byte(s) went out").arg(sent).arg(row.size())))
        << m_boxes->Boxes()[0].text.toStdString();
    EXPECT_EQ(SpareField(), QString());
    EXPECT_EQ(State().m_bConnected.load(), 1);
}

TEST_F(TerminalLineTest, DisconnectEndsAHeldTransmission) {
    Item(QStringLiteral("XON/XOFF"))->trigger();
    ConnectToPty();
    Click(IDC_TX_ASCII);
    // More than the pseudo-terminal's buffers take, held half way.
    State().m_txEdit.setText(QString(200000, u'x'));
    FlowDevice device(m_pty, 100000, 0ms);
    bool disconnected = false;
    QTimer later;
    QObject::connect(&later, &QTimer::timeout, [&] {
        if (!disconnected && SpareField() == QStringLiteral("Waiting for XON")) {
            // Marked before the click for the same reason as with STOP: once disconnected, another
            // press of this button would open the connection dialog.
            disconnected = true;
            m_dlg->Item<QPushButton>(IDC_CONNECTION)->click();
        }
    });
    later.start(20);
    const auto start = Clock::now();
    // Held for good, this returns just because the timer presses Disconnect meanwhile. The limit
    // of 5 s below shows that it is not left waiting for the line.
    Click(IDC_SEND);
    later.stop();
    EXPECT_TRUE(disconnected);
    EXPECT_LT(Clock::now() - start, 5s);
    EXPECT_EQ(State().m_bConnected.load(), 0);
    EXPECT_EQ(SpareField(), QString());
}

// An rfc2217:// port: the menu's items become the server's SET-CONTROL commands, the modem
// state it notifies lights the lamps, and a refusal is a box that leaves the connection.
class TerminalRfc2217LineTest : public TerminalLineTest {
protected:
    static constexpr int kNetworkPort = 8;
    void SetUp() override {
        // The base comes first, as it sets up the map that the server's address is pinned in.
        TerminalLineTest::SetUp();
        m_map->Pin(kNetworkPort, m_server.Url());
    }
    void ConnectToServer() {
        RunConnection(kNetworkPort);
        ASSERT_EQ(State().m_bConnected.load(), 1);
        // The box that reports the connection is dropped, so that the tests count just what comes
        // after it.
        m_boxes->Clear();
    }
    Rfc2217RecordingServer m_server;
};

TEST_F(TerminalRfc2217LineTest, TheMenusChoicesAreTheServersCommands) {
    Item(QStringLiteral("RTS"))->trigger();  // lowered before the connection: said at connect
    ConnectToServer();
    using Command = Rfc2217RecordingServer::Command;
    // Keep device setting asks the server what holds its line; RTS goes low; the lamps' first
    // look asks for the modem state.
    // (The line commands go out on the port's own thread, the lamps' request from the window's:
    // the two may come in either order.)
    ASSERT_TRUE(WaitUntil([&] { return m_server.Commands().size() >= 3; }, 3s));
    std::vector<Command> lineCommands;
    for (const Command& command : m_server.Commands()) {
        if (command.command == 11) {
            EXPECT_EQ(command.value, 0xF0);
        } else {
            lineCommands.push_back(command);
        }
    }
    EXPECT_EQ(lineCommands, (std::vector<Command>{{5, 0}, {5, 12}}));
    EXPECT_EQ(m_server.Commands().size(), 3u);
    for (const char* text : {"DTR", "RTS", "RTS/CTS", "XON/XOFF", "Send Break"}) {
        EXPECT_TRUE(Item(QString::fromLatin1(text))->isEnabled()) << text;
    }
    m_server.ClearCommands();
    Item(QStringLiteral("XON/XOFF"))->trigger();
    Item(QStringLiteral("DTR"))->trigger();
    Item(QStringLiteral("RTS/CTS"))->trigger();
    Item(QStringLiteral("Send Break"))->trigger();
    EXPECT_FALSE(Item(QStringLiteral("Send Break"))->isEnabled()) << "while the break is on";
    // Leaving RTS/CTS gives RTS back its state from the menu (lowered).
    Item(QStringLiteral("None"))->trigger();
    // XON/XOFF both ways: outbound (2), then inbound (15).
    ASSERT_TRUE(WaitUntil([&] { return m_server.Commands().size() >= 8; }, 3s));
    EXPECT_EQ(
        m_server.Commands(),
        (std::vector<Command>{{5, 2}, {5, 15}, {5, 9}, {5, 3}, {5, 5}, {5, 1}, {5, 12}, {5, 6}}));
    EXPECT_TRUE(Item(QStringLiteral("Send Break"))->isEnabled());
    EXPECT_TRUE(m_boxes->Boxes().empty());
}

TEST_F(TerminalRfc2217LineTest, TheLampsFollowTheNotifiedModemStateWithinATenthOfASecond) {
    ConnectToServer();
    ModemLamps& lamps = *State().m_pModemLamps;
    EXPECT_TRUE(lamps.isVisible());
    // The first command shows that the session is up, so the notifications below have a client to
    // reach.
    ASSERT_TRUE(WaitUntil([&] { return !m_server.Commands().empty(); }, 3s));
    // The upper four bits carry the states: 0x10 CTS, 0x20 DSR, 0x40 RI, 0x80 DCD. The inputs are
    // listed as CTS, DSR, DCD, RI, so 0x90 lights the first and third and 0x60 the second and
    // fourth.
    const struct {
        uint8_t state;
        ModemInputs inputs;
    } cases[] = {{0x90, {true, false, true, false}},
                 {0x60, {false, true, false, true}},
                 {0x00, {false, false, false, false}}};
    for (const auto& c : cases) {
        ASSERT_TRUE(m_server.NotifyModemState(c.state));
        const auto sent = Clock::now();
        ASSERT_TRUE(WaitUntil([&] { return lamps.Inputs() == c.inputs; }, 2s)) << int(c.state);
        // The lamps look ten times a second; the loopback adds next to nothing.
        EXPECT_LT(Clock::now() - sent, 250ms) << int(c.state);
    }
    // The description a screen reader gets must follow the lamps too; the last case above left
    // them all dark.
    EXPECT_EQ(lamps.accessibleDescription(), QStringLiteral("CTS off, DSR off, DCD off, RI off"));
    ASSERT_TRUE(m_server.NotifyModemState(0x10));
    ASSERT_TRUE(WaitUntil([&] { return lamps.Inputs().cts; }, 2s));
    EXPECT_EQ(lamps.accessibleDescription(), QStringLiteral("CTS on, DSR off, DCD off, RI off"));
    Disconnect();
    EXPECT_FALSE(lamps.isVisible());
}

TEST_F(TerminalRfc2217LineTest, ARefusedCommandIsABoxWithTheReasonAndTheConnectionStays) {
    ConnectToServer();
    m_server.SetAnswers(Rfc2217RecordingServer::Answers::Refuse);
    Item(QStringLiteral("XON/XOFF"))->trigger();
    ASSERT_TRUE(WaitUntil([&] { return !m_boxes->Boxes().empty(); }, 5s));
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    // The server said it runs no flow control: so does the menu.
    EXPECT_TRUE(Item(QStringLiteral("None"))->isChecked());
    EXPECT_EQ(Line().Flow(), FlowControl::None);
    const QString text = m_boxes->Boxes()[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("SET-CONTROL 2 (XON/XOFF)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("answered 1 (NO FLOW CONTROL)")))
        << text.toStdString();
    EXPECT_EQ(m_boxes->Boxes()[0].caption, QStringLiteral("COM %1").arg(kNetworkPort));
    EXPECT_EQ(State().m_bConnected.load(), 1);
    EXPECT_TRUE(State().m_port.IsOpen());
}

TEST_F(TerminalRfc2217LineTest, ARawTcpPortHasNoLineToControl) {
    QString url = m_server.Url();
    // The same server under the other scheme. It would record any control command sent to it,
    // which gives the empty list at the end its meaning.
    url.replace(QStringLiteral("rfc2217://"), QStringLiteral("tcp://"));
    m_map->Pin(kNetworkPort + 1, url);
    RunConnection(kNetworkPort + 1);
    ASSERT_EQ(State().m_bConnected.load(), 1);
    const QString why = QStringLiteral(
        "A raw TCP port carries bytes only: it has no control channel for the line.");
    // All the items are off here, also the three that a pseudo-terminal leaves enabled, since even
    // the flow control is out of the program's reach on a raw port.
    for (const char* text :
         {"Keep device setting", "None", "RTS/CTS", "XON/XOFF", "DTR", "RTS", "Send Break"}) {
        QAction* item = Item(QString::fromLatin1(text));
        EXPECT_FALSE(item->isEnabled()) << text;
        EXPECT_EQ(item->toolTip(), why) << text;
    }
    EXPECT_FALSE(State().m_pModemLamps->isVisible());
    EXPECT_TRUE(m_server.Commands().empty());
}

}  // namespace
