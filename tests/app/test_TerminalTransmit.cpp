// The transmit path: the TX edit's bytes on the far end of a real pseudo-terminal, the TX interval,
// RET, immediate sending, the hex text of the wireless dialog, the TX echo and the refusals.

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include "TerminalFixture.h"
#include "app/TerminalMessages.h"
#include "platform/MessageBox.h"
#include "support/ByteList.h"
#include "wireless/CWirelessUartDlg.h"

using namespace platform;
using namespace std::chrono_literals;
using testing_support::WaitUntil;

using testing_support::Bytes;

namespace {

using Clock = std::chrono::steady_clock;

const QString kNotConnected = QStringLiteral("Serial이 연결되지 않았습니다.");
const QString kNoData = QStringLiteral("전송할 Data가 현재 존재하지 않습니다.");
const QString kMultiDataRefusal =
    QStringLiteral("Multi-Packet Data 전송시 임의로 선택하실 수 없습니다.");
const QString kWirelessRefusal =
    QStringLiteral("Wireless UART 실행 시 임의로 선택하실 수 없습니다.");

std::string Hex(const QByteArray& bytes) {
    return bytes.toHex(' ').toUpper().toStdString();
}

double MsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The far end, read on a thread of its own: a transmission keeps the window's thread until its
// last byte has been written, so the bytes are taken and timed while it runs. Every byte gets the
// time of the read that brought it.
class FarEndReader {
public:
    FarEndReader(PtyPair& pty, int count, std::function<void()> onFirstByte = {})
        : m_thread([this, &pty, count, onFirstByte]() mutable {
              const auto deadline = Clock::now() + 30s;
              while (m_bytes.size() < count && Clock::now() < deadline) {
                  const QByteArray got = pty.ReadExactly(1, 1000);
                  const Clock::time_point now = Clock::now();
                  for (char byte : got) {
                      m_bytes.append(byte);
                      m_arrivals.push_back(now);
                  }
                  if (!got.isEmpty() && onFirstByte) {
                      onFirstByte();
                      onFirstByte = {};
                  }
              }
          }) {}
    ~FarEndReader() { Join(); }

    void Join() {
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }
    const QByteArray& Bytes() const { return m_bytes; }
    const std::vector<Clock::time_point>& Arrivals() const { return m_arrivals; }

private:
    QByteArray m_bytes;
    std::vector<Clock::time_point> m_arrivals;
    std::thread m_thread;
};

}  // namespace

class TerminalTransmitTest : public TerminalFixture {
protected:
    void SetTxMode(int mode) {
        m_dlg->Item<QRadioButton>(mode ? IDC_TX_HEX : IDC_TX_ASCII)->click();
    }
    // ASCII notation with the Immediately box ticked through its click handler.
    void StartImmediateMode() {
        SetTxMode(0);
        auto* box = m_dlg->Item<QCheckBox>(IDC_IMMEDIATELY);
        ASSERT_TRUE(box->isEnabled());
        box->click();
        ASSERT_EQ(State().m_bImmediately, 1);
    }
    void Send() { m_dlg->Item<QPushButton>(IDC_SEND)->click(); }
    void Ret() { m_dlg->Item<QPushButton>(IDC_RET)->click(); }
    QString TxPane() const { return State().m_txView.Text(); }
    QString TxEdit() const { return State().m_txEdit.text(); }
    // Nothing (more) reaches the far end within a short while.
    QByteArray Stray() { return m_pty.ReadExactly(1, 200); }
    void ConnectWithInterval(bool on, int ms) {
        ConnectToPty([&](CPortSettingsDlg& s) {
            s.Item<QCheckBox>(IDC_TX_INTERVAL)->setChecked(on);
            s.SetDlgItemText(IDC_TX_INTERVAL_MS, QString::number(ms));
        });
        ASSERT_EQ(State().m_bTxInterval, on ? 1 : 0);
        ASSERT_EQ(State().m_nTxIntervalMs, ms);
    }
};

TEST_F(TerminalTransmitTest, TheWireCarriesTheEditsBytesInBothNotations) {
    struct Case {
        int mode;
        const char* text;  // UTF-8
        QByteArray wire;
        const char* echo;       // the TX pane afterwards
        const char* editAfter;  // the TX edit afterwards: SEND leaves the text for another go
    };
    const Case cases[] = {
        {1, "00 7F 80 FF", Bytes({0x00, 0x7F, 0x80, 0xFF}), "00 7F 80 FF ", "00 7F 80 FF"},
        {1, "0a1B2c", Bytes({0x0A, 0x1B, 0x2C}), "0A 1B 2C ", "0A 1B 2C"},
        // An odd digit count: the last digit is the high digit of the last byte, and the edit
        // shows what was taken.
        {1, "12 3", Bytes({0x12, 0x30}), "12 30 ", "12 30"},
        {1, "A1 B", Bytes({0xA1, 0xB0}), "A1 B0 ", "A1 B0"},
        {0, "Hi there", QByteArray("Hi there"), "Hi there", "Hi there"},
        // Outside ASCII a character goes out as its UTF-8 bytes.
        {0, "é€x", Bytes({0xC3, 0xA9, 0xE2, 0x82, 0xAC, 'x'}), "é€x", "é€x"},
    };
    ConnectToPty();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetTxMode(c.mode);
        ASSERT_EQ(State().m_txEdit.m_bHexMode, c.mode);
        State().m_txEdit.setText(QString::fromUtf8(c.text));
        State().m_txView.OnClear();
        Send();
        EXPECT_EQ(Hex(m_pty.ReadExactly(c.wire.size())), Hex(c.wire));
        EXPECT_EQ(TxPane(), QString::fromUtf8(c.echo));
        EXPECT_EQ(TxEdit(), QString::fromUtf8(c.editAfter));
    }
    EXPECT_EQ(Stray(), QByteArray());
    EXPECT_TRUE(m_boxes->Boxes().empty());
}

TEST_F(TerminalTransmitTest, TxIntervalPausesBetweenBytesNeverBeforeTheFirstNorAfterTheLast) {
    struct Case {
        int intervalMs;
        const char* text;
        QByteArray wire;
        // Between two consecutive arrivals. The reader thread stamps a byte when it wakes, which
        // on a loaded machine can be tens of milliseconds after the write, and a late stamp
        // shortens the next gap by as much; the exact pauses are checked from SEND (byte i after
        // i pauses), which no late read can make look early. This bound shows a pause is there.
        double minGapMs;
        double firstWithinMs;   // SEND to the first byte
        double returnWithinMs;  // the last byte to SEND returning
    };
    const Case cases[] = {
        {150, "01 02 03 04 05", Bytes({1, 2, 3, 4, 5}), 100, 0, 0},
        {400, "0A 0B 0C", Bytes({0x0A, 0x0B, 0x0C}), 270, 300, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.intervalMs);
        if (State().m_bConnected) {
            Disconnect();
        }
        ConnectWithInterval(true, c.intervalMs);
        State().m_txEdit.setText(QString::fromLatin1(c.text));
        State().m_txView.OnClear();

        FarEndReader reader(m_pty, static_cast<int>(c.wire.size()));
        const Clock::time_point start = Clock::now();
        Send();
        const Clock::time_point returned = Clock::now();
        reader.Join();

        ASSERT_EQ(Hex(reader.Bytes()), Hex(c.wire));
        const auto& at = reader.Arrivals();
        for (size_t i = 0; i < at.size(); ++i) {
            // Byte i is written after i pauses at the earliest.
            EXPECT_GE(MsBetween(start, at[i]), i * c.intervalMs - 1.0) << "byte " << i;
            if (i > 0) {
                EXPECT_GE(MsBetween(at[i - 1], at[i]), c.minGapMs) << "before byte " << i;
            }
        }
        if (c.firstWithinMs > 0) {
            EXPECT_LT(MsBetween(start, at.front()), c.firstWithinMs);
        }
        if (c.returnWithinMs > 0) {
            EXPECT_LT(MsBetween(at.back(), returned), c.returnWithinMs);
        }
        EXPECT_EQ(TxPane(), QString::fromLatin1(c.text) + u' ');
    }
}

TEST_F(TerminalTransmitTest, WithoutTheIntervalTheBytesGoOutAtOnceAndEchoInOnePiece) {
    // The interval field holds 400 ms, but its box is off: no pauses.
    ConnectWithInterval(false, 400);
    State().m_txEdit.setText(QStringLiteral("01 02"));
    Send();
    ASSERT_EQ(Hex(m_pty.ReadExactly(2)), "01 02");
    ASSERT_EQ(TxPane(), QStringLiteral("01 02 "));

    // The pane past its limit is emptied by the next append: a transmission echoed in one
    // append then stands alone in the pane, one echoed byte by byte leaves only its tail.
    State().m_txView.SetTextLimit(4);
    State().m_txEdit.setText(QStringLiteral("0A 0B 0C 0D 0E 0F"));
    const Clock::time_point start = Clock::now();
    Send();
    EXPECT_LT(MsBetween(start, Clock::now()), 400);  // five pauses would take 2 s
    EXPECT_EQ(Hex(m_pty.ReadExactly(6)), "0A 0B 0C 0D 0E 0F");
    EXPECT_EQ(TxPane(), QStringLiteral("0A 0B 0C 0D 0E 0F "));
    EXPECT_EQ(Stray(), QByteArray());
}

TEST_F(TerminalTransmitTest, APacedTransmissionIsAlsoEchoedInOnePiece) {
    ConnectWithInterval(true, 20);
    State().m_txEdit.setText(QStringLiteral("01 02 03"));
    Send();
    ASSERT_EQ(Hex(m_pty.ReadExactly(3)), "01 02 03");
    State().m_txView.SetTextLimit(4);
    State().m_txEdit.setText(QStringLiteral("0A 0B 0C 0D"));
    FarEndReader reader(m_pty, 4);
    Send();
    reader.Join();
    EXPECT_EQ(Hex(reader.Bytes()), "0A 0B 0C 0D");
    EXPECT_EQ(TxPane(), QStringLiteral("0A 0B 0C 0D "));
}

TEST_F(TerminalTransmitTest, MoreThan4096BytesGoOutWholeWithOneEcho) {
    ConnectToPty();
    constexpr int kCount = 10000;
    QByteArray wire;
    QString text;
    for (int i = 0; i < kCount; ++i) {
        const auto byte = static_cast<uint8_t>((i * 13 + i / 256) & 0xFF);
        wire.append(static_cast<char>(byte));
        text += QString::asprintf("%02X ", byte);
    }
    State().m_txEdit.setText(text);
    // A second append would empty the pane and leave only the rest of the transmission.
    State().m_txView.SetTextLimit(100);
    FarEndReader reader(m_pty, kCount);
    Send();
    reader.Join();
    EXPECT_EQ(reader.Bytes().size(), kCount);
    EXPECT_TRUE(reader.Bytes() == wire);
    EXPECT_EQ(TxPane().size(), text.size());
    EXPECT_TRUE(TxPane() == text);
    EXPECT_EQ(Stray(), QByteArray());
}

TEST_F(TerminalTransmitTest, BytesArrivingDuringAPacedTransmissionAreShownAfterIt) {
    ConnectWithInterval(true, 150);
    State().m_txEdit.setText(QStringLiteral("01 02 03"));
    // The far end answers as soon as the first byte is there, while the window still paces.
    FarEndReader reader(m_pty, 3, [this] { m_pty.WriteAll(QByteArray("QRS")); });
    Send();
    reader.Join();
    EXPECT_EQ(Hex(reader.Bytes()), "01 02 03");
    // The window was busy until the last byte: nothing shown yet, nothing lost.
    EXPECT_EQ(State().m_rxView.Text(), QString());
    EXPECT_TRUE(RxPaneShows(QStringLiteral("51 52 53 "))) << State().m_rxView.Text().toStdString();
}

TEST_F(TerminalTransmitTest, RetSendsACarriageReturnAndPutsTheTextBack) {
    struct Case {
        int mode;
        const char* text;
        const char* echo;  // 0x0D in ASCII is a line break in the pane
    };
    const Case cases[] = {
        {1, "41 42", "0D "},
        {1, "", "0D "},
        {0, "hi", "\n"},
    };
    ConnectToPty();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetTxMode(c.mode);
        State().m_txEdit.setText(QString::fromLatin1(c.text));
        State().m_txView.OnClear();
        Ret();
        EXPECT_EQ(Hex(m_pty.ReadExactly(1)), "0D");
        EXPECT_EQ(Stray(), QByteArray());
        EXPECT_EQ(TxPane(), QString::fromLatin1(c.echo));
        EXPECT_EQ(TxEdit(), QString::fromLatin1(c.text));
    }
    EXPECT_TRUE(m_boxes->Boxes().empty());
}

TEST_F(TerminalTransmitTest, RetInImmediateModeIsSentByTheEditThenFindsNoData) {
    ConnectToPty();
    StartImmediateMode();
    Ret();
    // Setting the carriage return into the edit sent it at once and emptied the edit; RET's own
    // transmission then found nothing.
    EXPECT_EQ(Hex(m_pty.ReadExactly(1)), "0D");
    EXPECT_EQ(Stray(), QByteArray());
    EXPECT_EQ(TxPane(), QStringLiteral("\n"));
    EXPECT_EQ(TxEdit(), QString());
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(m_boxes->Boxes()[0].text, kNoData);
}

TEST_F(TerminalTransmitTest, ImmediateModeSendsEveryKeystroke) {
    ConnectToPty();
    StartImmediateMode();
    QWidget* edit = &State().m_txEdit;
    for (char key : {'a', 'b', '1', ' '}) {
        SCOPED_TRACE(key);
        QTest::keyClick(edit, key);
        EXPECT_EQ(m_pty.ReadExactly(1), QByteArray(1, key));
        EXPECT_EQ(TxEdit(), QString());
    }
    EXPECT_EQ(Stray(), QByteArray());
    EXPECT_EQ(TxPane(), QStringLiteral("ab1 "));
    EXPECT_TRUE(m_boxes->Boxes().empty());
}

TEST_F(TerminalTransmitTest, ImmediateModeSendsAPasteAsOneTransmission) {
    ConnectToPty();
    StartImmediateMode();
    QTest::keyClicks(&State().m_txEdit, QStringLiteral("xy"));
    ASSERT_EQ(m_pty.ReadExactly(2), QByteArray("xy"));
    ASSERT_EQ(TxPane(), QStringLiteral("xy"));
    // Past its limit the pane is emptied by the next append: one transmission stands alone
    // afterwards, one per character would leave only the last.
    State().m_txView.SetTextLimit(1);
    QGuiApplication::clipboard()->setText(QStringLiteral("hé€!"));
    QTest::keyClick(&State().m_txEdit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Hex(m_pty.ReadExactly(7)), Hex(Bytes({'h', 0xC3, 0xA9, 0xE2, 0x82, 0xAC, '!'})));
    EXPECT_EQ(Stray(), QByteArray());
    EXPECT_EQ(TxPane(), QStringLiteral("hé€!"));
    EXPECT_EQ(TxEdit(), QString());
}

TEST_F(TerminalTransmitTest, ImmediateModeWhileDisconnectedKeepsTheTextForTheNextChange) {
    StartImmediateMode();
    QTest::keyClicks(&State().m_txEdit, QStringLiteral("ab"));
    EXPECT_EQ(TxEdit(), QStringLiteral("ab"));
    EXPECT_TRUE(m_boxes->Boxes().empty());  // no "not connected" per keystroke
    EXPECT_EQ(TxPane(), QString());

    ConnectToPty();
    QTest::keyClick(&State().m_txEdit, 'c');
    EXPECT_EQ(m_pty.ReadExactly(3), QByteArray("abc"));
    EXPECT_EQ(Stray(), QByteArray());
    EXPECT_EQ(TxEdit(), QString());
    EXPECT_EQ(TxPane(), QStringLiteral("abc"));
}

TEST_F(TerminalTransmitTest, SwitchingToAsciiWithImmediatelySetSendsTheConvertedText) {
    ConnectToPty();
    StartImmediateMode();
    SetTxMode(1);
    // HEX disables the box but keeps its value.
    EXPECT_FALSE(m_dlg->GetDlgItem(IDC_IMMEDIATELY)->isEnabled());
    EXPECT_EQ(State().m_bImmediately, 1);
    QTest::keyClicks(&State().m_txEdit, QStringLiteral("414243"));
    EXPECT_EQ(TxEdit(), QStringLiteral("41 42 43"));
    EXPECT_EQ(Stray(), QByteArray());  // no immediate sending in HEX

    SetTxMode(0);
    EXPECT_TRUE(m_dlg->GetDlgItem(IDC_IMMEDIATELY)->isEnabled());
    EXPECT_EQ(m_pty.ReadExactly(3), QByteArray("ABC"));
    EXPECT_EQ(Stray(), QByteArray());
    EXPECT_EQ(TxEdit(), QString());
    EXPECT_EQ(TxPane(), QStringLiteral("ABC"));
}

TEST_F(TerminalTransmitTest, ALinkFrameSwitchesToHexSendsAndEmptiesTheEdit) {
    struct Case {
        QByteArray wire;
        const char* echo;
        ModuleLink::SecretBytes secret = {};
    };
    const Case cases[] = {
        {Bytes({0x01, 0x02, 0xA0}), "01 02 A0 "},
        {Bytes({0x7E, 0x00}), "7E 00 "},
        {Bytes({0x31, 0x00, 0xFF, 0x20, 0x0D, 0x0A}), "31 00 FF 20 0D 0A "},
        // Secret bytes go out as they are and are echoed as placeholders only.
        {Bytes({0x31, 0xAA, 0xBB, 0xCC, 0x30}), "31 ** ** ** 30 ", {1, 3}},
        {Bytes({0x31, 0xAA, 0xBB}), "31 ** ** ", {1, 5}},
    };
    ConnectToPty();
    m_dlg->OnWirelessUart();
    ASSERT_NE(State().m_pWirelessDlg, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(Hex(c.wire));
        SetTxMode(0);
        ASSERT_EQ(State().m_nTxMode, 0);
        State().m_txEdit.setText(QStringLiteral("zz"));
        State().m_txView.OnClear();
        State().m_pWirelessDlg->SetProtocolState(0);
        State().m_wirelessLink.SendFrame({reinterpret_cast<const uint8_t*>(c.wire.constData()),
                                          static_cast<size_t>(c.wire.size())},
                                         c.secret);
        EXPECT_EQ(Hex(m_pty.ReadExactly(c.wire.size())), Hex(c.wire));
        EXPECT_EQ(TxPane(), QString::fromLatin1(c.echo));
        EXPECT_EQ(TxEdit(), QString());
        EXPECT_EQ(State().m_nTxMode, 1);
        EXPECT_EQ(State().m_txEdit.m_bHexMode, 1);
        EXPECT_TRUE(m_dlg->Item<QRadioButton>(IDC_TX_HEX)->isChecked());
        EXPECT_FALSE(m_dlg->Item<QRadioButton>(IDC_TX_ASCII)->isChecked());
        EXPECT_EQ(State().m_pWirelessDlg->ProtocolState(), STATE_SENT);
    }
    EXPECT_EQ(Stray(), QByteArray());
    EXPECT_TRUE(m_boxes->Boxes().empty());
}

TEST_F(TerminalTransmitTest, EchoFollowsTheLineFeedRule) {
    struct Case {
        int mode;
        const char* lineFeed;
        const char* text;
        const char* echo;  // line breaks as \n
    };
    const Case cases[] = {
        {1, "02", "01 02 03", "01 \n02 03 "},
        {1, "", "01 02 03", "01 02 03 "},
        {1, "FF", "01 FF 02", "01 FF 02 "},
        {1, "0A", "0A 0A", "\n0A \n0A "},
        {0, "41", "BAB", "B\nAB"},
    };
    ConnectToPty();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.echo);
        SetTxMode(c.mode);
        State().m_lineFeedEdit.setText(QString::fromLatin1(c.lineFeed));
        State().m_txEdit.setText(QString::fromLatin1(c.text));
        State().m_txView.OnClear();
        Send();
        EXPECT_EQ(TxPane(), QString::fromLatin1(c.echo));
        // The rule is for the pane only: the wire carries the bytes alone.
        const QByteArray wire = State().m_txEdit.GetBytes(true);
        EXPECT_EQ(Hex(m_pty.ReadExactly(wire.size())), Hex(wire));
    }
    EXPECT_EQ(Stray(), QByteArray());
}

TEST_F(TerminalTransmitTest, RefusedTransmissionsSayWhyAndSendNothing) {
    struct Case {
        bool connected;
        bool ret;  // RET in place of SEND
        int mode;
        const char* text;
        const QString& message;
    };
    const Case cases[] = {
        {false, false, 1, "41", kNotConnected},
        {false, false, 1, "", kNotConnected},  // the connection is checked first
        {false, true, 1, "41 42", kNotConnected},
        {true, false, 1, "", kNoData},
        {true, false, 1, " x ", kNoData},  // nothing hexadecimal in it
        {true, false, 0, "", kNoData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.connected << c.ret << c.mode << c.text);
        if (c.connected && !State().m_bConnected) {
            ConnectToPty();
        }
        SetTxMode(c.mode);
        State().m_txEdit.setText(QString::fromLatin1(c.text));
        const QString editBefore = TxEdit();
        m_boxes->Clear();
        c.ret ? Ret() : Send();
        ASSERT_EQ(m_boxes->Boxes().size(), 1u);
        EXPECT_EQ(m_boxes->Boxes()[0].text, c.message);
        EXPECT_EQ(m_boxes->Boxes()[0].caption, ApplicationTitle());
        EXPECT_EQ(m_boxes->Boxes()[0].icon, MB_ICONEXCLAMATION);
        EXPECT_EQ(m_boxes->Boxes()[0].over, m_dlg.get());
        EXPECT_EQ(TxPane(), QString());
        EXPECT_EQ(TxEdit(), editBefore);
        if (c.connected) {
            EXPECT_EQ(Stray(), QByteArray());
        }
    }
}

TEST_F(TerminalTransmitTest, AGoodWriteTellsTheWirelessDialog) {
    ConnectToPty();
    m_dlg->OnWirelessUart();
    CWirelessUartDlg* wireless = State().m_pWirelessDlg;
    ASSERT_NE(wireless, nullptr);
    ASSERT_NE(wireless->ProtocolState(), STATE_SENT);
    State().m_txEdit.setText(QStringLiteral("55"));
    Send();
    EXPECT_EQ(Hex(m_pty.ReadExactly(1)), "55");
    EXPECT_EQ(wireless->ProtocolState(), STATE_SENT);
}

TEST_F(TerminalTransmitTest, AWriteToAVanishedDeviceLeavesNoEchoAndEndsTheConnection) {
    struct Case {
        int port;
        bool interval;
    };
    const Case cases[] = {{8, false}, {9, true}};
    m_dlg->OnWirelessUart();
    CWirelessUartDlg* wireless = State().m_pWirelessDlg;
    ASSERT_NE(wireless, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        PtyPair line;
        m_map->Pin(c.port, line.SlavePath());
        RunConnection(c.port, [&](CPortSettingsDlg& s) {
            s.Item<QCheckBox>(IDC_TX_INTERVAL)->setChecked(c.interval);
            s.SetDlgItemText(IDC_TX_INTERVAL_MS, QStringLiteral("400"));
        });
        ASSERT_EQ(State().m_bConnected.load(), 1);
        m_boxes->Clear();
        State().m_txEdit.setText(QStringLiteral("01 02 03"));
        State().m_txView.OnClear();
        wireless->SetProtocolState(0);

        line.CloseMaster();  // the other end hangs up
        const Clock::time_point start = Clock::now();
        Send();
        // A paced transmission stops at its first failed byte instead of pausing on.
        EXPECT_LT(MsBetween(start, Clock::now()), 400);
        EXPECT_EQ(TxPane(), QString());
        EXPECT_EQ(wireless->ProtocolState(), 0);
        EXPECT_EQ(TxEdit(), QStringLiteral("01 02 03"));

        // The user is told once, and the window is disconnected as by Disconnect.
        ASSERT_TRUE(WaitUntil([&] { return !m_boxes->Boxes().empty(); }));
        QCoreApplication::processEvents();
        ASSERT_EQ(m_boxes->Boxes().size(), 1u);
        EXPECT_TRUE(m_boxes->Boxes()[0].text.startsWith(
            QStringLiteral("시리얼 연결이 끊어졌습니다.\n장치 %1이(가) 분리되었거나 상대편이 "
                           "회선을 닫았습니다")
                .arg(line.SlavePath())))
            << m_boxes->Boxes()[0].text.toStdString();
        EXPECT_EQ(m_boxes->Boxes()[0].caption, QStringLiteral("COM %1").arg(c.port));
        EXPECT_EQ(m_boxes->Boxes()[0].icon, MB_ICONERROR);
        EXPECT_EQ(State().m_bConnected.load(), 0);
        EXPECT_FALSE(State().m_port.IsOpen());
        EXPECT_EQ(m_dlg->GetDlgItemText(IDC_CONNECTION), QStringLiteral("Connection"));
        EXPECT_EQ(m_dlg->GetDlgItemText(IDC_STATUS_PORT), QStringLiteral("Port Closed"));
    }
}

TEST_F(TerminalTransmitTest, AWriteThatRunsOutOfTimeIsReportedWithTheCountThatWentOut) {
    ConnectToPty();
    // Nobody reads the far end: fill the line until it takes no more. Without flow control
    // (the pseudo-terminal's is off) that is a stalled line, not a held one.
    const int probe = ::open(QFile::encodeName(m_pty.SlavePath()).constData(),
                             O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(probe, 0) << "root passes the port's exclusive flag";
    const QByteArray filler(4096, 'x');
    pollfd room{probe, POLLOUT, 0};
    do {
        while (::write(probe, filler.constData(), filler.size()) > 0) {
        }
        ASSERT_EQ(errno, EAGAIN);
    } while (::poll(&room, 1, 200) > 0);  // the line moves bytes on for a while
    ::close(probe);
    State().m_txEdit.setText(QStringLiteral("01 02 03"));
    const auto start = Clock::now();
    Send();
    // Given up after the port's time limit for three bytes (twice their line time and a
    // second), not waited on for ever.
    EXPECT_LT(MsBetween(start, Clock::now()), 5000.0);
    QCoreApplication::processEvents();
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    // The line may still have moved a byte on meanwhile; the box and the TX pane say the same.
    const QString text = m_boxes->Boxes()[0].text;
    const QRegularExpressionMatch sent =
        QRegularExpression(QStringLiteral("([0-2]) of 3 byte\\(s\\) went out")).match(text);
    ASSERT_TRUE(sent.hasMatch()) << text.toStdString();
    EXPECT_EQ(TxPane(), QStringLiteral("01 02 03 ").left(3 * sent.captured(1).toInt()));
    EXPECT_EQ(m_boxes->Boxes()[0].caption, QStringLiteral("Error"));
    EXPECT_EQ(State().m_bConnected.load(), 1);
    EXPECT_TRUE(State().m_port.IsOpen());
}

TEST_F(TerminalTransmitTest, TxRadiosAreRefusedInMultiDataMode) {
    struct Case {
        int mode;  // the notation before the click; the click asks for the other one
        const char* text;
    };
    const Case cases[] = {{1, "41 42"}, {0, "AB"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        State().m_bMultiData = 0;
        SetTxMode(c.mode);
        State().m_txEdit.setText(QString::fromLatin1(c.text));
        const bool immediatelyEnabled = m_dlg->GetDlgItem(IDC_IMMEDIATELY)->isEnabled();
        State().m_bMultiData = 1;
        m_dlg->UpdateData(false);
        m_boxes->Clear();

        m_dlg->Item<QRadioButton>(c.mode ? IDC_TX_ASCII : IDC_TX_HEX)->click();
        ASSERT_EQ(m_boxes->Boxes().size(), 1u);
        EXPECT_EQ(m_boxes->Boxes()[0].text, kMultiDataRefusal);
        EXPECT_EQ(m_boxes->Boxes()[0].caption, QStringLiteral("Warning"));
        EXPECT_EQ(m_boxes->Boxes()[0].icon, MB_ICONEXCLAMATION);
        EXPECT_TRUE(m_dlg->Item<QRadioButton>(c.mode ? IDC_TX_HEX : IDC_TX_ASCII)->isChecked());
        EXPECT_FALSE(m_dlg->Item<QRadioButton>(c.mode ? IDC_TX_ASCII : IDC_TX_HEX)->isChecked());
        EXPECT_EQ(State().m_nTxMode, c.mode);
        EXPECT_EQ(State().m_txEdit.m_bHexMode, c.mode);
        EXPECT_EQ(TxEdit(), QString::fromLatin1(c.text));
        EXPECT_EQ(m_dlg->GetDlgItem(IDC_IMMEDIATELY)->isEnabled(), immediatelyEnabled);
    }
}

TEST_F(TerminalTransmitTest, ImmediatelyIsRefusedWhileTheWirelessDialogIsOpen) {
    SetTxMode(0);
    auto* box = m_dlg->Item<QCheckBox>(IDC_IMMEDIATELY);
    for (bool ticked : {false, true}) {
        SCOPED_TRACE(ticked);
        if (State().m_pWirelessDlg) {
            State().m_pWirelessDlg->DestroyWindow();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_TRUE(WaitUntil([&] { return State().m_pWirelessDlg == nullptr; }));
        }
        if (!box->isChecked()) {
            box->click();
        }
        ASSERT_EQ(State().m_bImmediately, 1);
        // Opening the wireless dialog returns the window to single-data form, which unticks
        // Immediately; the refusal must then keep whichever state the box has.
        m_dlg->OnWirelessUart();
        ASSERT_NE(State().m_pWirelessDlg, nullptr);
        EXPECT_FALSE(box->isChecked());
        EXPECT_EQ(State().m_bImmediately, 0);
        box->setChecked(ticked);
        State().m_bImmediately = ticked ? 1 : 0;
        m_boxes->Clear();

        box->click();
        ASSERT_EQ(m_boxes->Boxes().size(), 1u);
        EXPECT_EQ(m_boxes->Boxes()[0].text, kWirelessRefusal);
        EXPECT_EQ(m_boxes->Boxes()[0].caption, QStringLiteral("Warning"));
        EXPECT_EQ(m_boxes->Boxes()[0].icon, MB_ICONEXCLAMATION);
        EXPECT_EQ(box->isChecked(), ticked);
        EXPECT_EQ(State().m_bImmediately, ticked ? 1 : 0);
    }
}

TEST_F(TerminalTransmitTest, AFieldWithoutAnIntegerStopsTheTransmission) {
    const QString prompt = QStringLiteral("정수를 입력하십시오.");
    ConnectToPty();
    for (int field : {IDC_PERIOD_MS, IDC_MULTI_INTERVAL_MS}) {
        SCOPED_TRACE(field);
        const QString good = m_dlg->GetDlgItemText(field);
        m_dlg->SetDlgItemText(field, QStringLiteral("x"));
        State().m_txEdit.setText(QStringLiteral("41"));
        // SEND and RET prompt once, not once more for the transmission they start.
        for (int button : {IDC_SEND, IDC_RET}) {
            m_boxes->Clear();
            m_dlg->Item<QAbstractButton>(button)->click();
            EXPECT_EQ(BoxesWithText(prompt), 1) << button;
            EXPECT_EQ(static_cast<int>(m_boxes->Boxes().size()), 1) << button;
            EXPECT_EQ(Stray(), QByteArray());
            EXPECT_EQ(TxPane(), QString());
            EXPECT_EQ(State().m_txEdit.text(), QStringLiteral("41"));
        }
        m_dlg->SetDlgItemText(field, good);
    }
}
