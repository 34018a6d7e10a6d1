#pragma once
// When a log pane paints after its text changed.
//
// While text streams in, the pane paints once per frame time: a flood costs one paint per frame,
// however many appends it brings. The first change after a quiet spell paints at once. And the
// end of a burst does not wait out the rest of a frame: once the text has stood still for
// kQuietMs, the pane paints, though never sooner than kMinGapMs after the frame before (a device
// that sends a packet every few milliseconds gets at most twice the frame rate).

#include <QtGlobal>

class FramePacing {
public:
    static constexpr int kFrameMs = 16;
    static constexpr int kQuietMs = 3;
    static constexpr int kMinGapMs = 8;

    // Milliseconds from now until the pane paints, given how long ago it last painted and how
    // long ago its text last changed; 0 means now. Never more than kFrameMs.
    static int DelayMs(qint64 sinceFrameMs, qint64 sinceChangeMs);
};
