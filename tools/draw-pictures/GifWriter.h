#pragma once
// A plain GIF89a writer for the program's small pictures and for test data: header, logical
// screen with a global colour table, looping and comment extensions, graphic control extensions
// and images, trailer. The image data is LZW in its simplest form: every pixel is sent as its own
// code and a clear code follows whenever the code width would grow, so there is no dictionary to
// keep. Pictures of a few thousand pixels stay small enough that compression does not matter.

#include <cstdint>
#include <string_view>
#include <vector>

class GifWriter {
public:
    // palette: 0xRRGGBB colours, 2 to 256 of them; padded with black to a power of two.
    GifWriter(int width, int height, const std::vector<std::uint32_t>& palette);

    // Repeat the animation endlessly (the application extension browsers know as NETSCAPE2.0).
    void AddLooping();
    void AddComment(std::string_view text);
    // transparentIndex -1: no transparent colour.
    void AddGraphicControl(int delay, int disposal, int transparentIndex);
    // indices: width x height colour indices, row by row.
    void AddImage(int left, int top, int width, int height,
                  const std::vector<std::uint8_t>& indices);
    // The whole GIF with its trailer.
    std::vector<std::uint8_t> Finish() const;

    // The LZW data of an image: code size byte and sub-blocks, ended by an empty one.
    static std::vector<std::uint8_t> EncodeImageData(const std::vector<std::uint8_t>& indices,
                                                     int minCodeSize);

private:
    void Put16(int value);

    std::vector<std::uint8_t> m_data;
    int m_nMinCodeSize = 2;
};
