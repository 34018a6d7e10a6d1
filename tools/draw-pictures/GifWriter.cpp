/*
 * Builds a GIF in memory by appending blocks to one growing byte buffer. The constructor writes
 * the header and colour table and fixes the code size that later images share; the Add calls
 * append in call order, so that order is the order in the file. An image's pixels pass through
 * EncodeImageData, which packs codes with CodeWriter and cuts the result into sub-blocks. Finish
 * closes a copy of the buffer.
 */
#include "GifWriter.h"

namespace {

// Codes go out least significant bit first, packed into bytes.
class CodeWriter {
public:
    // The code must fit in width bits, or its upper bits would be ORed into the next code. At most
    // 7 bits stay behind after a call.
    void Put(unsigned code, int width) {
        m_nBits |= static_cast<std::uint64_t>(code) << m_nCount;
        m_nCount += width;
        while (m_nCount >= 8) {
            m_bytes.push_back(static_cast<std::uint8_t>(m_nBits & 0xFF));
            m_nBits >>= 8;
            m_nCount -= 8;
        }
    }
    std::vector<std::uint8_t> Flush() {
        // A last partial byte goes out with its unused high bits zero.
        if (m_nCount > 0) {
            m_bytes.push_back(static_cast<std::uint8_t>(m_nBits & 0xFF));
        }
        m_nBits = 0;
        m_nCount = 0;
        return std::move(m_bytes);
    }

private:
    std::vector<std::uint8_t> m_bytes;
    std::uint64_t m_nBits = 0;
    int m_nCount = 0;
};

// Data in blocks of at most 255 bytes, each led by its length, ended by an empty block.
void AppendSubBlocks(std::vector<std::uint8_t>& data, const std::vector<std::uint8_t>& bytes) {
    // 300 bytes become blocks of 255 and 45 and the closing 0; empty input gives just the 0.
    for (std::size_t pos = 0; pos < bytes.size(); pos += 255) {
        const std::size_t length = bytes.size() - pos < 255 ? bytes.size() - pos : 255;
        data.push_back(static_cast<std::uint8_t>(length));
        data.insert(data.end(), bytes.begin() + pos, bytes.begin() + pos + length);
    }
    data.push_back(0);
}

}  // namespace

GifWriter::GifWriter(int width, int height, const std::vector<std::uint32_t>& palette) {
    int bits = 1;
    // Finds the smallest power of two that holds the palette: 5 colours give 3 bits and a table of
    // 8. Colours past 256 are left out.
    while ((1u << bits) < palette.size() && bits < 8) {
        ++bits;
    }
    // GIF requires a code size of at least 2, even for a two-colour picture.
    m_nMinCodeSize = bits < 2 ? 2 : bits;
    const char* header = "GIF89a";
    m_data.assign(header, header + 6);
    Put16(width);
    Put16(height);
    // The top bit announces the global colour table, and the low three bits hold its size as bits
    // - 1; 4 colours give 0x91.
    m_data.push_back(static_cast<std::uint8_t>(0x80 | ((bits - 1) << 4) | (bits - 1)));
    m_data.push_back(0);  // background colour index
    m_data.push_back(0);  // no aspect ratio
    for (std::size_t i = 0; i < (std::size_t{1} << bits); ++i) {
        const std::uint32_t colour = i < palette.size() ? palette[i] : 0;
        m_data.push_back(static_cast<std::uint8_t>(colour >> 16));
        m_data.push_back(static_cast<std::uint8_t>(colour >> 8));
        m_data.push_back(static_cast<std::uint8_t>(colour));
    }
}

// GIF stores 16-bit numbers low byte first.
void GifWriter::Put16(int value) {
    m_data.push_back(static_cast<std::uint8_t>(value & 0xFF));
    m_data.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void GifWriter::AddLooping() {
    const char* identifier = "NETSCAPE2.0";
    m_data.insert(m_data.end(), {0x21, 0xFF, 11});
    m_data.insert(m_data.end(), identifier, identifier + 11);
    // Sub-block 1: loop count 0, for ever.
    m_data.insert(m_data.end(), {3, 1, 0, 0, 0});
}

void GifWriter::AddComment(std::string_view text) {
    m_data.insert(m_data.end(), {0x21, 0xFE});
    AppendSubBlocks(m_data, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// Applies to the next image, so call it just before AddImage. Disposal 1 with transparent index 0
// gives the flag byte 0x05.
void GifWriter::AddGraphicControl(int delay, int disposal, int transparentIndex) {
    m_data.insert(m_data.end(), {0x21, 0xF9, 4});
    m_data.push_back(
        static_cast<std::uint8_t>(((disposal & 0x07) << 2) | (transparentIndex >= 0 ? 1 : 0)));
    Put16(delay);
    m_data.push_back(static_cast<std::uint8_t>(transparentIndex >= 0 ? transparentIndex : 0));
    m_data.push_back(0);
}

void GifWriter::AddImage(int left, int top, int width, int height,
                         const std::vector<std::uint8_t>& indices) {
    m_data.push_back(0x2C);
    Put16(left);
    Put16(top);
    Put16(width);
    Put16(height);
    m_data.push_back(0);  // no local colour table, not interlaced
    const std::vector<std::uint8_t> image = EncodeImageData(indices, m_nMinCodeSize);
    m_data.insert(m_data.end(), image.begin(), image.end());
}

// The trailer goes on the copy alone, so images can still be added and Finish called again.
std::vector<std::uint8_t> GifWriter::Finish() const {
    std::vector<std::uint8_t> data = m_data;
    data.push_back(0x3B);
    return data;
}

std::vector<std::uint8_t> GifWriter::EncodeImageData(const std::vector<std::uint8_t>& indices,
                                                     int minCodeSize) {
    // Follows the decoder's table: after a clear the first code adds no entry, every later one
    // adds one, and the width grows when the next entry needs another bit. Clearing right then
    // keeps the codes at their narrowest.
    const unsigned clear = 1u << minCodeSize;
    const unsigned end = clear + 1;
    CodeWriter codes;
    int width = minCodeSize + 1;
    unsigned next = end + 1;
    bool first = true;
    codes.Put(clear, width);
    for (const std::uint8_t index : indices) {
        // The mask keeps a pixel value from being read as the clear or end code.
        codes.Put(index & (clear - 1), width);
        // With code size 2, clear is 4, end is 5 and the first free entry is 6. The second and
        // third pixels bring next to 8, so the decoder now reads 4 bits, and the clear code must
        // be 4 bits wide. A clear thus follows every third pixel.
        if (!first && ++next == (1u << width)) {
            codes.Put(clear, width + 1);
            width = minCodeSize + 1;
            next = end + 1;
            first = true;
            continue;
        }
        first = false;
    }
    codes.Put(end, width);
    std::vector<std::uint8_t> data{static_cast<std::uint8_t>(minCodeSize)};
    AppendSubBlocks(data, codes.Flush());
    return data;
}
