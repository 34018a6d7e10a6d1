#pragma once
// A serial device on this machine, through termios: opened exclusively the way a desktop serial
// driver opens a port, in raw binary mode with the line settings applied and read back.
//
// Exclusive: TIOCEXCL makes the kernel refuse further opens of the tty, but not to root; flock is
// refused to anyone, root included, whose program locks the port the same way (this program, and
// the common serial tools). Until both are ours, nothing of the port is changed, so a failed open
// leaves another program's port exactly as it was.

#include "PortTransport.h"

class TtyTransport : public PortTransport {
public:
    TtyTransport() = default;
    ~TtyTransport() override;
    TtyTransport(const TtyTransport&) = delete;
    TtyTransport& operator=(const TtyTransport&) = delete;

    bool Open(const QString& device, const PortSettings& settings, PortError& error) override;
    void KeepReceivedOnOpen() override { m_bKeepReceived = true; }
    int Descriptor() const override { return m_fd; }
    bool Read(std::vector<uint8_t>& data, LinkEnd& end) override;
    int Write(const uint8_t* bytes, int count, Deadline deadline, LinkEnd& end) override;

    LineAbilities Abilities() const override;
    LineFault SetFlowControl(FlowControl choice) override;
    LineFault SetOutputLine(OutputLine line, bool raised) override;
    LineFault SetBreak(bool on) override;
    std::optional<ModemInputs> ReadInputs() override;
    FlowControl FlowControlInForce() override;

private:
    bool Configure(const PortSettings& settings, PortError& error);
    void Close();

    int m_fd = -1;
    bool m_bKeepReceived = false;   // Open leaves the line's buffers as they are
    bool m_bExclusive = false;      // this object set the kernel's exclusive flag and must clear it
    bool m_bModemLines = false;     // TIOCMGET works: the device has modem lines
    std::vector<uint8_t> m_buffer;  // the reader's
};
