/*
 * Steps through GIF data by block lengths and copies each frame, behind the original header and
 * global colour table, into a GIF of its own. The constructor finds the first block; KindAt then
 * classifies a block and BlockLength measures it, with 0 telling the caller to stop. ExtractFrame
 * continues from m_nReadPos, while counting and the comment search use positions of their own and
 * leave it alone.
 */
#include "GifBlockWalker.h"

#include <cstring>

namespace {

constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kScreenEnd = 13;  // header and logical screen descriptor

constexpr std::uint8_t kExtension = 0x21;
constexpr std::uint8_t kImage = 0x2C;
constexpr std::uint8_t kLabelApplication = 0xFF;
constexpr std::uint8_t kLabelComment = 0xFE;
constexpr std::uint8_t kLabelGraphicControl = 0xF9;
constexpr std::uint8_t kLabelPlainText = 0x01;

// Fixed parts in front of the sub-blocks, and the fixed-size graphic control extension.
constexpr std::size_t kApplicationHead = 14;
// Introducer and label only: a comment's text starts directly with its sub-blocks.
constexpr std::size_t kCommentHead = 2;
// Introducer, label, size byte, four data bytes and the terminator.
constexpr std::size_t kGraphicControlLength = 8;
// Introducer, label, size byte and 12 bytes of grid and colour fields.
constexpr std::size_t kPlainTextHead = 15;
constexpr std::size_t kImageDescriptorLength = 10;

// A colour table flag in bit 7 and its size n in bits 0-2: 2^(n+1) entries of 3 bytes.
std::size_t ColorTableBytes(std::uint8_t packed) {
    // A packed byte of 0x87 gives 3 << 8 = 768 bytes, and 0x80 gives 3 << 1 = 6.
    return (packed & 0x80) ? std::size_t{3} << ((packed & 0x07) + 1) : 0;
}

// GIF stores numbers low byte first: 300 is written as 0x2C, 0x01. The caller makes sure that pos
// + 1 is inside the data.
void Write16(std::vector<std::uint8_t>& data, std::size_t pos, int value) {
    data[pos] = static_cast<std::uint8_t>(value & 0xFF);
    data[pos + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

}  // namespace

GifBlockWalker::GifBlockWalker(const std::uint8_t* pData, std::size_t nSize)
    : m_pData(pData), m_nSize(pData ? nSize : 0) {
    // The reads below need all 13 bytes. Returning here leaves m_bWalkable false, and the walking
    // methods then give empty results.
    if (!HasGifSignature(m_pData, m_nSize) || m_nSize < kScreenEnd) {
        return;
    }
    m_nWidth = static_cast<int>(Read16(6));
    m_nHeight = static_cast<int>(Read16(8));
    m_nGlobalColorTableSize = static_cast<int>(ColorTableBytes(m_pData[10]));
    m_nFirstBlock = kScreenEnd + static_cast<std::size_t>(m_nGlobalColorTableSize);
    m_nReadPos = m_nFirstBlock;
    // A colour table that claims more bytes than there are puts m_nFirstBlock past the end.
    // Equality is accepted: there are then no blocks, and a walk stops at once.
    m_bWalkable = m_nFirstBlock <= m_nSize && m_nWidth > 0 && m_nWidth <= kMaxSide &&
                  m_nHeight > 0 && m_nHeight <= kMaxSide;
}

bool GifBlockWalker::HasGifSignature(const std::uint8_t* pData, std::size_t nSize) {
    return pData && nSize >= kHeaderSize &&
           (std::memcmp(pData, "GIF87a", kHeaderSize) == 0 ||
            std::memcmp(pData, "GIF89a", kHeaderSize) == 0);
}

// Does no bounds check; each caller has already made sure that both bytes exist.
unsigned GifBlockWalker::Read16(std::size_t pos) const {
    return m_pData[pos] | (unsigned{m_pData[pos + 1]} << 8);
}

GifBlockWalker::BlockKind GifBlockWalker::KindAt(std::size_t pos) const {
    // A position at the end counts as Other, so a walk over data without a trailer ends like one
    // at an unknown block.
    if (pos >= m_nSize) {
        return BlockKind::Other;
    }
    switch (m_pData[pos]) {
        case kImage:
            return BlockKind::Image;
        case kTrailer:
            return BlockKind::Trailer;
        case kExtension:
            break;
        default:
            return BlockKind::Other;
    }
    if (pos + 1 >= m_nSize) {
        return BlockKind::Other;
    }
    switch (m_pData[pos + 1]) {
        case kLabelApplication:
            return BlockKind::Application;
        case kLabelComment:
            return BlockKind::Comment;
        case kLabelGraphicControl:
            return BlockKind::GraphicControl;
        case kLabelPlainText:
            return BlockKind::PlainText;
        default:
            return BlockKind::Other;
    }
}

// Measures a chain of sub-blocks, each a length byte and that many data bytes, up to and including
// the zero length that ends it: 02 48 69 00 gives 4. The result is 0 if the data ends before that
// zero.
std::size_t GifBlockWalker::SubBlocksLength(std::size_t pos) const {
    std::size_t p = pos;
    while (p < m_nSize) {
        const std::size_t length = m_pData[p];
        p += length + 1;
        if (length == 0) {
            return p - pos;
        }
    }
    return 0;
}

std::size_t GifBlockWalker::BlockLength(std::size_t pos) const {
    std::size_t head = 0;
    switch (KindAt(pos)) {
        case BlockKind::Application:
            head = kApplicationHead;
            break;
        case BlockKind::Comment:
            head = kCommentHead;
            break;
        case BlockKind::PlainText:
            head = kPlainTextHead;
            break;
        case BlockKind::GraphicControl:
            return pos + kGraphicControlLength <= m_nSize ? kGraphicControlLength : 0;
        case BlockKind::Trailer:
            return 1;
        case BlockKind::Image:
            if (pos + kImageDescriptorLength > m_nSize) {
                return 0;
            }
            // The local colour table, then the LZW code size byte, then the image data.
            head = kImageDescriptorLength + ColorTableBytes(m_pData[pos + 9]) + 1;
            break;
        case BlockKind::Other:
            return 0;
    }
    // pos is inside the data here, as KindAt would otherwise have given Other, so the subtraction
    // cannot wrap below zero.
    if (head > m_nSize - pos) {
        return 0;
    }
    // For the comment 21 FE 02 48 69 00 the head is 2 and the chain 4, so the block is 6 bytes
    // long.
    const std::size_t subBlocks = SubBlocksLength(pos + head);
    if (subBlocks == 0 || subBlocks > m_nSize - pos - head) {
        return 0;
    }
    return head + subBlocks;
}

int GifBlockWalker::CountGraphicBlocks() {
    if (!m_bWalkable) {
        return 0;
    }
    int count = 0;
    std::size_t pos = m_nFirstBlock;
    for (;;) {
        const BlockKind kind = KindAt(pos);
        // BlockLength gives 1 for a trailer, so it is turned into 0 here to end the walk.
        const std::size_t length = kind == BlockKind::Trailer ? 0 : BlockLength(pos);
        if (length == 0) {
            return count;
        }
        if (kind == BlockKind::Image || kind == BlockKind::PlainText) {
            ++count;
        }
        pos += length;
    }
}

void GifBlockWalker::Rewind() {
    m_nReadPos = m_nFirstBlock;
}

std::optional<GifFramePiece> GifBlockWalker::ExtractFrame() {
    if (!m_bWalkable) {
        return std::nullopt;
    }
    std::size_t pos = m_nReadPos;
    // Whatever happens below, a failed extraction is not tried again from the same place.
    m_nReadPos = m_nSize;
    // Moves pos over extensions that do not start a frame. True means it rests on a block of
    // another kind, which may also be the trailer or an unknown one; false means an extension was
    // cut short.
    auto skipExtensions = [&](bool alsoGraphicControl) {
        for (;;) {
            const BlockKind kind = KindAt(pos);
            const bool skip = kind == BlockKind::Application || kind == BlockKind::Comment ||
                              (alsoGraphicControl && kind == BlockKind::GraphicControl);
            if (!skip) {
                return true;
            }
            const std::size_t length = BlockLength(pos);
            if (length == 0) {
                return false;
            }
            pos += length;
        }
    };
    // Runs before start is taken, so comments and application data ahead of the frame stay out of
    // the piece. A graphic control extension is not skipped, as it belongs to the frame.
    if (!skipExtensions(false)) {
        return std::nullopt;
    }
    GifFramePiece frame;
    const std::size_t start = pos;
    if (KindAt(pos) == BlockKind::GraphicControl) {
        if (BlockLength(pos) == 0) {
            return std::nullopt;
        }
        frame.delay = static_cast<int>(Read16(pos + 4));
        // The disposal method sits in bits 2 to 4: a packed byte of 0x09 gives 2.
        frame.disposal = (m_pData[pos + 3] >> 2) & 0x07;
        pos += kGraphicControlLength;
        // Further graphic control extensions are passed over, so the delay and disposal of the
        // first one count. Whatever is skipped here lies after start and is copied into the piece.
        if (!skipExtensions(true)) {
            return std::nullopt;
        }
    }
    const BlockKind kind = KindAt(pos);
    if (kind != BlockKind::Image && kind != BlockKind::PlainText) {
        return std::nullopt;
    }
    const std::size_t length = BlockLength(pos);
    if (length == 0) {
        return std::nullopt;
    }
    if (kind == BlockKind::Image) {
        frame.bHasImage = true;
        frame.left = static_cast<int>(Read16(pos + 1));
        frame.top = static_cast<int>(Read16(pos + 3));
        frame.width = static_cast<int>(Read16(pos + 5));
        frame.height = static_cast<int>(Read16(pos + 7));
    }
    // Only a complete frame moves the read position on to the block behind it.
    m_nReadPos = pos + length;
    GifFramePiece piece = BuildPiece(start, m_nReadPos, frame);
    if (frame.bHasImage) {
        // A picture decoder composes a frame onto a picture of the logical screen's size; the
        // piece names the frame itself as its screen, so the decoded picture is the frame's own
        // pixels and costs no more than the frame's area.
        const std::size_t descriptor = m_nFirstBlock + (pos - start);
        // With a 768-byte global table and the image right after its graphic control, descriptor
        // is 781 + 8 = 789, and left and top at 790 and 792 become 0. The piece's left and top
        // fields keep the frame's real place.
        Write16(piece.data, 6, frame.width);
        Write16(piece.data, 8, frame.height);
        Write16(piece.data, descriptor + 1, 0);
        Write16(piece.data, descriptor + 3, 0);
    }
    return piece;
}

// Copies the data up to the first block unchanged, so header offsets are the same in the piece as
// in the source. It relies on a walkable file and on a range ExtractFrame has checked.
GifFramePiece GifBlockWalker::BuildPiece(std::size_t start, std::size_t end,
                                         const GifFramePiece& frame) const {
    GifFramePiece piece = frame;
    piece.data.reserve(m_nFirstBlock + (end - start) + 1);
    piece.data.assign(m_pData, m_pData + m_nFirstBlock);
    piece.data.insert(piece.data.end(), m_pData + start, m_pData + end);
    // The copied range ends with the frame's last sub-block, so the piece needs a trailer of its
    // own.
    piece.data.push_back(kTrailer);
    return piece;
}

std::string GifBlockWalker::FirstComment() {
    std::string text;
    if (!m_bWalkable) {
        return text;
    }
    std::size_t pos = m_nFirstBlock;
    for (;;) {
        const BlockKind kind = KindAt(pos);
        const std::size_t length = kind == BlockKind::Trailer ? 0 : BlockLength(pos);
        if (length == 0) {
            return text;
        }
        if (kind == BlockKind::Comment) {
            // Leaves pos on the comment for the loop below.
            break;
        }
        pos += length;
    }
    // BlockLength has checked every sub-block of the comment against the data size.
    for (std::size_t p = pos + kCommentHead; m_pData[p] != 0; p += m_pData[p] + 1) {
        // Byte 0 of a sub-block is its length, so the text starts at 1. Once the limit is reached
        // the remaining sub-blocks add nothing.
        for (std::size_t i = 1; i <= m_pData[p] && text.size() < kMaxCommentLength; ++i) {
            const char c = static_cast<char>(m_pData[p + i]);
            // Keeps printable ASCII only. Bytes from 0x80 up fail the test whether char is signed
            // or not.
            if (c >= 0x20 && c < 0x7F) {
                text.push_back(c);
            }
        }
    }
    return text;
}
