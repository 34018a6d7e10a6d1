// The Wireless UART window on its own, on a fake link: what it shows on opening, its buttons and
// keys, what a screen reader is told, the refusals that send nothing, the frames it sends, and
// its answers on a clock of the test's own (failures, time limits, bad checksums, busy); and what
// only a fake link can show: the link going down while a command waits, a frame not written
// whole, a delivery that ends at a completed answer, the link handed from a closed window to the
// next. The window with the main window and a module on a real line: tests/app/test_WirelessUart*.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "WirelessDlgFixture.h"
#include "controls/CGifAnimator.h"
#include "platform/DataExchange.h"
#include "support/ByteList.h"
#include "support/QtTestApp.h"

using namespace platform;
using testing_support::Bytes;
using testing_support::WaitUntil;

namespace {

using WirelessDlgTest = WirelessDlgFixture;

// The text is UTF-8, so compare it through QString::fromUtf8; fromLatin1 would garble the Hangul.
const char* const kNotConnected = "Serial이 연결되지 않았습니다.";

// A widget without an accessible interface gives an empty name, so the comparison fails with a
// message instead of a null dereference.
QString AccessibleName(QWidget* widget) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name) : QString();
}

}  // namespace

// Later tests build on these texts: a click on a WRITE button sends what stands here unless the
// test sets the field first.
TEST_F(WirelessDlgTest, OpensWithItsInitialTexts) {
    ASSERT_TRUE(Open());
    EXPECT_EQ(m_wl->windowTitle(), QStringLiteral(":: Wireless UART ::"));
    EXPECT_EQ(m_wl->size(), Dialog::MapDialogSize(487, 346));
    const std::map<int, const char*> initial = {
        {IDC_CHANNEL_EDIT, "19"},
        {IDC_TX_POWER_EDIT, "01"},
        {IDC_NETWORK_ID_EDIT, "12 34"},
        {IDC_DEST_ADDR_EDIT, "45 67"},
        {IDC_DEVICE_ADDR_EDIT, "78 9A"},
        {IDC_DSN_FILTER_EDIT, "00"},
        {IDC_ACKREQ_EDIT, "01"},
        {IDC_MAX_PAYLOAD_EDIT, "74"},
        {IDC_CHANNEL_ACCESS_RETRY_EDIT, "02"},
        {IDC_NOACK_RETRY_EDIT, "03"},
        {IDC_TX_NUMBER_EDIT, "03"},
        {IDC_INTER_PKT_DURATION_EDIT, "00 14"},
        {IDC_WAKEUP_PERIOD_EDIT, "12 34"},
        {IDC_ACTIVE_TIME_EDIT, "12 34"},
        {IDC_SECURITY_SUITE_EDIT, "07"},
        {IDC_SECURITY_KEY_EDIT, "00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF"},  // settings
        {IDC_SERIAL_BPS_EDIT, "0B"},
        {IDC_FLASH_SAVE_EDIT, "FF"},
    };
    for (const auto& [id, text] : initial) {
        EXPECT_EQ(Text(id), QString::fromLatin1(text)) << id;
    }
    // Each bit has its own pair of fields: the edit starts at 0, the read field empty, since
    // nothing has been read yet.
    for (const ModeOptionBit& bit : kModeOptionBitRows) {
        EXPECT_EQ(Text(bit.edit), "0") << bit.label;
        EXPECT_EQ(Text(bit.field), "") << bit.label;
    }
    for (const RegisterRow& row : kRegisterRows) {
        for (int id : ReadFieldsOf(row)) {
            EXPECT_EQ(Text(id), "") << id;
            EXPECT_TRUE(m_wl->Item<QLineEdit>(id)->isReadOnly()) << id;
        }
    }
    // The window opens without waiting for status answers, so a test that needs that wait must
    // call SetWaitMode(1) after Open.
    EXPECT_EQ(m_wl->Item<QComboBox>(IDC_WAIT_STATUS)->currentText(), "No Wating Status");
    EXPECT_EQ(m_wl->Item<QComboBox>(IDC_DEVICE_TYPE)->currentText(), "QT500");
    EXPECT_EQ(Text(IDC_WAKEUP_LABEL), "Wakeup Period(s)");
    auto* readAll = m_wl->Item<QPushButton>(IDC_READ_ALL);
    EXPECT_TRUE(readAll->isCheckable());
    EXPECT_FALSE(readAll->isChecked());
    EXPECT_EQ(readAll->text(), "Start READ-ALL");
    // The still picture 145, and the window ready for a command.
    auto* indicator = qobject_cast<CGifAnimator*>(m_wl->GetDlgItem(IDC_BUSY_INDICATOR));
    // The cast gives null when the control is of another class, and the assertion ends the test
    // before the pointer is used.
    ASSERT_NE(indicator, nullptr);
    EXPECT_FALSE(indicator->IsMultiFrame());
    EXPECT_FALSE(indicator->IsAnimating());
    EXPECT_TRUE(m_wl->isEnabled());
    EXPECT_FALSE(m_wl->IsBusy());
}

// The label and the accessible names of the row must change together, in both directions, or a
// screen reader would name a field differently from what is seen.
TEST_F(WirelessDlgTest, ChoosingNX500MRelabelsTheWakeupRow) {
    ASSERT_TRUE(Open());
    auto* device = m_wl->Item<QComboBox>(IDC_DEVICE_TYPE);
    device->setFocus();
    // NX500M stands directly above QT500 in the list, so one Key_Up selects it and one Key_Down
    // goes back.
    QTest::keyClick(device, Qt::Key_Up);
    EXPECT_EQ(device->currentText(), "NX500M");
    EXPECT_EQ(Text(IDC_WAKEUP_LABEL), "Save DSN in FLASH");
    EXPECT_EQ(AccessibleName(m_wl->GetDlgItem(IDC_WAKEUP_PERIOD_EDIT)), "Save DSN in FLASH write");
    QTest::keyClick(device, Qt::Key_Down);
    EXPECT_EQ(Text(IDC_WAKEUP_LABEL), "Wakeup Period(s)");
    EXPECT_EQ(AccessibleName(m_wl->GetDlgItem(IDC_WAKEUP_PERIOD_SHOW)), "Wakeup Period(s) read");
    // The active-time row stays usable for either type.
    EXPECT_TRUE(m_wl->GetDlgItem(IDC_ACTIVE_TIME_WRITE)->isEnabled());
    EXPECT_TRUE(m_wl->GetDlgItem(IDC_ACTIVE_TIME_READ)->isEnabled());
}

// The buttons cover the different kinds of command: the two enables, Read All, single writes and
// reads, the key, MODE/OPTION and FLASH Save. Each must pass the same check of the link before a
// frame goes out.
TEST_F(WirelessDlgTest, EveryCommandWithoutAConnectionWarnsOnceAndSendsNothing) {
    m_link.SetLinkUp(false);
    ASSERT_TRUE(Open());
    const int buttons[] = {IDC_ENABLE_READ_WRITE, IDC_ENABLE_STATUS_RETURN, IDC_READ_ALL,
                           IDC_CHANNEL_WRITE,     IDC_CHANNEL_READ,         IDC_SECURITY_KEY_WRITE,
                           IDC_MODE_OPTION_READ,  IDC_FLASH_SAVE_WRITE};
    for (int button : buttons) {
        m_boxes->Clear();
        m_wl->SetDlgItemText(IDC_CHANNEL_SHOW, "99");  // stands for a value read before
        Click(button);
        // Exactly one box is expected, also for Read All: it must not warn once for each register.
        // The assertion also guards the index 0 below.
        ASSERT_EQ(m_boxes->Boxes().size(), 1u) << button;
        EXPECT_EQ(m_boxes->Boxes()[0].text, QString::fromUtf8(kNotConnected)) << button;
        EXPECT_EQ(m_boxes->Boxes()[0].caption, "Warning") << button;
        EXPECT_EQ(m_boxes->Boxes()[0].icon, MB_ICONERROR) << button;
        EXPECT_TRUE(m_wl->isEnabled()) << button;
        // Only these three buttons concern the channel's read field, so only for them must the
        // planted 99 be gone.
        if (button == IDC_CHANNEL_WRITE || button == IDC_CHANNEL_READ || button == IDC_READ_ALL) {
            EXPECT_EQ(Text(IDC_CHANNEL_SHOW), "") << button;  // emptied before the refusal
        }
    }
    // Clicking a checkable button checks it before its command runs, so the refused Read All has
    // to uncheck it and restore its text.
    auto* readAll = m_wl->Item<QPushButton>(IDC_READ_ALL);
    EXPECT_FALSE(readAll->isChecked());
    EXPECT_EQ(readAll->text(), "Start READ-ALL");
    EXPECT_TRUE(m_link.Frames().empty());
}

// In a plain Qt dialog Enter presses the default button and Escape closes the window; here either
// would send a frame or lose what was typed.
TEST_F(WirelessDlgTest, EnterAndEscapeInAWriteFieldNeitherSendNorClose) {
    ASSERT_TRUE(Open());
    for (int id : {IDC_CHANNEL_EDIT, IDC_SECURITY_KEY_EDIT}) {
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            m_wl->GetDlgItem(id)->setFocus();
            QTest::keyClick(m_wl->GetDlgItem(id), key);
            // A closed window gives up its place as listener, so still being the listener shows
            // that it was not closed. The cast is to the base class whose pointer the link holds.
            EXPECT_EQ(m_link.CurrentListener(), static_cast<ModuleLink::Listener*>(m_wl)) << id;
            EXPECT_TRUE(m_wl->isVisible()) << id;
        }
    }
    // The bit edits are plain edits: Enter does nothing there either.
    m_wl->GetDlgItem(IDC_MODE_BIT7_EDIT)->setFocus();
    QTest::keyClick(m_wl->GetDlgItem(IDC_MODE_BIT7_EDIT), Qt::Key_Return);
    EXPECT_TRUE(m_wl->isVisible());
    // Work that a key may have queued gets its turn here; without this a late frame or box would
    // escape the two checks below.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_link.Frames().empty());
    EXPECT_TRUE(m_boxes->Boxes().empty());
}

TEST_F(WirelessDlgTest, FieldsAndButtonsTellScreenReadersTheirRow) {
    // With the link down, the press at the end of the test gives a warning that can be checked,
    // and no module has to answer.
    m_link.SetLinkUp(false);
    ASSERT_TRUE(Open());
    // A row with two fields names each field by its own part ("AckReq write"), while its button
    // names both ("READ DSN-Filter and AckReq"). The MODE/OPTION bits are named by their bit.
    const std::pair<int, const char*> names[] = {
        {IDC_CHANNEL_EDIT, "Channel write"},
        {IDC_CHANNEL_SHOW, "Channel read"},
        {IDC_NETWORK_ID_EDIT, "Netwokr ID write"},
        {IDC_ACKREQ_EDIT, "AckReq write"},
        {IDC_NOACK_RETRY_SHOW, "NoAck Retry read"},
        {IDC_SECURITY_KEY_SHOW, "Security Key read"},
        {IDC_FLASH_SAVE_EDIT, "FLASH Save write"},
        {IDC_MODE_BIT7_EDIT, "MODE : Status Return write"},
        {IDC_OPTION_BIT1_SHOW, "OPTION : PowerDown Enable read"},
        {IDC_CHANNEL_WRITE, "WRITE Channel"},
        {IDC_DSN_ACKREQ_READ, "READ DSN-Filter and AckReq"},
        {IDC_MODE_OPTION_WRITE, "WRITE MODE/OPTION"},
    };
    for (const auto& [id, name] : names) {
        EXPECT_EQ(AccessibleName(m_wl->GetDlgItem(id)), QString::fromLatin1(name)) << id;
    }
    QAccessibleInterface* field =
        QAccessible::queryAccessibleInterface(m_wl->GetDlgItem(IDC_CHANNEL_SHOW));
    ASSERT_NE(field, nullptr);
    // A read field keeps the role of a text field and is told apart by its readOnly state, so its
    // value can still be read out.
    EXPECT_EQ(field->role(), QAccessible::EditableText);
    EXPECT_TRUE(field->state().readOnly);
    EXPECT_EQ(field->text(QAccessible::Value), "");

    QAccessibleInterface* readAll =
        QAccessible::queryAccessibleInterface(m_wl->GetDlgItem(IDC_READ_ALL));
    ASSERT_NE(readAll, nullptr);
    EXPECT_TRUE(readAll->state().checkable);
    EXPECT_FALSE(readAll->state().checked);
    EXPECT_EQ(readAll->text(QAccessible::Name), "Start READ-ALL");

    // A screen reader's press does what a click does: here the warning of a missing link.
    QAccessibleInterface* read =
        QAccessible::queryAccessibleInterface(m_wl->GetDlgItem(IDC_CHANNEL_READ));
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->actionInterface(), nullptr);
    read->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press may be carried out only after doAction has returned, so the box is waited for
    // instead of being expected at once.
    ASSERT_TRUE(WaitUntil([&] { return m_boxes->Boxes().size() == 1; }));
    EXPECT_EQ(m_boxes->Boxes()[0].text, QString::fromUtf8(kNotConnected));
}

TEST_F(WirelessDlgTest, AWriteFieldShortOfDigitPairsIsRefusedByName) {
    ASSERT_TRUE(Open());
    struct Case {
        int field;
        const char* text;
        int button;
        const char* message;
    };
    // The message names the field and not the row: an empty AckReq is refused as AckReq, though
    // its button writes DSN-Filter as well. The pairs are counted: "12" is one of two, "00 11 22"
    // three of sixteen.
    const Case cases[] = {
        {IDC_NETWORK_ID_EDIT, "12", IDC_NETWORK_ID_WRITE,
         "Netwokr ID needs 2 hexadecimal byte pair(s); nothing was written."},
        {IDC_CHANNEL_EDIT, "", IDC_CHANNEL_WRITE,
         "Channel needs 1 hexadecimal byte pair(s); nothing was written."},
        {IDC_ACKREQ_EDIT, "", IDC_DSN_ACKREQ_WRITE,
         "AckReq needs 1 hexadecimal byte pair(s); nothing was written."},
        {IDC_SECURITY_KEY_EDIT, "00 11 22", IDC_SECURITY_KEY_WRITE,
         "Security Key needs 16 hexadecimal byte pair(s); nothing was written."},
    };
    for (const Case& c : cases) {
        m_boxes->Clear();
        // The fields made short in earlier cases stay short. A write checks just the fields of its
        // own row, so they don't disturb the later cases.
        SetText(c.field, c.text);
        Click(c.button);
        ASSERT_EQ(m_boxes->Boxes().size(), 1u) << c.message;
        EXPECT_EQ(m_boxes->Boxes()[0].text, QString::fromLatin1(c.message));
        EXPECT_EQ(m_boxes->Boxes()[0].caption, "Warning");
        // The field that needs more digits has the focus, ready for them.
        EXPECT_EQ(QApplication::focusWidget(), m_wl->GetDlgItem(c.field)) << c.message;
        EXPECT_TRUE(m_wl->isEnabled());
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_link.Frames().empty());
}

TEST_F(WirelessDlgTest, ModeOptionEditsShowTheBitsThatWereSent) {
    ASSERT_TRUE(Open());
    // The module stays silent. That is enough here, because without the status wait a write is
    // finished once its frame is sent.
    m_link.AnswerWith([](const QByteArray&) { return QByteArray(); });
    // The lowest bit of the number counts: 7 gives 1, 2 gives 0 and 3 gives 1. The edits must then
    // show the bits sent, or the window would claim something else than the module received.
    SetText(IDC_MODE_BIT0_EDIT, "7");  // sent as 1
    SetText(IDC_MODE_BIT7_EDIT, "1");
    SetText(IDC_OPTION_BIT1_EDIT, "2");  // sent as 0
    SetText(IDC_OPTION_BIT7_EDIT, "3");  // sent as 1
    m_wl->SetDlgItemText(IDC_MODE_BIT7_SHOW, "1");
    Click(IDC_MODE_OPTION_WRITE);
    ASSERT_EQ(m_link.Frames().size(), 1u);
    // Register 0x16, then MODE with bits 7 and 0 (0x80 + 0x01 = 0x81), then OPTION with bit 7
    // (0x80). The checksum is the low byte of the sum: 0x16 + 0x81 + 0x80 = 0x117, so 0x17.
    EXPECT_EQ(m_link.Frames()[0].bytes, Bytes({0x16, 0x81, 0x80, 0x17}));
    EXPECT_EQ(Text(IDC_MODE_BIT0_EDIT), "1");
    EXPECT_EQ(Text(IDC_MODE_BIT7_EDIT), "1");
    EXPECT_EQ(Text(IDC_OPTION_BIT1_EDIT), "0");
    EXPECT_EQ(Text(IDC_OPTION_BIT7_EDIT), "1");
    EXPECT_EQ(Text(IDC_MODE_BIT1_EDIT), "0");
    EXPECT_EQ(Text(IDC_MODE_BIT7_SHOW), "");  // the read bits are emptied by a write
    // An edit without a number is the exchange's prompt, and nothing is sent.
    SetText(IDC_MODE_BIT3_EDIT, "");
    Click(IDC_MODE_OPTION_WRITE);
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(m_boxes->Boxes()[0].text, QString::fromUtf8(kIntegerPrompt));
    QCoreApplication::processEvents();
    // The one frame is still that of the first write; the refused one added none.
    EXPECT_EQ(m_link.Frames().size(), 1u);
}

TEST_F(WirelessDlgTest, AMalformedEnableCodeSettingIsReportedAndNothingSent) {
    // The settings are written before the window opens, so the three-byte code is in the file
    // whenever the window reads it.
    WriteSettings("01 02 03");
    ASSERT_TRUE(Open());
    Click(IDC_ENABLE_READ_WRITE);
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    // Only the start of the message and the file's name are compared, as the path between them
    // depends on where the test runs.
    EXPECT_TRUE(m_boxes->Boxes()[0].text.startsWith("The enable code in "))
        << m_boxes->Boxes()[0].text.toStdString();
    EXPECT_TRUE(m_boxes->Boxes()[0].text.contains("veltrix-terminal.conf"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_link.Frames().empty());
    // The refusal must come before the protocol is put into a waiting state, or the window would
    // be left waiting for an answer to a frame never sent.
    EXPECT_EQ(m_wl->ProtocolState(), STATE_IDLE);
}

TEST_F(WirelessDlgTest, ReadAllStopsAtTheFirstFailure) {
    ASSERT_TRUE(Open());
    UseFakeClock();
    // The module answers the first three reads and then falls silent.
    const auto answer = OneValueModule(false);
    m_link.AnswerWith([&](const QByteArray& frame) {
        // The frame being answered is already counted here, so the sizes 1 to 3 get an answer and
        // the fourth read gets none.
        return m_link.Frames().size() <= 3 ? answer(frame) : QByteArray();
    });
    Click(IDC_READ_ALL);
    // Three answered reads and the one that failed: a fifth frame would mean that Read All went on
    // after the failure.
    EXPECT_EQ(m_link.Frames().size(), 4u);
    // OneValueModule's answers carry the register's own code here: 0x11 for the channel, 0x10 for
    // the power, 00 12 for the two-byte network ID. The read fields show a blank after each pair,
    // the last one too.
    EXPECT_EQ(Text(IDC_CHANNEL_SHOW), "11 ");
    EXPECT_EQ(Text(IDC_TX_POWER_SHOW), "10 ");
    EXPECT_EQ(Text(IDC_NETWORK_ID_SHOW), "00 12 ");
    for (int id :
         {IDC_DEST_ADDR_SHOW, IDC_DEVICE_ADDR_SHOW, IDC_SECURITY_KEY_SHOW, IDC_MODE_BIT0_SHOW}) {
        EXPECT_EQ(Text(id), "") << id;
    }
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(m_boxes->Boxes()[0].text, QString::fromUtf8("information 응답이 없습니다."));
    EXPECT_EQ(m_boxes->Boxes()[0].caption, "Error");
    auto* button = m_wl->Item<QPushButton>(IDC_READ_ALL);
    // The button must come back by itself after a failure; left checked, it would still look like
    // a running Read All.
    EXPECT_FALSE(button->isChecked());
    EXPECT_EQ(button->text(), "Start READ-ALL");
    EXPECT_TRUE(m_wl->isEnabled());
}

TEST_F(WirelessDlgTest, MissingAnswersEndAtTheirTimeLimits) {
    struct Case {
        const char* what;
        int waitMode;
        int button;
        const char* message;
        int limit;
    };
    // Two limits exist: 6 s for the status of a MODE/OPTION write or a FLASH Save, 2 s for other
    // writes and for reads. In waiting mode a silent read fails at its status already; without it
    // the information is the first thing missed.
    const Case cases[] = {
        {"MODE/OPTION write waits 6 s", 1, IDC_ENABLE_STATUS_RETURN, "Status 응답이 없습니다.", 6},
        {"FLASH Save waits 6 s", 1, IDC_FLASH_SAVE_WRITE, "Status 응답이 없습니다.", 6},
        {"MODE/OPTION write button waits 6 s", 1, IDC_MODE_OPTION_WRITE, "Status 응답이 없습니다.",
         6},
        {"a channel write waits 2 s", 1, IDC_CHANNEL_WRITE, "Status 응답이 없습니다.", 2},
        {"reading MODE/OPTION waits 2 s for its status", 1, IDC_MODE_OPTION_READ,
         "Status 응답이 없습니다.", 2},
        {"a read without status waits 2 s for its information", 0, IDC_SECURITY_KEY_READ,
         "information 응답이 없습니다.", 2},
    };
    ASSERT_TRUE(Open());
    m_link.AnswerWith([](const QByteArray&) { return QByteArray(); });
    // The window stays responsive while it waits: a timer of the program keeps firing.
    int ticks = 0;
    // The timer fires only while the event loop runs, so its ticks prove that the wait keeps
    // handling events instead of blocking.
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(1);
    for (const Case& c : cases) {
        m_boxes->Clear();
        SetWaitMode(c.waitMode);
        // The clock starts afresh for each case; otherwise FirstReading would still be that of an
        // earlier command and the difference below too large.
        UseFakeClock();
        ticks = 0;
        Click(c.button);
        ASSERT_EQ(m_boxes->Boxes().size(), 1u) << c.what;
        EXPECT_EQ(m_boxes->Boxes()[0].text, QString::fromUtf8(c.message)) << c.what;
        EXPECT_EQ(m_boxes->Boxes()[0].caption, "Error") << c.what;
        EXPECT_EQ(m_boxes->Boxes()[0].icon, MB_ICONERROR) << c.what;
        // The difference is exact because the clock moves with the readings and not with real
        // time: at 20 readings a second, 6 s pass after 120 readings and 2 s after 40.
        EXPECT_EQ(LastReading() - FirstReading(), c.limit) << c.what;
        EXPECT_GE(ticks, 5) << c.what;
        // After a missed answer the protocol has to be idle again, or the next case would start in
        // the middle of the old wait.
        EXPECT_EQ(m_wl->ProtocolState(), STATE_IDLE) << c.what;
        EXPECT_TRUE(m_wl->isEnabled()) << c.what;
    }
}

TEST_F(WirelessDlgTest, ABadChecksumIsDroppedAndTheGoodAnswerAfterItCounts) {
    ASSERT_TRUE(Open());
    UseFakeClock();
    m_link.AnswerWith([](const QByteArray& frame) {
        // 0x1F as the first byte marks a read, which needs a status and an information answer; a
        // write needs the status alone.
        if (static_cast<uint8_t>(frame[0]) == 0x1F) {
            // Each answer comes broken first, then good. 80 00 must end in 80, so 81 is wrong; 82
            // 19 00 sums to 9B, so 9C is wrong. Dropping a bad answer must not end the wait or
            // swallow the good one right behind it.
            return Bytes({0x80, 0x00, 0x81, 0x80, 0x00, 0x80, 0x82, 0x19, 0x00, 0x9C, 0x82, 0x19,
                          0x00, 0x9B});
        }
        return Bytes({0x80, 0x00, 0x7F, 0x80, 0x00, 0x80});
    });
    SetWaitMode(1);
    Click(IDC_CHANNEL_WRITE);
    // No box means that the good status was found; had the bad one used up the wait, the time
    // limit would have reported a missing status.
    EXPECT_TRUE(m_boxes->Boxes().empty());
    Click(IDC_CHANNEL_READ);
    EXPECT_EQ(Text(IDC_CHANNEL_SHOW), "19 ");
    EXPECT_TRUE(m_boxes->Boxes().empty());
}

TEST_F(WirelessDlgTest, TheWindowIsBusyFromTheFirstFrameToTheLastAnswer) {
    ASSERT_TRUE(Open());
    auto* indicator = qobject_cast<CGifAnimator*>(m_wl->GetDlgItem(IDC_BUSY_INDICATOR));
    ASSERT_NE(indicator, nullptr);
    // Whenever the module gets a frame, the window is disabled and the busy picture moves, also
    // between the reads of READ-ALL.
    int busyFrames = 0;
    const auto answer = OneValueModule(true);
    m_link.AnswerWith([&](const QByteArray& frame) {
        // The state is sampled at the moment a frame is sent, as afterwards the window is ready
        // again and nothing would show. All four conditions must hold for the frame to count.
        busyFrames += !m_wl->isEnabled() && m_wl->IsBusy() && indicator->IsMultiFrame() &&
                              indicator->IsAnimating()
                          ? 1
                          : 0;
        return answer(frame);
    });
    SetWaitMode(1);
    m_wl->GetDlgItem(IDC_CHANNEL_READ)->setFocus();
    Click(IDC_CHANNEL_READ);
    Click(IDC_CHANNEL_WRITE);
    Click(IDC_READ_ALL);
    // One read, one write and the 16 reads of Read All. As busyFrames must be 18 too, the window
    // was not enabled for a moment between two reads.
    EXPECT_EQ(m_link.Frames().size(), 18u);
    EXPECT_EQ(busyFrames, 18);
    // Ready again: enabled, the still picture, the focus back where it was.
    EXPECT_TRUE(m_wl->isEnabled());
    EXPECT_FALSE(indicator->IsMultiFrame());
    EXPECT_FALSE(indicator->IsAnimating());
    // A disabled window can't keep the focus on its controls, so the command must put it back; the
    // last button clicked was Read All.
    EXPECT_EQ(QApplication::focusWidget(), m_wl->GetDlgItem(IDC_READ_ALL));
    EXPECT_TRUE(m_boxes->Boxes().empty());
}

TEST_F(WirelessDlgTest, TheLinkGoingDownWhileACommandWaitsEndsItAtItsLimitAndRefusesTheNext) {
    struct Case {
        const char* what;
        int waitMode;
        int button;
        const char* message;
    };
    const Case cases[] = {
        {"a read waiting for its information", 0, IDC_CHANNEL_READ, "information 응답이 없습니다."},
        {"a write waiting for its status", 1, IDC_CHANNEL_WRITE, "Status 응답이 없습니다."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before has left the link down, so it is brought up again before the window is
        // opened.
        m_link.SetLinkUp(true);
        // The link keeps its frames across the cases, so each case counts from here.
        const size_t sent = m_link.Frames().size();
        ASSERT_TRUE(Open());
        SetWaitMode(c.waitMode);
        UseFakeClock();
        // The user disconnects from the main window while the command waits; no answer comes.
        bool downWhileBusy = false;
        m_link.AnswerWith([&](const QByteArray&) {
            // A timer of 0 ms fires in the next turn of the event loop, which comes while the
            // command waits, after the frame has gone out. With the window as context the call is
            // dropped if the window is gone by then.
            QTimer::singleShot(0, m_wl, [&] {
                m_link.SetLinkUp(false);
                downWhileBusy = m_wl->IsBusy();
            });
            return QByteArray();
        });
        m_boxes->Clear();
        Click(c.button);
        // This proves that the link went down during the wait. Had it happened later, the checks
        // below would test an ordinary time limit only.
        EXPECT_TRUE(downWhileBusy);
        ASSERT_EQ(m_boxes->Boxes().size(), 1u);
        EXPECT_EQ(m_boxes->Boxes()[0].text, QString::fromUtf8(c.message));
        // The lost link neither shortens nor extends the wait: the command ends at its usual 2 s
        // with the usual message.
        EXPECT_EQ(LastReading() - FirstReading(), 2);
        EXPECT_EQ(Text(IDC_CHANNEL_SHOW), "");
        EXPECT_EQ(m_wl->ProtocolState(), STATE_IDLE);
        EXPECT_TRUE(m_wl->isEnabled());
        // The next command sees the link down: the design's warning, nothing sent.
        m_boxes->Clear();
        Click(c.button);
        ASSERT_EQ(m_boxes->Boxes().size(), 1u);
        EXPECT_EQ(m_boxes->Boxes()[0].text, QString::fromUtf8(kNotConnected));
        // One more frame than before the case, that of the first command; the refused second click
        // added nothing.
        EXPECT_EQ(m_link.Frames().size(), sent + 1);
        m_wl->DestroyWindow();
    }
}

TEST_F(WirelessDlgTest, AFrameNotWrittenWholeEndsTheCommandAtOnceWithoutABoxOfItsOwn) {
    // The main window has told of the short write in its own box.
    ASSERT_TRUE(Open());
    m_link.SetWritesFail(true);
    SetWaitMode(1);
    UseFakeClock();
    // A value from an earlier read is planted, so that the empty field below shows it was cleared
    // even though no read succeeded.
    m_wl->SetDlgItemText(IDC_CHANNEL_SHOW, "19 ");
    Click(IDC_CHANNEL_READ);
    Click(IDC_CHANNEL_WRITE);
    Click(IDC_READ_ALL);
    EXPECT_TRUE(m_boxes->Boxes().empty());
    // Read All stops at its first read; no command waited: one reading each, the start.
    EXPECT_EQ(m_link.Frames().size(), 3u);
    // A wait reads the clock once a pass, so any waiting would have pushed the count above one per
    // command.
    EXPECT_EQ(Readings(), 3);
    EXPECT_EQ(Text(IDC_CHANNEL_SHOW), "");
    EXPECT_EQ(m_wl->ProtocolState(), STATE_IDLE);
    EXPECT_TRUE(m_wl->isEnabled());
    EXPECT_EQ(m_wl->Item<QPushButton>(IDC_READ_ALL)->text(), "Start READ-ALL");
}

TEST_F(WirelessDlgTest, ADeliveryEndsAtTheStatusAnswerAndTheInformationBehindItFindsItsOwnWait) {
    ASSERT_TRUE(Open());
    UseFakeClock();
    // Neither byte is a header (0x80 or 0x82), so the noise can't be taken for the start of an
    // answer.
    const QByteArray noise = Bytes({0x55, 0x11});
    m_link.AnswerWith(OneValueModule(true, noise));
    SetWaitMode(1);
    Click(IDC_TX_POWER_READ);
    // The module sends status and information in one push. If the first delivery had run on past
    // the status, the information would have been used up before its wait began and the field
    // would be empty.
    EXPECT_EQ(Text(IDC_TX_POWER_SHOW), "10 ");
    EXPECT_TRUE(m_boxes->Boxes().empty());
    // Noise, status | noise, information | noise: three deliveries of one push, every byte
    // handed over once and in order.
    const QByteArray answer = OneValueModule(true, noise)(m_link.Frames()[0].bytes);
    // The command ends at the information answer, so the noise behind it may still be waiting in
    // the link and needs time to be delivered.
    EXPECT_TRUE(WaitUntil([&] { return m_link.Waiting() == 0; }));
    EXPECT_EQ(m_link.Deliveries(), 3);
    EXPECT_EQ(m_link.Shown(), answer);
}

TEST_F(WirelessDlgTest, AClosedWindowLetsGoOfTheLinkAtOnceAndItsDeletionLeavesTheNextListening) {
    CWirelessUartDlg* first = Open();
    ASSERT_TRUE(first);
    EXPECT_EQ(m_link.CurrentListener(), static_cast<ModuleLink::Listener*>(first));
    // The QPointer turns null when the window is destroyed, so the test can tell closing from
    // deletion without touching a dead object.
    const QPointer<CWirelessUartDlg> closed(first);
    Click(IDCANCEL);
    EXPECT_EQ(m_link.CurrentListener(), nullptr);
    ASSERT_FALSE(closed.isNull());  // deleted later
    // The next window opens while the closed one still exists: the overlap in which the old
    // window's destructor could disturb the new listener.
    CWirelessUartDlg* second = Open();
    ASSERT_TRUE(second);
    // Deferred deletions are forced here, so the first window is destroyed at a known point, after
    // the second has taken over the link.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    // The destructor may release the link only if it still belongs to that window; clearing it
    // regardless would leave the second window without answers.
    EXPECT_EQ(m_link.CurrentListener(), static_cast<ModuleLink::Listener*>(second));
    // Deleted without being closed (its owner going first), it lets go too.
    delete second;
    EXPECT_EQ(m_link.CurrentListener(), nullptr);
}

TEST_F(WirelessDlgTest, OnlyWriteAllSendsTheKeyAsASecretAndTakesItsReadBackAsOne) {
    ASSERT_TRUE(Open());
    m_link.AnswerWith(OneValueModule(true));
    SetWaitMode(1);
    // None of these bytes is 0x2A, the code of the asterisk, so a '*' in the shown bytes can only
    // come from masking.
    SetText(IDC_SECURITY_KEY_EDIT, "0F 1E 2D 3C 4B 5A 69 78 87 96 A5 B4 C3 D2 E1 F0");
    // The user's own WRITE and READ show the key: it was typed in front of the panes.
    Click(IDC_SECURITY_KEY_WRITE);
    Click(IDC_SECURITY_KEY_READ);
    ASSERT_EQ(m_link.Frames().size(), 2u);
    EXPECT_EQ(m_link.Frames()[0].secret.count, 0);
    EXPECT_FALSE(m_link.Shown().contains('*'));
    // A copy of what was shown so far; only what follows it is examined for the masked read-back.
    const QByteArray shownBefore = m_link.Shown();
    // The watcher deletes itself once it has acted.
    const QPointer<QObject> confirm = testing_support::WhenModalShown([](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    m_wl->OnWriteAll(true);
    // If the watcher has acted, the pointer is null and the delete does nothing; if no box came
    // up, this removes it before it can press a button in a later test.
    delete confirm.data();
    std::vector<FakeModuleLink::Frame> keyFrames;
    // Frames 0 and 1 are the user's own write and read from above, so the search starts behind
    // them.
    for (size_t i = 2; i < m_link.Frames().size(); ++i) {
        // A write frame begins with the register's code and a read frame with the read command, so
        // the read-back of the key is not counted here.
        if (static_cast<uint8_t>(m_link.Frames()[i].bytes[0]) == REG_SECURITY_KEY) {
            keyFrames.push_back(m_link.Frames()[i]);
        }
    }
    ASSERT_EQ(keyFrames.size(), 1u);
    // The key and the checksum over it.
    EXPECT_EQ(keyFrames[0].secret.offset, 1);
    EXPECT_EQ(keyFrames[0].secret.count, kKeyLength + 1);
    // Exactly 17 asterisks in all: the key's answer is masked once, and the answers of the other
    // registers stay readable.
    EXPECT_EQ(m_link.Shown().mid(shownBefore.size()).count('*'), kKeyLength + 1);
    // The header byte stays visible in front of the masked part, so the answer can still be
    // recognised for what it is.
    EXPECT_TRUE(m_link.Shown().contains(Bytes({0x82}) + QByteArray(kKeyLength + 1, '*')));
}
