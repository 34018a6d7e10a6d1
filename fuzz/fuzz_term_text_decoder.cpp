// The log pane's byte decoder against received bytes of any kind.
//
// Input: one byte that seeds how the stream is cut, then the stream. Checked:
// - the stream decoded whole, byte by byte (as the receive display hands it over) and in pieces
//   of varying length gives the same text, and the same pending state at the end;
// - that text is the one an independent, position-by-position reading of the stream gives;
// - no call writes more than OutputCapacity units, the text is well-formed UTF-16, and every
//   line break in it is a '\n' (no carriage return, no zero byte).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "controls/TermTextDecoder.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_term_text_decoder: %s\n", what);
    std::abort();
}

// Decodes the stream in the given piece lengths (the last piece takes the rest).
std::u16string DecodeInPieces(std::string_view stream, const std::vector<size_t>& pieces,
                              bool* pending) {
    TermTextDecoder decoder;
    std::u16string text;
    std::vector<char16_t> out;
    size_t at = 0;
    for (size_t i = 0; at < stream.size(); ++i) {
        const size_t length =
            i < pieces.size() ? std::min(pieces[i], stream.size() - at) : stream.size() - at;
        const std::string_view piece = stream.substr(at, length);
        // One unit of slack past the capacity shows a write beyond it.
        out.assign(TermTextDecoder::OutputCapacity(piece.size()) + 1, u'\0');
        const size_t written = decoder.Decode(piece, out.data());
        if (written > TermTextDecoder::OutputCapacity(piece.size())) {
            Fail("a call wrote more than OutputCapacity");
        }
        text.append(out.data(), written);
        at += length;
    }
    *pending = decoder.HasPendingSequence();
    return text;
}

// Length of the well-formed UTF-8 sequence at the start of bytes (1 ... 4), 0 when there is none,
// and -1 when the bytes are a well-formed beginning that the stream's end cuts off.
int SequenceLength(std::string_view bytes, char32_t* codePoint) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    int length;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    char32_t value = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if (static_cast<size_t>(i) == bytes.size()) {
            return -1;
        }
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < low || b > high) {
            return 0;
        }
        value = (value << 6) | (b & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    *codePoint = value;
    return length;
}

// The text as the pane's rules read the stream, one position at a time; a sequence cut off by
// the end of the stream is pending and shows nothing.
std::u16string Reference(std::string_view stream, bool* pending) {
    std::u16string text;
    bool afterCR = false;
    *pending = false;
    for (size_t i = 0; i < stream.size();) {
        const auto b = static_cast<unsigned char>(stream[i]);
        if (b < 0x80) {
            if (b == '\r') {
                text += u'\n';
                afterCR = true;
            } else if (b == '\n') {
                if (!afterCR) {
                    text += u'\n';
                }
                afterCR = false;
            } else if (b != 0x00) {
                text += static_cast<char16_t>(b);
                afterCR = false;
            }
            ++i;
            continue;
        }
        afterCR = false;
        char32_t codePoint = 0;
        const int length = SequenceLength(stream.substr(i), &codePoint);
        if (length < 0) {
            *pending = true;
            break;
        }
        if (length == 0) {
            text += u'\uFFFD';
            ++i;
            continue;
        }
        if (codePoint < 0x10000) {
            text += static_cast<char16_t>(codePoint);
        } else {
            text += static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
        }
        i += static_cast<size_t>(length);
    }
    return text;
}

void CheckWellFormed(const std::u16string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (u == u'\r' || u == 0) {
            Fail("a carriage return or a zero byte in the text");
        }
        if (u >= 0xDC00 && u <= 0xDFFF) {
            Fail("a low surrogate without its high one");
        }
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) {
                Fail("a high surrogate without its low one");
            }
            ++i;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view stream(reinterpret_cast<const char*>(data) + 1, size - 1);

    // Mostly short pieces, so that cuts fall inside sequences and between "\r" and "\n".
    std::vector<size_t> pieces;
    uint32_t seed = data[0] * 2654435761u + 1;
    for (size_t total = 0; total < stream.size();) {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        const size_t length = (seed & 7) != 0 ? 1 + (seed >> 8) % 5 : 1 + (seed >> 8) % 64;
        pieces.push_back(length);
        total += length;
    }
    const std::vector<size_t> whole;
    const std::vector<size_t> bytes(stream.size(), 1);

    bool pendingWhole = false;
    bool pendingBytes = false;
    bool pendingPieces = false;
    bool pendingReference = false;
    const std::u16string textWhole = DecodeInPieces(stream, whole, &pendingWhole);
    const std::u16string textBytes = DecodeInPieces(stream, bytes, &pendingBytes);
    const std::u16string textPieces = DecodeInPieces(stream, pieces, &pendingPieces);
    const std::u16string reference = Reference(stream, &pendingReference);

    if (textBytes != textWhole || pendingBytes != pendingWhole) {
        Fail("byte by byte differs from the whole stream");
    }
    if (textPieces != textWhole || pendingPieces != pendingWhole) {
        Fail("in pieces differs from the whole stream");
    }
    if (textWhole != reference || pendingWhole != pendingReference) {
        Fail("the text differs from the position-by-position reading");
    }
    CheckWellFormed(textWhole);
    return 0;
}
