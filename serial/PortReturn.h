#pragma once
// Which device a lost port waits for, and where that device is once it is back, so that a
// connection can come back by itself after a board's reset or a USB adapter that dropped off
// the bus:
//
//   a pin (a link the user made)  whatever the pin points to when it is there again: the pin is
//                                 the user's naming, and they may point it elsewhere meanwhile;
//   a USB device                  the device with the same /dev/serial/by-id identity (vendor,
//                                 product, serial number, interface), wherever the kernel numbers
//                                 it now: ttyUSB0 may come back as ttyUSB1, and another adapter
//                                 that takes ttyUSB0 meanwhile is never taken for it;
//   any other device              the same path;
//   a network pin                 the same URL (whether its server is back, only connecting
//                                 tells; the caller retries with a growing pause).
//
// Looking costs a few file-system calls on local folders (the map folder, /dev), never an open
// of the device, so a waiting window can look several times a second.

#include <QString>

#include "PortDirectory.h"

class PortReturn {
public:
    // What to wait for when COM<number> of directory is lost; taken while it is connected.
    static PortReturn Of(const PortDirectory& directory, int number);

    // The device to open now that the same one is there again; empty while it is not (or, for a
    // network pin, never empty: the URL).
    QString FindBack() const;
    bool IsNetwork() const { return m_kind == Kind::Network; }
    int Port() const { return m_nPort; }
    // What is waited for, for a line of the pane ("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0").
    const QString& What() const { return m_what; }
    // The port as the port list names it, short form ("COM33 — FT232R USB UART"), as it was when
    // it was lost: the same device keeps its name wherever it comes back.
    const QString& Label() const { return m_label; }
    // The same for device, the one FindBack found: a pin may lead elsewhere now.
    QString LabelOf(const QString& device) const;
    const PortDirectory& Directory() const { return m_directory; }

private:
    enum class Kind { Nothing, Pin, UsbIdentity, Path, Network };

    PortReturn() = default;

    QString PinTarget() const;

    Kind m_kind = Kind::Nothing;
    int m_nPort = 0;
    QString m_what;  // the by-id link's name, the device path or the URL
    QString m_label;
    PortDirectory m_directory;
};
