#pragma once
// What a file transfer needs of the line it runs on, which the main window gives it: a write in
// short steps, what holds the line back, whether it is still there, the TX interval, and a place
// to say what became of a transfer (the TX pane and the log).
//
// The window's own transmissions write in the same short steps with the window answering in
// between; a transfer does the same, so a line held by flow control or a slow device never
// freezes the window. Every call comes from the window's thread, and none of them raises a box.

#include <QString>
#include <cstdint>
#include <string>

#include "serial/LineControl.h"

class TransferLine {
public:
    virtual ~TransferLine() = default;

    // Writes what the line takes of count bytes within waitMs and returns that count (0: none
    // went). refusedError is the errno of a write the device refused, else 0. What is written is
    // logged as sent.
    virtual int WriteStep(const uint8_t* bytes, int count, int waitMs, int& refusedError) = 0;
    // What holds the line back when a write makes no progress (None: nothing may, a line that
    // takes nothing is stalled).
    virtual FlowControl HeldBy() = 0;
    // The line is connected and its device still there.
    virtual bool IsLineUp() const = 0;
    // The pause between two bytes the user asked for (the TX interval), 0 when not set.
    virtual int TxIntervalMs() = 0;
    // How long count bytes may take on this line without flow control before it is stalled.
    virtual int StallLimitMs(int count) = 0;
    // The line's status field: why it waits, or empty once it goes on.
    virtual void ShowLineHeld(const QString& why) = 0;
    // On while a protocol runs: what the line brings is handed over as soon as it is read, not
    // gathered first, since the far end's answer is what the child waits for before it goes on.
    virtual void DeliverPromptly(bool on) = 0;
    // One line on what a transfer did: paneText for the TX pane, logText for the log.
    virtual void NoteTransfer(const QString& paneText, const std::string& logText) = 0;
};
