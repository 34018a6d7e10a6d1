#include <gtest/gtest.h>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <thread>

#include "FakeMachine.h"
#include "serial/CComPort.h"
#include "serial/PortDirectory.h"
#include "support/PtyPair.h"
#include "support/TempPortMap.h"

namespace {

using Expected = std::vector<std::pair<int, QString>>;  // number, device

// The size check is fatal because the loop indexes both lists with the same i. As in the other
// void helpers, it leaves only this function, and the calling test runs on.
void ExpectEntries(const PortDirectory& directory, const Expected& expected) {
    const std::vector<PortEntry> entries = directory.Entries();
    ASSERT_EQ(entries.size(), expected.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].number, expected[i].first) << i;
        EXPECT_EQ(entries[i].name, QStringLiteral("COM%1").arg(expected[i].first)) << i;
        EXPECT_EQ(entries[i].device, expected[i].second) << i;
        EXPECT_EQ(directory.DevicePath(expected[i].first), expected[i].second) << i;
    }
}

class PortDirectoryTest : public testing::Test {
protected:
    // Most lines stand for one rule of the listing: a type of 0, a missing "device" entry or a
    // missing node drops a tty, while a missing "type" does not. The fixture is built anew for
    // each test, so pins added by one test are not seen by the next.
    void SetUp() override {
        m.AddTty("ttyS0", true, 4);   // a 16550A
        m.AddTty("ttyS1", true, 0);   // registered by the driver, no UART behind it
        m.AddTty("ttyS2", true);      // a driver without the type attribute
        m.AddTty("ttyS3", false, 4);  // no device
        m.AddTty("ttyS31", true, 4);
        m.AddTty("ttyS32", true, 4);  // past the fixed range
        m.AddTty("ttyUSB0");
        m.AddTty("ttyUSB3");
        m.AddTty("ttyACM0");
        m.AddTty("ttyACM31");
        // Added in falling order on purpose. Automatic() expects 0, 2, 10, so neither the order of
        // creation nor plain text order, which puts ttyAMA10 before ttyAMA2, would pass.
        m.AddTty("ttyAMA10");
        m.AddTty("ttyAMA2");
        m.AddTty("ttyAMA0");
        m.AddTty("rfcomm0");
        m.AddTty("ttyUSB5", true, -1, false);  // no device node
        m.AddTty("tty0", true);                // virtual consoles never count
        m.AddTty("tty7", false);
        m.AddTty("console", true);
        m.AddTty("ptmx", false);
        m.AddTty("ttyprintk", false);  // virtual: no device behind it
    }

    // The first three families have fixed places: ttyS31 is 1 + 31 = 32, ttyUSB3 is 33 + 3 = 36
    // and ttyACM31 is 65 + 31 = 96. A gap stays a gap, as with 2 for the dropped ttyS1. From 97 up
    // the remaining devices follow without gaps, by name and then by number. ttyS32 belongs there,
    // since 1 + 32 would be ttyUSB0's 33.
    Expected Automatic() const {
        return {
            {1, m.DevNode("ttyS0")},     {3, m.DevNode("ttyS2")},      {32, m.DevNode("ttyS31")},
            {33, m.DevNode("ttyUSB0")},  {36, m.DevNode("ttyUSB3")},   {65, m.DevNode("ttyACM0")},
            {96, m.DevNode("ttyACM31")}, {97, m.DevNode("rfcomm0")},   {98, m.DevNode("ttyAMA0")},
            {99, m.DevNode("ttyAMA2")},  {100, m.DevNode("ttyAMA10")}, {101, m.DevNode("ttyS32")}};
    }

    FakeMachine m;
};

TEST_F(PortDirectoryTest, NumbersTheMachinesSerialDevices) {
    ExpectEntries(m.Directory(), Automatic());
}

TEST_F(PortDirectoryTest, PinsTakeTheirNumbersAndDisplaceAutomaticDevices) {
    // The target is relative to the link's own folder: up two levels from dev/serial/by-id is dev,
    // where ttyUSB0 lies.
    m.Link("../../ttyUSB0", m.Dev() + "/serial/by-id/usb-FTDI_FT232R-if00-port0");
    m.Write(m.DevNode("pts7"), "");
    m.Write(m.DevNode("pts8"), "");
    // COM5 names ttyUSB0 through its by-id link: it leaves COM33.
    m.Link(m.Dev() + "/serial/by-id/usb-FTDI_FT232R-if00-port0", m.Map() + "/COM5");
    // COM1 takes ttyS0's number: ttyS0 moves to the first free number from 97 up, after the
    // devices of the open range.
    m.Link(m.DevNode("pts7"), m.Map() + "/COM1");
    // COM98 takes a number of the open range: that device moves on too.
    m.Link("../dev/pts8", m.Map() + "/COM98");
    // Skipped: dangling, not a link, not a port name, out of range, leading zero.
    m.Link(m.DevNode("gone"), m.Map() + "/COM7");
    m.Write(m.Map() + "/COM8", "");
    for (const char* name : {"foo", "COM0", "COM256", "COM007", "com9", "COM9x"}) {
        m.Link(m.DevNode("pts7"), m.Map() + "/" + name);
    }

    // With 98 pinned, ttyAMA0, ttyAMA2, ttyAMA10 and ttyS32 each move up by one, to 99 through
    // 102, and the displaced ttyS0 gets 103. A pin is listed with the path it names, made absolute
    // for COM98, but a further link is not followed: COM5 shows the by-id path, although ttyUSB0
    // behind it is what gets taken off the automatic list.
    ExpectEntries(m.Directory(), {{1, m.DevNode("pts7")},
                                  {3, m.DevNode("ttyS2")},
                                  {5, m.Dev() + "/serial/by-id/usb-FTDI_FT232R-if00-port0"},
                                  {32, m.DevNode("ttyS31")},
                                  {36, m.DevNode("ttyUSB3")},
                                  {65, m.DevNode("ttyACM0")},
                                  {96, m.DevNode("ttyACM31")},
                                  {97, m.DevNode("rfcomm0")},
                                  {98, m.DevNode("pts8")},
                                  {99, m.DevNode("ttyAMA0")},
                                  {100, m.DevNode("ttyAMA2")},
                                  {101, m.DevNode("ttyAMA10")},
                                  {102, m.DevNode("ttyS32")},
                                  {103, m.DevNode("ttyS0")}});
    // An empty path is the answer for a number without a device, whether its pin dangles (7) or
    // its device moved to a pin (33).
    EXPECT_EQ(m.Directory().DevicePath(7), QString());
    EXPECT_EQ(m.Directory().DevicePath(33), QString());
}

// Each entry says what its device is, read from a sysfs laid out as the kernel lays it out: a
// usb-serial port below its interface below the USB device, a CDC ACM tty on the interface
// itself, a built-in UART with its driver.
class PortDescriptionTest : public testing::Test {
protected:
    // A USB device folder with its attributes; an empty value leaves the attribute out.
    QString AddUsbDevice(const QString& path, const QByteArray& vendor, const QByteArray& product,
                         const QByteArray& name, const QByteArray& serial) {
        const QString dir = m.Path("devices/" + path);
        EXPECT_TRUE(QDir().mkpath(dir));
        m.Write(dir + "/idVendor", vendor + "\n");
        m.Write(dir + "/idProduct", product + "\n");
        if (!name.isEmpty()) {
            m.Write(dir + "/product", name + "\n");
        }
        if (!serial.isEmpty()) {
            m.Write(dir + "/serial", serial + "\n");
        }
        return dir;
    }
    // A tty whose device link points to deviceDir (made as needed).
    void AddTtyAt(const QString& name, const QString& deviceDir) {
        m.AddTty(name, false);
        EXPECT_TRUE(QDir().mkpath(deviceDir));
        m.Link(deviceDir, m.Sys() + "/" + name + "/device");
    }
    const PortEntry& Entry(const std::vector<PortEntry>& entries, int number) {
        for (const PortEntry& entry : entries) {
            if (entry.number == number) {
                return entry;
            }
        }
        ADD_FAILURE() << "no COM" << number;
        return entries.front();
    }

    FakeMachine m;
};

TEST_F(PortDescriptionTest, EachEntryNamesItsDeviceAndUsbDevicesTheirByIdLink) {
    const QString ftdi = AddUsbDevice("usb1/1-1", "0403", "6001", "FT232R USB UART", "A50285BI");
    AddTtyAt("ttyUSB0", ftdi + "/1-1:1.0/ttyUSB0");
    m.Link("../../ttyUSB0", m.Dev() + "/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    const QString nameless = AddUsbDevice("usb1/1-2", "1a86", "7523", "", "");
    AddTtyAt("ttyUSB1", nameless + "/1-2:1.0/ttyUSB1");
    const QString acm = AddUsbDevice("usb2/2-1", "2e8a", "000a", "Pico", "E6614C311B");
    AddTtyAt("ttyACM0", acm + "/2-1:1.0");
    AddTtyAt("ttyS0", m.Path("devices/pnp0/00:05"));
    ASSERT_TRUE(QDir().mkpath(m.Path("drivers/serial")));
    m.Link(m.Path("drivers/serial"), m.Path("devices/pnp0/00:05/driver"));
    m.Write(m.Sys() + "/ttyS0/type", "4\n");
    // A newer kernel's UART: its port and controller on the serial-base bus in between.
    AddTtyAt("ttyS1", m.Path("devices/pnp0/00:06/00:06:0/00:06:0.0"));
    for (const char* driver :
         {"bus/serial-base/drivers/port", "bus/serial-base/drivers/ctrl", "drivers/serial8250"}) {
        ASSERT_TRUE(QDir().mkpath(m.Path(driver)));
    }
    m.Link(m.Path("bus/serial-base/drivers/port"),
           m.Path("devices/pnp0/00:06/00:06:0/00:06:0.0/driver"));
    m.Link(m.Path("bus/serial-base/drivers/ctrl"), m.Path("devices/pnp0/00:06/00:06:0/driver"));
    m.Link(m.Path("drivers/serial8250"), m.Path("devices/pnp0/00:06/driver"));
    m.Write(m.Sys() + "/ttyS1/type", "4\n");
    m.AddTty("ttyAMA0");  // a device that says nothing of itself
    m.Write(m.DevNode("pts7"), "");
    m.Link(m.DevNode("pts7"), m.Map() + "/COM150");
    m.Link("rfc2217://lab-pi:3333", m.Map() + "/COM120");

    const std::vector<PortEntry> entries = m.Directory().Entries();
    struct Case {
        int number;
        const char* label;
        const char* shortLabel;
        QString byId;
    };
    const Case cases[] = {
        {33, "COM33 \u2014 FT232R USB UART (A50285BI)", "COM33 \u2014 FT232R USB UART",
         m.Dev() + "/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"},
        {34, "COM34 \u2014 1a86:7523", "COM34 \u2014 1a86:7523", ""},
        {65, "COM65 \u2014 Pico (E6614C311B)", "COM65 \u2014 Pico", ""},
        {1, "COM1 \u2014 serial", "COM1 \u2014 serial", ""},
        {2, "COM2 \u2014 serial8250", "COM2 \u2014 serial8250", ""},
        {97, "COM97", "COM97", ""},
        {150, "COM150 \u2014 pts7", "COM150 \u2014 pts7", ""},
        {120, "COM120 \u2014 rfc2217://lab-pi:3333", "COM120 \u2014 rfc2217://lab-pi:3333", ""},
    };
    for (const Case& c : cases) {
        const PortEntry& entry = Entry(entries, c.number);
        EXPECT_EQ(entry.Label(), QString::fromUtf8(c.label)) << c.number;
        EXPECT_EQ(entry.ShortLabel(), QString::fromUtf8(c.shortLabel)) << c.number;
        EXPECT_EQ(entry.byIdPath, c.byId) << c.number;
    }
}

TEST_F(PortDescriptionTest, ThePseudoTerminalsNumberIsNamedWithItsFolder) {
    ASSERT_TRUE(QDir().mkpath(m.Dev() + "/pts"));
    m.Write(m.Dev() + "/pts/3", "");
    m.Link(m.Dev() + "/pts/3", m.Map() + "/COM200");
    EXPECT_EQ(m.Directory().Entries().front().Label(), QString::fromUtf8("COM200 \u2014 pts/3"));
}

// What action writes to standard error.
QString CapturedStderr(const std::function<void()>& action) {
    // EXPECT again, since this function returns a value. The action must come back normally, or
    // descriptor 2 stays on the file.
    QTemporaryDir dir;
    QFile file(dir.filePath("stderr"));
    EXPECT_TRUE(file.open(QIODevice::ReadWrite));
    // Flushed before the switch so that earlier buffered text doesn't land in the file, and again
    // after the action so that its own text does, before the descriptor goes back.
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(file.handle(), STDERR_FILENO);
    action();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    // The duplicated descriptor shares its file offset with this one, so after the action the
    // position is behind the text written.
    file.seek(0);
    return QString::fromUtf8(file.readAll());
}

TEST_F(PortDirectoryTest, UrlPinsAreNetworkPortsListedWithTheirUrl) {
    // No name is looked up while listing: an unknown host is listed all the same.
    m.Link("rfc2217://lab-pi:3333", m.Map() + "/COM120");
    m.Link("tcp://no-such-host.invalid:2000", m.Map() + "/COM121");
    m.Link("rfc2217://[::1]:3333", m.Map() + "/COM1");  // displaces ttyS0 as a device pin does
    // The pin takes number 1 from ttyS0. The open range is filled up to 101 by ttyS32, so ttyS0
    // goes to 102, still ahead of the pins at 120 and 121.
    Expected expected = Automatic();
    expected.erase(expected.begin());
    expected.insert(expected.begin(), {1, "rfc2217://[::1]:3333"});
    expected.push_back({102, m.DevNode("ttyS0")});
    expected.push_back({120, "rfc2217://lab-pi:3333"});
    expected.push_back({121, "tcp://no-such-host.invalid:2000"});
    ExpectEntries(m.Directory(), expected);
}

TEST_F(PortDirectoryTest, MalformedUrlPinsAreSkippedWithOneLineOnStandardError) {
    m.Link("rfc2217://lab pi:3333", m.Map() + "/COM120");
    m.Link("ssh://lab-pi:22", m.Map() + "/COM121");
    m.Link("tcp://lab-pi:99999", m.Map() + "/COM122");
    // The bad pins must leave the automatic list untouched. Three lines are expected although
    // ExpectEntries also asks for twelve device paths, and the second run uses a new
    // PortDirectory, so what was already reported must outlive the object.
    const QString first = CapturedStderr([&] { ExpectEntries(m.Directory(), Automatic()); });
    const QStringList lines = first.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << first.toStdString();
    EXPECT_TRUE(lines[0].contains(m.Map() + "/COM120 -> rfc2217://lab pi:3333 skipped: 'lab pi'"))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains("COM121 -> ssh://lab-pi:22 skipped: unknown scheme 'ssh'"))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains("COM122 -> tcp://lab-pi:99999 skipped: port '99999'"))
        << lines[2].toStdString();
    // The dialog reads the list each time it opens: the lines are not repeated.
    EXPECT_EQ(CapturedStderr([&] { ExpectEntries(m.Directory(), Automatic()); }), QString());
}

TEST_F(PortDirectoryTest, MissingOrUnreadableFoldersAreSkipped) {
    ExpectEntries(PortDirectory(m.Sys(), m.Dev(), m.Path("no/such/map")), Automatic());
    m.Write(m.Path("file-not-folder"), "x");
    ExpectEntries(PortDirectory(m.Sys(), m.Dev(), m.Path("file-not-folder")), Automatic());
    // Without the sysfs folder no automatic device is found, and the map folder holds no pins, so
    // the list is empty rather than an error.
    ExpectEntries(PortDirectory(m.Path("no/such/sys"), m.Dev(), m.Map()), {});
}

// 0 stands for "not a port name", which is free for that use because valid numbers run from 1 to
// 255. The case with a line break catches a pattern that ends in $, which also matches before a
// final newline.
TEST(PortDirectoryNames, PortNamesParseOnlyInRange) {
    const std::pair<const char*, int> cases[] = {
        {"COM1", 1}, {"COM12", 12}, {"COM255", 255}, {"COM256", 0}, {"COM0", 0},  {"COM01", 0},
        {"COM", 0},  {"com3", 0},   {"COM3 ", 0},    {"XCOM3", 0},  {"COM3\n", 0}};
    for (const auto& [name, number] : cases) {
        EXPECT_EQ(PortDirectory::ParsePortName(name), number) << name;
    }
    EXPECT_EQ(PortDirectory::PortName(42), QStringLiteral("COM42"));
}

TEST(PortDirectoryNames, MapFolderFollowsXdgConfigHome) {
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    // qgetenv gives an empty array both for an unset and for an empty variable, so this flag is
    // needed to restore the right one.
    const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const QString fallback = QDir::homePath() + "/.config/veltrix-terminal/ports";
    const std::pair<const char*, QString> cases[] = {
        {"/tmp/cfg", "/tmp/cfg/veltrix-terminal/ports"},
        {"", fallback},
        {"relative/cfg", fallback},  // invalid by the base-directory rules
    };
    for (const auto& [value, expected] : cases) {
        qputenv("XDG_CONFIG_HOME", value);
        EXPECT_EQ(PortDirectory::DefaultMapDir(), expected) << value;
    }
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(PortDirectory::DefaultMapDir(), fallback);
    if (wasSet) {
        qputenv("XDG_CONFIG_HOME", saved);
    }
}

TEST(PortDirectoryPins, PinReplacesAndUnpinRemovesOnlyItsOwnLink) {
    QTemporaryDir root;
    const QString map = root.path() + "/a/b/ports";  // created on demand
    ASSERT_TRUE(PortDirectory::Pin(map, 200, "/dev/pts/90"));
    EXPECT_EQ(QFile::symLinkTarget(map + "/COM200"), "/dev/pts/90");
    ASSERT_TRUE(PortDirectory::Pin(map, 200, "/dev/pts/91"));  // a newer simulator took over
    EXPECT_EQ(QFile::symLinkTarget(map + "/COM200"), "/dev/pts/91");
    // The older owner no longer matches the link's target, so its clean-up must leave the newer
    // owner's pin alone.
    EXPECT_FALSE(PortDirectory::Unpin(map, 200, "/dev/pts/90"));
    EXPECT_TRUE(QFileInfo(map + "/COM200").isSymLink());
    EXPECT_TRUE(PortDirectory::Unpin(map, 200, "/dev/pts/91"));
    EXPECT_FALSE(QFileInfo(map + "/COM200").isSymLink());
    // QDir::System makes the listing include dangling links and Hidden any dot files, so an empty
    // result shows that replacing and removing left nothing behind.
    EXPECT_EQ(
        QDir(map).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList());
    QString error;
    EXPECT_FALSE(PortDirectory::Pin(map, 0, "/dev/pts/91", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(PortDirectory::Pin(map, 256, "/dev/pts/91"));
}

TEST(PortDirectoryPins, PinIfFreeNeverReplacesWhatHoldsTheName) {
    QTemporaryDir root;
    const QString map = root.path() + "/ports";  // created on demand
    const PtyPair alive;                         // another simulator's pseudo-terminal
    const PtyPair mine;
    QString detail;
    ASSERT_EQ(PortDirectory::PinIfFree(map, 200, alive.SlavePath(), &detail),
              PortDirectory::NewPin::Made);
    EXPECT_EQ(QFile::symLinkTarget(map + "/COM200"), alive.SlavePath());
    // A second simulator, a user's pin, a dangling link that is no pseudo-terminal's (an
    // unplugged adapter), a plain file: each keeps the name.
    ASSERT_TRUE(QFile::link("/dev/ttyS0", map + "/COM201"));
    ASSERT_TRUE(QFile::link(map + "/nowhere", map + "/COM202"));
    QFile file(map + "/COM203");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QFile::link("/dev/serial/by-id/usb-gone-if00-port0", map + "/COM204"));
    ASSERT_TRUE(QFile::link("/dev/pts/x1", map + "/COM205"));
    const std::pair<int, QString> taken[] = {{200, alive.SlavePath()},
                                             {201, "/dev/ttyS0"},
                                             {202, map + "/nowhere"},
                                             {203, ""},
                                             {204, "/dev/serial/by-id/usb-gone-if00-port0"},
                                             {205, "/dev/pts/x1"}};
    for (const auto& [number, target] : taken) {
        const QString link = map + PortDirectory::PortName(number).prepend('/');
        detail.clear();
        EXPECT_EQ(PortDirectory::PinIfFree(map, number, mine.SlavePath(), &detail),
                  PortDirectory::NewPin::Taken)
            << number;
        EXPECT_EQ(detail, link);
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), target) << number;
    }
    EXPECT_EQ(PortDirectory::PinIfFree(map, 0, mine.SlavePath(), &detail),
              PortDirectory::NewPin::Failed);
    EXPECT_FALSE(detail.isEmpty());
    EXPECT_EQ(PortDirectory::PinIfFree("/proc/no-such-place/ports", 12, mine.SlavePath()),
              PortDirectory::NewPin::Failed);
}

// A simulator killed by SIGKILL leaves its pin to a pseudo-terminal that is gone: nobody's. The
// next one's pseudo-terminal may come under another number or the same one (the kernel reuses
// it). A number that no pseudo-terminal of this machine has stands for a gone one: a real one
// that went away may be taken by any other program meanwhile.
TEST(PortDirectoryPins, PinIfFreeReplacesAPinToAPseudoTerminalThatIsGone) {
    const PtyPair mine;
    const QString gone = "/dev/pts/999999";
    ASSERT_FALSE(QFileInfo::exists(gone));
    for (const QString& left : {gone, mine.SlavePath()}) {
        QTemporaryDir root;
        const QString map = root.path() + "/ports";
        ASSERT_TRUE(PortDirectory::Pin(map, 200, left));
        QString detail;
        EXPECT_EQ(PortDirectory::PinIfFree(map, 200, mine.SlavePath(), &detail),
                  PortDirectory::NewPin::Replaced)
            << left.toStdString();
        EXPECT_EQ(detail, left);
        EXPECT_EQ(QFile::symLinkTarget(map + "/COM200"), mine.SlavePath());
        // Taken over, it is a live pin like any other; no temporary link is left beside it.
        EXPECT_EQ(PortDirectory::PinIfFree(map, 200, "/dev/pts/999998", &detail),
                  PortDirectory::NewPin::Taken);
        EXPECT_EQ(QDir(map).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                      QDir::NoDotAndDotDot),
                  QStringList{"COM200"});
    }
}

// Two simulators started together over the same pin left behind: one takes it over, the other
// finds the winner's live pin and keeps off it.
TEST(PortDirectoryPins, OfTwoTakingOverTheSamePinLeftBehindOneWins) {
    QTemporaryDir root;
    const QString map = root.path() + "/ports";
    const PtyPair first;
    const PtyPair second;
    for (int round = 0; round < 2000; ++round) {
        ASSERT_TRUE(PortDirectory::Pin(map, 200, "/dev/pts/999999"));
        PortDirectory::NewPin results[2];
        std::thread other(
            [&] { results[1] = PortDirectory::PinIfFree(map, 200, second.SlavePath()); });
        results[0] = PortDirectory::PinIfFree(map, 200, first.SlavePath());
        other.join();
        using P = PortDirectory::NewPin;
        ASSERT_TRUE((results[0] == P::Replaced && results[1] == P::Taken) ||
                    (results[0] == P::Taken && results[1] == P::Replaced))
            << "round " << round << ": " << int(results[0]) << ", " << int(results[1]);
        EXPECT_EQ(QFile::symLinkTarget(map + "/COM200"),
                  (results[0] == P::Replaced ? first : second).SlavePath());
    }
}

TEST(EnumeratePorts, AppendsTheDirectorysNamesInNumberOrder) {
    TempPortMap map;
    PtyPair first;
    PtyPair second;
    map.Pin(150, first.SlavePath());
    map.Pin(12, second.SlavePath());
    map.Pin(13, map.MapDir() + "/dangling");

    // The default directory may also list real devices of the computer, so the test compares with
    // what it reads here instead of a fixed list.
    QStringList machine;
    for (const PortEntry& entry : PortDirectory().Entries()) {
        machine.append(entry.name);
    }
    ASSERT_TRUE(machine.contains("COM12"));
    ASSERT_TRUE(machine.contains("COM150"));
    EXPECT_FALSE(machine.contains("COM13"));
    EXPECT_LT(machine.indexOf("COM12"), machine.indexOf("COM150"));
    EXPECT_EQ(PortDirectory().DevicePath(150), first.SlavePath());

    CComPort port;
    // An entry already in the list must stay in front, and it counts in the returned number: 1
    // plus the ports.
    QStringList list{"kept"};
    EXPECT_EQ(port.EnumeratePorts(list), 1 + machine.size());
    EXPECT_EQ(list, QStringList{"kept"} + machine);
}

}  // namespace
