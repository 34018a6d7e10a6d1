/*
 * Records, while a port is connected, what identifies its device, and later turns that back into a
 * path to open. Of settles one kind and one string; FindBack looks at the file system anew on
 * every call, so a link that moved meanwhile is followed to its present target.
 */
#include "PortReturn.h"

#include <QDir>
#include <QFileInfo>

#include "NetworkAddress.h"

PortReturn PortReturn::Of(const PortDirectory& directory, int number) {
    PortReturn result;
    result.m_nPort = number;
    result.m_directory = directory;
    const std::optional<PortEntry> entry = directory.Entry(number);
    // Without an entry the kind stays Nothing and the label empty, so FindBack returns an empty
    // string.
    if (!entry) {
        return result;
    }
    result.m_label = entry->ShortLabel();
    // The order decides: a URL counts as Network even when pinned, and a pinned USB adapter
    // follows its pin, not its by-id link.
    if (IsUrlTarget(entry->device)) {
        result.m_kind = Kind::Network;
        result.m_what = entry->device;
    } else if (entry->pinned) {
        result.m_kind = Kind::Pin;
        result.m_what = entry->device;
    } else if (!entry->byIdPath.isEmpty()) {
        result.m_kind = Kind::UsbIdentity;
        result.m_what = QFileInfo(entry->byIdPath).fileName();
    } else {
        result.m_kind = Kind::Path;
        result.m_what = entry->device;
    }
    return result;
}

QString PortReturn::FindBack() const {
    switch (m_kind) {
        case Kind::Network:
            return m_what;
        case Kind::Pin:
            return PinTarget();
        case Kind::UsbIdentity:
            // The kernel's udev rules make the link when the device is back; it leads to
            // whichever node the device has now.
            return QFileInfo(m_directory.DevDir() + QStringLiteral("/serial/by-id/") + m_what)
                .canonicalFilePath();
        case Kind::Path:
            return QFileInfo::exists(m_what) ? m_what : QString();
        case Kind::Nothing:
            break;
    }
    return {};
}

QString PortReturn::LabelOf(const QString& device) const {
    if (m_kind != Kind::Pin) {
        return m_label;
    }
    return PortDirectory::PortName(m_nPort) + QStringLiteral(" \u2014 ") +
           PortDirectory::PinnedPathName(device);
}

QString PortReturn::PinTarget() const {
    const QFileInfo pin(m_directory.MapDir() + QLatin1Char('/') + PortDirectory::PortName(m_nPort));
    // exists() follows the link, so a dangling pin fails here although isSymLink() holds.
    if (!pin.isSymLink() || !pin.exists()) {
        return {};  // no pin, or one that leads nowhere yet
    }
    const QString target = pin.symLinkTarget();
    return IsUrlTarget(target) ? QString() : target;
}
