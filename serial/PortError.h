#pragma once
// Why a port could not be opened, or why an open connection ended: what the system said, sorted
// into the few cases a user can do something about, with what the words for it need.

#include <QCoreApplication>
#include <QString>
#include <cstdint>

#include "PortSettings.h"

struct PortError {
    // The words for the user are in the context "PortError" of the interface's catalogue.
    Q_DECLARE_TR_FUNCTIONS(PortError)

public:
    enum class Kind {
        None,
        NoSuchPort,        // the port directory has no device for the number
        DeviceGone,        // the device is not there (unplugged, or its link dangles)
        LinkLost,          // the open connection ended: unplugged, or the other side hung up
        PermissionDenied,  // the user may not open the device
        Busy,              // another program holds the port
        FramingRefused,    // the driver cannot run the data bits, parity or stop bits
        SpeedRefused,      // the driver ignored or changed the rate
        NotSerial,         // the path names something that is no terminal device
        // A network port (the device is its URL):
        HostUnknown,        // the host name does not resolve (answer: the resolver's words)
        ConnectionRefused,  // nothing listens on the port
        Unreachable,        // no route to the host or its network
        TimedOut,           // the host did not take the connection within the time limit
        ServerBusy,         // the server serves another user (answer: what it said)
        ServerClosed,       // the server closed the connection while it opened (answer: its words)
        OptionRefused,      // the server turned a telnet option down (subject: the option)
        NoAnswer,           // the server left a request unanswered (subject: the request)
        SettingChanged,     // the server runs another value (subject: the request, answer: it)
        ProtocolError,      // the server broke the telnet protocol
        DataBeforeNegotiation,  // the server sent more data than the port keeps before it was set
        AnswersNotRead,         // the server sends telnet requests but does not read the answers
        Other,
    };

    Kind kind = Kind::None;
    int systemError = 0;  // errno; 0 when the system gave no reason
    QString device;       // the device path, when there is one
    PortSettings settings{};
    // PermissionDenied: the group that owns the device and may read and write it, the one to
    // join; empty when joining the device's group would not help (root's group, no access).
    QString group;
    uint32_t appliedBaud = 0;  // SpeedRefused: the rate the driver runs instead (0 = unknown)
    QString subject;           // network ports: what was asked, or refused
    QString answer;            // network ports: what the server (or the resolver) answered

    // Sets the kind and the errno (with the group to join for PermissionDenied); returns false,
    // for "return error.Set(...)" in code that fails.
    bool Set(Kind newKind, int error);
};

// The kind of a failed open(2) of a device.
PortError::Kind KindOfOpenError(int error);

// The group a user must belong to for read and write access to the device at path; empty when
// there is none (root's group, a group without both rights, a device that is not there).
QString AccessGroupOfDevice(const QString& path);

// One line in plain words, for the user: what went wrong and, where the user can act, what to do.
QString DescribePortError(const PortError& error);
