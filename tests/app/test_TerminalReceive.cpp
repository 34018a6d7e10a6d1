// The receive display: bytes from the far end of a real pseudo-terminal in the RX pane, the
// line-feed rule, the hand-on to the wireless dialog, and nothing left running once a flood is
// over.

#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "TerminalFixture.h"
#include "app/TerminalMessages.h"
#include "controls/HexText.h"
#include "wireless/CWirelessUartDlg.h"

using namespace platform;
using testing_support::WaitUntil;

using TerminalReceiveTest = TerminalFixture;

namespace {

void SetRxMode(CTerminalDlg& dlg, int mode) {
    dlg.Item<QRadioButton>(mode ? IDC_RX_HEX : IDC_RX_ASCII)->setChecked(true);
}

const uint8_t* Data(const QByteArray& bytes) {
    return reinterpret_cast<const uint8_t*>(bytes.constData());
}

}  // namespace

TEST_F(TerminalReceiveTest, LineFeedRuleInBothNotations) {
    struct Case {
        int mode;
        const char* lineFeed;
        QByteArray bytes;
        const char* shown;  // the pane's text, line breaks as \n
    };
    const Case cases[] = {
        {1, "02", QByteArray("\x41\x02\x43\x02", 4), "41 \n02 43 \n02 "},
        {1, "", QByteArray("\x41\x02\x43\x02", 4), "41 02 43 02 "},
        {1, "FF", QByteArray("\x41\x02\xFF\x02", 4), "41 02 FF 02 "},
        {1, "0A", QByteArray("\x0A\x0A", 2), "\n0A \n0A "},
        {0, "0A", QByteArray("ab\n", 3), "ab\n\n"},  // "\r\n" in front of the 0x0A itself
        {0, "", QByteArray("ab\r\ncd", 6), "ab\ncd"},
        {0, "41", QByteArray("BAB", 3), "B\nAB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        State().m_rxView.OnClear();
        SetRxMode(*m_dlg, c.mode);
        State().m_lineFeedEdit.setText(QString::fromLatin1(c.lineFeed));
        if (!State().m_bConnected) {
            ConnectToPty();
        }
        ASSERT_TRUE(m_pty.WriteAll(c.bytes));
        EXPECT_TRUE(RxPaneShows(QString::fromUtf8(c.shown)))
            << State().m_rxView.Text().toStdString();
    }
}

TEST_F(TerminalReceiveTest, NotationSwitchAppliesFromTheNextMessage) {
    ConnectToPty();
    Receive(QByteArray("A"));
    SetRxMode(*m_dlg, 0);
    Receive(QByteArray("A"));
    EXPECT_TRUE(RxPaneShows(QStringLiteral("41 A")));
}

TEST_F(TerminalReceiveTest, AnEditOfTheLineFeedFieldAppliesToTheNextByte) {
    ConnectToPty();
    Receive(QByteArray("\x01\x02", 2));
    State().m_lineFeedEdit.setText(QStringLiteral("1"));  // one digit: read as 01
    Receive(QByteArray("\x01", 1));
    EXPECT_TRUE(RxPaneShows(QStringLiteral("01 02 \n01 ")));
    EXPECT_EQ(State().m_lineFeedEdit.text(), QStringLiteral("01"));
}

TEST_F(TerminalReceiveTest, EveryByteReachesTheWirelessDialogInOrderAfterItIsShown) {
    ConnectToPty();
    m_dlg->OnWirelessUart();
    ASSERT_NE(State().m_pWirelessDlg, nullptr);
    SetRxMode(*m_dlg, 0);
    QByteArray all;
    for (int i = 0; i < 256; ++i) {
        all.append(static_cast<char>(i));
    }
    all += all;
    QByteArray forwarded;
    QObject::connect(State().m_pWirelessDlg, &CWirelessUartDlg::ByteReceived,
                     [&](uint8_t byte) { forwarded.append(static_cast<char>(byte)); });
    ASSERT_TRUE(m_pty.WriteAll(all));
    EXPECT_TRUE(WaitUntil([&] { return forwarded.size() == all.size(); }));
    EXPECT_EQ(forwarded, all);  // 0x00 included, though it shows nothing
}

TEST_F(TerminalReceiveTest, ABlockEndsAtTheByteThatCompletesTheAwaitedModuleAnswer) {
    // A module's status answer and information answer in one block, noise around them.
    const uint8_t block[] = {0x55, 0x80, 0x00, 0x80, 0x11, 0x82, 0x19, 0x00, 0x9B, 0x22};
    struct Case {
        int state;  // of the wireless window's protocol
        int taken;
        const char* shown;
    };
    const Case cases[] = {
        {STATE_WAIT_STATUS, 4, "55 80 00 80 "},
        {STATE_WAIT_INFO, 9, "55 80 00 80 11 82 19 00 9B "},
        {STATE_IDLE, 10, "55 80 00 80 11 82 19 00 9B 22 "},
        {STATE_SENT, 10, "55 80 00 80 11 82 19 00 9B 22 "},
    };
    m_dlg->OnWirelessUart();
    ASSERT_NE(State().m_pWirelessDlg, nullptr);
    for (const Case& c : cases) {
        State().m_rxView.OnClear();
        State().m_pWirelessDlg->SetProtocolState(c.state);
        EXPECT_EQ(m_dlg->OnRxData(block, 10), c.taken) << c.state;
        EXPECT_EQ(State().m_rxView.Text(), QString::fromLatin1(c.shown)) << c.state;
    }
}

TEST_F(TerminalReceiveTest, ABurstArrivesWholeAndInOrder) {
    ConnectToPty();
    QByteArray burst;
    QString expected;
    for (int i = 0; i < 100000; ++i) {
        const auto byte = static_cast<uint8_t>((i * 7 + i / 256) & 0xFF);
        burst.append(static_cast<char>(byte));
        expected += QString::asprintf("%02X ", byte);
    }
    ASSERT_TRUE(m_pty.WriteAll(burst));
    EXPECT_TRUE(WaitUntil([&] { return State().m_rxView.TextLength() >= expected.size(); },
                          std::chrono::seconds(30)));
    EXPECT_TRUE(State().m_rxView.Text() == expected);
}

TEST_F(TerminalReceiveTest, PiecesGatheredBetweenDeliveriesAreAllShownBeforeTheHangUp) {
    // Each second piece comes right after the window has shown the first, while the port lets
    // bytes gather before it wakes the window again; the last one is still gathering when the
    // line hangs up. The pane shows every byte, as byte after byte would, before the box.
    ConnectToPty();
    std::mt19937 random(31);
    QByteArray sent;
    const auto expected = [&] {
        QString text;
        for (const char byte : sent) {
            text += QString::asprintf("%02X ", static_cast<uint8_t>(byte));
        }
        return text;
    };
    const auto piece = [&](int size) {
        QByteArray bytes(size, '\0');
        for (char& byte : bytes) {
            byte = static_cast<char>(random());
        }
        sent += bytes;
        return bytes;
    };
    for (int round = 0; round < 10; ++round) {
        ASSERT_TRUE(m_pty.WriteAll(piece(1 + static_cast<int>(random() % 64))));
        ASSERT_TRUE(WaitUntil([&] { return State().m_rxView.TextLength() == 3 * sent.size(); }));
        const QByteArray second = piece(1 + static_cast<int>(random() % 6000));
        ASSERT_TRUE(m_pty.WriteAll(second));
        if (round + 1 < 10) {
            ASSERT_TRUE(WaitUntil([&] { return State().m_rxView.TextLength() == 3 * sent.size(); }))
                << "round " << round;
            continue;
        }
        // Taken by the reader (what it has not taken goes with the line), not yet shown.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (State().m_port.PendingBytes() + State().m_rxView.TextLength() / 3 <
                   static_cast<std::size_t>(sent.size()) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        m_pty.CloseSlave();
        m_pty.CloseMaster();
    }
    ASSERT_TRUE(WaitUntil([&] { return !m_boxes->Boxes().empty(); }));
    EXPECT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_TRUE(State().m_rxView.Text() == expected());
    EXPECT_EQ(State().m_rxView.TextLength(), 3 * sent.size());
}

TEST_F(TerminalReceiveTest, ABadPeriodFieldPromptsOnceWhileDataStreams) {
    ConnectToPty();
    const QString prompt = QStringLiteral("정수를 입력하십시오.");
    m_dlg->SetDlgItemText(IDC_PERIOD_MS, QString());
    for (int i = 0; i < 5; ++i) {
        Receive(QByteArray("Z"));
    }
    EXPECT_EQ(BoxesWithText(prompt), 1);
    EXPECT_TRUE(RxPaneShows(QStringLiteral("5A 5A 5A 5A 5A ")));  // still displayed
    // Another text in the field earns a new prompt; a good one ends them.
    m_dlg->SetDlgItemText(IDC_PERIOD_MS, QStringLiteral(" "));
    Receive(QByteArray("Z"));
    EXPECT_EQ(BoxesWithText(prompt), 2);
    m_dlg->SetDlgItemText(IDC_PERIOD_MS, QStringLiteral("10"));
    Receive(QByteArray("Z"));
    EXPECT_EQ(State().m_nPeriodMs, 10);
    m_dlg->SetDlgItemText(IDC_PERIOD_MS, QString());
    Receive(QByteArray("Z"));
    EXPECT_EQ(BoxesWithText(prompt), 3);
}

TEST_F(TerminalReceiveTest, ANonPositiveCountShowsNothing) {
    const uint8_t byte = 0x41;
    EXPECT_EQ(m_dlg->OnRxData(&byte, 0), 0);
    EXPECT_EQ(m_dlg->OnRxData(&byte, -3), 0);
    EXPECT_EQ(m_dlg->OnRxData(&byte, 1), 1);
    EXPECT_EQ(State().m_rxView.Text(), QStringLiteral("41 "));
}

TEST_F(TerminalReceiveTest, BlocksShowExactlyWhatByteAfterByteShowsAcrossTheLimitRule) {
    // The design appends every byte on its own, and the limit rule empties the pane before the
    // first byte that finds it past its limit. A block shown in runs must leave the same text
    // after every block: emptied before the same byte, the UTF-8 decoder and "\r\n" pairs alike.
    std::mt19937 random(21);
    const auto randomBytes = [&random](int count, bool text) {
        static const char* const pieces[] = {
            "\r\n", "\r", "\n", "\xc3\xa9", "\xed\x95\x9c", "\xe2\x82", "\0", "\x1b[1m", "\xff"};
        QByteArray bytes;
        while (bytes.size() < count) {
            if (text && random() % 4 == 0) {
                const char* piece = pieces[random() % 9];
                bytes.append(piece, std::max<qsizetype>(1, qstrlen(piece)));
            } else {
                bytes.append(static_cast<char>(text ? 0x20 + random() % 95 : random() % 256));
            }
        }
        return bytes;
    };
    struct Case {
        const char* name;
        int mode;
        const char* lineFeed;
        int limit;
        bool text;
    };
    const Case cases[] = {
        {"HexNoLineFeed", 1, "", 1000, false},   {"HexLineFeed0A", 1, "0A", 997, false},
        {"HexLimitOfOne", 1, "", 1, false},      {"AsciiText", 0, "", 1003, true},
        {"AsciiLineFeed0D", 0, "0D", 500, true}, {"HexNoLimit", 1, "", 0, false},
    };
    const int blockSizes[] = {kRxBufferSize, 1, 333, 2, kRxBufferSize, 4000, 17};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTermView& pane = State().m_rxView;
        pane.OnClear();
        pane.SetTextLimit(c.limit);
        SetRxMode(*m_dlg, c.mode);
        State().m_lineFeedEdit.setText(QString::fromLatin1(c.lineFeed));
        const uint8_t lineFeed = c.lineFeed[0]
                                     ? hextext::HexPairsToBytes(QString::fromLatin1(c.lineFeed))[0]
                                     : hextext::kNoLineFeed;
        CTermView oneByOne;
        oneByOne.SetTextLimit(c.limit);
        for (int round = 0; round < 3; ++round) {
            for (const int size : blockSizes) {
                const QByteArray block = randomBytes(size, c.text).left(size);
                ASSERT_EQ(m_dlg->OnRxData(Data(block), size), size);
                for (const char byte : block) {
                    std::string text;
                    const auto value = static_cast<uint8_t>(byte);
                    hextext::FormatPaneBytes(c.mode, &value, 1, lineFeed, text);
                    oneByOne.AppendText(text);
                }
                ASSERT_EQ(pane.Text(), oneByOne.Text()) << "after a block of " << size;
            }
        }
    }
}

TEST_F(TerminalReceiveTest, WithTheWirelessDialogOpenEachByteIsShownBeforeItIsHandedOn) {
    // The dialog may do anything while it handles a byte - here the user edits the line-feed
    // field - and what it sees and does must be as if every byte were shown on its own.
    m_dlg->OnWirelessUart();
    ASSERT_NE(State().m_pWirelessDlg, nullptr);
    CTermView& pane = State().m_rxView;
    std::vector<QString> shownAtHandOver;
    QObject::connect(State().m_pWirelessDlg, &CWirelessUartDlg::ByteReceived, [&](uint8_t) {
        shownAtHandOver.push_back(pane.Text());
        if (shownAtHandOver.size() == 2) {
            State().m_lineFeedEdit.setText(QStringLiteral("43"));
        }
    });
    const QByteArray block("\x41\x42\x43\x43", 4);
    ASSERT_EQ(m_dlg->OnRxData(Data(block), 4), 4);
    EXPECT_EQ(
        shownAtHandOver,
        (std::vector<QString>{QStringLiteral("41 "), QStringLiteral("41 42 "),
                              QStringLiteral("41 42 \n43 "), QStringLiteral("41 42 \n43 \n43 ")}));
}

namespace {

// Calls back on every paint of a widget.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget& widget, std::function<void()> painted) : m_painted(std::move(painted)) {
        widget.installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            m_painted();
        }
        return false;
    }

private:
    std::function<void()> m_painted;
};

// How often each thread of this process has been put on a CPU so far (the third figure of its
// schedstat): a thread that sleeps in poll without a timer stays where it is.
std::map<std::string, long long> ThreadRuns() {
    std::map<std::string, long long> runs;
    for (const QString& tid :
         QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/self/task/%1/schedstat").arg(tid));
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(tid));
        if (stat.open(QIODevice::ReadOnly) && comm.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> figures = stat.readAll().simplified().split(' ');
            const std::string name =
                tid.toStdString() + ' ' + comm.readAll().trimmed().toStdString();
            runs[name] = figures.size() >= 3 ? figures[2].toLongLong() : 0;
        }
    }
    return runs;
}

}  // namespace

TEST_F(TerminalReceiveTest, AfterAFloodEveryThreadIsIdleWithinFiftyMillisecondsOfTheLastFrame) {
    ConnectToPty();
    CTermView& pane = State().m_rxView;
    QElapsedTimer clock;
    clock.start();
    qint64 lastPaintMs = -1;
    PaintWatch watch(*pane.viewport(), [&] { lastPaintMs = clock.elapsed(); });
    QByteArray burst(2 << 20, '\0');
    for (qsizetype i = 0; i < burst.size(); ++i) {
        burst[i] = static_cast<char>(i * 7 + (i >> 9));
    }
    std::thread writer([&] { EXPECT_TRUE(m_pty.WriteAll(burst, 30000)); });
    const bool shown = WaitUntil([&] { return pane.TextLength() >= 3 * burst.size(); },
                                 std::chrono::milliseconds(30000));
    writer.join();
    ASSERT_TRUE(shown);
    // The frame that shows the last bytes.
    ASSERT_TRUE(WaitUntil([&] { return lastPaintMs >= 0 && clock.elapsed() - lastPaintMs >= 50; }));
    // Two spells of 1.2 s in a row: a timer that keeps working (the kind that woke every 0.6 s)
    // shows in both; a single shot left behind by an earlier test of this program, in one.
    const qint64 from = clock.elapsed();
    std::string woken[2];
    for (std::string& spell : woken) {
        const std::map<std::string, long long> before = ThreadRuns();
        QEventLoop loop;
        QTimer::singleShot(1200, &loop, &QEventLoop::quit);
        loop.exec();
        for (const auto& [thread, runs] : ThreadRuns()) {
            const auto was = before.find(thread);
            const long long more = runs - (was == before.end() ? 0 : was->second);
            // This thread wakes once, for the end of the spell.
            const bool ui = thread.rfind(std::to_string(::getpid()) + ' ', 0) == 0;
            if (more > (ui ? 1 : 0)) {
                spell += thread + " ran " + std::to_string(more) + " times; ";
            }
        }
    }
    EXPECT_LT(lastPaintMs, from);  // no frame either
    EXPECT_TRUE(woken[0].empty() || woken[1].empty()) << woken[0] << "then " << woken[1];
}
