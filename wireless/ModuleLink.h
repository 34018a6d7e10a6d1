#pragma once
// The serial link as the Wireless UART window sees it: the terminal whose port carries the
// window's frames to the module and the module's answers back. The main window provides it (a
// small link object of its own, beside the port's RxReceiver), so that a frame goes the way every
// transmission goes (HEX in the TX edit, written to the port, echoed in the TX pane) and answers
// show in the RX pane as everything received does. The window never reaches the port, nor the main
// window, any other way; its tests give it a fake link.
//
// The window listens to the link while it is open: it hears of every transmission written whole -
// the user's own ones too, as the module answers whatever reaches it - and gets every received
// byte, one at a time and in order. For each byte its answer assembly says whether it is still
// taking bytes or the byte has just completed the answer a command waits for; the link then holds
// the rest of the block back until the command's loop has moved on to its next wait (a status
// answer and the information answer behind it arrive in one block and belong to two waits).

#include <cstdint>
#include <span>

class ModuleLink {
public:
    // A run of a frame's bytes that the terminal neither shows nor logs: they appear as "*" in
    // the panes ("**" in hex) and as '*' bytes in a log. Write All sends the security key so,
    // and its read-back answer is taken so: a secret must not end up in a bug report.
    struct SecretBytes {
        int offset = 0;
        int count = 0;
        bool Contains(int index) const { return index >= offset && index < offset + count; }
    };

    class Listener {
    public:
        enum class Answer {
            Taking,    // go on with the next byte
            Complete,  // the byte completed the awaited answer: hold back the rest of the block
        };

        // A transmission on the link has been written whole.
        virtual void OnLinkTransmitted() = 0;
        virtual Answer OnLinkByte(uint8_t byte) = 0;
        // The next received byte is part of a secret: the terminal shows and logs a placeholder
        // for it (it still reaches OnLinkByte as it is).
        virtual bool IsSecretByteNext() const = 0;

    protected:
        ~Listener() = default;
    };

    // The link is connected: nothing is sent while it is not.
    virtual bool IsLinkUp() const = 0;
    // Transmits the frame as the terminal's transmission; returns once it is written or has
    // failed. The listener hears OnLinkTransmitted when every byte was written. A frame with
    // secret bytes bypasses the TX edit, which would show them.
    virtual void SendFrame(std::span<const uint8_t> frame, SecretBytes secret) = 0;
    // Who listens; null when the window goes. One listener at a time.
    virtual void SetListener(Listener* listener) = 0;

protected:
    ~ModuleLink() = default;
};
