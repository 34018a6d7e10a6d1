#include "BusyPictures.h"

#include "GifWriter.h"

namespace pictures {

namespace {

// Colour indices; 0 is the transparent colour of every frame.
constexpr std::uint8_t kClear = 0;
constexpr std::uint8_t kTrack = 1;
constexpr std::uint8_t kBorder = 2;
constexpr std::uint8_t kBar = 3;
const std::vector<std::uint32_t> kPalette = {0xFFFFFF, 0xE4EAF2, 0x8A9BB4, 0x1FA39A};

constexpr int kDisposeNone = 1;

// The bar runs in rows 3-12, from the track's left inside edge to its right one.
constexpr int kBarTop = 3;
constexpr int kBarHeight = 10;
constexpr int kBarWidth = 16;
constexpr int kBarFirst = 3;
constexpr int kBarLast = kBusyWidth - 3 - kBarWidth;

// Where the bar stands in frame k: 118 pixels in 19 steps of 6 or 7.
int BarLeft(int k) {
    return kBarFirst + (k * (kBarLast - kBarFirst) + (kBusyFrames - 2)) / (kBusyFrames - 1);
}

using Pixels = std::vector<std::uint8_t>;

// The rounded track: a one-pixel border with its corner pixels left out, the inside filled.
Pixels Track(std::uint8_t inside) {
    Pixels pixels(kBusyWidth * kBusyHeight, inside);
    for (int y = 0; y < kBusyHeight; ++y) {
        for (int x = 0; x < kBusyWidth; ++x) {
            const bool edgeX = x == 0 || x == kBusyWidth - 1;
            const bool edgeY = y == 0 || y == kBusyHeight - 1;
            if (edgeX || edgeY) {
                pixels[y * kBusyWidth + x] = (edgeX && edgeY) ? kClear : kBorder;
            }
        }
    }
    return pixels;
}

bool InBar(int x, int barLeft) {
    return x >= barLeft && x < barLeft + kBarWidth;
}

// The patch from where the bar was to where it is: the bar where it is now, the track where it
// was, transparent where nothing changes.
Pixels Patch(int left, int width, int oldBar, int newBar) {
    Pixels pixels(width * kBarHeight, kClear);
    for (int y = 0; y < kBarHeight; ++y) {
        for (int x = 0; x < width; ++x) {
            const int sx = left + x;
            if (InBar(sx, newBar)) {
                pixels[y * width + x] = kBar;
            } else if (InBar(sx, oldBar)) {
                pixels[y * width + x] = kTrack;
            }
        }
    }
    return pixels;
}

}  // namespace

std::vector<std::uint8_t> MakeBusyGif() {
    GifWriter gif(kBusyWidth, kBusyHeight, kPalette);
    gif.AddLooping();
    gif.AddComment("Busy");
    Pixels first = Track(kTrack);
    for (int y = kBarTop; y < kBarTop + kBarHeight; ++y) {
        for (int x = BarLeft(0); x < BarLeft(0) + kBarWidth; ++x) {
            first[y * kBusyWidth + x] = kBar;
        }
    }
    gif.AddGraphicControl(kBusyDelay, kDisposeNone, kClear);
    gif.AddImage(0, 0, kBusyWidth, kBusyHeight, first);
    for (int k = 1; k < kBusyFrames; ++k) {
        const int left = BarLeft(k - 1);
        const int width = BarLeft(k) + kBarWidth - left;
        gif.AddGraphicControl(kBusyDelay, kDisposeNone, kClear);
        gif.AddImage(left, kBarTop, width, kBarHeight,
                     Patch(left, width, BarLeft(k - 1), BarLeft(k)));
    }
    return gif.Finish();
}

std::vector<std::uint8_t> MakeReadyGif() {
    GifWriter gif(kBusyWidth, kBusyHeight, kPalette);
    gif.AddComment("Ready");
    gif.AddGraphicControl(0, kDisposeNone, kClear);
    gif.AddImage(0, 0, kBusyWidth, kBusyHeight, Track(kBar));
    return gif.Finish();
}

}  // namespace pictures
