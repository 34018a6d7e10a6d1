#include "PortDirectory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include "NetworkAddress.h"
#include "PortDescription.h"
#include "platform/SettingsFile.h"

namespace {

// Three blocks of 32 numbers: ttyS0 ... 31 get 1 ... 32, ttyUSB0 ... 31 get 33 ... 64 and ttyACM0
// ... 31 get 65 ... 96. Changing the size means moving the first ports too, or the blocks overlap.
constexpr int kFixedRangeSize = 32;
constexpr int kUsbFirstPort = 33;
constexpr int kAcmFirstPort = 65;

// readlink(2) without resolving further: a pin shows the name the user linked (a by-id name
// says more than /dev/ttyUSB3).
QString ReadLink(const QString& path) {
    QByteArray buffer(4096, '\0');
    const QByteArray native = QFile::encodeName(path);
    ssize_t length = ::readlink(native.constData(), buffer.data(), buffer.size());
    // readlink neither ends the text with a NUL nor reports truncation, so a result that fills the
    // buffer may be cut off and is refused. A path that is no link also gives an empty string.
    if (length <= 0 || length >= buffer.size()) {
        return {};
    }
    return QFile::decodeName(buffer.left(static_cast<int>(length)));
}

// The pseudo-terminal that link points to when that pin was left behind: the pseudo-terminal is
// gone, or it is device, which the caller has just opened (the kernel reuses the number of a
// pseudo-terminal that went away). Empty for any other link, and for anything that is no link;
// a pseudo-terminal that exists and is not device belongs to someone now.
QString LeftBehindPseudoTerminal(const QString& link, const QString& device) {
    static const QRegularExpression pts(QStringLiteral("^/dev/pts/[0-9]+$"));
    const QString target = ReadLink(link);
    if (!pts.match(target).hasMatch()) {
        return {};
    }
    if (target == device) {
        return target;
    }
    struct stat status {};
    if (::lstat(QFile::encodeName(target).constData(), &status) == 0 || errno != ENOENT) {
        return {};
    }
    return target;
}

// "ttyUSB12" -> ("ttyUSB", 12); a name without a trailing number gives -1.
std::pair<QString, int> SplitTtyName(const QString& name) {
    int digits = 0;
    while (digits < name.size() && name[name.size() - 1 - digits].isDigit()) {
        ++digits;
    }
    // The limit of six digits keeps toInt within range; a longer number makes the whole name the
    // prefix, with -1.
    if (digits == 0 || digits > 6) {
        return {name, -1};
    }
    return {name.left(name.size() - digits), name.right(digits).toInt()};
}

bool IsVirtualConsole(const QString& name) {
    // Matches "tty", "tty0" and "tty63", but not "ttyS0", where a letter follows.
    static const QRegularExpression vt(QStringLiteral("^tty[0-9]*$"));
    return name == QLatin1String("console") || name == QLatin1String("ptmx") ||
           vt.match(name).hasMatch();
}

// One line on standard error per malformed link and target, however often the list is read (the
// settings dialog reads it each time it opens).
void ReportSkippedLink(const QString& linkPath, const QString& target, const QString& why) {
    static std::mutex mutex;
    static std::set<QString> reported;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Testing and recording are one step under the lock, so two threads that meet the same
        // link print one line between them. The target is part of the key: a link changed to
        // another malformed target is reported again.
        if (!reported.insert(linkPath + QLatin1Char('\n') + target).second) {
            return;
        }
    }
    std::fprintf(stderr, "%s: port link %s -> %s skipped: %s\n", program_invocation_short_name,
                 qPrintable(linkPath), qPrintable(target), qPrintable(why));
}

// The lowest number not in taken, from the given one up to kLastPort, or 0 when all are used.
int FirstFree(const std::map<int, PortEntry>& taken, int from) {
    for (int n = from; n <= PortDirectory::kLastPort; ++n) {
        if (taken.find(n) == taken.end()) {
            return n;
        }
    }
    return 0;
}

PortEntry PinnedEntry(int number, const QString& name, const QString& target,
                      const QString& description) {
    return {number, name, target, description, description, {}, true};
}

}  // namespace

QString PortDirectory::PinnedPathName(const QString& target) {
    const QFileInfo info(target);
    bool numeric = false;
    info.fileName().toInt(&numeric);
    return numeric ? info.dir().dirName() + QLatin1Char('/') + info.fileName() : info.fileName();
}

PortDirectory::PortDirectory()
    : PortDirectory(QStringLiteral("/sys/class/tty"), QStringLiteral("/dev"), DefaultMapDir()) {}

PortDirectory::PortDirectory(QString sysClassTty, QString devDir, QString mapDir)
    : m_sysClassTty(std::move(sysClassTty)),
      m_devDir(std::move(devDir)),
      m_mapDir(std::move(mapDir)) {}

QString PortDirectory::DefaultMapDir() {
    return platform::ConfigDir() + QStringLiteral("/ports");
}

QString PortDirectory::PortName(int number) {
    return QStringLiteral("COM%1").arg(number);
}

int PortDirectory::ParsePortName(const QString& name) {
    // Without leading zeros each port has a single spelling: "COM7" is accepted, "COM07" and
    // "com7" are not. \z also refuses a name ending in a newline, which $ would let through.
    static const QRegularExpression pattern(QStringLiteral("^COM([1-9][0-9]{0,2})\\z"));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch()) {
        return 0;
    }
    const int number = match.captured(1).toInt();
    return number >= kFirstPort && number <= kLastPort ? number : 0;
}

bool PortDirectory::UartPresent(const QString& ttyDir) const {
    // Every 8250 driver registers all its ttyS lines, wired or not; an absent UART has type 0
    // (PORT_UNKNOWN). Reading sysfs avoids opening the port, which would raise DTR on a present
    // one. A driver without the attribute has a real device behind each line.
    if (!QFileInfo::exists(ttyDir + QStringLiteral("/device"))) {
        return false;
    }
    QFile type(ttyDir + QStringLiteral("/type"));
    if (!type.exists()) {
        return true;
    }
    if (!type.open(QIODevice::ReadOnly)) {
        return false;
    }
    // sysfs ends the value with a newline, hence trimmed(). "4" means present; "0" or text that is
    // no number means absent.
    bool ok = false;
    const int value = type.readAll().trimmed().toInt(&ok);
    return ok && value != 0;
}

std::vector<PortDirectory::Found> PortDirectory::ScanDevices() const {
    std::vector<Found> found;
    const QStringList names =
        QDir(m_sysClassTty).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (IsVirtualConsole(name)) {
            continue;
        }
        const QString ttyDir = m_sysClassTty + QLatin1Char('/') + name;
        const QString device = m_devDir + QLatin1Char('/') + name;
        // sysfs may list a tty that has no node in the device folder; there would be nothing to
        // open.
        if (!QFileInfo::exists(device)) {
            continue;
        }
        // ttyUSB3 becomes 33 + 3 = 36. A ttyUSB40, or a prefix without a block such as ttyAMA,
        // keeps number 0 and is placed later by Entries.
        const auto [prefix, index] = SplitTtyName(name);
        int number = 0;
        if (prefix == QLatin1String("ttyS") && index >= 0 && index < kFixedRangeSize) {
            if (!UartPresent(ttyDir)) {
                continue;
            }
            number = index + 1;
        } else {
            // Without a device behind it a tty is virtual (a console, a pseudo-terminal's
            // multiplexer), not a serial port.
            if (!QFileInfo::exists(ttyDir + QStringLiteral("/device"))) {
                continue;
            }
            if (prefix == QLatin1String("ttyUSB") && index >= 0 && index < kFixedRangeSize) {
                number = kUsbFirstPort + index;
            } else if (prefix == QLatin1String("ttyACM") && index >= 0 && index < kFixedRangeSize) {
                number = kAcmFirstPort + index;
            }
        }
        found.push_back({name, device, number});
    }
    // Devices of the open range get their numbers in name order, with "ttyAMA2" before
    // "ttyAMA10".
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        const auto sa = SplitTtyName(a.name);
        const auto sb = SplitTtyName(b.name);
        if (sa.first != sb.first) {
            return sa.first < sb.first;
        }
        return sa.second < sb.second;
    });
    return found;
}

std::vector<PortEntry> PortDirectory::Entries() const {
    std::map<int, PortEntry> taken;
    std::set<QString> pinnedDevices;  // canonical paths

    const QStringList links =
        QDir(m_mapDir).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : links) {
        const int number = ParsePortName(name);
        if (number == 0) {
            continue;
        }
        const QString linkPath = m_mapDir + QLatin1Char('/') + name;
        const QFileInfo info(linkPath);
        if (!info.isSymLink()) {
            continue;
        }
        QString target = ReadLink(linkPath);
        // A network port: listed as it is written, without a look at the network.
        if (IsUrlTarget(target)) {
            QString why;
            if (ParseNetworkAddress(target, &why)) {
                taken[number] = PinnedEntry(number, name, target, target);
            } else {
                ReportSkippedLink(linkPath, target, why);
            }
            continue;
        }
        const QString canonical = info.canonicalFilePath();  // empty when dangling
        if (canonical.isEmpty() || target.isEmpty()) {
            continue;
        }
        if (QDir::isRelativePath(target)) {
            target = QDir::cleanPath(m_mapDir + QLatin1Char('/') + target);
        }
        taken[number] = PinnedEntry(number, name, target, PinnedPathName(target));
        pinnedDevices.insert(canonical);
    }

    const std::vector<Found> devices = ScanDevices();
    std::vector<const Found*> unnumbered;
    std::vector<const Found*> displaced;
    for (const Found& device : devices) {
        const QString canonical = QFileInfo(device.device).canonicalFilePath();
        if (pinnedDevices.count(canonical.isEmpty() ? device.device : canonical) != 0) {
            continue;
        }
        if (device.number == 0) {
            unnumbered.push_back(&device);
        } else if (taken.count(device.number) != 0) {
            displaced.push_back(&device);
        } else {
            taken[device.number] = DeviceEntry(device, device.number);
        }
    }
    // The open range first, then the devices that pins displaced, so that a pin moves only the
    // device whose number it took.
    for (const auto* list : {&unnumbered, &displaced}) {
        for (const Found* device : *list) {
            const int number = FirstFree(taken, kFirstOtherPort);
            if (number == 0) {
                break;
            }
            taken[number] = DeviceEntry(*device, number);
        }
    }

    std::vector<PortEntry> entries;
    entries.reserve(taken.size());
    for (auto& [number, entry] : taken) {
        entries.push_back(std::move(entry));
    }
    return entries;
}

PortEntry PortDirectory::DeviceEntry(const Found& device, int number) const {
    PortEntry entry{number, PortName(number), device.device, {}, {}, {}, false};
    const PortDescription description = PortDescription::Read(m_sysClassTty, m_devDir, device.name);
    entry.description = description.text;
    entry.shortDescription = description.shortText;
    entry.byIdPath = description.byIdPath;
    return entry;
}

std::optional<PortEntry> PortDirectory::Entry(int number) const {
    for (PortEntry& entry : Entries()) {
        if (entry.number == number) {
            return std::move(entry);
        }
    }
    return std::nullopt;
}

QString PortDirectory::DevicePath(int number) const {
    const std::optional<PortEntry> entry = Entry(number);
    return entry ? entry->device : QString();
}

// Makes the link under a temporary name and renames it over the final one. rename replaces in one
// step, so a reader finds either the old pin or the new one, never a gap. An existing pin of that
// number is overwritten; whether device exists is not checked.
bool PortDirectory::Pin(const QString& mapDir, int number, const QString& device, QString* error) {
    auto fail = [error](const QString& text) {
        if (error != nullptr) {
            *error = text + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        }
        return false;
    };
    if (number < kFirstPort || number > kLastPort) {
        // No system call has failed here, so errno is set by hand for fail to put into words.
        errno = EINVAL;
        return fail(QStringLiteral("port number %1").arg(number));
    }
    if (!QDir().mkpath(mapDir)) {
        return fail(QStringLiteral("cannot create %1").arg(mapDir));
    }
    const QString link = mapDir + QLatin1Char('/') + PortName(number);
    // The leading dot keeps the name out of the listing in Entries, and the process id keeps two
    // processes from using the same one.
    const QString temporary =
        mapDir + QStringLiteral("/.%1.%2").arg(PortName(number)).arg(getpid());
    // A leftover of the same name from an interrupted run would make symlink fail with EEXIST.
    const QByteArray nativeTemporary = QFile::encodeName(temporary);
    ::unlink(nativeTemporary.constData());
    if (::symlink(QFile::encodeName(device).constData(), nativeTemporary.constData()) != 0) {
        return fail(QStringLiteral("cannot link %1").arg(temporary));
    }
    if (::rename(nativeTemporary.constData(), QFile::encodeName(link).constData()) != 0) {
        // The unlink that cleans up may change errno, but the message must give the reason rename
        // failed.
        const int saved = errno;
        ::unlink(nativeTemporary.constData());
        errno = saved;
        return fail(QStringLiteral("cannot rename to %1").arg(link));
    }
    return true;
}

PortDirectory::NewPin PortDirectory::PinIfFree(const QString& mapDir, int number,
                                               const QString& device, QString* detail) {
    auto fail = [detail](const QString& text) {
        if (detail != nullptr) {
            *detail = text + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        }
        return NewPin::Failed;
    };
    if (number < kFirstPort || number > kLastPort) {
        errno = EINVAL;
        return fail(QStringLiteral("port number %1").arg(number));
    }
    if (!QDir().mkpath(mapDir)) {
        return fail(QStringLiteral("cannot create %1").arg(mapDir));
    }
    const QString link = mapDir + QLatin1Char('/') + PortName(number);
    // symlink() never overwrites: whatever holds the name stays, and two simulators racing for
    // one number cannot both win.
    if (::symlink(QFile::encodeName(device).constData(), QFile::encodeName(link).constData()) ==
        0) {
        return NewPin::Made;
    }
    if (errno != EEXIST) {
        return fail(QStringLiteral("cannot link %1").arg(link));
    }
    if (!LeftBehindPseudoTerminal(link, device).isEmpty()) {
        // Two simulators that find the same pin left behind must not both take it over: under
        // the folder's lock the second one looks again and finds the first one's live pin.
        const int folder =
            ::open(QFile::encodeName(mapDir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0 && ::flock(folder, LOCK_EX) == 0) {
            const QString gone = LeftBehindPseudoTerminal(link, device);
            QString why;
            const bool replaced = !gone.isEmpty() && Pin(mapDir, number, device, &why);
            ::close(folder);
            if (replaced) {
                if (detail != nullptr) {
                    *detail = gone;
                }
                return NewPin::Replaced;
            }
            if (!gone.isEmpty()) {
                if (detail != nullptr) {
                    *detail = why;
                }
                return NewPin::Failed;
            }
        } else if (folder >= 0) {
            ::close(folder);
        }
    }
    if (detail != nullptr) {
        *detail = link;
    }
    return NewPin::Taken;
}

// Removes the link only while its target, as written, equals device, so a number pinned to
// something else in the meantime keeps its new pin. The texts are compared without resolving:
// another path to the same device does not match.
bool PortDirectory::Unpin(const QString& mapDir, int number, const QString& device) {
    const QString link = mapDir + QLatin1Char('/') + PortName(number);
    if (ReadLink(link) != device) {
        return false;
    }
    return ::unlink(QFile::encodeName(link).constData()) == 0;
}
