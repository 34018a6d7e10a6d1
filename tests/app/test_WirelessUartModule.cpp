// The Wireless UART window talking to a module through the main window: the simulator program,
// or the test itself on the pseudo-terminal where the exact bytes and their timing matter (both
// answers in one write, noise, the calendar clock, a port that takes no byte). The window's own
// answer handling on a clock of the test's own (failures, time limits, bad checksums, busy) is
// tested on a fake link in tests/wireless/test_WirelessUartDlg.cpp.

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "WirelessFixture.h"
#include "support/ByteList.h"

using namespace platform;
using testing_support::Bytes;
using testing_support::WaitUntil;

namespace {

using WirelessModuleTest = WirelessFixture;

}  // namespace

// Walks one session through both modes: reads with the information answer alone, then with status
// answers switched on and waited for. Order matters: the enable code comes first, and the status
// answers are turned on before SetWaitMode(1), so that the window does not wait for an answer the
// module is not sending.
TEST_F(WirelessModuleTest, EnableReadWriteUnlocksTheSimulatorThenReadsAndWritesWork) {
    StartSimulator();
    ASSERT_TRUE(OpenWireless());
    Click(IDC_ENABLE_READ_WRITE);
    EXPECT_EQ(m_sim->WaitForLine("module-sim: enable code"),
              QString("module-sim: enable code ") + kEnableCode);
    // Status answers are off: a read waits for its information answer alone.
    Click(IDC_CHANNEL_READ);
    EXPECT_EQ(Text(IDC_CHANNEL_SHOW), "0F ");
    // A read is 1F, the register's code and 00, closed by the low byte of the sum of what precedes
    // it: 1F + 11 + 00 = 30. The enable code is logged on a line of its own and does not count as
    // a frame here.
    EXPECT_EQ(SimFrames(1), QStringList{"1F 11 00 30"});
    Click(IDC_ENABLE_STATUS_RETURN);
    EXPECT_EQ(SimFrames(1), QStringList{"16 80 00 96"});
    // The module answers the read with its status answer and its information answer back to
    // back; the window takes the one after the other.
    SetWaitMode(1);
    // A one-byte value is padded with 00 to the two value bytes of a short frame, so 1A goes out
    // as 11 1A 00 and its checksum is 11 + 1A + 00 = 2B.
    SetText(IDC_CHANNEL_EDIT, "1A");
    Click(IDC_CHANNEL_WRITE);
    EXPECT_EQ(SimFrames(1), QStringList{"11 1A 00 2B"});
    Click(IDC_CHANNEL_READ);
    EXPECT_EQ(Text(IDC_CHANNEL_SHOW), "1A ");
    // The streamed text is evaluated only when the expectation fails, and then there is a box, so
    // the index 0 is valid.
    EXPECT_TRUE(m_boxes->Boxes().empty()) << m_boxes->Boxes()[0].text.toStdString();
    EXPECT_EQ(m_wl->ProtocolState(), STATE_IDLE);
}

TEST_F(WirelessModuleTest, ATwoByteRegisterGoesLowByteFirstAndReadsHighByteFirst) {
    StartSimulator();
    ASSERT_TRUE(OpenWireless());
    Click(IDC_ENABLE_READ_WRITE);
    SetText(IDC_NETWORK_ID_EDIT, "ABCD");
    Click(IDC_NETWORK_ID_WRITE);
    // The sum 12 + CD + AB is 18A, of which the checksum keeps the low byte, 8A. The simulator
    // starts with the ID AB CD as well, so it is this frame, not the read-back below, that shows
    // the write went out.
    EXPECT_EQ(SimFrames(1), QStringList{"12 CD AB 8A"});
    EXPECT_EQ(Text(IDC_NETWORK_ID_SHOW), "");  // a write leaves the read field empty
    Click(IDC_NETWORK_ID_READ);
    EXPECT_EQ(Text(IDC_NETWORK_ID_SHOW), "AB CD ");
    // The signal makes the simulator print its registers as it holds them. That checks the byte
    // order apart from the window: if the window swapped the bytes in neither direction, its read
    // field would still look right.
    m_sim->Signal(SIGUSR1);
    EXPECT_TRUE(m_sim->WaitForLine("module-sim: state").contains(" 12=CD AB "));
}

TEST_F(WirelessModuleTest, TheKeyWrittenAndReadBackShowsTheSameText) {
    StartSimulator();
    ASSERT_TRUE(OpenWireless());
    Click(IDC_ENABLE_READ_WRITE);
    Click(IDC_ENABLE_STATUS_RETURN);
    SetWaitMode(1);
    const QString key = "0F 1E 2D 3C 4B 5A 69 78 87 96 A5 B4 C3 D2 E1 F0";
    SetText(IDC_SECURITY_KEY_EDIT, key);
    Click(IDC_SECURITY_KEY_WRITE);
    // The first frame is Enable Status Return's, the second the key's. The key's sixteen bytes go
    // out last one first; they form eight pairs that add up to FF, so the sum is 31 + 7F8 = 829
    // and the checksum 29.
    const QStringList frames = SimFrames(2);
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames[1], "31 F0 E1 D2 C3 B4 A5 96 87 78 69 5A 4B 3C 2D 1E 0F 29");
    Click(IDC_SECURITY_KEY_READ);
    EXPECT_EQ(Text(IDC_SECURITY_KEY_SHOW), key + " ");
    EXPECT_TRUE(m_boxes->Boxes().empty());
}

// The parameter is the wait mode, 0 or 1; READ-ALL must give the same frames and the same fields
// in both.
class WirelessReadAllTest : public WirelessFixture, public testing::WithParamInterface<int> {};

TEST_P(WirelessReadAllTest, ReadsEveryRegisterInOrderAndReleasesItsButton) {
    const int waitMode = GetParam();
    {
        StartSimulator();
        ASSERT_TRUE(OpenWireless());
        Click(IDC_ENABLE_READ_WRITE);
        Click(IDC_ENABLE_STATUS_RETURN);
        // Takes Enable Status Return's frame out of the way, so that the sixteen frames compared
        // below are READ-ALL's own.
        SimFrames(1);
        SetWaitMode(waitMode);
        Click(IDC_READ_ALL);
        // The order is that of the window's register table, not of the codes: 11 comes before 10,
        // and MODE/OPTION (16) is last. FLASH Save has no read among them.
        EXPECT_EQ(SimFrames(16),
                  (QStringList{"1F 11 00 30", "1F 10 00 2F", "1F 12 00 31", "1F 13 00 32",
                               "1F 14 00 33", "1F 19 00 38", "1F 18 00 37", "1F 1B 00 3A",
                               "1F 1C 00 3B", "1F 15 00 34", "1F 1A 00 39", "1F 1D 00 3C",
                               "1F 30 00 4F", "1F 31 00 50", "1F 17 00 36", "1F 16 00 35"}));
        // One register may fill several fields, as DSN-Filter and AckReq do, and two-byte values
        // and the key show in the reverse of their order on the wire. The MODE bits follow from
        // the 80 that Enable Status Return wrote: bit 7 is 1, bit 0 is 0.
        const std::map<int, const char*> shown = {
            {IDC_CHANNEL_SHOW, "0F "},
            {IDC_TX_POWER_SHOW, "03 "},
            {IDC_NETWORK_ID_SHOW, "AB CD "},
            {IDC_DEST_ADDR_SHOW, "FF FF "},
            {IDC_DEVICE_ADDR_SHOW, "00 01 "},
            {IDC_DSN_FILTER_SHOW, "01 "},
            {IDC_ACKREQ_SHOW, "00 "},
            {IDC_MAX_PAYLOAD_SHOW, "50 "},
            {IDC_CHANNEL_ACCESS_RETRY_SHOW, "04 "},
            {IDC_NOACK_RETRY_SHOW, "05 "},
            {IDC_TX_NUMBER_SHOW, "02 "},
            {IDC_INTER_PKT_DURATION_SHOW, "00 0A "},
            {IDC_WAKEUP_PERIOD_SHOW, "00 05 "},
            {IDC_ACTIVE_TIME_SHOW, "00 64 "},
            {IDC_SECURITY_SUITE_SHOW, "01 "},
            {IDC_SECURITY_KEY_SHOW, "10 32 54 76 98 BA DC FE EF CD AB 89 67 45 23 01 "},
            {IDC_SERIAL_BPS_SHOW, "07 "},
            {IDC_MODE_BIT7_SHOW, "1"},
            {IDC_MODE_BIT0_SHOW, "0"},
            {IDC_OPTION_BIT7_SHOW, "0"},
        };
        for (const auto& [id, text] : shown) {
            EXPECT_EQ(Text(id), QString::fromLatin1(text)) << id;
        }
        auto* button = m_wl->Item<QPushButton>(IDC_READ_ALL);
        EXPECT_FALSE(button->isChecked());
        EXPECT_EQ(button->text(), "Start READ-ALL");
        EXPECT_TRUE(m_wl->isEnabled());
        EXPECT_TRUE(m_boxes->Boxes().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(WaitModes, WirelessReadAllTest, testing::Values(0, 1),
                         [](const auto& info) {
                             return std::string(info.param ? "WaitingStatus" : "NoWaitingStatus");
                         });

TEST_F(WirelessModuleTest, ReadAllForNX500MLeavesOutTheActiveTime) {
    StartSimulator();
    ASSERT_TRUE(OpenWireless());
    Click(IDC_ENABLE_READ_WRITE);
    m_wl->Item<QComboBox>(IDC_DEVICE_TYPE)->setFocus();
    // Picks the entry above with a key, as a user does; the changed label checked next shows that
    // the window has followed the choice before READ-ALL starts.
    QTest::keyClick(m_wl->GetDlgItem(IDC_DEVICE_TYPE), Qt::Key_Up);
    ASSERT_EQ(Text(IDC_WAKEUP_LABEL), "Save DSN in FLASH");
    Click(IDC_READ_ALL);
    const QStringList frames = SimFrames(15);
    ASSERT_EQ(frames.size(), 15);
    // An empty string means that no sixteenth frame came within the 300 ms; the count of 15 alone
    // would not show that.
    EXPECT_EQ(m_sim->WaitForLine("module-sim: frame", 300), QString());
    EXPECT_FALSE(frames.contains("1F 1D 00 3C"));
    EXPECT_EQ(frames.last(), "1F 16 00 35");
    EXPECT_EQ(Text(IDC_ACTIVE_TIME_SHOW), "");
    EXPECT_EQ(Text(IDC_WAKEUP_PERIOD_SHOW), "00 05 ");
}

TEST_F(WirelessModuleTest, AMissingAnswerOnTheCalendarClockEndsWithinItsWholeSeconds) {
    ConnectToPty();
    ASSERT_TRUE(OpenWireless());
    PlayModule([](const QByteArray&) { return QByteArray(); });
    QElapsedTimer timer;
    timer.start();
    // Click returns once the command has ended, so the timer spans the whole wait. Started at 10.9
    // s, the clock reads 10 and reaches 12 after 1.1 s; started at 10.0 s, it takes the full 2 s.
    // The bounds below add some slack on both sides.
    Click(IDC_CHANNEL_READ);
    // A 2 s limit in whole seconds ends between 1 and 2 s after the start.
    EXPECT_GE(timer.elapsed(), 950);
    EXPECT_LE(timer.elapsed(), 2500);
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
}

TEST_F(WirelessModuleTest, AFailureStatusIsShownWithItsCode) {
    StartSimulator({"--status", "5"});
    ASSERT_TRUE(OpenWireless());
    Click(IDC_ENABLE_READ_WRITE);
    SetWaitMode(1);
    Click(IDC_ENABLE_STATUS_RETURN);
    // One command of each kind, an enable frame, a read and a write, must report the refusal
    // alike. The boxes are cleared on each pass so that only that command's own box is counted.
    for (int button : {IDC_ENABLE_STATUS_RETURN, IDC_CHANNEL_READ, IDC_NETWORK_ID_WRITE}) {
        m_boxes->Clear();
        Click(button);
        ASSERT_EQ(m_boxes->Boxes().size(), 1u) << button;
        EXPECT_EQ(m_boxes->Boxes()[0].text,
                  QString::fromUtf8("수행에 실패하였습니다. [STATUS 0x05]"));
        EXPECT_EQ(m_boxes->Boxes()[0].caption, "Error");
        EXPECT_EQ(m_boxes->Boxes()[0].icon, MB_ICONERROR);
    }
    EXPECT_EQ(Text(IDC_CHANNEL_SHOW), "");
}

TEST_F(WirelessModuleTest, StatusAndInformationInOneWriteAreTakenOneAfterTheOther) {
    struct Case {
        const char* what;
        QByteArray noise;
    };
    const Case cases[] = {
        {"back to back", {}},
        {"with noise around them", Bytes({0x55, 0x11, 0x00, 0xFF, 0x31})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConnectToPty();
        ASSERT_TRUE(OpenWireless());
        UseFakeClock();
        PlayModule(OneValueModule(true, c.noise));
        SetWaitMode(1);
        // Empties the receive pane, so that the comparison at the end covers just the answers to
        // the two reads that follow.
        State().m_rxView.OnClear();
        Click(IDC_TX_POWER_READ);
        EXPECT_EQ(Text(IDC_TX_POWER_SHOW), "10 ");
        Click(IDC_SECURITY_KEY_READ);
        EXPECT_EQ(Text(IDC_SECURITY_KEY_SHOW), "AF AE AD AC AB AA A9 A8 A7 A6 A5 A4 A3 A2 A1 A0 ");
        EXPECT_TRUE(m_boxes->Boxes().empty());
        // Every byte shown once, in the order it came, also those held back for a moment.
        const QByteArray expected = OneValueModule(true, c.noise)(Bytes({0x1F, 0x10, 0x00, 0x2F})) +
                                    OneValueModule(true, c.noise)(Bytes({0x1F, 0x31, 0x00, 0x50}));
        QString hex;
        for (char byte : expected) {
            // Without the cast a byte from 80 up could be sign-extended where char is signed, and
            // 82 would print as FFFFFF82.
            hex += QString::asprintf("%02X ", static_cast<uint8_t>(byte));
        }
        EXPECT_TRUE(WaitUntil([&] { return State().m_rxView.Text() == hex; }))
            << State().m_rxView.Text().toStdString();
        // The next case connects and opens the window anew, so this one must be gone first; the
        // wait lasts until the main window has dropped its pointer to it.
        Disconnect();
        m_wl->DestroyWindow();
        ASSERT_TRUE(WaitUntil([&] { return State().m_pWirelessDlg == nullptr; }));
    }
}

// One simulator fault and its outcome. The message also steers the test: an empty one selects
// waiting for status answers on the real clock, any other selects the information answer alone on
// the fake clock.
struct FaultCase {
    const char* name;
    QStringList faults;
    const char* message;  // empty: the read succeeds
};

class WirelessFaultTest : public WirelessFixture, public testing::WithParamInterface<FaultCase> {};

TEST_P(WirelessFaultTest, TheSimulatorsFaultShowsAsTheWindowExpects) {
    const FaultCase& c = GetParam();
    StartSimulator(c.faults);
    ASSERT_TRUE(OpenWireless());
    Click(IDC_ENABLE_READ_WRITE);
    Click(IDC_ENABLE_STATUS_RETURN);  // no status awaited yet: its answer is not needed
    const bool succeeds = QString::fromUtf8(c.message).isEmpty();
    // The failing cases wait for the information answer alone, because with status answers awaited
    // a dropped one would end the read with the message about the missing status instead.
    SetWaitMode(succeeds ? 1 : 0);
    if (!succeeds) {
        UseFakeClock();  // the delayed answers need the real time
    }
    m_boxes->Clear();
    Click(IDC_CHANNEL_READ);
    if (succeeds) {
        EXPECT_EQ(Text(IDC_CHANNEL_SHOW), "0F ");
        EXPECT_TRUE(m_boxes->Boxes().empty()) << m_boxes->Boxes()[0].text.toStdString();
    } else {
        EXPECT_EQ(Text(IDC_CHANNEL_SHOW), "");
        ASSERT_EQ(m_boxes->Boxes().size(), 1u);
        EXPECT_EQ(m_boxes->Boxes()[0].text, QString::fromUtf8(c.message));
    }
}

// An answer with a bad checksum is not taken as an answer, so that case ends in the same message
// as the one whose answers are dropped.
INSTANTIATE_TEST_SUITE_P(
    Faults, WirelessFaultTest,
    testing::Values(FaultCase{"Noise", {"--noise", "6"}, ""},
                    FaultCase{"SplitIntoSingleBytes", {"--split", "5"}, ""},
                    FaultCase{"Delayed", {"--delay", "200"}, ""},
                    FaultCase{"AnswersDropped", {"--drop-answers"}, "information 응답이 없습니다."},
                    FaultCase{
                        "BadChecksums", {"--corrupt-checksum=3"}, "information 응답이 없습니다."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WirelessModuleTest, ATransmissionThatDoesNotCompleteEndsTheCommandWithTheMainWindowsBox) {
    ConnectToPty();
    ASSERT_TRUE(OpenWireless());
    SetWaitMode(1);
    // The link is still marked connected, but the port takes no byte any more.
    State().m_port.Close();
    // Puts an old value in the read field, so that finding it empty at the end proves that the
    // failed read cleared it.
    m_wl->SetDlgItemText(IDC_CHANNEL_SHOW, "19 ");
    Click(IDC_CHANNEL_READ);
    Click(IDC_CHANNEL_WRITE);
    // The wireless window says nothing of its own; the main window tells of each write.
    ASSERT_EQ(m_boxes->Boxes().size(), 2u);
    // Each box gives the count of bytes written, which is 0 with the port closed. Two boxes for
    // two clicks also show that the first failure ended its command and did not block the second.
    for (const auto& box : m_boxes->Boxes()) {
        EXPECT_TRUE(box.text.contains(QStringLiteral("0 of "))) << box.text.toStdString();
    }
    EXPECT_EQ(Text(IDC_CHANNEL_SHOW), "");
    EXPECT_EQ(m_wl->ProtocolState(), STATE_IDLE);
    EXPECT_TRUE(m_wl->isEnabled());
    EXPECT_EQ(m_pty.ReadAvailable(), QByteArray());
}
