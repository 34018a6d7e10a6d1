/*
 * Maps a flow-control choice to termios bits, termios bits back to the mode in force, and choices
 * to and from their settings-file keys. ApplyFlowControl only edits the caller's structure;
 * nothing reaches the device until the caller sets it. Both key functions search one table, so a
 * new choice needs a row there as well as a case in the switch.
 */
#include "LineControl.h"

#include <QCoreApplication>
#include <cstring>

LineFault LineFault::FromErrno(int error) {
    return LineFault{QString::fromLocal8Bit(std::strerror(error))};
}

void ApplyFlowControl(FlowControl choice, termios& tio) {
    // Cleared for every choice, so that leaving XonXoff removes its bits; only the XonXoff case
    // sets any of them again.
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    switch (choice) {
        case FlowControl::KeepDevice:
            break;
        case FlowControl::None:
            tio.c_cflag &= ~CRTSCTS;
            break;
        case FlowControl::RtsCts:
            tio.c_cflag |= CRTSCTS;
            break;
        case FlowControl::XonXoff:
            tio.c_cflag &= ~CRTSCTS;
            tio.c_iflag |= IXON | IXOFF;
            // The flow characters are the standard ones whatever the device had.
            tio.c_cc[VSTART] = 0x11;
            tio.c_cc[VSTOP] = 0x13;
            break;
    }
}

FlowControl FlowControlInForce(const termios& tio) {
    // Hardware flow control is tested first: with CRTSCTS and IXON both set the answer is RtsCts.
    // KeepDevice is never returned, as it is a request and not a state of the line.
    if (tio.c_cflag & CRTSCTS) {
        return FlowControl::RtsCts;
    }
    // IXON alone decides; a termios with only IXOFF set counts as None.
    if (tio.c_iflag & IXON) {
        return FlowControl::XonXoff;
    }
    return FlowControl::None;
}

namespace {

struct FlowControlName {
    FlowControl choice;
    const char* key;
};

constexpr FlowControlName kKeys[] = {{FlowControl::KeepDevice, "keep"},
                                     {FlowControl::None, "none"},
                                     {FlowControl::RtsCts, "rtscts"},
                                     {FlowControl::XonXoff, "xonxoff"}};

}  // namespace

QString FlowControlKey(FlowControl choice) {
    for (const FlowControlName& name : kKeys) {
        if (name.choice == choice) {
            return QString::fromLatin1(name.key);
        }
    }
    return QStringLiteral("keep");
}

// The match is exact and case-sensitive: "rtscts" is found, "RTSCTS" gives nothing.
std::optional<FlowControl> FlowControlFromKey(const QString& key) {
    for (const FlowControlName& name : kKeys) {
        if (key == QLatin1String(name.key)) {
            return name.choice;
        }
    }
    return std::nullopt;
}
