#pragma once
// GIF data for the tests of the animation control, written with the pictures' own GIF writer:
// animations whose frames differ in place, size, delay and disposal, and the blocks a writer for
// pictures never needs (plain text, unknown extensions) as raw bytes.

#include <QByteArray>
#include <cstdint>
#include <vector>

namespace gif_test {

// Four colours: 0 transparent white, 1 red, 2 green, 3 blue.
extern const std::vector<std::uint32_t> kPalette;
constexpr int kScreenWidth = 40;
constexpr int kScreenHeight = 20;

struct FrameSpec {
    int left, top, width, height;
    int delay;  // -1: no graphic control extension
    int disposal;
    std::uint8_t colour;  // every pixel of the frame
};

// A 40 x 20 GIF with these frames (transparent colour 0), optionally looping with a comment.
std::vector<std::uint8_t> Animation(const std::vector<FrameSpec>& frames, bool looping = true);
// Three frames of different place, size, delay and disposal; the first without a control block.
std::vector<std::uint8_t> MixedAnimation();
extern const std::vector<FrameSpec> kMixedFrames;
// One image and nothing else: a still picture.
std::vector<std::uint8_t> StillGif();
// Two frames, the second drawn by a plain text extension.
std::vector<std::uint8_t> PlainTextAnimation();
// A plain text extension block with its text sub-blocks.
std::vector<std::uint8_t> PlainTextBlock(const char* text);
// The data with its trailer byte taken off, then these bytes and the trailer appended.
std::vector<std::uint8_t> WithTail(std::vector<std::uint8_t> data,
                                   const std::vector<std::uint8_t>& tail);
// A PNG of this size in one colour.
QByteArray Png(int width, int height);

QByteArray ToByteArray(const std::vector<std::uint8_t>& data);

}  // namespace gif_test
