// The GIF block walker on any bytes, as the animation control walks a picture it loads: the
// logical screen, the graphic blocks counted, every frame cut out, the comment. Beyond reading
// only inside the data and ending, it checks what the control relies on: the frames found are
// the graphic blocks counted, and every piece is a one-frame GIF of that frame alone.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "controls/GifBlockWalker.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void CheckPiece(const GifFramePiece& piece, std::size_t globalTableSize) {
    const std::vector<std::uint8_t>& data = piece.data;
    Check(data.size() > 13 + globalTableSize);
    Check(GifBlockWalker::HasGifSignature(data.data(), data.size()));
    Check(data.back() == GifBlockWalker::kTrailer);
    Check(piece.delay >= -1 && piece.delay <= 0xFFFF);
    Check(piece.disposal >= 0 && piece.disposal <= 7);

    GifBlockWalker walker(data.data(), data.size());
    if (!piece.bHasImage) {
        Check(piece.width == 0 && piece.height == 0);
    } else if (piece.width == 0 || piece.height == 0 || piece.width > GifBlockWalker::kMaxSide ||
               piece.height > GifBlockWalker::kMaxSide) {
        // Its own screen is the frame's size: refused like any such screen.
        Check(!walker.IsWalkable());
        return;
    } else {
        Check(walker.Width() == piece.width && walker.Height() == piece.height);
    }
    if (!walker.IsWalkable()) {
        return;
    }
    Check(walker.GlobalColorTableSize() == static_cast<int>(globalTableSize));
    Check(walker.CountGraphicBlocks() == 1);
    const auto again = walker.ExtractFrame();
    Check(again.has_value());
    Check(again->bHasImage == piece.bHasImage);
    Check(again->delay == piece.delay && again->disposal == piece.disposal);
    Check(again->width == piece.width && again->height == piece.height);
    Check(again->left == 0 && again->top == 0);
    Check(again->data == piece.data);
    Check(!walker.ExtractFrame().has_value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    GifBlockWalker walker(data, size);
    if (!walker.IsWalkable()) {
        Check(walker.CountGraphicBlocks() == 0);
        Check(!walker.ExtractFrame().has_value());
        return 0;
    }
    Check(walker.Width() >= 1 && walker.Width() <= GifBlockWalker::kMaxSide);
    Check(walker.Height() >= 1 && walker.Height() <= GifBlockWalker::kMaxSide);
    const int count = walker.CountGraphicBlocks();
    // Every frame takes at least its image descriptor or plain text block from the data.
    Check(count >= 0 && static_cast<std::size_t>(count) <= size / 10);
    walker.Rewind();
    int frames = 0;
    while (const auto piece = walker.ExtractFrame()) {
        ++frames;
        Check(frames <= count);
        CheckPiece(*piece, static_cast<std::size_t>(walker.GlobalColorTableSize()));
    }
    Check(frames == count);
    const std::string comment = walker.FirstComment();
    Check(comment.size() <= GifBlockWalker::kMaxCommentLength);
    for (const char c : comment) {
        Check(c >= 0x20 && c < 0x7F);
    }
    return 0;
}
