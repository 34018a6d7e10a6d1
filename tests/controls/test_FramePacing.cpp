// When a pane paints after its text changed.

#include <gtest/gtest.h>

#include <algorithm>

#include "controls/FramePacing.h"

namespace {

struct Case {
    const char* what;
    qint64 sinceFrameMs;
    qint64 sinceChangeMs;
    int delayMs;
};

}  // namespace

TEST(FramePacing, PaintsOncePerFrameWhileTextStreamsAndSoonerOnceItStandsStill) {
    // The rows fit one rule: wait until 8 ms after the last frame and 3 ms after the last change,
    // but not past 16 ms after the frame. At 12 and 1 that leaves 2 ms; at 15 and 0 the frame time
    // cuts 3 ms down to 1. With the clock at -50 the wait is capped at 16, not 66.
    const Case cases[] = {
        {"first change after a quiet spell", 40, 0, 0},
        {"first change a frame time after the last frame", 16, 0, 0},
        {"change right after a frame waits for the least gap", 1, 0, 7},
        {"change later in the frame waits to see the text stand still", 10, 0, 3},
        {"streaming on: the frame time ends the wait", 15, 0, 1},
        {"streaming on: a frame time since the last frame", 16, 1, 0},
        {"stood still long enough after the least gap", 9, 3, 0},
        {"stood still, but the last frame is too recent", 5, 4, 3},
        {"stood still a moment, more to wait", 12, 1, 2},
        {"a clock that went back never waits beyond a frame time", -50, -50, 16},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FramePacing::DelayMs(c.sinceFrameMs, c.sinceChangeMs), c.delayMs) << c.what;
    }
}

TEST(FramePacing, NeverWaitsBeyondTheFrameTimeNorPaintsTwiceWithinTheLeastGap) {
    for (qint64 sinceFrame = 0; sinceFrame <= 2 * FramePacing::kFrameMs; ++sinceFrame) {
        // A change still waiting to be painted came after the last frame, so its age stops at the
        // frame's age.
        for (qint64 sinceChange = 0; sinceChange <= sinceFrame; ++sinceChange) {
            const int delay = FramePacing::DelayMs(sinceFrame, sinceChange);
            // Once the frame time has passed, the maximum is sinceFrame itself, which leaves no
            // room for a wait above 0.
            EXPECT_LE(sinceFrame + delay, std::max<qint64>(sinceFrame, FramePacing::kFrameMs))
                << sinceFrame << " " << sinceChange;
            if (sinceFrame < FramePacing::kFrameMs) {
                EXPECT_GE(sinceFrame + delay, FramePacing::kMinGapMs)
                    << sinceFrame << " " << sinceChange;
            }
        }
    }
}
