#pragma once
// What the Line menu drives beside the bytes: the flow control the port runs, the two output
// lines (DTR, RTS), a break, and the four input lines the far side drives (CTS, DSR, DCD, RI).
// Kept apart from the transports so the termios image of each flow-control choice can be checked
// as a table, and so the window knows one vocabulary whatever the port is.

#include <termios.h>

#include <QString>
#include <optional>
#include <utility>

enum class FlowControl {
    KeepDevice,  // hardware flow control as the driver has it, software flow control off
    None,
    RtsCts,
    XonXoff,
};

// The two lines this side drives.
enum class OutputLine { Dtr, Rts };

// The input lines as last seen.
struct ModemInputs {
    bool cts = false;
    bool dsr = false;
    bool dcd = false;
    bool ri = false;

    bool operator==(const ModemInputs&) const = default;
};

// What a port can do with its line. A pseudo-terminal has no modem lines (TIOCMGET fails) and
// no line to break, but its line discipline runs XON/XOFF; a raw TCP port has no control channel.
struct LineAbilities {
    bool flowControl = false;
    bool modemLines = false;  // DTR, RTS, RTS/CTS, the input lines
    bool lineBreak = false;
};

// Why a line operation failed, in words for the user (empty: it worked). A device that refused
// may have said what its line runs instead (an RFC 2217 server answers with the state): the menu
// then shows that, and otherwise the state the line had before.
struct LineFault {
    LineFault() = default;
    explicit LineFault(QString why) : reason(std::move(why)) {}

    QString reason;
    std::optional<bool> raised;       // the output line asked for is raised (true) or low
    std::optional<FlowControl> flow;  // the flow control in force

    bool Failed() const { return !reason.isEmpty(); }
    static LineFault FromErrno(int error);
};

// Rewrites the flow-control bits of tio for choice: CRTSCTS, IXON, IXOFF and IXANY. With
// KeepDevice CRTSCTS stays as it is and software flow control is off, since a fresh Linux tty
// has IXON on, which would take 0x11 / 0x13 out of binary frames.
void ApplyFlowControl(FlowControl choice, termios& tio);

// How the line is flow-controlled with this termios in force (RtsCts, XonXoff or None).
FlowControl FlowControlInForce(const termios& tio);

// The key of the choice in the settings file ("keep", "none", "rtscts", "xonxoff"), and back;
// nothing for a key that names no choice.
QString FlowControlKey(FlowControl choice);
std::optional<FlowControl> FlowControlFromKey(const QString& key);
