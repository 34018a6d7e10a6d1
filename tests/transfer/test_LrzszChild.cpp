// A protocol child on a line of the test's own: the line hands over what it reads at once exactly
// while the child runs, whichever way the child ends. Round trips against lrzsz through the real
// window are tests/app's.

#include <gtest/gtest.h>
#include <signal.h>

#include <QFile>
#include <QTemporaryDir>

#include "support/QtTestApp.h"
#include "transfer/LrzszChild.h"

using testing_support::WaitUntil;

namespace {

// Takes every byte; says whether the child asked for prompt delivery.
class RecordingLine : public TransferLine {
public:
    int WriteStep(const uint8_t*, int count, int, int& refusedError) override {
        refusedError = 0;
        return count;
    }
    FlowControl HeldBy() override { return FlowControl::None; }
    bool IsLineUp() const override { return m_bUp; }
    int TxIntervalMs() override { return 0; }
    int StallLimitMs(int) override { return 1000; }
    void ShowLineHeld(const QString&) override {}
    void DeliverPromptly(bool on) override { m_bPrompt = on; }
    void NoteTransfer(const QString&, const std::string&) override {}

    bool m_bUp = true;
    bool m_bPrompt = false;
};

enum class Ending { Cancel, KilledFromOutside, LineGone };

}  // namespace

TEST(LrzszChild, PromptDeliveryHoldsExactlyWhileTheChildRuns) {
    testing_support::QtApp();
    if (!LrzszChild::IsInstalled()) {
        GTEST_SKIP() << "lrzsz is not installed";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.path() + QStringLiteral("/firmware.bin");
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray(4096, 'x'));
    }
    const struct {
        Ending ending;
        LrzszChild::End want;
    } cases[] = {
        {Ending::Cancel, LrzszChild::End::Cancelled},
        {Ending::KilledFromOutside, LrzszChild::End::Crashed},
        {Ending::LineGone, LrzszChild::End::LineGone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ending));
        RecordingLine line;
        // sz waits for a receiver that never comes: the transfer runs until it is ended.
        LrzszChild child(line, LrzszChild::Direction::Send, LrzszChild::Protocol::Xmodem, file);
        bool finished = false;
        QObject::connect(&child, &LrzszChild::Finished, [&] { finished = true; });
        ASSERT_TRUE(child.Start());
        EXPECT_TRUE(line.m_bPrompt);
        switch (c.ending) {
            case Ending::Cancel:
                child.Cancel();
                break;
            case Ending::KilledFromOutside:
                ::kill(child.ProcessId(), SIGKILL);
                break;
            case Ending::LineGone:
                line.m_bUp = false;
                break;
        }
        ASSERT_TRUE(WaitUntil([&] { return finished; }, std::chrono::seconds(5)));
        EXPECT_EQ(child.Ending(), c.want);
        EXPECT_FALSE(line.m_bPrompt);
    }
}
