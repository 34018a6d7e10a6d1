// The canvas and the worker's loop without a window: the wait rule, what each disposal leaves,
// the clear at the end of a cycle, and the stop that ends a wait at once.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <thread>

#include "controls/GifCanvas.h"

namespace {

const QColor kFill(0x10, 0x20, 0x30);
const QColor kBackground(0x40, 0x50, 0x60);

QImage Solid(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor::fromRgba(colour));
    return image;
}

GifFrame Frame(QRect rect, QRgb colour, int disposal, int delay = 5) {
    return GifFrame{Solid(rect.width(), rect.height(), colour),
                    rect.width(),
                    rect.height(),
                    rect.left(),
                    rect.top(),
                    delay,
                    disposal};
}

// Runs the loop on a worker and keeps the canvas as it stands after each frame is drawn, until
// count frames have been seen.
std::vector<QImage> CanvasAfterEachFrame(const std::vector<GifFrame>& frames, int count) {
    GifCanvas canvas(QSize(8, 4), kFill, kBackground);
    std::vector<QImage> seen;
    canvas.SetRepaint([&] {
        // On the worker, after the frame is drawn and before its wait.
        seen.push_back(canvas.Snapshot());
        if (static_cast<int>(seen.size()) == count) {
            canvas.Stop();
        }
    });
    std::thread worker([&] { canvas.Animate(frames); });
    worker.join();
    return seen;
}

}  // namespace

TEST(GifCanvas, FrameTimeFollowsTheDelayWithAFloorForShortOnes) {
    const std::pair<int, int> cases[] = {{-1, 100}, {0, 100}, {1, 100},    {4, 100},
                                         {5, 50},   {6, 60},  {100, 1000}, {65535, 655350}};
    for (const auto& [delay, ms] : cases) {
        EXPECT_EQ(GifCanvas::FrameTime(delay).count(), ms) << delay;
    }
}

TEST(GifCanvas, StartsInTheFillColour) {
    GifCanvas canvas(QSize(3, 2), kFill, kBackground);
    ASSERT_TRUE(canvas.IsValid());
    EXPECT_EQ(canvas.Snapshot().pixel(2, 1), kFill.rgb());
}

TEST(GifCanvas, DisposalsLeaveClearOrRestoreTheFrame) {
    const QRgb red = 0xFFFF0000;
    const QRgb green = 0xFF00FF00;
    const QRgb blue = 0xFF0000FF;
    const QRgb transparent = 0x00000000;
    const std::vector<GifFrame> frames = {
        Frame(QRect(0, 0, 8, 4), red, 1),          // stays
        Frame(QRect(0, 0, 2, 2), green, 2),        // cleared to the background afterwards
        Frame(QRect(4, 0, 2, 2), blue, 3),         // what was under it comes back
        Frame(QRect(6, 2, 2, 2), transparent, 1),  // transparent: the canvas shows through
    };
    const std::vector<QImage> seen = CanvasAfterEachFrame(frames, 5);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].pixel(7, 3), red);
    EXPECT_EQ(seen[1].pixel(1, 1), green);
    EXPECT_EQ(seen[1].pixel(2, 2), red);
    EXPECT_EQ(seen[2].pixel(1, 1), kBackground.rgb());  // disposal 2 of the green frame
    EXPECT_EQ(seen[2].pixel(5, 1), blue);
    EXPECT_EQ(seen[3].pixel(5, 1), red);  // disposal 3 of the blue frame
    EXPECT_EQ(seen[3].pixel(7, 3), red);  // under the transparent frame
    // A new cycle starts on a cleared canvas; the first frame covers it again.
    EXPECT_EQ(seen[4], seen[0]);
}

TEST(GifCanvas, CycleStartsOnTheBackground) {
    // The first frame does not cover the canvas: what it leaves is the cleared canvas.
    const std::vector<GifFrame> frames = {
        Frame(QRect(0, 0, 1, 1), 0xFFFF0000, 1),
        Frame(QRect(2, 2, 1, 1), 0xFF00FF00, 1),
    };
    const std::vector<QImage> seen = CanvasAfterEachFrame(frames, 3);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].pixel(5, 3), kFill.rgb());
    EXPECT_EQ(seen[1].pixel(0, 0), 0xFFFF0000);
    EXPECT_EQ(seen[2].pixel(2, 2), kBackground.rgb());
    EXPECT_EQ(seen[2].pixel(5, 3), kBackground.rgb());
    EXPECT_EQ(seen[2].pixel(0, 0), 0xFFFF0000);
}

TEST(GifCanvas, StopEndsTheWaitAtOnce) {
    GifCanvas canvas(QSize(2, 2), kFill, kBackground);
    const std::vector<GifFrame> frames = {Frame(QRect(0, 0, 2, 2), 0xFFFF0000, 1, 65535),
                                          Frame(QRect(0, 0, 1, 1), 0xFF00FF00, 1, 65535)};
    std::thread worker([&] {
        canvas.Animate(frames);
        canvas.MarkEnded();
    });
    while (canvas.FramesShown() == 0) {
        std::this_thread::yield();
    }
    QElapsedTimer timer;
    timer.start();
    canvas.Stop();
    EXPECT_TRUE(canvas.WaitEnded(std::chrono::seconds(5)));
    EXPECT_LT(timer.elapsed(), 1000);
    worker.join();
    EXPECT_EQ(canvas.FramesShown(), 1);
}
