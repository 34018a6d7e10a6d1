// Periodic and multi-packet sending on a real pseudo-terminal, with the bytes and their times
// taken on the device side: what is sent, in which order and with which pauses, how each worker
// stops (unticking, STOP, disconnection, closing the window) and what the window shows
// meanwhile, the refusals, and start and stop requests that cross.

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <chrono>
#include <functional>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "DeviceSide.h"
#include "MultiDataFixture.h"
#include "app/CTxDataDlg.h"
#include "controls/HexText.h"
#include "platform/DataExchange.h"
#include "platform/MessageBox.h"
#include "support/ByteList.h"
#include "wireless/CWirelessUartDlg.h"

using namespace platform;
using namespace std::chrono_literals;
using testing_support::Bytes;
using testing_support::WaitUntil;

namespace {

const QString kNoData = QStringLiteral("전송할 Data가 현재 존재하지 않습니다.");
const QString kWirelessRefusal =
    QStringLiteral("Wireless UART 실행 시 임의로 선택하실 수 없습니다.");

constexpr double kLateFirstReadMs = 25.0;

double Ms(DeviceSide::Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

class TerminalSendingTest : public MultiDataFixture {
protected:
    void SetUp() override {
        MultiDataFixture::SetUp();
        m_device = std::make_unique<DeviceSide>(m_pty.Master());
    }
    void TearDown() override {
        MultiDataFixture::TearDown();
        m_device.reset();
    }

    void SetField(int id, const QString& text) { m_dlg->SetDlgItemText(id, text); }
    void SetTx(const QString& hex) { State().m_txEdit.setText(hex); }
    QCheckBox* Box(int id) { return m_dlg->Item<QCheckBox>(id); }
    QString SendCaption() { return m_dlg->GetDlgItemText(IDC_SEND); }
    // Connected, the TX edit holding tx in its notation and the period field periodMs: a tick
    // on Periodic.
    void StartPeriodic(const QString& tx, int periodMs, int notation = hextext::kHex) {
        ConnectToPty();
        if (notation == hextext::kAscii) {
            Click(IDC_TX_ASCII);
        }
        SetTx(tx);
        SetField(IDC_PERIOD_MS, QString::number(periodMs));
        Click(IDC_PERIODIC);
    }
    bool PeriodicEnded() {
        return WaitUntil([&] {
            return !State().m_periodicSending.IsRunning() &&
                   m_dlg->GetDlgItem(IDC_SEND)->isEnabled();
        });
    }
    // The worker has ended: it unlocks the list as its last step.
    bool MultiSendEnded() {
        return WaitUntil([&] {
            return !State().m_multiSending.IsRunning() && SendCaption() == QStringLiteral("SEND") &&
                   m_dlg->GetDlgItem(IDC_MULTI_DATA_LIST)->isEnabled();
        });
    }
    // The times at which transmissions of size bytes each began, as the device saw them.
    std::vector<DeviceSide::Clock::time_point> Starts(int size) const {
        std::vector<DeviceSide::Clock::time_point> starts;
        qsizetype offset = 0;
        for (const DeviceSide::Read& read : m_device->Reads()) {
            for (qsizetype at = offset; at < offset + read.bytes.size(); ++at) {
                if (at % size == 0) {
                    starts.push_back(read.time);
                }
            }
            offset += read.bytes.size();
        }
        return starts;
    }
    // The device's reader stamps a transmission when it gets to it, so on a busy machine a
    // single gap can look short after a late read. But a late read only moves a time later: the
    // k-th transmission never comes sooner than the pauses before it allow after the first one,
    // less a margin for a late first read. expected(k) is that offset in ms.
    void ExpectNoSoonerThan(int size, const std::function<double(size_t)>& expected) const {
        const auto starts = Starts(size);
        for (size_t k = 1; k < starts.size(); ++k) {
            EXPECT_GE(Ms(starts[k] - starts[0]), expected(k) - kLateFirstReadMs) << k;
        }
    }
    std::vector<double> Gaps(int size) const {
        const auto starts = Starts(size);
        std::vector<double> gaps;
        for (size_t i = 1; i < starts.size(); ++i) {
            gaps.push_back(Ms(starts[i] - starts[i - 1]));
        }
        return gaps;
    }
    // Multi-Data with rows inserted through the TX DATA dialog; ticked rows by index.
    void MakeList(const std::vector<std::pair<int, QString>>& rows, std::vector<int> ticked) {
        EnterMultiData();
        for (const auto& [mode, text] : rows) {
            InsertRow(mode, text);
        }
        for (int row : ticked) {
            Tick(row);
        }
        m_boxes->Clear();
    }
    void ExpectListLocked(bool locked) {
        for (int id : {IDC_MULTI_DATA_LIST, IDC_INSERT, IDC_UPDATE, IDC_DELETE}) {
            EXPECT_EQ(m_dlg->GetDlgItem(id)->isEnabled(), !locked) << id;
        }
        for (int id : {IDC_PERIOD_MS, IDC_MULTI_INTERVAL_MS}) {
            EXPECT_EQ(m_dlg->Item<QLineEdit>(id)->isReadOnly(), locked) << id;
        }
    }

    std::unique_ptr<DeviceSide> m_device;
};

// --- periodic sending ----------------------------------------------------------------------

TEST_F(TerminalSendingTest, PeriodicSendsTheEditAgainAndAgainUntilUnticked) {
    StartPeriodic(QStringLiteral("ab"), 30, hextext::kAscii);
    EXPECT_TRUE(State().m_periodicSending.IsRunning());
    EXPECT_TRUE(State().m_txEdit.isReadOnly());
    EXPECT_FALSE(m_dlg->GetDlgItem(IDC_SEND)->isEnabled());
    EXPECT_FALSE(m_dlg->GetDlgItem(IDC_IMMEDIATELY)->isEnabled());
    ASSERT_TRUE(m_device->WaitForBytes(8));
    EXPECT_TRUE(m_device->Bytes().startsWith("abababab"));

    Click(IDC_PERIODIC);
    ASSERT_TRUE(PeriodicEnded());
    m_device->CameDuring(100ms);  // a transmission under way when the box was clicked
    EXPECT_TRUE(m_device->CameDuring(200ms).isEmpty());
    EXPECT_EQ(m_device->Bytes().size() % 2, 0);  // never cut
    EXPECT_FALSE(State().m_txEdit.isReadOnly());
    EXPECT_TRUE(m_dlg->GetDlgItem(IDC_IMMEDIATELY)->isEnabled());
    EXPECT_FALSE(Box(IDC_PERIODIC)->isChecked());
    EXPECT_TRUE(m_boxes->Boxes().empty());
    // The TX pane shows every transmission.
    EXPECT_EQ(State().m_txView.Text().size(), m_device->Bytes().size());
}

TEST_F(TerminalSendingTest, ThePeriodIsThePauseAfterEachTransmission) {
    StartPeriodic(QStringLiteral("01 02"), 60);
    ASSERT_TRUE(m_device->WaitForBytes(2 * 6));
    Click(IDC_PERIODIC);
    ASSERT_TRUE(PeriodicEnded());
    EXPECT_EQ(m_device->Bytes().left(4), Bytes({1, 2, 1, 2}));
    // The bounds show that the pause is there and is not a long one; its accuracy is measured in
    // bench/send_timing.
    ExpectNoSoonerThan(2, [](size_t k) { return k * 60.0; });
    const std::vector<double> gaps = Gaps(2);
    const double mean = std::accumulate(gaps.begin(), gaps.end(), 0.0) / gaps.size();
    EXPECT_GE(mean, 55.0);
    EXPECT_LT(mean, 300.0);
}

TEST_F(TerminalSendingTest, PeriodZeroSendsBackToBack) {
    StartPeriodic(QStringLiteral("7E"), 0);
    ASSERT_TRUE(m_device->WaitForBytes(200, 5s));
    Click(IDC_PERIODIC);
    ASSERT_TRUE(PeriodicEnded());
    EXPECT_EQ(m_device->Bytes(), QByteArray(m_device->Bytes().size(), '\x7E'));
}

TEST_F(TerminalSendingTest, PeriodicWithAnEmptyEditIsRefused) {
    ConnectToPty();
    SetTx(QString());
    Click(IDC_PERIODIC);
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(m_boxes->Boxes()[0].text, kNoData);
    EXPECT_EQ(m_boxes->Boxes()[0].caption, QStringLiteral("Warning"));
    EXPECT_EQ(m_boxes->Boxes()[0].icon, MB_ICONEXCLAMATION);
    EXPECT_FALSE(Box(IDC_PERIODIC)->isChecked());
    EXPECT_EQ(State().m_bPeriodic.load(), 0);
    EXPECT_FALSE(State().m_periodicSending.IsRunning());
    EXPECT_TRUE(m_dlg->GetDlgItem(IDC_SEND)->isEnabled());
    EXPECT_TRUE(m_device->CameDuring(150ms).isEmpty());
}

TEST_F(TerminalSendingTest, AnEmptiedPeriodFieldBecomesZeroBeforeTheNextTransmission) {
    StartPeriodic(QStringLiteral("33"), 300);
    ASSERT_TRUE(m_device->WaitForBytes(1));
    // The user empties the field and stays in it: the pause runs on with 300.
    auto* period = m_dlg->Item<QLineEdit>(IDC_PERIOD_MS);
    period->setFocus();
    QTest::keyClick(period, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(period, Qt::Key_Backspace);
    ASSERT_TRUE(period->text().isEmpty());
    EXPECT_EQ(m_device->Bytes().size(), 1);
    ASSERT_TRUE(m_device->WaitForBytes(2));
    EXPECT_EQ(period->text(), QStringLiteral("0"));
    EXPECT_EQ(State().m_nPeriodMs.load(), 0);
    ExpectNoSoonerThan(1, [](size_t) { return 300.0; });
    // From then on without a pause.
    ASSERT_TRUE(m_device->WaitForBytes(100, 3s));
    Click(IDC_PERIODIC);
    ASSERT_TRUE(PeriodicEnded());
    EXPECT_TRUE(m_boxes->Boxes().empty());  // the empty field raised no prompt
}

TEST_F(TerminalSendingTest, AnEmptyEditEndsPeriodicSendingWithTheApplicationsBox) {
    StartPeriodic(QStringLiteral("01"), 100);
    ASSERT_TRUE(m_device->WaitForBytes(1));
    SetTx(QString());  // read-only to the user; the program can still empty it
    ASSERT_TRUE(PeriodicEnded());
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(m_boxes->Boxes()[0].text, kNoData);
    EXPECT_EQ(m_boxes->Boxes()[0].caption, ApplicationTitle());
    EXPECT_EQ(m_boxes->Boxes()[0].icon, MB_ICONEXCLAMATION);
    EXPECT_FALSE(Box(IDC_PERIODIC)->isChecked());
}

TEST_F(TerminalSendingTest, PeriodicAndMultiDataAreRefusedWhileTheWirelessDialogIsOpen) {
    ConnectToPty();
    SetTx(QStringLiteral("01"));
    m_dlg->OnWirelessUart();
    ASSERT_NE(State().m_pWirelessDlg, nullptr);
    for (int id : {IDC_PERIODIC, IDC_MULTI_DATA}) {
        SCOPED_TRACE(id);
        m_boxes->Clear();
        Click(id);
        ASSERT_EQ(m_boxes->Boxes().size(), 1u);
        EXPECT_EQ(m_boxes->Boxes()[0].text, kWirelessRefusal);
        EXPECT_EQ(m_boxes->Boxes()[0].caption, QStringLiteral("Warning"));
        EXPECT_EQ(m_boxes->Boxes()[0].icon, MB_ICONEXCLAMATION);
        EXPECT_FALSE(Box(id)->isChecked());
    }
    EXPECT_FALSE(State().m_periodicSending.IsRunning());
    EXPECT_EQ(m_dlg->height(), 580);
    EXPECT_TRUE(m_device->CameDuring(150ms).isEmpty());
}

TEST_F(TerminalSendingTest, MultiDataTurnedOnEndsPeriodicSendingAfterItsPause) {
    StartPeriodic(QStringLiteral("x"), 300, hextext::kAscii);
    ASSERT_TRUE(m_device->WaitForBytes(1));
    Click(IDC_MULTI_DATA);
    EXPECT_TRUE(State().m_periodicSending.IsRunning());  // still in its pause
    ASSERT_TRUE(PeriodicEnded());
    EXPECT_EQ(m_device->Bytes(), QByteArrayLiteral("x"));
    // Multi-Data mode keeps its TX edit read-only and its Immediately box disabled.
    EXPECT_TRUE(State().m_txEdit.isReadOnly());
    EXPECT_FALSE(m_dlg->GetDlgItem(IDC_IMMEDIATELY)->isEnabled());
    EXPECT_TRUE(m_dlg->GetDlgItem(IDC_SEND)->isEnabled());
}

TEST_F(TerminalSendingTest, CrossingClicksOnPeriodicLeaveOneWorker) {
    ConnectToPty();
    SetTx(QStringLiteral("01"));
    SetField(IDC_PERIOD_MS, QStringLiteral("80"));
    // Tick, untick, tick before the worker has run at all.
    QCheckBox* periodic = Box(IDC_PERIODIC);
    periodic->click();
    periodic->click();
    periodic->click();
    ASSERT_TRUE(periodic->isChecked());
    ASSERT_TRUE(m_device->WaitForBytes(6));
    periodic->click();
    ASSERT_TRUE(PeriodicEnded());
    // One worker: after the first transmission (the first worker's, which then ends) each one
    // is a full period after the one before; a second worker would double the pace.
    ExpectNoSoonerThan(1, [](size_t k) { return (k - 1) * 80.0; });
    EXPECT_FALSE(State().m_txEdit.isReadOnly());
}

// --- the period and interval fields --------------------------------------------------------

// Text put into a field as the user does it: pasted over the whole text, or typed at its end.
void PasteOver(QLineEdit* field, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}
void TypeOver(QLineEdit* field, const QString& text) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

TEST_F(TerminalSendingTest, ThePeriodAndIntervalFieldsTakeOnlyWhatFitsAnInt) {
    EnterMultiData();  // both fields in sight
    for (int id : {IDC_PERIOD_MS, IDC_MULTI_INTERVAL_MS}) {
        SCOPED_TRACE(id);
        auto* field = m_dlg->Item<QLineEdit>(id);
        TypeOver(field, QStringLiteral("25"));
        PasteOver(field, QStringLiteral("99999999999"));
        EXPECT_EQ(field->text(), QStringLiteral("25"));
        PasteOver(field, QStringLiteral("2147483647"));
        EXPECT_EQ(field->text(), QStringLiteral("2147483647"));
        TypeOver(field, QStringLiteral("21474836479"));
        EXPECT_EQ(field->text(), QStringLiteral("2147483647"));
        TypeOver(field, QStringLiteral("2147483648"));
        EXPECT_EQ(field->text(), QStringLiteral("214748364"));
    }
    ASSERT_TRUE(m_dlg->UpdateData(true));
    EXPECT_EQ(State().m_nPeriodMs.load(), 214748364);
    EXPECT_EQ(State().m_nMultiIntervalMs.load(), 214748364);
    EXPECT_TRUE(m_boxes->Boxes().empty());
}

TEST_F(TerminalSendingTest, ALargeNumberPastedOrTypedDuringPeriodZeroRaisesNoPrompt) {
    StartPeriodic(QStringLiteral("7E"), 0);
    ASSERT_TRUE(m_device->WaitForBytes(20));
    auto* period = m_dlg->Item<QLineEdit>(IDC_PERIOD_MS);
    PasteOver(period, QStringLiteral("99999999999"));
    EXPECT_EQ(period->text(), QStringLiteral("0"));
    m_device->Clear();
    ASSERT_TRUE(m_device->WaitForBytes(20));  // still sending back to back
    TypeOver(period, QStringLiteral("99999999999"));
    EXPECT_EQ(period->text(), QStringLiteral("999999999"));
    // The next transmission reads the new period and pauses for it; unticking ends the pause.
    ASSERT_TRUE(WaitUntil([&] { return State().m_nPeriodMs == 999999999; }));
    Click(IDC_PERIODIC);
    ASSERT_TRUE(PeriodicEnded());
    EXPECT_TRUE(m_boxes->Boxes().empty());
}

TEST_F(TerminalSendingTest, AFailedReadOfTheControlsEndsPeriodicSendingAfterOnePrompt) {
    StartPeriodic(QStringLiteral("7E"), 0);
    ASSERT_TRUE(m_device->WaitForBytes(20));
    // A text the field would refuse from the user, put there behind its back.
    SetField(IDC_PERIOD_MS, QStringLiteral("99999999999"));
    ASSERT_TRUE(PeriodicEnded());
    m_device->CameDuring(50ms);  // a transmission under way
    EXPECT_TRUE(m_device->CameDuring(300ms).isEmpty());
    EXPECT_EQ(BoxesWithText(QString::fromUtf8(kIntegerPrompt)), 1);
    EXPECT_EQ(m_boxes->Boxes().size(), 1u);
    // As if unticked.
    EXPECT_FALSE(Box(IDC_PERIODIC)->isChecked());
    EXPECT_EQ(State().m_bPeriodic.load(), 0);
    EXPECT_FALSE(State().m_txEdit.isReadOnly());
    EXPECT_TRUE(m_dlg->GetDlgItem(IDC_SEND)->isEnabled());
    EXPECT_TRUE(m_dlg->GetDlgItem(IDC_IMMEDIATELY)->isEnabled() == (State().m_nTxMode == 0));
}

// --- multi-packet sending ------------------------------------------------------------------

TEST_F(TerminalSendingTest, TheTickedRowsGoOutInOrderEachFollowedByTheInterval) {
    MakeList({{1, "01 02"}, {0, "skip"}, {0, "abc"}}, {0, 2});
    SetField(IDC_MULTI_INTERVAL_MS, QStringLiteral("100"));
    Click(IDC_SEND);
    EXPECT_EQ(SendCaption(), QStringLiteral("STOP"));
    ExpectListLocked(true);
    ASSERT_TRUE(m_device->WaitForBytes(5));
    ASSERT_TRUE(MultiSendEnded());
    EXPECT_EQ(m_device->Bytes(), Bytes({0x01, 0x02, 'a', 'b', 'c'}));
    const auto reads = m_device->Reads();
    ASSERT_GE(reads.size(), 2u);
    EXPECT_GE(Ms(reads.back().time - reads.front().time), 50.0);
    ExpectListLocked(false);
    EXPECT_TRUE(m_device->CameDuring(200ms).isEmpty());
    // The last row loaded shows its notation in the radios; the list is as it was.
    EXPECT_TRUE(m_dlg->Item<QRadioButton>(IDC_TX_ASCII)->isChecked());
    EXPECT_EQ(Rows(), (std::vector<ListRow>{
                          {"HEX", "01 02 ", 1}, {"ASCII", "skip", 0}, {"ASCII", "abc", 1}}));
    EXPECT_TRUE(m_boxes->Boxes().empty());
}

TEST_F(TerminalSendingTest, AHexRowGoesOutAsItsBytesWithTheHexRadioShown) {
    MakeList({{1, "01 02"}}, {0});
    bool hexShown = false;
    Click(IDC_SEND);
    ASSERT_TRUE(m_device->WaitForBytes(2));
    hexShown = m_dlg->Item<QRadioButton>(IDC_TX_HEX)->isChecked();
    ASSERT_TRUE(MultiSendEnded());
    EXPECT_TRUE(hexShown);
    EXPECT_EQ(m_device->Bytes(), Bytes({0x01, 0x02}));
    EXPECT_EQ(State().m_txView.Text(), QStringLiteral("01 02 "));
}

TEST_F(TerminalSendingTest, ARowLongerThanOneBufferGoesOutWhole) {
    QByteArray big;
    for (int i = 0; i < 5000; ++i) {
        big.append(static_cast<char>(i * 13));
    }
    MakeList({}, {});
    ASSERT_TRUE(WithTxData(IDC_INSERT, [&](CTxDataDlg& dlg) {
        dlg.m_dataEdit.setText(QString::fromLatin1(big.toHex()));
        QTest::mouseClick(dlg.GetDlgItem(IDOK), Qt::LeftButton);
    }));
    Tick(0);
    Click(IDC_SEND);
    ASSERT_TRUE(m_device->WaitForBytes(big.size()));
    ASSERT_TRUE(MultiSendEnded());
    EXPECT_EQ(m_device->Bytes(), big);
}

TEST_F(TerminalSendingTest, WithoutATickedRowSendShowsStopBrieflyAndSendsNothing) {
    MakeList({{1, "01"}, {1, "02"}}, {});
    Click(IDC_SEND);
    EXPECT_EQ(SendCaption(), QStringLiteral("STOP"));
    ASSERT_TRUE(MultiSendEnded());
    ExpectListLocked(false);
    EXPECT_TRUE(m_device->CameDuring(150ms).isEmpty());
    EXPECT_TRUE(m_boxes->Boxes().empty());
    // The same with an empty list.
    Click(IDC_DELETE);
    State().m_list.DeleteItem(1);
    State().m_list.DeleteItem(0);
    Click(IDC_SEND);
    ASSERT_TRUE(MultiSendEnded());
    EXPECT_TRUE(m_device->CameDuring(100ms).isEmpty());
}

TEST_F(TerminalSendingTest, PeriodicInMultiDataModeSendsTheListAgainUntilStopped) {
    MakeList({{1, "0A"}, {1, "0B"}}, {0, 1});
    SetField(IDC_MULTI_INTERVAL_MS, QStringLiteral("40"));
    SetField(IDC_PERIOD_MS, QStringLiteral("100"));
    Click(IDC_PERIODIC);
    EXPECT_EQ(State().m_bPeriodic.load(), 1);
    EXPECT_FALSE(State().m_periodicSending.IsRunning());  // the box only says "repeat the list"
    Click(IDC_SEND);
    ASSERT_TRUE(m_device->WaitForBytes(6));
    Click(IDC_SEND);
    ASSERT_TRUE(MultiSendEnded());
    const QByteArray sent = m_device->Bytes();
    EXPECT_EQ(sent.size() % 2, 0);
    for (qsizetype i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i], i % 2 ? '\x0B' : '\x0A') << i;
    }
    // After each packet the interval, and after each pass the period as well.
    ExpectNoSoonerThan(1, [](size_t k) { return (k / 2) * (40 + 40 + 100.0) + (k % 2) * 40.0; });
}

TEST_F(TerminalSendingTest, AStopBeforeTheFirstRowSendsNothing) {
    MakeList({{1, "01"}, {1, "02"}}, {0, 1});
    // Both presses are handled before the worker's first call to the window: the row it asks
    // for next is not sent.
    m_dlg->OnSend();
    EXPECT_EQ(SendCaption(), QStringLiteral("STOP"));
    m_dlg->OnSend();
    EXPECT_EQ(SendCaption(), QStringLiteral("SEND"));
    ASSERT_TRUE(MultiSendEnded());
    EXPECT_TRUE(m_device->CameDuring(150ms).isEmpty());
    ExpectListLocked(false);
}

TEST_F(TerminalSendingTest, CrossingSendClicksLeaveOneWorker) {
    MakeList({{1, "01"}, {1, "02"}}, {0, 1});
    // Start, stop and start again before the worker has run: the first run stops before its
    // first row, then the same worker sends the list once, as the second start asked.
    m_dlg->OnSend();
    m_dlg->OnSend();
    m_dlg->OnSend();
    EXPECT_EQ(SendCaption(), QStringLiteral("STOP"));
    ASSERT_TRUE(m_device->WaitForBytes(2));
    ASSERT_TRUE(MultiSendEnded());
    EXPECT_TRUE(m_device->CameDuring(150ms).isEmpty());
    EXPECT_EQ(m_device->Bytes(), Bytes({0x01, 0x02}));
    ExpectListLocked(false);
}

// --- what ends a long pause ----------------------------------------------------------------

// The three workers that sit in a pause between transmissions: periodic sending of the TX edit,
// a pass over the list (pausing in its interval), and the list repeated by Periodic (pausing in
// the period).
enum class Sender { Periodic, ListPass, RepeatedList };

class LongPauseTest;
using Step = void (LongPauseTest::*)();

// Something that happens while a worker sits in a pause far longer than any test waits, and
// what must hold afterwards.
struct LongPauseEnding {
    const char* name;
    Sender sender;
    Step ending;
    std::vector<Step> afterwards;
};
void PrintTo(const LongPauseEnding& ending, std::ostream* os) {
    *os << ending.name;
}

class LongPauseTest : public TerminalSendingTest,
                      public testing::WithParamInterface<LongPauseEnding> {
public:
    // Each worker's first transmission is the single byte 01; then it pauses.
    void StartWithALongPause() {
        const QString longPause = QStringLiteral("20000");
        switch (GetParam().sender) {
            case Sender::Periodic:
                ConnectToPty();
                SetTx(QStringLiteral("01"));
                SetField(IDC_PERIOD_MS, longPause);
                break;
            case Sender::ListPass:
                MakeList({{1, "01"}, {1, "02"}}, {0, 1});
                SetField(IDC_MULTI_INTERVAL_MS, longPause);
                break;
            case Sender::RepeatedList:
                MakeList({{1, "01"}}, {0});
                SetField(IDC_PERIOD_MS, longPause);
                break;
        }
        Start();
        ASSERT_TRUE(m_device->WaitForBytes(1));
        m_endingAt = DeviceSide::Clock::now();
    }

    // What ends the pause.
    void Untick() { Click(IDC_PERIODIC); }
    void PressStop() { Click(IDC_SEND); }
    using TerminalSendingTest::Disconnect;
    void HangUp() {
        m_device.reset();
        m_pty.CloseMaster();
    }
    void OpenTheWirelessWindow() { m_dlg->OnWirelessUart(); }
    void CloseTheWindowByEscape() {
        QTest::keyClick(m_dlg->GetDlgItem(IDC_MULTI_DATA_LIST), Qt::Key_Escape);  // as Cancel
        EXPECT_TRUE(m_dlg->IsDestroyed());
        m_dlg.reset();  // joins the worker
    }
    void CloseTheWindowByTheCloseBox() {
        m_dlg->close();
        EXPECT_TRUE(m_dlg->IsDestroyed());
        m_dlg.reset();
    }
    // The next reading of the controls, here for a received byte, brings the new value in; the
    // pause, already longer than 20 ms, ends at once.
    void ShortenThePeriod() {
        SetField(IDC_PERIOD_MS, QStringLiteral("20"));
        ASSERT_TRUE(m_pty.WriteAll(Bytes({0x55})));
    }

    // What must hold afterwards.
    void TheWorkerEndsAtOnce() {
        ASSERT_TRUE(WorkerEnded());
        EXPECT_LT(Ms(DeviceSide::Clock::now() - m_endingAt), 2000.0);
    }
    void NothingMoreGoesOut() {
        EXPECT_TRUE(m_device->CameDuring(150ms).isEmpty());
        EXPECT_EQ(m_device->Bytes(), Bytes({0x01}));
    }
    void PeriodicIsUntickedAndTheEditFree() {
        EXPECT_FALSE(Box(IDC_PERIODIC)->isChecked());
        EXPECT_FALSE(State().m_txEdit.isReadOnly());
    }
    void TheEditIsEmptied() { EXPECT_TRUE(State().m_txEdit.text().isEmpty()); }
    void TheListIsUnlocked() { ExpectListLocked(false); }
    // The worker did not sit out its pause, so nothing waits for it to end: sending starts
    // again at once, from the start.
    void StartingAgainSendsAtOnce() {
        Start();
        EXPECT_TRUE(m_device->WaitForBytes(2, 2s));
        EXPECT_EQ(m_device->Bytes(), Bytes({0x01, 0x01}));
        Stop();
    }
    void ConnectedAgainStartingSendsAtOnce() {
        ConnectToPty();
        StartingAgainSendsAtOnce();
    }
    // The emptied edit filled again once the wireless window has gone.
    void WirelessWindowClosedStartingSendsAtOnce() {
        State().m_pWirelessDlg->close();  // the close box
        ASSERT_TRUE(WaitUntil([&] { return State().m_pWirelessDlg == nullptr; }));
        SetTx(QStringLiteral("01"));
        StartingAgainSendsAtOnce();
    }
    void TheHangUpIsReported() {
        ASSERT_TRUE(WaitUntil([&] { return State().m_bConnected == 0; }));
        ASSERT_EQ(m_boxes->Boxes().size(), 1u);
        EXPECT_TRUE(
            m_boxes->Boxes()[0].text.startsWith(QStringLiteral("시리얼 연결이 끊어졌습니다.")));
    }
    void TheWindowGoesAtOnce() {
        const auto before = DeviceSide::Clock::now();
        m_dlg.reset();
        EXPECT_LT(Ms(DeviceSide::Clock::now() - before), 2000.0);
    }
    void SendingGoesOnAtTheNewPeriod() {
        ASSERT_TRUE(m_device->WaitForBytes(3, 3s));
        Stop();
    }

private:
    void Start() {
        if (GetParam().sender != Sender::ListPass) {
            Click(IDC_PERIODIC);
        }
        if (GetParam().sender != Sender::Periodic) {
            Click(IDC_SEND);
        }
    }
    void Stop() {
        Click(GetParam().sender == Sender::Periodic ? IDC_PERIODIC : IDC_SEND);
        ASSERT_TRUE(WorkerEnded());
    }
    // A destroyed window has joined its workers.
    bool WorkerEnded() {
        return !m_dlg ||
               (GetParam().sender == Sender::Periodic ? PeriodicEnded() : MultiSendEnded());
    }

    DeviceSide::Clock::time_point m_endingAt;
};

using T = LongPauseTest;
const LongPauseEnding kLongPauseEndings[] = {
    {"Unticking",
     Sender::Periodic,
     &T::Untick,
     {&T::TheWorkerEndsAtOnce, &T::NothingMoreGoesOut, &T::PeriodicIsUntickedAndTheEditFree,
      &T::StartingAgainSendsAtOnce}},
    {"Disconnecting",
     Sender::Periodic,
     &T::Disconnect,
     {&T::TheWorkerEndsAtOnce, &T::NothingMoreGoesOut, &T::PeriodicIsUntickedAndTheEditFree,
      &T::ConnectedAgainStartingSendsAtOnce}},
    {"TheDeviceHangingUp",
     Sender::Periodic,
     &T::HangUp,
     {&T::TheWorkerEndsAtOnce, &T::PeriodicIsUntickedAndTheEditFree, &T::TheHangUpIsReported,
      &T::TheWindowGoesAtOnce}},
    {"OpeningTheWirelessWindow",
     Sender::Periodic,
     &T::OpenTheWirelessWindow,
     {&T::TheWorkerEndsAtOnce, &T::NothingMoreGoesOut, &T::PeriodicIsUntickedAndTheEditFree,
      &T::TheEditIsEmptied, &T::WirelessWindowClosedStartingSendsAtOnce}},
    {"AShorterPeriod", Sender::Periodic, &T::ShortenThePeriod, {&T::SendingGoesOnAtTheNewPeriod}},
    {"StopInTheInterval",
     Sender::ListPass,
     &T::PressStop,
     {&T::TheWorkerEndsAtOnce, &T::NothingMoreGoesOut, &T::TheListIsUnlocked,
      &T::StartingAgainSendsAtOnce}},
    {"DisconnectingInTheInterval",
     Sender::ListPass,
     &T::Disconnect,
     {&T::TheWorkerEndsAtOnce, &T::NothingMoreGoesOut, &T::TheListIsUnlocked}},
    {"EscapeInTheInterval",
     Sender::ListPass,
     &T::CloseTheWindowByEscape,
     {&T::TheWorkerEndsAtOnce, &T::NothingMoreGoesOut}},
    {"TheCloseBoxInThePeriod",
     Sender::Periodic,
     &T::CloseTheWindowByTheCloseBox,
     {&T::TheWorkerEndsAtOnce, &T::NothingMoreGoesOut}},
    {"TheCloseBoxInTheListsPeriod",
     Sender::RepeatedList,
     &T::CloseTheWindowByTheCloseBox,
     {&T::TheWorkerEndsAtOnce, &T::NothingMoreGoesOut}},
    {"UntickingInTheListsPeriod",
     Sender::RepeatedList,
     &T::Untick,
     {&T::TheWorkerEndsAtOnce, &T::NothingMoreGoesOut, &T::TheListIsUnlocked}},
};

TEST_P(LongPauseTest, EndsAsTheRowSays) {
    StartWithALongPause();
    ASSERT_FALSE(HasFatalFailure());
    (this->*GetParam().ending)();
    ASSERT_FALSE(HasFatalFailure());
    for (Step check : GetParam().afterwards) {
        (this->*check)();
        ASSERT_FALSE(HasFatalFailure());
    }
}

INSTANTIATE_TEST_SUITE_P(Endings, LongPauseTest, testing::ValuesIn(kLongPauseEndings),
                         [](const testing::TestParamInfo<LongPauseEnding>& info) {
                             return std::string(info.param.name);
                         });

// --- leaving Multi-Data mode while the list is being sent -----------------------------------

// The two ways out: the check box, and Tools > Wireless UART, which unticks it.
enum class LeaveBy { CheckBox, WirelessMenu };

class LeavingMultiDataTest : public TerminalSendingTest,
                             public testing::WithParamInterface<LeaveBy> {
protected:
    void Leave() {
        if (GetParam() == LeaveBy::CheckBox) {
            Click(IDC_MULTI_DATA);
            return;
        }
        for (QAction* action : m_dlg->MenuBar()->findChildren<QAction*>()) {
            if (action->data().toUInt() == ID_TOOLS_WIRELESS_UART) {
                action->trigger();
            }
        }
        ASSERT_NE(State().m_pWirelessDlg, nullptr);
    }
};

TEST_P(LeavingMultiDataTest, EndsThePassAtOnceAndGivesTheEditBack) {
    MakeList({{1, "01"}, {1, "02"}, {1, "03"}}, {0, 1, 2});
    SetField(IDC_MULTI_INTERVAL_MS, QStringLiteral("200"));
    Click(IDC_SEND);
    ASSERT_TRUE(m_device->WaitForBytes(1));
    Leave();
    EXPECT_EQ(State().m_bMultiData.load(), 0);
    // SEND stops reading "STOP" at once: a press from now on is a press on SEND.
    EXPECT_EQ(SendCaption(), QStringLiteral("SEND"));
    // Two intervals: no hidden row goes out.
    EXPECT_TRUE(m_device->CameDuring(450ms).isEmpty());
    EXPECT_EQ(m_device->Bytes(), Bytes({0x01}));
    ASSERT_TRUE(MultiSendEnded());
    if (GetParam() == LeaveBy::WirelessMenu) {
        // No list transmission told the module protocol that a frame had gone out.
        EXPECT_EQ(State().m_pWirelessDlg->ProtocolState(), STATE_IDLE);
        return;
    }
    // What the user types into the TX edit stays there, and SEND sends it once.
    CHexAsciiEdit& edit = State().m_txEdit;
    EXPECT_FALSE(edit.isReadOnly());
    edit.setFocus();
    QTest::keyClicks(&edit, QStringLiteral("7E"));
    EXPECT_TRUE(m_device->CameDuring(100ms).isEmpty());
    EXPECT_EQ(edit.text(), QStringLiteral("7E"));
    Click(IDC_SEND);
    ASSERT_TRUE(m_device->WaitForBytes(2));
    EXPECT_TRUE(m_device->CameDuring(100ms).isEmpty());
    EXPECT_EQ(m_device->Bytes(), Bytes({0x01, 0x7E}));
    EXPECT_TRUE(m_boxes->Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, LeavingMultiDataTest,
                         testing::Values(LeaveBy::CheckBox, LeaveBy::WirelessMenu),
                         [](const testing::TestParamInfo<LeaveBy>& info) {
                             return info.param == LeaveBy::CheckBox ? "CheckBox" : "WirelessMenu";
                         });

// --- closing the window while a worker runs ------------------------------------------------

TEST_F(TerminalSendingTest, ClosingTheWindowMidSendEndsBothWorkers) {
    // The periodic worker with period 0 is nearly always waiting in a synchronous call to the
    // window; the multi-packet worker waits in its pause.
    StartPeriodic(QStringLiteral("01"), 0);
    ASSERT_TRUE(m_device->WaitForBytes(50));
    const auto before = DeviceSide::Clock::now();
    m_dlg->close();  // the close box
    EXPECT_TRUE(m_dlg->IsDestroyed());
    m_dlg.reset();  // joins the workers; a deadlock would hang here
    EXPECT_LT(Ms(DeviceSide::Clock::now() - before), 2000.0);
    m_device->CameDuring(50ms);
    EXPECT_TRUE(m_device->CameDuring(150ms).isEmpty());
}

TEST_F(TerminalSendingTest, DestroyingTheWindowWithoutClosingItStillEndsTheWorker) {
    StartPeriodic(QStringLiteral("01"), 0);
    ASSERT_TRUE(m_device->WaitForBytes(20));
    m_dlg.reset();
    m_device->CameDuring(50ms);
    EXPECT_TRUE(m_device->CameDuring(150ms).isEmpty());
}

}  // namespace
