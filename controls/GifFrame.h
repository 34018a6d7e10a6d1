#pragma once
// One decoded frame of an animation and where it goes on the animation's screen.

#include <QImage>

struct GifFrame {
    QImage picture;  // the frame's own pixels, transparent where the frame is
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    int delay = -1;    // hundredths of a second; -1 when the frame has no graphic control block
    int disposal = 0;  // 2: clear to the background afterwards, 3: restore what was under it
};
