// Sending a file as it is on a real port over a pseudo-terminal under XON/XOFF: the far end says
// XOFF half way through and holds the line for two seconds; the sending waits, says so, and goes
// on at XON with nothing lost, or is cancelled during the hold and the far end gets exactly the
// part that went. The window's part (the menu, the progress window, the TX pane's line) is
// tests/app's.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include "PortLine.h"
#include "support/PtyPair.h"
#include "support/QtTestApp.h"
#include "support/TempPortMap.h"
#include "transfer/RawFileSender.h"

using testing_support::WaitUntil;
using namespace std::chrono_literals;

namespace {

constexpr char kXoff = 0x13;
constexpr char kXon = 0x11;
constexpr qsizetype kSize = 1 << 20;

class RawFileSenderOnPort : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::QtApp();
        ASSERT_TRUE(m_dir.isValid());
        m_map.Pin(PortLine::kSettings.port, m_pty.SlavePath());
        m_pty.CloseSlave();
        ASSERT_TRUE(m_line.Open());
        ASSERT_FALSE(m_line.Port().SetFlowControl(FlowControl::XonXoff).Failed());
        m_bytes = QByteArray(kSize, '\0');
        QRandomGenerator(8).fillRange(reinterpret_cast<quint32*>(m_bytes.data()), kSize / 4);
        QFile file(m_dir.path() + QStringLiteral("/firmware.bin"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(m_bytes), kSize);
        file.close();
        m_sender = std::make_unique<RawFileSender>(m_line, file.fileName());
        QObject::connect(m_sender.get(), &RawFileSender::Finished, [this] { m_bFinished = true; });
        ASSERT_TRUE(m_sender->Start());
    }

    // The far end reads until half the file came, says XOFF, and reads what was under way until
    // the sending says the line is held.
    void HoldHalfWay() {
        ASSERT_TRUE(WaitUntil([&] {
            m_got += m_pty.ReadAvailable();
            return m_got.size() >= kSize / 2;
        }));
        ASSERT_TRUE(m_pty.WriteAll(&kXoff, size_t{1}));
        ASSERT_TRUE(WaitUntil([&] {
            m_got += m_pty.ReadAvailable();
            return m_sender->HeldBy() == FlowControl::XonXoff;
        }));
        m_got += m_pty.ReadAvailable();
        ASSERT_LT(m_got.size(), kSize);
        EXPECT_EQ(m_line.HeldTexts(), QStringList{QStringLiteral("Waiting for XON")});
    }

    QTemporaryDir m_dir;
    TempPortMap m_map;
    PtyPair m_pty;
    PortLine m_line;
    QByteArray m_bytes;
    QByteArray m_got;
    std::unique_ptr<RawFileSender> m_sender;
    bool m_bFinished = false;
};

}  // namespace

TEST_F(RawFileSenderOnPort, XoffForTwoSecondsHalfWayWaitsSaysSoAndGoesOnWithNothingLost) {
    ASSERT_NO_FATAL_FAILURE(HoldHalfWay());
    const qsizetype atHold = m_got.size();
    // The two seconds of the hold: the sending waits and nothing passes.
    EXPECT_FALSE(WaitUntil(
        [&] {
            m_got += m_pty.ReadAvailable();
            return m_bFinished;
        },
        2s));
    EXPECT_EQ(m_got.size(), atHold) << "bytes passed the XOFF";
    EXPECT_EQ(m_sender->HeldBy(), FlowControl::XonXoff);
    ASSERT_TRUE(m_pty.WriteAll(&kXon, size_t{1}));
    ASSERT_TRUE(WaitUntil([&] {
        m_got += m_pty.ReadAvailable();
        return m_bFinished && m_got.size() >= kSize;
    }));
    EXPECT_EQ(m_sender->Ending(), RawFileSender::End::Done);
    EXPECT_TRUE(m_got == m_bytes) << m_got.size() << " bytes came";
    EXPECT_EQ(m_line.HeldTexts(), (QStringList{QStringLiteral("Waiting for XON"), QString()}));
}

TEST_F(RawFileSenderOnPort, CancelDuringTheHoldEndsAtOnceAndTheFarEndGetsWhatWent) {
    ASSERT_NO_FATAL_FAILURE(HoldHalfWay());
    QElapsedTimer clock;
    clock.start();
    m_sender->Cancel();
    ASSERT_TRUE(WaitUntil([&] { return m_bFinished; }, 1s));
    EXPECT_LT(clock.elapsed(), 100);
    EXPECT_EQ(m_sender->Ending(), RawFileSender::End::Cancelled);
    const auto sent = static_cast<qsizetype>(m_sender->Sent());
    EXPECT_LT(sent, kSize);
    // What the line had taken before Cancel still goes out once XON comes, and nothing after it.
    ASSERT_TRUE(m_pty.WriteAll(&kXon, size_t{1}));
    EXPECT_TRUE(WaitUntil([&] {
        m_got += m_pty.ReadAvailable();
        return m_got.size() >= sent;
    }));
    EXPECT_FALSE(WaitUntil(
        [&] {
            m_got += m_pty.ReadAvailable();
            return m_got.size() > sent;
        },
        300ms));
    EXPECT_TRUE(m_got == m_bytes.left(sent)) << m_got.size() << " of " << sent << " sent";
}
