#pragma once
// Turns the bytes given to the log pane into the characters it stores. The receive display hands
// the pane one byte at a time, so everything that spans bytes - a "\r\n" pair, a UTF-8 sequence -
// is carried over from one call to the next.
//
// Output: '\n' for each line break ("\r\n", "\r" or "\n"); the other control characters 0x01..0x1F
// and 0x7F as themselves (the painter shows them as symbols, copying gives them back); valid UTF-8
// as UTF-16; one U+FFFD for every other byte >= 0x80; nothing for 0x00.

#include <cstddef>
#include <cstdint>
#include <string_view>

class TermTextDecoder {
public:
    // A call can finish up to three bytes held back from earlier calls, each of which may turn
    // into a replacement mark of its own.
    static constexpr std::size_t kMaxCarriedUnits = 3;
    // Room the output needs for this many input bytes.
    static constexpr std::size_t OutputCapacity(std::size_t bytes) {
        return bytes + kMaxCarriedUnits;
    }

    // Decodes bytes into out, which holds at least OutputCapacity(bytes.size()) units. Returns
    // the number of units written. An unfinished UTF-8 sequence at the end is kept for the next
    // call and shows nothing yet.
    std::size_t Decode(std::string_view bytes, char16_t* out);
    // The leading bytes that are characters of their own - printable ASCII, taken only while no
    // UTF-8 sequence is pending - passed as Decode would pass them. The caller stores them as
    // they are (every hex view and most text is nothing else), without decoding them into UTF-16
    // and narrowing them back. Returns their count.
    std::size_t TakePrintablePrefix(std::string_view bytes);
    // Forgets any half-received sequence and a pending carriage return.
    void Reset();
    // Forgets a half-received sequence only: a pane that is emptied starts its characters afresh,
    // while the line feed of a "\r\n" pair still belongs to the carriage return before it.
    void ForgetSequence() { m_seqHave = 0; }

    bool HasPendingSequence() const { return m_seqHave != 0; }

private:
    bool m_bAfterCR = false;
    // The UTF-8 sequence being received: its length, the bytes seen so far, the code point
    // gathered and the range the next byte must lie in.
    int m_seqLength = 0;
    int m_seqHave = 0;
    char32_t m_codePoint = 0;
    unsigned char m_nextLow = 0x80;
    unsigned char m_nextHigh = 0xBF;
};
