/*
 * Computes the wait before the next paint as the earlier of a frame deadline and a quiet deadline.
 */
#include "FramePacing.h"

#include <algorithm>

int FramePacing::DelayMs(qint64 sinceFrameMs, qint64 sinceChangeMs) {
    const qint64 frameDue = kFrameMs - sinceFrameMs;
    // 5 ms after the frame and 1 ms after the change this is max(2, 3) = 3, which beats frameDue
    // at 11.
    const qint64 quietDue = std::max(kQuietMs - sinceChangeMs, kMinGapMs - sinceFrameMs);
    return static_cast<int>(std::clamp<qint64>(std::min(frameDue, quietDue), 0, kFrameMs));
}
