#include "TermTextDecoder.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <cstring>

namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr char16_t kLineBreak = u'\n';

bool IsPrintableAscii(unsigned char b) {
    return b >= 0x20 && b < 0x7F;
}

// Whether all eight bytes of word are printable ASCII: none below 0x20 (subtracting 0x20 from
// such a byte borrows into its top bit, which the byte itself did not have) and none above 0x7E
// (adding 1 sets the top bit of 0x7F, bytes from 0x80 have it already). A borrow or carry can
// only spread from a byte that fails on its own, so the answer for the whole word is exact.
bool IsPrintableWord(uint64_t word) {
    constexpr uint64_t kOnes = 0x0101010101010101;
    constexpr uint64_t kTops = 0x8080808080808080;
    const uint64_t below = (word - kOnes * 0x20) & ~word & kTops;
    const uint64_t above = ((word + kOnes) | word) & kTops;
    return (below | above) == 0;
}

}  // namespace

std::size_t TermTextDecoder::TakePrintablePrefix(std::string_view bytes) {
    if (m_seqHave != 0) {
        return 0;  // the next byte continues or breaks the sequence: Decode's business
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t count = 0;
#ifdef __SSE2__
    // Sixteen at a time: as signed bytes, printable ASCII is above 0x1F and below 0x7F.
    const __m128i low = _mm_set1_epi8(0x1F);
    const __m128i high = _mm_set1_epi8(0x7F);
    for (; count + 16 <= size; count += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + count));
        const __m128i printable =
            _mm_and_si128(_mm_cmpgt_epi8(chunk, low), _mm_cmplt_epi8(chunk, high));
        if (_mm_movemask_epi8(printable) != 0xFFFF) {
            break;
        }
    }
#endif
    for (uint64_t word; count + sizeof word <= size; count += sizeof word) {
        std::memcpy(&word, data + count, sizeof word);
        if (!IsPrintableWord(word)) {
            break;
        }
    }
    while (count < size && IsPrintableAscii(data[count])) {
        ++count;
    }
    if (count > 0) {
        m_bAfterCR = false;
    }
    return count;
}

void TermTextDecoder::Reset() {
    m_bAfterCR = false;
    m_seqLength = 0;
    m_seqHave = 0;
    m_codePoint = 0;
}

std::size_t TermTextDecoder::Decode(std::string_view bytes, char16_t* out) {
    char16_t* const begin = out;
    const auto* next = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = next + bytes.size();
    while (next != end) {
        // Printable ASCII, the bulk of any text and all of a hex view, in a loop of its own.
        if (m_seqHave == 0 && *next >= 0x20 && *next < 0x7F) {
            do {
                *out++ = *next++;
            } while (next != end && *next >= 0x20 && *next < 0x7F);
            m_bAfterCR = false;
            continue;
        }
        const unsigned char b = *next++;

        if (m_seqHave != 0) {
            if (b >= m_nextLow && b <= m_nextHigh) {
                m_codePoint = (m_codePoint << 6) | (b & 0x3F);
                m_nextLow = 0x80;
                m_nextHigh = 0xBF;
                if (++m_seqHave < m_seqLength) {
                    continue;
                }
                if (m_codePoint < 0x10000) {
                    *out++ = static_cast<char16_t>(m_codePoint);
                } else {
                    const char32_t v = m_codePoint - 0x10000;
                    *out++ = static_cast<char16_t>(0xD800 + (v >> 10));
                    *out++ = static_cast<char16_t>(0xDC00 + (v & 0x3FF));
                }
                m_seqHave = 0;
                m_bAfterCR = false;
                continue;
            }
            // The sequence broke off: each byte of it is one bad byte, and this byte starts over.
            for (int i = 0; i < m_seqHave; ++i) {
                *out++ = kReplacement;
            }
            m_seqHave = 0;
            m_bAfterCR = false;
        }

        if (b >= 0x20 && b < 0x7F) {
            *out++ = b;
            m_bAfterCR = false;
        } else if (b == '\r') {
            *out++ = kLineBreak;
            m_bAfterCR = true;
        } else if (b == '\n') {
            // The line feed of a "\r\n" pair: the carriage return already broke the line.
            if (!m_bAfterCR) {
                *out++ = kLineBreak;
            }
            m_bAfterCR = false;
        } else if (b == 0x00) {
            // Adds nothing - and so leaves a carriage return before it waiting for its line feed,
            // just as the text around it reads.
        } else if (b < 0x80) {
            // The other control characters, DEL included.
            *out++ = b;
            m_bAfterCR = false;
        } else {
            // Leading bytes and the range their first continuation byte must lie in, so that
            // overlong forms, surrogates and values past U+10FFFF are refused byte by byte.
            m_bAfterCR = false;
            m_nextLow = 0x80;
            m_nextHigh = 0xBF;
            if (b >= 0xC2 && b <= 0xDF) {
                m_seqLength = 2;
                m_codePoint = b & 0x1F;
            } else if (b >= 0xE0 && b <= 0xEF) {
                m_seqLength = 3;
                m_codePoint = b & 0x0F;
                if (b == 0xE0) {
                    m_nextLow = 0xA0;
                } else if (b == 0xED) {
                    m_nextHigh = 0x9F;
                }
            } else if (b >= 0xF0 && b <= 0xF4) {
                m_seqLength = 4;
                m_codePoint = b & 0x07;
                if (b == 0xF0) {
                    m_nextLow = 0x90;
                } else if (b == 0xF4) {
                    m_nextHigh = 0x8F;
                }
            } else {
                *out++ = kReplacement;
                continue;
            }
            m_seqHave = 1;
        }
    }
    return static_cast<std::size_t>(out - begin);
}
