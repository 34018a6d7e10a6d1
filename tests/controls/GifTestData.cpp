/*
 * Builds small GIF and PNG byte sequences in memory for tests. Lists of frames become calls on a
 * GifWriter, whose Finish hands back the complete bytes, and blocks assembled by hand are then
 * spliced in ahead of the trailer byte. The builders share nothing but the constant palette and
 * frame table.
 */
#include "GifTestData.h"

#include <QBuffer>
#include <QImage>

#include "GifWriter.h"

namespace gif_test {

const std::vector<std::uint32_t> kPalette = {0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF};

const std::vector<FrameSpec> kMixedFrames = {
    {0, 0, kScreenWidth, kScreenHeight, -1, 0, 1},
    {3, 4, 10, 6, 5, 2, 2},
    {20, 10, 7, 9, 100, 3, 3},
};

std::vector<std::uint8_t> Animation(const std::vector<FrameSpec>& frames, bool looping) {
    GifWriter gif(kScreenWidth, kScreenHeight, kPalette);
    if (looping) {
        gif.AddLooping();
        gif.AddComment("test animation");
    }
    for (const FrameSpec& f : frames) {
        // A delay of 0 still writes a control block; only a negative one leaves it out.
        if (f.delay >= 0) {
            gif.AddGraphicControl(f.delay, f.disposal, 0);
        }
        gif.AddImage(f.left, f.top, f.width, f.height,
                     std::vector<std::uint8_t>(f.width * f.height, f.colour));
    }
    return gif.Finish();
}

std::vector<std::uint8_t> MixedAnimation() {
    return Animation(kMixedFrames);
}

std::vector<std::uint8_t> StillGif() {
    return Animation({{0, 0, kScreenWidth, kScreenHeight, 0, 1, 2}}, false);
}

std::vector<std::uint8_t> PlainTextBlock(const char* text) {
    // The 12 counts the header bytes after it, from the position to the two colour indices. A
    // single length byte covers the text, so the text must be 1 to 255 bytes long.
    std::vector<std::uint8_t> block = {0x21, 0x01, 12, 0, 0, 0, 0, 40, 0, 20, 0, 8, 8, 1, 0};
    const std::string_view view(text);
    block.push_back(static_cast<std::uint8_t>(view.size()));
    block.insert(block.end(), view.begin(), view.end());
    block.push_back(0);
    return block;
}

std::vector<std::uint8_t> PlainTextAnimation() {
    GifWriter gif(kScreenWidth, kScreenHeight, kPalette);
    gif.AddGraphicControl(10, 1, 0);
    gif.AddImage(0, 0, kScreenWidth, kScreenHeight,
                 std::vector<std::uint8_t>(kScreenWidth * kScreenHeight, 1));
    // A graphic control applies to the next drawn block, so this one comes last for the spliced
    // text to take it.
    gif.AddGraphicControl(20, 1, 0);
    std::vector<std::uint8_t> data = gif.Finish();
    return WithTail(data, PlainTextBlock("hello"));
}

std::vector<std::uint8_t> WithTail(std::vector<std::uint8_t> data,
                                   const std::vector<std::uint8_t>& tail) {
    // The data must not be empty and must end in the trailer, as the last byte goes unchecked.
    data.pop_back();
    data.insert(data.end(), tail.begin(), tail.end());
    data.push_back(0x3B);
    return data;
}

QByteArray Png(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0x12, 0x34, 0x56));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray ToByteArray(const std::vector<std::uint8_t>& data) {
    return QByteArray(reinterpret_cast<const char*>(data.data()),
                      static_cast<qsizetype>(data.size()));
}

}  // namespace gif_test
