#include "PortDescription.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The USB device sits a few levels above the tty's device folder (the usb-serial port, then the
// interface); a folder with idVendor is the device itself.
constexpr int kLevelsToUsbDevice = 4;

QString ReadAttribute(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // An attribute is one short line; a bound keeps a strange file from costing anything.
    return QString::fromUtf8(file.read(256)).trimmed();
}

QString FindUsbDevice(const QString& deviceDir) {
    QDir dir(deviceDir);
    for (int level = 0; level <= kLevelsToUsbDevice; ++level) {
        if (QFileInfo::exists(dir.filePath(QStringLiteral("idVendor")))) {
            return dir.path();
        }
        if (!dir.cdUp()) {
            break;
        }
    }
    return {};
}

PortDescription DescribeUsb(const QString& usbDevice) {
    const QString product = ReadAttribute(usbDevice + QStringLiteral("/product"));
    const QString serial = ReadAttribute(usbDevice + QStringLiteral("/serial"));
    PortDescription description;
    description.shortText = product.isEmpty()
                                ? ReadAttribute(usbDevice + QStringLiteral("/idVendor")) +
                                      QLatin1Char(':') +
                                      ReadAttribute(usbDevice + QStringLiteral("/idProduct"))
                                : product;
    description.text = serial.isEmpty()
                           ? description.shortText
                           : QStringLiteral("%1 (%2)").arg(description.shortText, serial);
    return description;
}

// A UART's driver. Newer kernels put the port and its controller on a bus of their own
// (serial-base, drivers "port" and "ctrl") between the tty and the device: those say nothing, so
// the first driver above them names the UART ("serial8250", "serial", "pl011").
QString UartDriver(const QString& deviceDir) {
    QDir dir(deviceDir);
    for (int level = 0; level <= kLevelsToUsbDevice; ++level) {
        const QString driver = QFileInfo(dir.filePath(QStringLiteral("driver"))).symLinkTarget();
        if (!driver.isEmpty() && !driver.contains(QStringLiteral("/bus/serial-base/"))) {
            return QFileInfo(driver).fileName();
        }
        if (!dir.cdUp()) {
            break;
        }
    }
    return {};
}

QString FindByIdLink(const QString& devDir, const QString& ttyName) {
    const QString node = QFileInfo(devDir + QLatin1Char('/') + ttyName).canonicalFilePath();
    if (node.isEmpty()) {
        return {};
    }
    const QDir byId(devDir + QStringLiteral("/serial/by-id"));
    for (const QFileInfo& link :
         byId.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        if (link.isSymLink() && link.canonicalFilePath() == node) {
            return link.filePath();
        }
    }
    return {};
}

}  // namespace

PortDescription PortDescription::Read(const QString& sysClassTty, const QString& devDir,
                                      const QString& ttyName) {
    const QString deviceLink = sysClassTty + QLatin1Char('/') + ttyName + QStringLiteral("/device");
    const QString deviceDir = QFileInfo(deviceLink).canonicalFilePath();
    if (deviceDir.isEmpty()) {
        return {};
    }
    PortDescription description;
    const QString usbDevice = FindUsbDevice(deviceDir);
    if (!usbDevice.isEmpty()) {
        description = DescribeUsb(usbDevice);
    } else {
        const QString driver = UartDriver(deviceDir);
        description.text = driver;
        description.shortText = driver;
    }
    description.byIdPath = FindByIdLink(devDir, ttyName);
    return description;
}
