#pragma once
// Who takes the bytes that a CComPort receives: the main window, and in the tests and benchmarks
// whatever records or measures them. The port needs nothing else of its receiver, so it knows no
// window.

#include <cstdint>

class RxReceiver {
public:
    // One delivery, on the thread that started the port's receive thread: bytes[0 ... count-1]
    // (valid until the call returns), 1 <= count <= 4096, in arrival order. In a burst the
    // blocks follow one another within one turn of the event loop for a few milliseconds (half a
    // frame) while the receiver takes them whole and does not want one block a turn
    // (WantsOneBlockATurn); then the loop runs (input, painting, what the
    // receiver posted) before the next turn. Returns how many of them it took from the front
    // (0 ... count). The port keeps the rest at the front of its queue, ahead of anything
    // received since, and delivers them first with the next delivery, on the next turn: a
    // receiver whose state changes in the middle of a block holds the rest back until it has
    // acted on the change (what it posted has run), and no byte is lost or repeated.
    // A receiver that takes none of a block is asked again a moment later (a couple of
    // milliseconds), not at once: it waits for something that takes time, and meanwhile the
    // queue fills and the port's reader stops reading until the receiver takes bytes again.
    virtual int OnRxData(const uint8_t* bytes, int count) = 0;
    // Whether the receiver wants one block a turn of the event loop for now, also in a burst: one
    // that acts on a block through what runs between turns (a wait of its own that looks at its
    // state between two blocks) must see that run before the next block comes.
    virtual bool WantsOneBlockATurn() const { return false; }
    // The port's device is gone (error = its errno, 0 for an orderly hang-up), once per
    // connection, after the last block received before. The receiver is expected to close the port.
    virtual void OnLineLost(int error) { (void)error; }

protected:
    ~RxReceiver() = default;
};
