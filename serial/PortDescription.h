#pragma once
// What a serial device is, read from sysfs without opening it, so that the port list can tell
// two adapters apart ("COM33 — FT232R USB UART (A50285BI)") and a device that does not answer
// costs nothing to list.
//
// A USB device (ttyUSB, ttyACM and other USB serial drivers) is named by its product, or by its
// vendor and product ids when it gives no name, and its serial number; a built-in UART by its
// driver. Its by-id link (/dev/serial/by-id/usb-<vendor>_<product>_<serial>-if<nn>...) is the
// device's identity: the same adapter keeps it whatever ttyUSB number the kernel gives it.

#include <QString>

struct PortDescription {
    QString text;       // "FT232R USB UART (A50285BI)", "serial8250"; empty when nothing is known
    QString shortText;  // the same without the serial number, for the status row and the title
    QString byIdPath;   // the device's /dev/serial/by-id link; empty when it has none

    // Reads the tty ttyName of sysClassTty (a /sys/class/tty) and the by-id links of devDir
    // (a /dev).
    static PortDescription Read(const QString& sysClassTty, const QString& devDir,
                                const QString& ttyName);
};
