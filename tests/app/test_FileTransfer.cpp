// File transfer through the real window on a real pseudo-terminal: File > Send File... as it is
// (every byte exactly, Cancel, a line held by XOFF), and XMODEM, XMODEM-1K, YMODEM and ZMODEM
// both ways against real lrzsz on the far end, with the ways a transfer fails: a sender offering
// a name outside the folder, a child killed from outside, a far end that never starts, Cancel,
// the device gone. The pure parts (the start-request filter, the name rule) are tested in
// tests/transfer; rates are the bench's.

#include <signal.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include "FarEndProgram.h"
#include "TerminalFixture.h"
#include "controls/CHexAsciiEdit.h"
#include "platform/Messages.h"
#include "platform/SettingsFile.h"
#include "res/resource.h"
#include "support/TransferFolders.h"
#include "transfer/FileTransfer.h"

using testing_support::WaitUntil;
using namespace std::chrono_literals;

namespace {

// The values 0 to 255 in order, rounds times over. They include NUL, CR, LF, XON and XOFF, the
// bytes a line or a text conversion is most likely to change.
QByteArray EveryByteValue(int rounds) {
    QByteArray bytes;
    for (int r = 0; r < rounds; ++r) {
        for (int b = 0; b < 256; ++b) {
            bytes.append(static_cast<char>(b));
        }
    }
    return bytes;
}

// The same seed gives the same bytes on every run, so a failure can be repeated.
QByteArray RandomBytes(int count, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray bytes(count, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random.bounded(256));
    }
    return bytes;
}

}  // namespace

// A connected window with two folders of files, Here for the window's side and Far for the far
// end's. A test starts a transfer on the window's own FileTransfer, lets the event loop carry it,
// and then compares the files, the recorded boxes and the line left in the TX pane.
class FileTransferTest : public TerminalFixture, protected TransferFolders {
protected:
    void SetUp() override {
        TerminalFixture::SetUp();
        // A failed ASSERT inside a helper leaves only the helper; the wrapper makes it end SetUp
        // as well.
        ASSERT_NO_FATAL_FAILURE(MakeFolders());
        ASSERT_NO_FATAL_FAILURE(ConnectToPty());
        // Comes after ConnectToPty, so the window has the line open before the test gives up its
        // own slave end.
        m_pty.CloseSlave();
        // The window owns this object; the pointer is good until TearDown destroys the window.
        m_transfer = m_dlg->findChild<FileTransfer*>();
        ASSERT_NE(m_transfer, nullptr);
    }

    // What the far end reads until count bytes came or the deadline passed, the window running.
    QByteArray FarEndReads(qsizetype count, std::chrono::milliseconds deadline = 10s) {
        QByteArray got;
        WaitUntil(
            [&] {
                // Reading inside the condition keeps the event loop turning between reads. The
                // result may be longer than count, and is shorter when the deadline passes first.
                got += m_pty.ReadAvailable();
                return got.size() >= count;
            },
            deadline);
        return got;
    }
    bool TransferEnds(std::chrono::milliseconds deadline = 20s) {
        // Says only that the transfer is over, not that it went well; the tests look at the files,
        // boxes and pane for that.
        return WaitUntil([&] { return !m_transfer->IsRunning(); }, deadline);
    }
    QString TxPane() const { return State().m_txView.Text(); }
    std::vector<QString> BoxTexts() const {
        std::vector<QString> texts;
        for (const auto& box : m_boxes->Boxes()) {
            texts.push_back(box.text);
        }
        return texts;
    }

    FileTransfer* m_transfer = nullptr;
};

// ---- raw ----

struct RawCase {
    const char* name;
    QByteArray bytes;
};

class RawSendTest : public FileTransferTest, public ::testing::WithParamInterface<RawCase> {};

TEST_P(RawSendTest, SendsTheFileByteForByteAndSaysSoInOneLine) {
    const QByteArray bytes = GetParam().bytes;
    const QString path = Here(QString::fromUtf8(GetParam().name));
    WriteFile(path, bytes);
    // Returns while the transfer is still to run: the bytes move only when the event loop turns,
    // in FarEndReads and TransferEnds.
    ASSERT_TRUE(m_transfer->SendFile(FileTransfer::Method::Raw, path));
    ASSERT_NE(m_transfer->ProgressWindow(), nullptr);
    EXPECT_TRUE(m_transfer->ProgressWindow()->isVisible());
    EXPECT_FALSE(m_transfer->ProgressWindow()->isModal());
    const QByteArray got = FarEndReads(bytes.size());
    ASSERT_TRUE(TransferEnds());
    // Leaves time for bytes that should not come, so that the comparison below also catches
    // anything sent after the file's end.
    QTest::qWait(50);
    EXPECT_EQ(got + m_pty.ReadAvailable(), bytes);
    // The size appears twice through %2: one.bin gives "[sent one.bin: 1 of 1 bytes]".
    const QString line = QStringLiteral("[sent %1: %2 of %2 bytes]")
                             .arg(QString::fromUtf8(GetParam().name))
                             .arg(bytes.size());
    EXPECT_EQ(TxPane().trimmed(), line) << "the pane shows the line, not the file's bytes";
    EXPECT_TRUE(m_boxes->Boxes().empty());
}

// 1024 bytes with every value, a single 0x1A, and 307200 random bytes under a name outside ASCII.
// The tests are named by index, because these file names hold characters a test name cannot.
INSTANTIATE_TEST_SUITE_P(Files, RawSendTest,
                         ::testing::Values(RawCase{"every byte.bin", EveryByteValue(4)},
                                           RawCase{"one.bin", QByteArray(1, '\x1A')},
                                           RawCase{"random ü.bin", RandomBytes(300 * 1024, 7)}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(FileTransferTest, RawCancelEndsAtOnceAndSaysHowFarItGot) {
    // Paced: a byte every millisecond, so the cancel comes mid-file.
    State().m_bTxInterval = 1;
    State().m_nTxIntervalMs = 1;
    // At a millisecond a byte, 20000 bytes need some 20 seconds, so a cancel after the first 100
    // is far from the end.
    const QByteArray bytes = RandomBytes(20000, 3);
    WriteFile(Here("paced.bin"), bytes);
    ASSERT_TRUE(m_transfer->SendFile(FileTransfer::Method::Raw, Here("paced.bin")));
    QByteArray got = FarEndReads(100);
    ASSERT_GE(got.size(), 100);
    QPushButton* cancel = m_transfer->ProgressWindow()->findChild<QPushButton*>("transferCancel");
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->accessibleName(), QStringLiteral("Cancel the transfer"));
    QElapsedTimer clock;
    clock.start();
    cancel->click();
    ASSERT_TRUE(TransferEnds(1s));
    // Cancel must not wait for the remaining bytes to go out.
    EXPECT_LT(clock.elapsed(), 100);
    QTest::qWait(50);
    // Bytes already on their way when Cancel was pressed still count. What arrived must be an
    // unbroken beginning of the file, and the pane must state exactly that length.
    got += m_pty.ReadAvailable();
    ASSERT_LT(got.size(), bytes.size());
    EXPECT_EQ(got, bytes.left(got.size()));
    EXPECT_EQ(TxPane().trimmed(),
              QStringLiteral("[sent paced.bin: %1 of 20000 bytes, cancelled]").arg(got.size()));
}

TEST_F(FileTransferTest, RawSendHeldByXoffWaitsSaysSoAndGoesOnWithNothingLost) {
    State().m_linePanel.OnFlowControlChosen(FlowControl::XonXoff);
    const QByteArray bytes = RandomBytes(256 * 1024, 11);
    WriteFile(Here("held.bin"), bytes);
    const char xoff = 0x13;
    const char xon = 0x11;
    ASSERT_TRUE(m_pty.WriteAll(&xoff, size_t{1}));
    // The XOFF needs a moment to take effect on the line before the first byte of the file is
    // offered.
    QTest::qWait(20);
    ASSERT_TRUE(m_transfer->SendFile(FileTransfer::Method::Raw, Here("held.bin")));
    // The label belongs to the progress window and may be deleted with it when the transfer ends;
    // the QPointer then reads null, which the check after the transfer allows for.
    const QPointer<QLabel> state =
        m_transfer->ProgressWindow()->findChild<QLabel*>("transferState");
    ASSERT_NE(state, nullptr);
    QByteArray got;
    ASSERT_TRUE(WaitUntil([&] {
        // Some bytes may get through before the hold, so they are collected here and the rest is
        // added after XON.
        got += m_pty.ReadAvailable();
        return state->text().contains(QStringLiteral("XON"));
    }));
    EXPECT_TRUE(m_transfer->IsRunning());
    EXPECT_LT(got.size(), bytes.size());
    // SEND meanwhile: its bytes would land inside the file. Refused, said once.
    m_dlg->Item<CHexAsciiEdit>(IDC_TX_EDIT)->setText(QStringLiteral("41 42"));
    m_dlg->Item<QPushButton>(IDC_SEND)->click();
    // The second click must be refused without a second box.
    m_dlg->Item<QPushButton>(IDC_SEND)->click();
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(m_boxes->Boxes()[0].text,
              QStringLiteral("A file transfer is using the line. Nothing else is sent until it "
                             "has ended or is cancelled."));
    m_boxes->Clear();
    ASSERT_TRUE(m_pty.WriteAll(&xon, size_t{1}));
    // Asks only for what is still missing, as got already holds what came during the hold.
    got += FarEndReads(bytes.size() - got.size());
    ASSERT_TRUE(TransferEnds());
    EXPECT_EQ(got, bytes);
    EXPECT_TRUE(state.isNull() || state->text().isEmpty()) << "the hold is over";
    EXPECT_TRUE(m_boxes->Boxes().empty());
    // The refused 41 42 must not have been queued and sent after the file.
    EXPECT_TRUE(m_pty.ReadAvailable().isEmpty()) << "nothing but the file went out";
}

// ---- protocols against lrzsz ----

struct ProtocolCase {
    // The window's side of one transfer; the far end's side is farArgument.
    FileTransfer::Method method;
    const char* farArgument;  // the far end's protocol option
    const char* name;
    int size;
};

class ProtocolRoundTrip : public FileTransferTest,
                          public ::testing::WithParamInterface<ProtocolCase> {
protected:
    static bool IsXmodem(FileTransfer::Method method) {
        return method == FileTransfer::Method::Xmodem || method == FileTransfer::Method::Xmodem1k;
    }
    // XMODEM has no length: the last block is filled up with SUB.
    static void ExpectSameFile(const QByteArray& got, const QByteArray& sent, bool xmodem) {
        // YMODEM and ZMODEM tell the receiver the file's length, so there the files must be equal.
        if (!xmodem) {
            EXPECT_EQ(got, sent);
            return;
        }
        ASSERT_GE(got.size(), sent.size());
        EXPECT_EQ(got.left(sent.size()), sent);
        // For example, 1 byte sent in a 128-byte block comes back as that byte and 127 of 0x1A.
        // The tail's length is left open, but not its content.
        EXPECT_EQ(got.mid(sent.size()), QByteArray(got.size() - sent.size(), '\x1A'));
    }
};

// The window sends and a real rz receives in the far folder.
TEST_P(ProtocolRoundTrip, SendsToRz) {
    const ProtocolCase c = GetParam();
    const QString name = QString::fromUtf8(c.name);
    const QByteArray bytes = RandomBytes(c.size, 5);
    WriteFile(Here(name), bytes);
    QStringList arguments{QString::fromLatin1(c.farArgument)};
    // XMODEM carries no file name, so rz must be told one; with the other protocols the name comes
    // over the line.
    if (IsXmodem(c.method)) {
        arguments << name;
    }
    FarEndProgram rz(m_pty.Master(), Far(), QStringLiteral("rz"), arguments);
    ASSERT_TRUE(rz.Started());
    ASSERT_TRUE(m_transfer->SendFile(c.method, Here(name)));
    ASSERT_TRUE(TransferEnds());
    // An exit status of 0 shows that rz, too, regarded the transfer as complete.
    EXPECT_EQ(rz.WaitForExit(10000), 0) << rz.Errors().toStdString();
    ExpectSameFile(ReadFile(Far(name)), bytes, IsXmodem(c.method));
    EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front().toStdString();
    EXPECT_TRUE(TxPane().contains(QStringLiteral("[sent %1 by ").arg(name)))
        << TxPane().toStdString();
}

// The other direction: the window receives what a real sz sends from the far folder.
TEST_P(ProtocolRoundTrip, ReceivesFromSz) {
    const ProtocolCase c = GetParam();
    if (c.method == FileTransfer::Method::Xmodem1k) {
        GTEST_SKIP() << "rz takes 128 and 1024 byte blocks alike: XMODEM covers it";
    }
    const QString name = QString::fromUtf8(c.name);
    const QByteArray bytes = RandomBytes(c.size, 9);
    WriteFile(Far(name), bytes);
    const bool xmodem = IsXmodem(c.method);
    const auto protocol = xmodem                                     ? LrzszChild::Protocol::Xmodem
                          : c.method == FileTransfer::Method::Ymodem ? LrzszChild::Protocol::Ymodem
                                                                     : LrzszChild::Protocol::Zmodem;
    // XMODEM brings no name, so the target is a file; for the others it is a folder, and the
    // sender's name is used inside it.
    const QString target = xmodem ? Here(QStringLiteral("x.bin")) : Here();
    ASSERT_TRUE(m_transfer->ReceiveFile(protocol, target));
    // Started after ReceiveFile, so the line already belongs to the transfer when the first bytes
    // come and none of them reach the pane.
    FarEndProgram sz(m_pty.Master(), Far(), QStringLiteral("sz"),
                     {QString::fromLatin1(c.farArgument), name});
    ASSERT_TRUE(sz.Started());
    ASSERT_TRUE(TransferEnds());
    EXPECT_EQ(sz.WaitForExit(10000), 0) << sz.Errors().toStdString();
    ExpectSameFile(ReadFile(xmodem ? target : Here(name)), bytes, xmodem);
    EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front().toStdString();
    EXPECT_TRUE(TxPane().contains(QStringLiteral("[received "))) << TxPane().toStdString();
    EXPECT_EQ(State().m_rxView.TextLength(), 0) << "the protocol's bytes are not the pane's";
}

// For XMODEM-1K the far end gets plain --xmodem, as rz accepts both block sizes. The sizes leave a
// last block partly filled: 5000 is four blocks of 1024 and 904 over, 9000 is eight and 808 over.
// Names with a space and a letter outside ASCII must arrive unchanged.
INSTANTIATE_TEST_SUITE_P(
    Lrzsz, ProtocolRoundTrip,
    ::testing::Values(ProtocolCase{FileTransfer::Method::Xmodem, "--xmodem", "one.bin", 1},
                      ProtocolCase{FileTransfer::Method::Xmodem1k, "--xmodem", "k.bin", 5000},
                      ProtocolCase{FileTransfer::Method::Ymodem, "--ymodem", "one.bin", 1},
                      ProtocolCase{FileTransfer::Method::Ymodem, "--ymodem", "a b ü.bin", 9000},
                      ProtocolCase{FileTransfer::Method::Zmodem, "--zmodem", "one.bin", 1},
                      ProtocolCase{FileTransfer::Method::Zmodem, "--zmodem", "a b ü.bin", 70000}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(FileTransferTest, YmodemNameOutsideTheFolderIsRefusedAndSaid) {
    // The sender's file is ../../etc/x as seen from its folder, and it offers that name whole.
    ASSERT_TRUE(QDir(Far()).mkpath(QStringLiteral("a/b")));
    ASSERT_TRUE(QDir(Far()).mkpath(QStringLiteral("etc")));
    // Two folders deep, so that ../../etc/x, if it were followed, would land at etc/x inside the
    // test's own folder, where the checks below look for it.
    ASSERT_TRUE(QDir(Here()).mkpath(QStringLiteral("in/deep")));
    WriteFile(Far("etc/x"), "not for you");
    ASSERT_TRUE(m_transfer->ReceiveFile(LrzszChild::Protocol::Ymodem, Here("in/deep")));
    // Seen from a/b, ../../etc/x is the file written above; --full-path makes sz offer the name
    // with its folders instead of x alone.
    FarEndProgram sz(
        m_pty.Master(), Far("a/b"), QStringLiteral("sz"),
        {QStringLiteral("--ymodem"), QStringLiteral("--full-path"), QStringLiteral("../../etc/x")});
    ASSERT_TRUE(sz.Started());
    ASSERT_TRUE(TransferEnds());
    EXPECT_FALSE(QFile::exists(Here("etc/x")));
    EXPECT_FALSE(QFile::exists(Here("in/etc/x")));
    // Not even a file under a shortened name may be left behind.
    EXPECT_TRUE(QDir(Here("in/deep")).isEmpty());
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_TRUE(m_boxes->Boxes()[0].text.startsWith(
        QStringLiteral("The sender offered the file name ../../etc/x")))
        << m_boxes->Boxes()[0].text.toStdString();
    EXPECT_TRUE(TxPane().contains(QStringLiteral("stopped"))) << TxPane().toStdString();
}

TEST_F(FileTransferTest, ChildKilledFromOutsideEndsWithOneBox) {
    ASSERT_TRUE(m_transfer->ReceiveFile(LrzszChild::Protocol::Zmodem, Here()));
    ASSERT_TRUE(m_transfer->IsRunning());
    // Must be a real process id before kill gets it: 0 would signal the test's own process group,
    // and -1 every process it may signal.
    ASSERT_GT(m_transfer->ChildProcessId(), 0);
    ASSERT_EQ(::kill(m_transfer->ChildProcessId(), SIGKILL), 0);
    ASSERT_TRUE(TransferEnds(5s));
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    // SIGKILL is signal 9 on Linux.
    EXPECT_TRUE(m_boxes->Boxes()[0].text.contains(QStringLiteral("signal 9")))
        << m_boxes->Boxes()[0].text.toStdString();
    EXPECT_TRUE(TxPane().contains(QStringLiteral("rz ended unexpectedly")));
    // The line is the terminal's again.
    Receive("ok");
    // The letters o and k are 0x6F and 0x6B, shown as hex: received bytes go to the pane again
    // after the failure.
    EXPECT_TRUE(RxPaneShows(QStringLiteral("6F 6B ")));
}

TEST_F(FileTransferTest, FarEndThatNeverStartsEndsWithOneBox) {
    // Set before SendFile and short, so the test does not sit through the usual limit. No far-end
    // program is started here.
    m_transfer->ChildOptions().startLimitMs = 700;
    WriteFile(Here("f.bin"), "0123456789");
    ASSERT_TRUE(m_transfer->SendFile(FileTransfer::Method::Ymodem, Here("f.bin")));
    ASSERT_TRUE(TransferEnds(5s));
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_TRUE(m_boxes->Boxes()[0].text.startsWith(QStringLiteral("Nothing came")));
}

// Cancelling must also tell the far end, with at least five CAN bytes in a row. The read for them
// asks for 1 MiB, far more than is expected, so that it gathers for its full 300 ms.
TEST_F(FileTransferTest, CancelEndsTheChildTheProtocolsWayWithinASecond) {
    ASSERT_TRUE(m_transfer->ReceiveFile(LrzszChild::Protocol::Zmodem, Here()));
    // rz asks for a sender (ZRINIT) as soon as it starts.
    ASSERT_FALSE(FarEndReads(4, 5s).isEmpty());
    QElapsedTimer clock;
    clock.start();
    m_transfer->Cancel();
    ASSERT_TRUE(TransferEnds(2s));
    EXPECT_LT(clock.elapsed(), 1500);
    // The CAN sequence went out on the line.
    EXPECT_TRUE(FarEndReads(1 << 20, 300ms).contains(QByteArray(5, '\x18')));
    EXPECT_TRUE(TxPane().contains(QStringLiteral("cancelled")));
    EXPECT_TRUE(m_boxes->Boxes().empty());
}

TEST_F(FileTransferTest, DeviceGoneMidTransferEndsIt) {
    const QByteArray bytes = RandomBytes(200000, 1);
    WriteFile(Here("big.bin"), bytes);
    FarEndProgram rz(m_pty.Master(), Far(), QStringLiteral("rz"), {QStringLiteral("--zmodem")});
    // The far end goes away at once, its line with it.
    ASSERT_TRUE(m_transfer->SendFile(FileTransfer::Method::Zmodem, Here("big.bin")));
    // Stops the object's notifiers first, as they watch the master's descriptor that is closed
    // next.
    rz.Detach();
    m_pty.CloseMaster();
    ASSERT_TRUE(TransferEnds(5s));
    EXPECT_TRUE(TxPane().contains(QStringLiteral("the port closed"))) << TxPane().toStdString();
    // The window's own box on the lost line is the one box.
    EXPECT_LE(m_boxes->Boxes().size(), 1u);
}

TEST_F(FileTransferTest, ZmodemStartRequestOffersToReceiveAndStaysOutOfThePane) {
    // The recorder answers No: the request is only offered, and its bytes are not shown.
    Receive("ab");
    ASSERT_TRUE(RxPaneShows(QStringLiteral("61 62 ")));
    // The request is 21 bytes and "cd" makes 23. The literal is split after \x18 and \x11 because
    // the B and the c that follow are hex digits and would be read as part of the escape.
    ASSERT_TRUE(
        m_pty.WriteAll(QByteArray("**\x18"
                                  "B00000000000000\r\x8a\x11"
                                  "cd",
                                  23)));
    // Only the request is cut out; the text directly behind it, 63 64, is still shown.
    ASSERT_TRUE(RxPaneShows(QStringLiteral("61 62 63 64 ")));
    ASSERT_TRUE(WaitUntil([&] { return !m_boxes->Boxes().empty(); }));
    EXPECT_TRUE(m_boxes->Boxes()[0].text.contains(QStringLiteral("ZMODEM")));
    EXPECT_FALSE(m_transfer->IsRunning());
}

TEST_F(FileTransferTest, ZmodemSenderOnTheFarEndIsReceivedIntoTheLastFolderOrAChosenOne) {
    // The box names the folder used last: Receive takes it as it is, Choose Folder... opens the
    // folder dialog there first.
    enum Choice { kReceive, kChooseFolder };
    // The choice is also the number of the answer the recorder gives, 0 or 1.
    for (const Choice choice : {kReceive, kChooseFolder}) {
        SCOPED_TRACE(choice == kReceive ? "Receive" : "Choose Folder...");
        m_boxes->Clear();
        m_boxes->AnswerChoicesWith(choice);
        // A different name each round, auto0.bin and auto1.bin, so the second cannot pass on the
        // file the first one left.
        const QString name = QStringLiteral("auto%1.bin").arg(choice);
        const QByteArray bytes = RandomBytes(3000, 4 + choice);
        WriteFile(Far(name), bytes);
        ASSERT_TRUE(
            platform::SettingsFile::Write(QStringLiteral("transfer/receive_folder"), Here()));
        bool asked = false;
        const QPointer<QObject> watcher = testing_support::WhenModalShown([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            asked = true;
            EXPECT_EQ(QDir(dialog->directory()).absolutePath(), QDir(Here()).absolutePath());
            // accept() is protected in QFileDialog, so it is called by name; queued, it runs after
            // this callback has returned.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        FarEndProgram sz(m_pty.Master(), Far(), QStringLiteral("sz"), {name});
        // Nothing here calls ReceiveFile: the transfer starts from sz's own request and the
        // recorder's answer.
        ASSERT_TRUE(WaitUntil([&] { return m_transfer->IsRunning(); }));
        ASSERT_TRUE(TransferEnds());
        // In the Receive round no dialog opens, so the watcher is still waiting and holds
        // references to this round's variables.
        delete watcher.data();
        EXPECT_EQ(asked, choice == kChooseFolder);
        ASSERT_FALSE(m_boxes->Boxes().empty());
        EXPECT_TRUE(m_boxes->Boxes()[0].text.contains(QDir::toNativeSeparators(Here())))
            << m_boxes->Boxes()[0].text.toStdString();
        EXPECT_EQ(sz.WaitForExit(10000), 0) << sz.Errors().toStdString();
        EXPECT_EQ(ReadFile(Here(name)), bytes);
        // The request begins with two stars and 0x18, which the pane would show as 2A 2A 18.
        EXPECT_FALSE(State().m_rxView.Text().contains(QStringLiteral("2A 2A 18")))
            << "the request's bytes stay out of the pane";
    }
}

TEST_F(FileTransferTest, TheOffSwitchAndAStarThatBeginsNothingLeaveBlocksTheirUsualWay) {
    const QByteArray request(
        "**\x18"
        "B00000000000000\r\x8a\x11",
        21);
    // Calls TakeRx directly, without the line. False means the transfer leaves the block to the
    // pane and the other readers.
    const auto take = [](FileTransfer& transfer, const QByteArray& block) {
        std::vector<uint8_t> shown;
        return transfer.TakeRx(reinterpret_cast<const uint8_t*>(block.constData()),
                               static_cast<int>(block.size()), shown);
    };
    // The window's own transfer reads the switch at its start: on.
    EXPECT_FALSE(take(*m_transfer, "a*b"))
        << "a star in text goes to the pane and the wireless window";
    // Written after the window's transfer had read it, so a second FileTransfer is made below to
    // start with the switch off.
    ASSERT_TRUE(platform::SettingsFile::Write(QStringLiteral("transfer/zmodem_autostart"), false));
    FileTransfer off(*m_dlg, m_dlg.get());
    // Even a complete start request is left alone when the switch is off.
    EXPECT_FALSE(take(off, request));
    // Gives an offer that was only queued the chance to show up before the boxes are counted.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_boxes->Boxes().empty());
}
