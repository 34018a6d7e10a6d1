#pragma once
// Finds a ZMODEM sender's start request in the received stream: "**", ZDLE, 'B', then the hex
// header of ZRQINIT ("00", flags, CRC) and its CR LF XON. A sender started on the far end
// (`sz file` typed into the device's shell) sends it until a receiver answers. The request's
// bytes are taken out of what the pane shows; a start of one that turns out to be something else
// is shown after all, in order, once that is clear (at the latest with the next block).

#include <cstdint>
#include <vector>

class ZmodemStartDetector {
public:
    // Appends to shown what the pane is to show of bytes; the count of start requests that
    // ended here.
    int Filter(const uint8_t* bytes, int count, std::vector<uint8_t>& shown);
    // Whether the block can matter at all: a request begins or is under way.
    bool MayConcern(const uint8_t* bytes, int count) const;
    // Bytes of a request begun are held back, or the rest of one is still being taken out.
    bool IsHolding() const { return !m_held.empty() || m_tail > 0; }

private:
    // One byte of a request begun (or of its tail), or the first one after text; true when it
    // ended a request.
    bool Step(uint8_t byte, std::vector<uint8_t>& shown);

    std::vector<uint8_t> m_held;  // the bytes of a request begun, not yet shown
    int m_tail = 0;               // bytes of the header's rest still to take out
};
