// The sending worker on real threads against a real (empty) window: a Stop ends a long pause at
// once, a start that comes while a run is ending is kept and taken up by the same thread, and a
// window that is destroyed releases its worker. What the main window's rounds send, and how its
// controls show it, is in test_TerminalSending.cpp.

#include <gtest/gtest.h>

#include <QThread>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app/SendingWorker.h"
#include "platform/Dialog.h"
#include "support/QtTestApp.h"

using namespace std::chrono_literals;
using testing_support::WaitUntil;
using Next = SendingWorker::Next;

namespace {

const platform::DialogTemplate& EmptyTemplate() {
    static const platform::DialogTemplate t{902, "Worker", 60, 30, "MS Sans Serif", 8, 0, 0, {}};
    return t;
}

const std::atomic<int> kNoPause{0};
const std::atomic<int> kLongPause{20000};

class SendingWorkerTest : public testing::Test {
protected:
    void SetUp() override {
        testing_support::QtApp();
        m_window = std::make_unique<platform::Dialog>(EmptyTemplate());
        ASSERT_TRUE(m_window->Create());
    }
    void TearDown() override {
        if (m_worker) {
            m_worker->Stop();
        }
        m_window->DestroyWindow();
        m_worker.reset();
    }

    // round answers each round; it is told the round's number in its run (0: first).
    void MakeWorker(std::function<Next(int)> round, bool keepsStart = true) {
        m_worker = std::make_unique<SendingWorker>(
            *m_window,
            SendingWorker::Job{[this, round](bool first) { return Round(first, round); },
                               [keepsStart] { return keepsStart; }, [this] { ++m_nEnded; }});
    }
    Next Round(bool first, const std::function<Next(int)>& round) {
        EXPECT_EQ(QThread::currentThread(), m_window->thread());
        int n = 0;
        {
            std::lock_guard lock(m_mutex);
            m_firsts.push_back(first);
            m_nInRun = first ? 0 : m_nInRun + 1;
            n = m_nInRun;
        }
        return round(n);
    }
    // A pause whose test notes the thread it runs on: a number of its own for every thread
    // that ever ran it (a thread's id may be reused once it has ended; this number is not).
    Next NotingPause(const std::atomic<int>& lengthMs) {
        return Next::Pause(lengthMs, [this] {
            static std::atomic<int> threads{0};
            thread_local const int thread = ++threads;
            std::lock_guard lock(m_mutex);
            m_pauseThreads.push_back(thread);
            return SendPause::Test::Go;
        });
    }
    size_t Rounds() {
        std::lock_guard lock(m_mutex);
        return m_firsts.size();
    }
    std::vector<bool> Firsts() {
        std::lock_guard lock(m_mutex);
        return m_firsts;
    }
    std::vector<int> PauseThreads() {
        std::lock_guard lock(m_mutex);
        return m_pauseThreads;
    }
    // Joins the worker on a thread of its own while the window's thread goes on handling the
    // worker's calls; whether it was joined within deadline.
    bool JoinsWithin(std::chrono::milliseconds deadline) {
        std::atomic<bool> joined{false};
        std::thread joiner([&] {
            m_worker->Join();
            joined = true;
        });
        const bool inTime = WaitUntil([&] { return joined.load(); }, deadline);
        joiner.join();
        return inTime;
    }

    std::unique_ptr<platform::Dialog> m_window;
    std::unique_ptr<SendingWorker> m_worker;
    std::mutex m_mutex;
    std::vector<bool> m_firsts;
    int m_nInRun = 0;
    std::vector<int> m_pauseThreads;
    int m_nEnded = 0;
};

TEST_F(SendingWorkerTest, AStopEndsALongPauseAtOnceAndTellsTheWindowOnce) {
    MakeWorker([&](int) { return NotingPause(kLongPause); });
    m_worker->Start();
    EXPECT_TRUE(m_worker->IsRunning());
    ASSERT_TRUE(WaitUntil([&] { return !PauseThreads().empty(); }));

    const auto stopped = std::chrono::steady_clock::now();
    m_worker->Stop();
    EXPECT_FALSE(m_worker->IsRunning());
    EXPECT_FALSE(m_worker->IsStarted());
    ASSERT_TRUE(WaitUntil([&] { return m_nEnded == 1; }, 2s));
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, 2s);
    EXPECT_TRUE(JoinsWithin(2s));
    EXPECT_EQ(Rounds(), 1u);  // no round after the stop
    EXPECT_EQ(m_nEnded, 1);
}

// What the window does in the second round of a run, when its thread is alive and busy with
// the window's call, as crossing clicks do between two calls of the worker.
enum class Clicks { StopThenStart, StartOnly, StopStartStop };

struct CrossingCase {
    const char* name;
    Clicks clicks;
    bool keepsStart;                   // the window still wants the kept start when the run ends
    std::vector<bool> firsts;          // the rounds, as first of their run or not
    size_t pausesOnTheSameThread = 0;  // the run's pauses, all on one thread
};
void PrintTo(const CrossingCase& c, std::ostream* os) {
    *os << c.name;
}

class SendingWorkerCrossingTest : public SendingWorkerTest,
                                  public testing::WithParamInterface<CrossingCase> {};

TEST_P(SendingWorkerCrossingTest, LeavesOneThreadAndTellsTheEndOnce) {
    const CrossingCase& c = GetParam();
    MakeWorker(
        [&](int n) {
            if (n == 0) {
                return NotingPause(kNoPause);
            }
            if (n == 1 && Rounds() <= 2) {
                switch (c.clicks) {
                    case Clicks::StopThenStart:
                        m_worker->Stop();
                        m_worker->Start();
                        EXPECT_FALSE(m_worker->IsRunning());  // until the ending run takes it up
                        EXPECT_TRUE(m_worker->IsStarted());
                        break;
                    case Clicks::StartOnly:
                        m_worker->Start();
                        break;
                    case Clicks::StopStartStop:
                        m_worker->Stop();
                        m_worker->Start();
                        m_worker->Stop();
                        break;
                }
                return Next::Now();
            }
            return Next::End();
        },
        c.keepsStart);
    m_worker->Start();
    ASSERT_TRUE(WaitUntil([&] { return m_nEnded > 0; }));
    EXPECT_TRUE(JoinsWithin(2s));
    EXPECT_EQ(m_nEnded, 1);
    EXPECT_FALSE(m_worker->IsStarted());
    EXPECT_EQ(Firsts(), c.firsts);
    const std::vector<int> threads = PauseThreads();
    ASSERT_EQ(threads.size(), c.pausesOnTheSameThread);
    for (int thread : threads) {
        EXPECT_EQ(thread, threads[0]);
    }

    // Ended for good: a new start runs again from its first round.
    m_worker->Start();
    ASSERT_TRUE(WaitUntil([&] { return m_nEnded == 2; }));
    std::vector<bool> again = c.firsts;
    again.insert(again.end(), {true, false});
    EXPECT_EQ(Firsts(), again);
}

const CrossingCase kCrossings[] = {
    {"AStopAndAStartGoOnOnTheSameThread",
     Clicks::StopThenStart,
     true,
     {true, false, true, false},
     2},
    {"AKeptStartTheWindowNoLongerWantsEnds", Clicks::StopThenStart, false, {true, false}, 1},
    {"AStartWhileRunningIsNoSecondRun", Clicks::StartOnly, true, {true, false, false}, 1},
    {"AStopAfterTheStartForgetsIt", Clicks::StopStartStop, true, {true, false}, 1},
};

INSTANTIATE_TEST_SUITE_P(Crossings, SendingWorkerCrossingTest, testing::ValuesIn(kCrossings),
                         [](const testing::TestParamInfo<CrossingCase>& info) {
                             return std::string(info.param.name);
                         });

// The window's destruction, as in closing it, releases a worker that waits in a long pause (the
// window stops it as it goes) and one that runs round after round (nobody stops it): either
// ends without a further call.
class SendingWorkerClosingTest : public SendingWorkerTest,
                                 public testing::WithParamInterface<bool> {};

TEST_P(SendingWorkerClosingTest, AWindowThatGoesReleasesItsWorker) {
    const bool inPause = GetParam();
    MakeWorker([&](int) { return inPause ? NotingPause(kLongPause) : Next::Now(); });
    m_worker->Start();
    ASSERT_TRUE(WaitUntil([&] { return inPause ? !PauseThreads().empty() : Rounds() >= 3; }));
    m_window->DestroyWindow();
    if (inPause) {
        m_worker->Stop();
    }
    const size_t rounds = Rounds();
    EXPECT_TRUE(JoinsWithin(2s));
    EXPECT_EQ(Rounds(), rounds);
    EXPECT_EQ(m_nEnded, 0);  // nothing told to a window that is gone
}

INSTANTIATE_TEST_SUITE_P(Closing, SendingWorkerClosingTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "InALongPause" : "BackToBack");
                         });

}  // namespace
