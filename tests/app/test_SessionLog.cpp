// The session log's writer on real files: what goes in comes out (text parsed back, raw byte for
// byte), and each way a log can fail - a full disk, a folder it may not write, the file or its
// folder deleted, renamed or replaced under it - stops it with the reason while the file keeps a
// whole prefix of what was handed over; a disk too slow for the line holds the sender back and
// loses nothing. On named pipes: opened
// without waiting for a reader, a reader that goes away (EPIPE, no signal), one that stops
// reading. The window's use of it is test_TerminalLog.cpp's.

#include <fcntl.h>
#include <signal.h>
#include <sys/fsuid.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <random>

#include "PipeOpenWatchdog.h"
#include "PipeReader.h"
#include "TextLogReader.h"
#include "app/SessionLog.h"
#include "support/QtTestApp.h"

namespace {

using testing_support::WaitUntil;
using Direction = SessionLog::Direction;
using Format = SessionLog::Format;

QByteArray RandomBytes(int count, unsigned seed) {
    std::mt19937 random(seed);
    QByteArray bytes(count, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    return bytes;
}

void Add(SessionLog& log, Direction direction, const QByteArray& bytes, uint8_t lineFeed = 0x0A) {
    log.AddBytes(direction, reinterpret_cast<const uint8_t*>(bytes.constData()),
                 static_cast<std::size_t>(bytes.size()), lineFeed,
                 QDateTime::currentMSecsSinceEpoch());
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Ended(const SessionLog& log) {
    return WaitUntil([&] { return log.IsEnded(); });
}

class SessionLogTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir m_dir;
};

TEST_F(SessionLogTest, TextLogParsesBackToBothDirectionsAndTheEvents) {
    const QString path = Path("session.log");
    QByteArray rx;
    QByteArray tx;
    {
        SessionLog log(path, Format::Text);
        ASSERT_TRUE(log.Open());
        log.AddEvent("log started", QDateTime::currentMSecsSinceEpoch());
        for (int i = 0; i < 200; ++i) {
            const QByteArray in = RandomBytes(1 + i * 37 % 300, i);
            const QByteArray out = RandomBytes(1 + i % 20, 1000 + i);
            Add(log, Direction::Rx, in);
            Add(log, Direction::Tx, out);
            rx += in;
            tx += out;
        }
        log.AddEvent("log stopped", QDateTime::currentMSecsSinceEpoch());
        log.Close();
        ASSERT_TRUE(Ended(log));
        EXPECT_EQ(log.Failure(), 0);
        EXPECT_EQ(log.BytesWritten(), static_cast<std::uint64_t>(QFileInfo(path).size()));
    }
    const std::vector<TextLogLine> lines = ReadTextLog(ReadAll(path));
    EXPECT_EQ(LoggedBytes(lines, QStringLiteral("RX")), rx);
    EXPECT_EQ(LoggedBytes(lines, QStringLiteral("TX")), tx);
    EXPECT_EQ(LoggedEvents(lines),
              (std::vector<QString>{QStringLiteral("log started"), QStringLiteral("log stopped")}));
}

TEST_F(SessionLogTest, RawLogHoldsTheReceivedBytesAndNothingElse) {
    const QString path = Path("session.bin");
    QByteArray rx;
    {
        SessionLog log(path, Format::Raw);
        ASSERT_TRUE(log.Open());
        log.AddEvent("log started", QDateTime::currentMSecsSinceEpoch());
        for (int i = 0; i < 300; ++i) {
            const QByteArray in = RandomBytes(1 + i * 53 % 4096, i);
            Add(log, Direction::Rx, in);
            Add(log, Direction::Tx, QByteArrayLiteral("sent"));
            rx += in;
        }
    }  // the destructor writes out and closes
    EXPECT_EQ(ReadAll(path), rx);
}

TEST_F(SessionLogTest, AnIdleLineReachesTheFileAfterTheSilence) {
    const QString path = Path("idle.log");
    SessionLog log(path, Format::Text, SessionLog::Options{.gapMs = 50});
    ASSERT_TRUE(log.Open());
    Add(log, Direction::Rx, QByteArrayLiteral("AB"));
    // No more bytes come: the open line must not wait for them.
    EXPECT_TRUE(WaitUntil([&] { return ReadAll(path).endsWith(" RX  41 42  AB\n"); }));
}

TEST_F(SessionLogTest, AnExistingFileIsReplacedWhenOpened) {
    const QString path = Path("old.bin");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("yesterday's log, longer than today's");
    }
    {
        SessionLog log(path, Format::Raw);
        ASSERT_TRUE(log.Open());
        Add(log, Direction::Rx, QByteArrayLiteral("today"));
    }
    EXPECT_EQ(ReadAll(path), QByteArrayLiteral("today"));
}

TEST_F(SessionLogTest, AFullDiskStopsTheLogWithItsReason) {
    SessionLog log(QStringLiteral("/dev/full"), Format::Raw);
    ASSERT_TRUE(log.Open());
    Add(log, Direction::Rx, RandomBytes(1000, 1));
    ASSERT_TRUE(Ended(log));
    EXPECT_EQ(log.Failure(), ENOSPC);
    EXPECT_EQ(log.BytesWritten(), 0u);
    Add(log, Direction::Rx, RandomBytes(1000, 2));  // taken no more, and nothing breaks
    EXPECT_EQ(log.Failure(), ENOSPC);
}

// Root writes into any folder; the check then runs as nobody on this thread's file access.
class FileAccessAsNobody {
public:
    FileAccessAsNobody() : m_previous(geteuid() == 0 ? setfsuid(65534) : -1) {}
    ~FileAccessAsNobody() {
        if (m_previous >= 0) {
            setfsuid(static_cast<uid_t>(m_previous));
        }
    }

private:
    int m_previous;
};

TEST_F(SessionLogTest, AFolderItMayNotWriteRefusesTheLog) {
    const QString folder = Path("read-only");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::setPermissions(
        folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    const FileAccessAsNobody nobody;
    SessionLog log(folder + QStringLiteral("/session.log"), Format::Text);
    EXPECT_FALSE(log.Open());
    EXPECT_EQ(log.OpenError(), EACCES);
    EXPECT_FALSE(log.IsEnded());
}

// The file or its folder goes away while the log is written: the log stops within its check
// interval with the reason for what happened, and the file - still open here, or at its new
// place - holds a whole prefix of the stream that includes everything handed over before.
struct GoneCase {
    const char* name;
    std::function<bool(const QString& folder, const QString& moved)> take;
    int reason;
    const char* movedFile;  // where the file is then, relative to the test's folder
};

class SessionLogGoneTest : public SessionLogTest, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(SessionLogGoneTest, TheFileGoneStopsTheLogWithItsReasonAndKeepsWhatWasWritten) {
    const GoneCase& c = GetParam();
    const QString folder = Path("logs");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/session.bin");
    SessionLog log(path, Format::Raw);
    ASSERT_TRUE(log.Open());
    const int reader = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(reader, 0);

    const QByteArray before = RandomBytes(100000, 7);
    Add(log, Direction::Rx, before);
    ASSERT_TRUE(WaitUntil([&] { return log.BytesWritten() == 100000u; }));
    ASSERT_TRUE(c.take(folder, Path("moved")));
    QByteArray stream = before;
    EXPECT_TRUE(WaitUntil([&] {
        const QByteArray more = RandomBytes(1000, static_cast<unsigned>(stream.size()));
        Add(log, Direction::Rx, more);
        stream += more;
        return log.IsEnded();
    }));
    EXPECT_EQ(log.Failure(), c.reason);

    QByteArray kept(static_cast<qsizetype>(log.BytesWritten()) + 1, '\0');
    const ssize_t n = ::pread(reader, kept.data(), static_cast<size_t>(kept.size()), 0);
    ::close(reader);
    ASSERT_EQ(n, static_cast<ssize_t>(log.BytesWritten()));
    kept.truncate(n);
    EXPECT_GE(kept.size(), before.size());
    EXPECT_TRUE(stream.startsWith(kept));
    if (c.movedFile) {
        EXPECT_EQ(ReadAll(Path(c.movedFile)), kept);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SessionLogGoneTest,
    ::testing::Values(
        GoneCase{"FileDeleted",
                 [](const QString& folder, const QString&) {
                     return QFile::remove(folder + QStringLiteral("/session.bin"));
                 },
                 SessionLog::kFileDeleted, nullptr},
        GoneCase{
            "FolderRemoved",
            [](const QString& folder, const QString&) { return QDir(folder).removeRecursively(); },
            SessionLog::kFolderRemoved, nullptr},
        GoneCase{"FileRenamed",
                 [](const QString& folder, const QString&) {
                     return QFile::rename(folder + QStringLiteral("/session.bin"),
                                          folder + QStringLiteral("/old.bin"));
                 },
                 SessionLog::kFileRenamed, "logs/old.bin"},
        GoneCase{"FolderRenamed",
                 [](const QString& folder, const QString& moved) {
                     return QDir().rename(folder, moved);
                 },
                 SessionLog::kFolderRenamed, "moved/session.bin"},
        // The folder renamed and another made under its name: the file went with the first.
        GoneCase{"FolderRenamedAndMadeAgain",
                 [](const QString& folder, const QString& moved) {
                     return QDir().rename(folder, moved) && QDir().mkpath(folder);
                 },
                 SessionLog::kFolderRenamed, "moved/session.bin"},
        GoneCase{"FileReplaced",
                 [](const QString& folder, const QString&) {
                     const QString path = folder + QStringLiteral("/session.bin");
                     QFile other(path + QStringLiteral(".new"));
                     return other.open(QIODevice::WriteOnly) && other.write("x") == 1 &&
                            (other.close(), QFile::remove(path)) &&
                            QFile::rename(other.fileName(), path);
                 },
                 SessionLog::kFileReplaced, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionLogTest, ADiskSlowerThanTheLineHoldsTheSenderBackAndLosesNothing) {
    // The window's side of it: bytes are handed over only while HasRoomFor says yes, and wait
    // otherwise. The disk sleeps before every write, far slower than the pieces come.
    for (const Format format : {Format::Raw, Format::Text}) {
        SCOPED_TRACE(format == Format::Raw ? "raw" : "text");
        const QString path = Path(format == Format::Raw ? "slow.bin" : "slow.log");
        SessionLog::Options options;
        options.queueBytes = 64 * 1024;
        options.writeDelayMs = 20;
        SessionLog log(path, format, options);
        ASSERT_TRUE(log.Open());
        QByteArray stream;
        int refused = 0;
        std::size_t mostQueued = 0;
        for (int i = 0; i < 64; ++i) {
            const QByteArray piece = RandomBytes(4096, i);
            if (!log.HasRoomFor(4096)) {
                ++refused;
                ASSERT_TRUE(WaitUntil([&] { return log.HasRoomFor(4096); }));
            }
            Add(log, Direction::Rx, piece, 0xFF);
            stream += piece;
            mostQueued = std::max(mostQueued, log.QueuedBytes());
        }
        EXPECT_GT(refused, 0);  // the disk did hold the sender back
        EXPECT_LE(mostQueued, options.queueBytes);
        log.Close();
        ASSERT_TRUE(Ended(log));
        EXPECT_EQ(log.Failure(), 0);
        const QByteArray kept = ReadAll(path);
        EXPECT_EQ(static_cast<std::uint64_t>(kept.size()), log.BytesWritten());
        if (format == Format::Raw) {
            EXPECT_TRUE(kept == stream);
        } else {
            EXPECT_TRUE(LoggedBytes(ReadTextLog(kept), QStringLiteral("RX")) == stream);
        }
    }
}

// Named pipes: nobody reads yet, a reader that goes away, one that stops reading.

TEST_F(SessionLogTest, APipeNobodyReadsIsOpenedOnceAReaderComesWithWhatCameMeanwhile) {
    const QString path = Path("session.fifo");
    ASSERT_TRUE(PipeReader::MakePipe(path));
    SessionLog log(path, Format::Text);
    {
        const PipeOpenWatchdog watchdog(path);
        ASSERT_TRUE(log.Open());
    }
    EXPECT_TRUE(log.WaitsForReader());
    const QByteArray before = RandomBytes(3000, 11);
    log.AddEvent("log started", QDateTime::currentMSecsSinceEpoch());
    Add(log, Direction::Rx, before);
    EXPECT_FALSE(log.IsEnded());
    EXPECT_EQ(log.BytesWritten(), 0u);

    PipeReader reader(path);
    ASSERT_TRUE(reader.IsOpen());
    ASSERT_TRUE(WaitUntil([&] { return !log.WaitsForReader(); }));
    const QByteArray after = RandomBytes(500, 12);
    Add(log, Direction::Rx, after);
    log.AddEvent("log stopped", QDateTime::currentMSecsSinceEpoch());
    log.Close();
    ASSERT_TRUE(WaitUntil([&] { return !reader.ReadAvailable() && log.IsEnded(); }));
    EXPECT_EQ(log.Failure(), 0);
    EXPECT_EQ(log.BytesWritten(), static_cast<std::uint64_t>(reader.Data().size()));
    const std::vector<TextLogLine> lines = ReadTextLog(reader.Data());
    EXPECT_EQ(LoggedBytes(lines, QStringLiteral("RX")), before + after);
    EXPECT_EQ(LoggedEvents(lines),
              (std::vector<QString>{QStringLiteral("log started"), QStringLiteral("log stopped")}));
}

TEST_F(SessionLogTest, APipeNobodyReadsEndsQuietlyWhenStoppedAndWithItsReasonWhenTheQueueFills) {
    const QString path = Path("session.fifo");
    ASSERT_TRUE(PipeReader::MakePipe(path));
    {
        SessionLog stopped(path, Format::Raw);
        ASSERT_TRUE(stopped.Open());
        Add(stopped, Direction::Rx, RandomBytes(100, 1));
        stopped.Close();
        ASSERT_TRUE(Ended(stopped));
        EXPECT_EQ(stopped.Failure(), 0);
        EXPECT_EQ(stopped.BytesWritten(), 0u);
    }
    SessionLog::Options options;
    options.queueBytes = 4096;
    SessionLog full(path, Format::Raw, options);
    ASSERT_TRUE(full.Open());
    Add(full, Direction::Rx, RandomBytes(4000, 2));
    Add(full, Direction::Rx, RandomBytes(200, 3));
    ASSERT_TRUE(Ended(full));
    EXPECT_EQ(full.Failure(), SessionLog::kNoReader);
}

TEST_F(SessionLogTest, AReaderThatGoesAwayEndsTheLogWithEpipeAndNoSignal) {
    // The test means something only where SIGPIPE would end this program.
    struct sigaction pipeAction {};
    ASSERT_EQ(::sigaction(SIGPIPE, nullptr, &pipeAction), 0);
    ASSERT_EQ(pipeAction.sa_handler, SIG_DFL);

    const QString path = Path("session.fifo");
    ASSERT_TRUE(PipeReader::MakePipe(path));
    PipeReader reader(path);
    SessionLog log(path, Format::Raw);
    ASSERT_TRUE(log.Open());
    EXPECT_FALSE(log.WaitsForReader());
    const QByteArray first = RandomBytes(1000, 5);
    Add(log, Direction::Rx, first);
    ASSERT_TRUE(WaitUntil([&] {
        reader.ReadAvailable();
        return reader.Data().size() >= first.size();
    }));
    EXPECT_EQ(reader.Data(), first);
    reader.Close();
    EXPECT_TRUE(WaitUntil([&] {
        Add(log, Direction::Rx, RandomBytes(100, 6));
        return log.IsEnded();
    }));
    EXPECT_EQ(log.Failure(), EPIPE);
    EXPECT_EQ(log.BytesWritten(), 1000u);
}

TEST_F(SessionLogTest, AReaderThatStopsReadingHoldsUpTheOwnersEndOnlyBriefly) {
    const QString path = Path("session.fifo");
    ASSERT_TRUE(PipeReader::MakePipe(path));
    PipeReader reader(path);  // opens, and reads nothing until the end
    auto log = std::make_unique<SessionLog>(path, Format::Raw);
    ASSERT_TRUE(log->Open());
    for (int i = 0; i < 64; ++i) {
        Add(*log, Direction::Rx, RandomBytes(4096, i));  // more than the pipe holds
    }
    const int probe = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(probe, 0);
    const int pipeHolds = ::fcntl(probe, F_GETPIPE_SZ);
    ::close(probe);
    ASSERT_GT(pipeHolds, 0);
    ASSERT_LT(pipeHolds, 64 * 4096);
    ASSERT_TRUE(
        WaitUntil([&] { return log->BytesWritten() >= static_cast<std::uint64_t>(pipeHolds); }));
    EXPECT_FALSE(log->IsEnded());
    const auto start = std::chrono::steady_clock::now();
    log.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

}  // namespace
