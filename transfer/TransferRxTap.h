#pragma once
// The receive path's hand-over to file transfer: the main window gives every received block to
// the tap before it shows it. While a protocol transfer runs the tap takes the whole block for the
// child and nothing is shown; otherwise it takes out a ZMODEM start request (a sender that waits
// for a receiver) and lets the rest through.
//
// Called on the window's thread, from the receive handler, for every block in order. It never
// waits and never raises a box (what it decides to ask the user comes later, from the event
// loop).

#include <cstdint>
#include <vector>

class TransferRxTap {
public:
    virtual ~TransferRxTap() = default;

    // false: the block goes its usual way (the pane, an open wireless window) as it stands.
    // true: the tap took the block; shown then holds
    // what the pane is to show of it (often nothing). A start request split between two blocks
    // is held back until its end is seen, so shown may hold bytes of an earlier block.
    virtual bool TakeRx(const uint8_t* bytes, int count, std::vector<uint8_t>& shown) = 0;
};
