// The lateness probe that the window's tests use to show that nothing waits on the UI thread:
// it must see a blocked loop (also while it is still blocked) and must not see a loop that
// keeps answering.

#include "support/EventLoopLateness.h"
#include "support/QtTestApp.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <thread>

using namespace std::chrono_literals;
using testing_support::QtApp;
using testing_support::WaitUntil;

namespace {

void PumpFor(std::chrono::milliseconds span) {
    QElapsedTimer clock;
    clock.start();
    WaitUntil([&] { return clock.elapsed() >= span.count(); }, span + 1s);
}

}  // namespace

TEST(EventLoopLatenessTest, ALoopThatKeepsAnsweringIsNotLate) {
    QtApp();
    EventLoopLateness lateness;
    PumpFor(300ms);
    EXPECT_LT(lateness.Worst(), 100ms);
}

TEST(EventLoopLatenessTest, ABlockedLoopIsLateByAboutItsBlock) {
    QtApp();
    EventLoopLateness lateness;
    PumpFor(50ms);
    std::this_thread::sleep_for(250ms);
    PumpFor(50ms);
    EXPECT_GE(lateness.Worst(), 200ms);
    lateness.Reset();
    PumpFor(100ms);
    EXPECT_LT(lateness.Worst(), 100ms);
}

TEST(EventLoopLatenessTest, ALoopBlockedRightNowIsAlreadyLate) {
    QtApp();
    EventLoopLateness lateness;
    PumpFor(30ms);
    std::this_thread::sleep_for(200ms);
    EXPECT_GE(lateness.Worst(), 150ms);
}
