#pragma once
// The machine's serial ports under fixed "COMn" numbers, the way a desktop's device manager gives
// them out, so that a port keeps its number from one run to the next:
//
//   ttyS<n>   -> COM(n+1)   n < 32, only UARTs that are present (sysfs "type" is not 0)
//   ttyUSB<n> -> COM(33+n)  n < 32
//   ttyACM<n> -> COM(65+n)  n < 32
//   any other tty with a device behind it (ttyAMA, rfcomm, ttyS32 and up, ...) -> from COM97 up,
//   in name order
//
// A user pins a number with a symbolic link <map folder>/COM<n> -> any device path (a
// /dev/serial/by-id name, a pseudo-terminal); the map folder is
// ${XDG_CONFIG_HOME:-~/.config}/veltrix-terminal/ports. A pinned device is listed only under its
// pinned number. When a pin takes a number that a device had automatically, the pin wins and that
// device moves to the first free number from COM97 up: an explicit choice beats a default, and the
// displaced device stays reachable. Dangling links, links that are no COM1 ... COM255 and
// unreadable folders are skipped.
//
// A pin whose target is a URL (rfc2217://host:port, tcp://host:port; NetworkAddress.h) names a
// port served over the network; it is listed with the URL as its device, and nothing is probed
// while listing. A malformed URL is skipped with a line on standard error.
//
// Each entry says what its device is (PortDescription.h), read from sysfs without opening it.
//
// The directory is read afresh by each call, so hot-plugged devices and new pins show at once.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct PortEntry {
    int number;      // the n of "COMn", 1 ... 255
    QString name;    // "COMn"
    QString device;  // the path Open opens (for a pin: the link's target as written, made absolute;
                     // for a network port: the URL)
    // What the device is (PortDescription.h): for a pin to a URL the URL, for a pin to a path
    // the path's name. Empty when nothing is known.
    QString description;
    QString shortDescription;  // without a USB device's serial number
    QString byIdPath;          // a USB device's /dev/serial/by-id link
    bool pinned;               // named by a link of the user's map folder

    // "COM33 — FT232R USB UART (A50285BI)", as the port list shows it; "COM33" alone when
    // nothing is known of the device.
    QString Label() const { return Joined(description); }
    // "COM33 — FT232R USB UART", for the status row and the window's title.
    QString ShortLabel() const { return Joined(shortDescription); }

private:
    QString Joined(const QString& what) const {
        return what.isEmpty() ? name : name + QStringLiteral(" \u2014 ") + what;
    }
};

class PortDirectory {
public:
    static constexpr int kFirstPort = 1;
    static constexpr int kLastPort = 255;
    static constexpr int kFirstOtherPort = 97;

    // The machine's directory: /sys/class/tty, /dev and the user's map folder.
    PortDirectory();
    // A directory over other roots (tests build a small sysfs and /dev of their own).
    PortDirectory(QString sysClassTty, QString devDir, QString mapDir);

    // Every port, sorted by number.
    std::vector<PortEntry> Entries() const;
    // The device of "COM<number>"; empty when there is no such port.
    QString DevicePath(int number) const;

    const QString& MapDir() const { return m_mapDir; }
    const QString& DevDir() const { return m_devDir; }
    // The entry of COM<number>; nullopt when there is no such port.
    std::optional<PortEntry> Entry(int number) const;

    // ${XDG_CONFIG_HOME:-~/.config}/veltrix-terminal/ports.
    static QString DefaultMapDir();
    static QString PortName(int number);
    // What a pin to a path says of its device: the path's name, as the user chose it
    // ("usb-FTDI_..-port0"); a pseudo-terminal's bare number with its folder ("pts/3").
    static QString PinnedPathName(const QString& target);
    // "COM12" -> 12; 0 for anything that is not "COM" and a number in 1 ... 255 without leading 0.
    static int ParsePortName(const QString& name);

    // Pins device to number in mapDir, replacing an existing pin of that number (atomically, so a
    // reader sees the old link or the new one). The folder is created as needed.
    static bool Pin(const QString& mapDir, int number, const QString& device,
                    QString* error = nullptr);
    // Pins device to number in mapDir only while nothing of that name is there: a pin the user
    // made, a file, another simulator's link are never replaced (Taken, with the link's path in
    // *detail). The one exception is a pin left behind: a link to a pseudo-terminal
    // (/dev/pts/<n>) that no longer exists, as a simulator killed by SIGKILL leaves it (or to
    // device itself, a pseudo-terminal just opened under the number of the one that went). Such
    // a pin is nobody's and is replaced (Replaced, with the old target in *detail). A
    // dangling link to anything else stays: an unplugged adapter's by-id pin is the user's and
    // comes back with the adapter. The folder is created as needed; Failed says why in *detail.
    enum class NewPin { Made, Replaced, Taken, Failed };
    static NewPin PinIfFree(const QString& mapDir, int number, const QString& device,
                            QString* detail = nullptr);
    // Removes the pin of number, but only while it still points to device: a pin that someone
    // else has put there since stays.
    static bool Unpin(const QString& mapDir, int number, const QString& device);

private:
    struct Found {
        QString name;  // tty name, e.g. "ttyUSB0"
        QString device;
        int number;  // 0 = from the range of other devices
    };
    std::vector<Found> ScanDevices() const;
    PortEntry DeviceEntry(const Found& device, int number) const;
    bool UartPresent(const QString& ttyDir) const;

    QString m_sysClassTty;
    QString m_devDir;
    QString m_mapDir;
};
