#pragma once
// Walks the block structure of GIF data (header, logical screen, colour table, extensions, image
// descriptors with their sub-blocks, trailer) and cuts each frame out as a one-frame GIF of its
// own, for a picture decoder to turn into pixels. It never decodes image data itself.
//
// The data may come from anywhere, so every read is checked against the data size: a block that
// would run past the end stops the walk, a screen of 0 or over kMaxSide pixels is refused, and
// each step moves forward, so no input can make the walk read out of bounds or loop forever.
// No window and no toolkit: the animation control, its tests and the fuzzer use it alike.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One frame cut out of an animation, ready for a picture decoder.
struct GifFramePiece {
    // A complete GIF: header, logical screen, global colour table, the frame's blocks, trailer.
    std::vector<std::uint8_t> data;
    // Position and size on the animation's screen, from the image descriptor; 0 for a frame
    // drawn by a plain text extension, which has none.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // Hundredths of a second from the graphic control extension; -1 without one.
    int delay = -1;
    // Disposal method (0-7) from the graphic control extension; 0 without one.
    int disposal = 0;
    // False for a plain text extension, whose piece has no image for a decoder.
    bool bHasImage = false;
};

class GifBlockWalker {
public:
    // Largest logical screen side accepted; a larger screen is refused.
    static constexpr int kMaxSide = 4096;
    static constexpr std::uint8_t kTrailer = 0x3B;

    // The data must outlive the walker; it is never copied except into frame pieces.
    GifBlockWalker(const std::uint8_t* pData, std::size_t nSize);

    // True when the data begins with "GIF87a" or "GIF89a"; the rest may still be unusable.
    static bool HasGifSignature(const std::uint8_t* pData, std::size_t nSize);

    // The header, logical screen and global colour table are complete and the screen size is
    // within 1..kMaxSide on both sides.
    bool IsWalkable() const { return m_bWalkable; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    // Bytes of the global colour table, 0 without one.
    int GlobalColorTableSize() const { return m_nGlobalColorTableSize; }

    // Image descriptors and plain text extensions from the first block until the walk stops.
    int CountGraphicBlocks();
    // Back to the first block for ExtractFrame.
    void Rewind();
    // The next frame from the read position on, or none at the trailer, at an unrecognised
    // block or where a block would run past the end.
    std::optional<GifFramePiece> ExtractFrame();
    // The text of the first comment extension (control characters dropped, at most
    // kMaxCommentLength characters); empty without one.
    std::string FirstComment();

    static constexpr std::size_t kMaxCommentLength = 80;

private:
    enum class BlockKind { Application, Comment, GraphicControl, PlainText, Image, Trailer, Other };

    BlockKind KindAt(std::size_t pos) const;
    // Length of the whole block at pos, 0 when it is unrecognised or would run past the end.
    std::size_t BlockLength(std::size_t pos) const;
    std::size_t SubBlocksLength(std::size_t pos) const;
    unsigned Read16(std::size_t pos) const;
    GifFramePiece BuildPiece(std::size_t start, std::size_t end, const GifFramePiece& frame) const;

    const std::uint8_t* m_pData;
    std::size_t m_nSize;
    bool m_bWalkable = false;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nGlobalColorTableSize = 0;
    std::size_t m_nFirstBlock = 0;
    std::size_t m_nReadPos = 0;
};
