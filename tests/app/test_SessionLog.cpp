// The session log's writer on real files: what goes in comes out (text parsed back, raw byte for
// byte), and each way a log can fail - a full disk, a folder it may not write, the folder removed
// or renamed under it, a disk too slow for the queue - stops it with the reason while the file
// keeps a whole prefix of what was handed over. The window's use of it is test_TerminalLog.cpp's.

#include <fcntl.h>
#include <sys/fsuid.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <random>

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

// The folder of the log goes away while it is written: after the removal (or renaming) the log
// stops within its check interval, and the file - still open here, or at its new place - holds
// a whole prefix of the stream that includes everything handed over before.
class SessionLogFolderTest : public SessionLogTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SessionLogFolderTest, TheFolderGoneStopsTheLogAndKeepsWhatWasWritten) {
    const bool renamed = GetParam();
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
    if (renamed) {
        ASSERT_TRUE(QDir().rename(folder, Path("moved")));
    } else {
        ASSERT_TRUE(QDir(folder).removeRecursively());
    }
    QByteArray stream = before;
    EXPECT_TRUE(WaitUntil([&] {
        const QByteArray more = RandomBytes(1000, static_cast<unsigned>(stream.size()));
        Add(log, Direction::Rx, more);
        stream += more;
        return log.IsEnded();
    }));
    EXPECT_EQ(log.Failure(), SessionLog::kFileMoved);

    QByteArray kept(static_cast<qsizetype>(log.BytesWritten()) + 1, '\0');
    const ssize_t n = ::pread(reader, kept.data(), static_cast<size_t>(kept.size()), 0);
    ::close(reader);
    ASSERT_EQ(n, static_cast<ssize_t>(log.BytesWritten()));
    kept.truncate(n);
    EXPECT_GE(kept.size(), before.size());
    EXPECT_TRUE(stream.startsWith(kept));
    if (renamed) {
        EXPECT_EQ(ReadAll(Path("moved/session.bin")), kept);
    }
}

INSTANTIATE_TEST_SUITE_P(RemovedOrRenamed, SessionLogFolderTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Renamed" : "Removed"; });

TEST_F(SessionLogTest, ADiskSlowerThanTheQueueStopsTheLogWithAWholePrefix) {
    const QString path = Path("slow.bin");
    SessionLog::Options options;
    options.queueBytes = 64 * 1024;
    options.writeDelayMs = 100;
    SessionLog log(path, Format::Raw, options);
    ASSERT_TRUE(log.Open());
    QByteArray stream;
    for (int i = 0; i < 40; ++i) {
        const QByteArray piece = RandomBytes(4096, i);
        Add(log, Direction::Rx, piece);
        stream += piece;
    }
    ASSERT_TRUE(Ended(log));
    EXPECT_EQ(log.Failure(), SessionLog::kFellBehind);
    const QByteArray kept = ReadAll(path);
    EXPECT_EQ(static_cast<std::uint64_t>(kept.size()), log.BytesWritten());
    EXPECT_GE(kept.size(), 16 * 4096);  // the queue's worth, at least
    EXPECT_LT(kept.size(), stream.size());
    EXPECT_EQ(kept.size() % 4096, 0);  // whole pieces only
    EXPECT_TRUE(stream.startsWith(kept));
}

}  // namespace
