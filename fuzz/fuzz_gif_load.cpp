// The animation control loading any bytes, as it loads a picture: the walk, the frames cut out
// and decoded by Qt's image reader, the canvas, a still picture drawn or the worker started and
// stopped. What it may not do is crash, read out of bounds, or take a picture it refuses.

#include <QApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "controls/CGifAnimator.h"
#include "controls/GifBlockWalker.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

CGifAnimator* g_pAnimator = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv);
    g_pAnimator = new CGifAnimator;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const bool loaded = g_pAnimator->LoadGifData(data, static_cast<qsizetype>(size));
    const auto canvas = g_pAnimator->Canvas();
    Check(loaded == (canvas != nullptr));
    if (!loaded) {
        Check(!g_pAnimator->IsMultiFrame());
        return 0;
    }
    const QSize picture = canvas->Size();
    Check(picture.width() >= 1 && picture.width() <= GifBlockWalker::kMaxSide);
    Check(picture.height() >= 1 && picture.height() <= GifBlockWalker::kMaxSide);
    Check(g_pAnimator->size() == picture);
    g_pAnimator->Start();
    Check(g_pAnimator->IsAnimating() == g_pAnimator->IsMultiFrame());
    g_pAnimator->FreePicture();
    Check(!g_pAnimator->IsAnimating() && g_pAnimator->Canvas() == nullptr);
    return 0;
}
