#pragma once
// A consumer of the received stream beside the panes: the session log, the plot window, and
// whatever else wants to see every received byte without a second read of the port. The main window
// keeps an ordered list of them (app/RxTapList.h) and hands each one every block it has taken,
// after the panes.
//
// The contract, for whoever implements it:
// - Called on the main window's thread (the UI thread), once per block the window took from the
//   port, after the block has been shown.
// - bytes is the whole received stream, block after block in arrival order, nothing repeated and
//   nothing left out while the tap is in the list; a block's bytes are those the window took (a
//   block the wireless window ended early comes with its rest in the next call). Secret bytes
//   (a security key read back) are already masked as the log has them: a tap never sees a secret.
// - received is the block's time of arrival (UTC; one time for the whole block, its bytes came
//   together).
// - It must be cheap: it runs inside the receive path, at up to the port's full rate, and may not
//   run an event loop, open a box, wait for a file or a child, or remove another tap. Work that
//   costs more is queued and done on the tap's own time (a timer, a thread).

#include <QByteArray>
#include <QDateTime>

class RxTap {
public:
    virtual void OnReceived(const QByteArray& bytes, const QDateTime& received) = 0;
    // Whether the tap can take count more bytes now; asked before the window takes a block. A
    // tap that cannot (the session log, while its disk is behind the line) holds the whole
    // receive path back: the window takes nothing, the block waits in the port's queue and the
    // port offers it again in a moment, so that no tap misses a byte another one got.
    virtual bool HasRoomFor(int count) const {
        (void)count;
        return true;
    }

protected:
    ~RxTap() = default;
};
