// The session log as the main window runs it, on a real pseudo-terminal: File > Start Log... with
// Qt's file dialog, the log going on across a reconnect and a vanished device and parsing back to
// exactly what went over the line, the question before a file is replaced, the status field, and
// the one box when the writer gives up while panes and port go on, and a disk slower than the
// line holding the receive back without losing a byte or the window's liveliness. The writer's own
// failure cases are test_SessionLog.cpp's.

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <future>

#include "PipeOpenWatchdog.h"
#include "PipeReader.h"
#include "TerminalFixture.h"
#include "TextLogReader.h"
#include "platform/SettingsFile.h"
#include "support/EventLoopLateness.h"
#include "support/PtyFlood.h"

namespace {

using namespace platform;
using testing_support::WaitUntil;

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class TerminalLogTest : public TerminalFixture {
protected:
    void SetUp() override {
        TerminalFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
    }
    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    QAction* FileMenuItem(const QString& text) const {
        for (QAction* action : m_dlg->MenuBar()->actions().first()->menu()->actions()) {
            if (action->text() == text) {
                return action;
            }
        }
        return nullptr;
    }
    void StopLogFromTheMenu() {
        QAction* stop = FileMenuItem(QStringLiteral("Stop Log"));
        ASSERT_NE(stop, nullptr);
        ASSERT_TRUE(stop->isEnabled());
        stop->trigger();
        EXPECT_FALSE(State().m_logControls.IsLogging());
    }
    // Sends hex text through the TX edit and SEND; returns what reached the far end.
    QByteArray Send(const char* hex, int count) {
        State().m_txEdit.setText(QString::fromLatin1(hex));
        m_dlg->Item<QPushButton>(IDC_SEND)->click();
        return m_pty.ReadExactly(static_cast<size_t>(count));
    }
    QString StatusField() const { return m_dlg->GetDlgItemText(IDC_STATUS_SPARE); }

    QTemporaryDir m_dir;
};

TEST_F(TerminalLogTest, ALogParsesBackToTheLineAcrossAReconnectAndAVanishedDevice) {
    const QString path = Path("session.log");
    ASSERT_TRUE(State().m_logControls.StartLog(path, SessionLog::Format::Text));
    QByteArray rx;
    QByteArray tx;
    const auto exchange = [&](const QByteArray& in, const char* out, int outCount) {
        // The pane shows every byte as "XX " in hex without a line-feed byte. All of them must
        // be in before the device goes: a pty's hang-up drops what its reader has not taken.
        ASSERT_EQ(State().m_nRxMode, hextext::kHex);
        ASSERT_TRUE(State().m_lineFeedEdit.text().isEmpty());
        const qsizetype shown = State().m_rxView.TextLength() + 3 * in.size();
        Receive(in);
        ASSERT_TRUE(WaitUntil([&] { return State().m_rxView.TextLength() >= shown; }));
        rx += in;
        tx += Send(out, outCount);
    };
    ConnectToPty();
    exchange(QByteArray("\x00\x01hello\r\n\xFF", 10), "41 42 0D 0A", 4);
    Disconnect();
    ConnectToPty();
    exchange(QByteArray(5000, 'x'), "00 FF", 2);
    m_pty.CloseSlave();
    m_pty.CloseMaster();
    ASSERT_TRUE(WaitUntil([&] { return !m_boxes->Boxes().empty(); }));
    ASSERT_EQ(State().m_bConnected.load(), 0);
    StopLogFromTheMenu();

    // The log is complete once its writer has closed it, at the latest when the window goes.
    m_dlg.reset();
    const std::vector<TextLogLine> lines = ReadTextLog(ReadAll(path));
    EXPECT_EQ(LoggedBytes(lines, QStringLiteral("RX")), rx);
    EXPECT_EQ(LoggedBytes(lines, QStringLiteral("TX")), tx);
    const std::vector<QString> events = LoggedEvents(lines);
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0], QStringLiteral("log started"));
    EXPECT_EQ(events[1], QStringLiteral("connected COM7 9600 8N1"));
    EXPECT_EQ(events[2], QStringLiteral("disconnected COM7"));
    EXPECT_EQ(events[3], QStringLiteral("connected COM7 9600 8N1"));
    EXPECT_TRUE(events[4].startsWith(QStringLiteral("device gone COM7: ")))
        << events[4].toStdString();
    EXPECT_EQ(events[5], QStringLiteral("log stopped"));
}

TEST_F(TerminalLogTest, TheFileDialogChoosesFileAndFormatAndIsKeptInItsFolder) {
    const auto chooseInDialog = [&](const QString& name, bool raw, QString* folderShown) {
        const QPointer<QObject> watcher = testing_support::WhenModalShown([=](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog) {
                ADD_FAILURE() << "no file dialog but " << modal->metaObject()->className();
                modal->close();
                return;
            }
            // A failed check below leaves the dialog open: it is rejected then.
            QTimer::singleShot(5000, dialog, &QFileDialog::reject);
            EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
            *folderShown = dialog->directory().absolutePath();
            const QStringList filters = dialog->nameFilters();
            ASSERT_EQ(filters.size(), 2);
            dialog->selectNameFilter(filters[raw ? 1 : 0]);
            emit dialog->filterSelected(filters[raw ? 1 : 0]);
            auto* nameField = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(nameField, nullptr);
            nameField->setText(name);
            QTest::keyClick(nameField, Qt::Key_Return);
        });
        FileMenuItem(QStringLiteral("Start Log..."))->trigger();
        delete watcher.data();
    };
    QString folderShown;
    chooseInDialog(m_dir.filePath(QStringLiteral("first")), true, &folderShown);
    ASSERT_TRUE(State().m_logControls.IsLogging());
    EXPECT_FALSE(FileMenuItem(QStringLiteral("Start Log..."))->isEnabled());
    ConnectToPty();
    Receive(QByteArray("\x10\x20\x30"));
    StopLogFromTheMenu();
    m_dlg.reset();
    // A raw log is named .bin when no suffix was typed, and holds the bytes alone.
    EXPECT_EQ(ReadAll(Path("first.bin")), QByteArray("\x10\x20\x30"));

    const QSettings settings(SettingsFilePath(), QSettings::IniFormat);
    EXPECT_EQ(settings.value(QStringLiteral("log/folder")).toString(), m_dir.path());

    // The next window opens the dialog in that folder, with the format chosen last.
    m_dlg = std::make_unique<CTerminalDlg>();
    ASSERT_TRUE(m_dlg->Create());
    m_dlg->show();
    chooseInDialog(QStringLiteral("second"), false, &folderShown);
    EXPECT_EQ(folderShown, m_dir.path());
    ASSERT_TRUE(State().m_logControls.IsLogging());
    StopLogFromTheMenu();
    m_dlg.reset();
    EXPECT_EQ(LoggedEvents(ReadTextLog(ReadAll(Path("second.log")))),
              (std::vector<QString>{QStringLiteral("log started"), QStringLiteral("log stopped")}));
}

TEST_F(TerminalLogTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysYes) {
    const QString path = Path("kept.bin");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("yesterday");
    }
    EXPECT_FALSE(State().m_logControls.StartLog(
        path, SessionLog::Format::Raw));  // the recorder answers OK, not Yes
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(m_boxes->Boxes()[0].text,
              QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(path));
    EXPECT_EQ(m_boxes->Boxes()[0].icon, MB_ICONQUESTION);
    EXPECT_FALSE(State().m_logControls.IsLogging());
    EXPECT_EQ(ReadAll(path), QByteArray("yesterday"));

    const MessageBoxRecorder yes(IDYES);
    ASSERT_TRUE(State().m_logControls.StartLog(path, SessionLog::Format::Raw));
    StopLogFromTheMenu();
    m_dlg.reset();
    EXPECT_EQ(ReadAll(path), QByteArray());
}

TEST_F(TerminalLogTest, TheStatusFieldShowsTheFileAndItsGrowingSizeWhileLogging) {
    EXPECT_TRUE(StatusField().isEmpty());
    ASSERT_TRUE(State().m_logControls.StartLog(Path("s.bin"), SessionLog::Format::Raw));
    EXPECT_TRUE(StatusField().contains(QStringLiteral("s.bin "))) << StatusField().toStdString();
    ConnectToPty();
    Receive(QByteArray(3000, 'z'));
    // In the user's own notation of sizes.
    const QString size =
        QLocale::system().formattedDataSize(3000, 1, QLocale::DataSizeTraditionalFormat);
    EXPECT_TRUE(WaitUntil([&] { return StatusField().endsWith(QStringLiteral("s.bin ") + size); }))
        << StatusField().toStdString();
    StopLogFromTheMenu();
    EXPECT_TRUE(StatusField().isEmpty());
}

TEST_F(TerminalLogTest, ADiskSlowerThanTheLineHoldsTheReceiveBackAndTheLogKeepsEveryByte) {
    // A writer that sleeps before every write and a small queue: the line is far faster than
    // the disk, so the receive path waits for the writer instead of ending the log.
    State().m_logOptions.queueBytes = 64 * 1024;
    State().m_logOptions.writeDelayMs = 20;
    const QString path = Path("slow.log");
    ASSERT_TRUE(State().m_logControls.StartLog(path, SessionLog::Format::Text));
    ConnectToPty();
    QByteArray sent(768 * 1024, '\0');
    for (qsizetype i = 0; i < sent.size(); ++i) {
        sent[i] = static_cast<char>(SequenceByte(static_cast<uint64_t>(i)));
    }
    bool heldShown = false;
    std::size_t mostQueued = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        heldShown = heldShown || StatusField().endsWith(QStringLiteral(", receiving held back"));
        if (State().m_logControls.IsLogging()) {
            mostQueued = std::max(mostQueued, State().m_log->QueuedBytes());
        }
    });
    watch.start(5);
    const EventLoopLateness lateness;
    std::future<bool> writer =
        std::async(std::launch::async, [&] { return m_pty.WriteAll(sent, 30000); });
    // Each byte shows as "XX " in the hex pane.
    ASSERT_TRUE(WaitUntil([&] { return State().m_rxView.TextLength() >= 3 * sent.size(); },
                          std::chrono::milliseconds(30000)));
    ASSERT_TRUE(writer.get());
    EXPECT_LT(lateness.Worst(), std::chrono::milliseconds(100));
    EXPECT_TRUE(heldShown);
    EXPECT_LE(mostQueued, State().m_logOptions.queueBytes);
    EXPECT_TRUE(State().m_logControls.IsLogging());
    EXPECT_TRUE(m_boxes->Boxes().empty());
    ASSERT_TRUE(WaitUntil([&] { return !StatusField().endsWith(QStringLiteral("held back")); }));
    StopLogFromTheMenu();
    m_dlg.reset();
    EXPECT_TRUE(LoggedBytes(ReadTextLog(ReadAll(path)), QStringLiteral("RX")) == sent);
}

TEST_F(TerminalLogTest, AFailedLogIsToldOnceAndThePanesAndThePortGoOn) {
    // A device is written into, not replaced: no question first.
    ASSERT_TRUE(
        State().m_logControls.StartLog(QStringLiteral("/dev/full"), SessionLog::Format::Raw));
    EXPECT_TRUE(m_boxes->Boxes().empty());
    ConnectToPty();
    Receive(QByteArray("\x41\x42"));
    ASSERT_TRUE(WaitUntil([&] { return !m_boxes->Boxes().empty(); }));
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(m_boxes->Boxes()[0].text,
              QStringLiteral("Logging to /dev/full stopped: the disk is full.\n"
                             "Bytes written to the file: 0."));
    EXPECT_EQ(m_boxes->Boxes()[0].icon, MB_ICONERROR);
    EXPECT_FALSE(State().m_logControls.IsLogging());
    EXPECT_TRUE(FileMenuItem(QStringLiteral("Start Log..."))->isEnabled());
    EXPECT_TRUE(StatusField().isEmpty());

    Receive(QByteArray("\x43"));
    EXPECT_TRUE(RxPaneShows(QStringLiteral("41 42 43 ")));
    EXPECT_EQ(State().m_bConnected.load(), 1);
    QTest::qWait(300);  // two more turns of the log timer: still one box
    EXPECT_EQ(m_boxes->Boxes().size(), 1u);
}

TEST_F(TerminalLogTest, AFileThatCannotBeCreatedIsToldAndNothingStarts) {
    const QString path = Path("no/such/folder/x.log");
    EXPECT_FALSE(State().m_logControls.StartLog(path, SessionLog::Format::Text));
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(m_boxes->Boxes()[0].text,
              QStringLiteral("The log file %1 could not be opened:\nthe folder does not exist")
                  .arg(path));
    EXPECT_FALSE(State().m_logControls.IsLogging());
}

// A named pipe that nobody reads yet: Start Log neither waits for a reader nor asks to replace
// the pipe; the status field says it waits, and once a reader comes it gets everything since
// the start.
TEST_F(TerminalLogTest, StartLogOnAPipeNobodyReadsWaitsForAReaderWithoutHoldingTheWindow) {
    const QString path = Path("session.fifo");
    ASSERT_TRUE(PipeReader::MakePipe(path));
    ConnectToPty();
    const EventLoopLateness lateness;
    {
        const PipeOpenWatchdog watchdog(path);
        ASSERT_TRUE(State().m_logControls.StartLog(path, SessionLog::Format::Text));
        // A few turns of the log's timer while nobody reads.
        EXPECT_FALSE(WaitUntil([&] { return !State().m_logControls.IsLogging(); },
                               std::chrono::milliseconds(600)));
    }
    EXPECT_LT(lateness.Worst(), std::chrono::milliseconds(100));
    EXPECT_TRUE(m_boxes->Boxes().empty());
    EXPECT_EQ(StatusField(), QStringLiteral("session.fifo waiting for a reader"));
    EXPECT_EQ(m_dlg->Item<QLineEdit>(IDC_STATUS_SPARE)->toolTip(),
              QStringLiteral("Logging to %1 once a program opens it for reading").arg(path));
    const QByteArray early("\x01\x02\x03", 3);
    Receive(early);

    PipeReader reader(path);
    ASSERT_TRUE(reader.IsOpen());
    const QByteArray late("\x04\x05", 2);
    ASSERT_TRUE(WaitUntil([&] { return !StatusField().contains(QStringLiteral("waiting")); }));
    Receive(late);
    ASSERT_TRUE(WaitUntil([&] {
        reader.ReadAvailable();
        return LoggedBytes(ReadTextLog(reader.Data()), QStringLiteral("RX")) == early + late;
    })) << reader.Data().toStdString();
    const QString size = QLocale::system().formattedDataSize(reader.Data().size(), 1,
                                                             QLocale::DataSizeTraditionalFormat);
    EXPECT_TRUE(WaitUntil([&] {
        return StatusField().endsWith(QStringLiteral("session.fifo ") + size);
    })) << StatusField().toStdString();
    StopLogFromTheMenu();
    ASSERT_TRUE(WaitUntil([&] { return !reader.ReadAvailable(); }));
    EXPECT_EQ(LoggedEvents(ReadTextLog(reader.Data())),
              (std::vector<QString>{QStringLiteral("log started, COM7 open at 9600 8N1"),
                                    QStringLiteral("log stopped")}));
    EXPECT_TRUE(m_boxes->Boxes().empty());
}

// The reader of a named pipe exits while the log goes on: no SIGPIPE (this test program has
// the default action, which ends it), one box, and panes and port go on.
TEST_F(TerminalLogTest, APipesReaderThatExitsEndsTheLogWithOneBoxAndTheProgramGoesOn) {
    const QString path = Path("session.fifo");
    ASSERT_TRUE(PipeReader::MakePipe(path));
    auto reader = std::make_unique<PipeReader>(path);
    ASSERT_TRUE(State().m_logControls.StartLog(path, SessionLog::Format::Raw));
    ConnectToPty();
    Receive(QByteArray("\x41\x42"));
    ASSERT_TRUE(WaitUntil([&] {
        reader->ReadAvailable();
        return reader->Data() == QByteArray("\x41\x42");
    }));
    reader.reset();
    Receive(QByteArray("\x43"));
    ASSERT_TRUE(WaitUntil([&] { return !m_boxes->Boxes().empty(); }));
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(m_boxes->Boxes()[0].text,
              QStringLiteral("Logging to %1 stopped: the program reading the pipe closed it.\n"
                             "Bytes written to the file: 2.")
                  .arg(path));
    EXPECT_EQ(m_boxes->Boxes()[0].icon, MB_ICONERROR);
    EXPECT_FALSE(State().m_logControls.IsLogging());
    EXPECT_TRUE(StatusField().isEmpty());

    Receive(QByteArray("\x44"));
    EXPECT_TRUE(RxPaneShows(QStringLiteral("41 42 43 44 ")));
    EXPECT_EQ(State().m_bConnected.load(), 1);
    EXPECT_EQ(m_boxes->Boxes().size(), 1u);
}

// The status field at any width: the file's name whole with the size behind it, the folder in
// what room is left (whole, its last folders, or not at all), the whole path in the tool tip.
struct StatusWidthCase {
    const char* name;
    const char* folderShown;  // in front of "session.log ", %1 the log's folder
    bool fits;                // the text fits the field
};

class TerminalLogStatusTest : public TerminalLogTest,
                              public ::testing::WithParamInterface<StatusWidthCase> {};

TEST_P(TerminalLogStatusTest, TheNameShowsWholeAndTheFolderGivesWay) {
    const StatusWidthCase& c = GetParam();
    const QString folder = Path("logs");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/session.log");
    auto* field = m_dlg->Item<QLineEdit>(IDC_STATUS_SPARE);
    const QString size =
        QLocale::system().formattedDataSize(0, 1, QLocale::DataSizeTraditionalFormat);
    const QString tail = QStringLiteral("session.log ") + size;
    const QString expected = QString::fromUtf8(c.folderShown).arg(folder) + tail;
    // Wide enough for the expected text and not one character more (the field's own margins
    // and the 8 pixels the status keeps free).
    const QFontMetrics metrics(field->font());
    const int frame = field->width() - field->contentsRect().width() + 8;
    const int width = QString::fromUtf8(c.name) == u"NoRoomForTheName"
                          ? metrics.horizontalAdvance(QStringLiteral("session")) + frame
                          : metrics.horizontalAdvance(expected) + frame + 2;
    field->resize(width, field->height());
    ASSERT_TRUE(State().m_logControls.StartLog(path, SessionLog::Format::Raw));
    EXPECT_EQ(StatusField(), expected);
    EXPECT_EQ(metrics.horizontalAdvance(StatusField()) <= field->contentsRect().width(), c.fits);
    EXPECT_EQ(field->toolTip(), QStringLiteral("Logging to %1").arg(path));
    // The field shows its text from the start: the name's first character at least.
    EXPECT_EQ(field->cursorPosition(), 0);
}

INSTANTIATE_TEST_SUITE_P(Widths, TerminalLogStatusTest,
                         ::testing::Values(StatusWidthCase{"RoomForAll", "%1/", true},
                                           StatusWidthCase{"RoomForTheLastFolder", "\u2026/logs/",
                                                           true},
                                           StatusWidthCase{"RoomForTheNameAndSize", "", true},
                                           StatusWidthCase{"NoRoomForTheName", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TerminalLogTest, TheStatusFieldAtTheDesignsWidthShowsTheWholeName) {
    ASSERT_TRUE(State().m_logControls.StartLog(Path("session.log"), SessionLog::Format::Raw));
    const QString size =
        QLocale::system().formattedDataSize(0, 1, QLocale::DataSizeTraditionalFormat);
    EXPECT_TRUE(StatusField().endsWith(QStringLiteral("session.log ") + size))
        << StatusField().toStdString();
}

// The box says what happened to the file: deleted alone, or gone with its folder.
struct GoneBoxCase {
    const char* name;
    bool folder;
    const char* reason;
};

class TerminalLogGoneTest : public TerminalLogTest,
                            public ::testing::WithParamInterface<GoneBoxCase> {};

TEST_P(TerminalLogGoneTest, TheBoxGivesTheReasonForWhatWasRemoved) {
    const GoneBoxCase& c = GetParam();
    const QString folder = Path("logs");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/session.bin");
    ASSERT_TRUE(State().m_logControls.StartLog(path, SessionLog::Format::Raw));
    ASSERT_TRUE(c.folder ? QDir(folder).removeRecursively() : QFile::remove(path));
    ASSERT_TRUE(WaitUntil([&] { return !m_boxes->Boxes().empty(); }));
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(m_boxes->Boxes()[0].text,
              QStringLiteral("Logging to %1 stopped: %2.\nBytes written to the file: 0.")
                  .arg(path, QString::fromUtf8(c.reason)));
    EXPECT_FALSE(State().m_logControls.IsLogging());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TerminalLogGoneTest,
    ::testing::Values(GoneBoxCase{"FileDeleted", false, "the file was deleted"},
                      GoneBoxCase{"FolderRemoved", true, "its folder was removed"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
