#pragma once
// What a CComPort reads and writes through: a tty (TtyTransport), a raw TCP connection
// (TcpTransport) or a telnet connection that carries the line settings by RFC 2217
// (Rfc2217Transport). The port keeps the parts every transport shares — the reader thread, the
// queue, the block delivery and the write time limit — and picks the transport by the device
// its number names (a URL names a network port).
//
// Threads: Open and Write run on the port's owner thread (a network transport's Open on the
// port's opening thread, before anything else touches it), Read on its reader thread, at the
// same time; the transport is destroyed (which closes it) only after the reader has ended.

#include <QString>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "LineControl.h"
#include "PortError.h"
#include "PortSettings.h"

// How a device or a connection ended: found by a read or a write, reported once by the port.
struct LinkEnd {
    bool gone = false;
    int error = 0;  // errno; 0 for an orderly end (the other side closed)
    // A write the device refused while the link stays (errno); a read never sets it.
    int refused = 0;
    // How the user is told: the link was lost (with the errno), or what the server did wrong.
    PortError::Kind kind = PortError::Kind::LinkLost;

    void Set(int systemError, PortError::Kind why = PortError::Kind::LinkLost) {
        gone = true;
        error = systemError;
        kind = why;
    }
};

class PortTransport {
public:
    using Deadline = std::chrono::steady_clock::time_point;
    // The most one Read asks the device or socket for: as much as a driver has in one call (a
    // pseudo-terminal hands out at most its line-discipline buffer, a USB device whole packets).
    static constexpr size_t kReadChunk = 64 * 1024;
    // The most a network port keeps of what its server sends while it opens: the port's queue
    // cap (CComPort::kQueueLimit), which the bytes go into afterwards.
    static constexpr size_t kEarlyDataLimit = 4 * 1024 * 1024;

    virtual ~PortTransport() = default;

    // Opens device and applies settings. On failure fills in error (its device and settings are
    // already set) and returns false; the transport holds nothing open then.
    virtual bool Open(const QString& device, const PortSettings& settings, PortError& error) = 0;
    // Whether Open waits for a server (resolving, connecting, answers): the port runs it on a
    // thread of its own then, so that its owner's thread goes on.
    virtual bool OpensOverNetwork() const { return false; }
    // The next Open keeps what the device has sent already instead of clearing the line's
    // buffers (a device that came back; CComPort::BeginReopen).
    virtual void KeepReceivedOnOpen() {}
    // An eventfd that ends every wait of a running Open once it is readable (the user cancelled);
    // Open then fails. Set before Open.
    virtual void SetCancel(int) {}
    // The descriptor the reader waits on (poll) for received bytes.
    virtual int Descriptor() const = 0;
    // Reader thread, once poll has found the descriptor ready or right after a Read that said to
    // read on: reads what is there and appends the data bytes among it to data (possibly none, at
    // most kReadChunk). Sets end when the device or connection has gone for good. Returns whether
    // to read again before polling (the read brought bytes, and more may be there already).
    virtual bool Read(std::vector<uint8_t>& data, LinkEnd& end) = 0;
    // Owner's thread: writes count data bytes, waiting for room until deadline; returns how
    // many went out. Sets end when the write finds the device or connection gone.
    virtual int Write(const uint8_t* bytes, int count, Deadline deadline, LinkEnd& end) = 0;
    // Data bytes that came while Open waited for the server (at most kEarlyDataLimit and one
    // read more); the port delivers them first.
    virtual std::vector<uint8_t> TakeEarlyData() { return {}; }

    // The line beside the bytes (LineControl.h), owner's thread, once open. What a transport
    // cannot do it refuses with a fault; the window disables those items beforehand.
    // A transport whose line commands wait for an answer (LineCommandsWait) may run them on
    // another thread than the owner's, one at a time; CancelLineCommands (any thread) ends the
    // wait of the one that runs and refuses all later ones, for the port's Close.
    virtual bool LineCommandsWait() const { return false; }
    virtual void CancelLineCommands() {}
    virtual LineAbilities Abilities() const { return {}; }
    virtual LineFault SetFlowControl(FlowControl choice);
    virtual LineFault SetOutputLine(OutputLine line, bool raised);
    virtual LineFault SetBreak(bool on);
    // The input lines now, or nothing when the transport cannot see them.
    virtual std::optional<ModemInputs> ReadInputs() { return std::nullopt; }
    // What holds the line back when a write makes no progress: RtsCts, XonXoff or None.
    virtual FlowControl FlowControlInForce() { return FlowControl::None; }
};
