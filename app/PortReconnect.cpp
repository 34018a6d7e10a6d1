#include "PortReconnect.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <algorithm>

PortReconnect::PortReconnect(QObject* parent) : QObject(parent) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &PortReconnect::Look);
}

void PortReconnect::Wait(const PortReturn& lost) {
    m_lost = lost;
    m_nNetworkPauseMs = kFirstNetworkPauseMs;
    m_nRetriedForMs = 0;
    m_bFound = false;
    if (lost.IsNetwork()) {
        m_timer.start(m_nNetworkPauseMs);
        return;
    }
    WatchFolders();
    // The first look from the event loop too: Wait comes from the lost port's own news of its
    // end, and a port must not be opened again from inside it.
    m_timer.start(0);
}

void PortReconnect::Stop() {
    m_lost.reset();
    m_timer.stop();
    m_bFound = false;
    if (m_watcher != nullptr) {
        m_watcher->disconnect(this);
        m_watcher->deleteLater();
        m_watcher = nullptr;
    }
}

void PortReconnect::OpenFailed() {
    if (!m_lost) {
        return;
    }
    m_bFound = false;
    if (m_lost->IsNetwork()) {
        m_nNetworkPauseMs = std::min(m_nNetworkPauseMs * 2, kLastNetworkPauseMs);
        m_timer.start(m_nNetworkPauseMs);
        return;
    }
    // A node that has just appeared is often root-only until udev has set its group: try again
    // soon for a while, then at the pace of waiting.
    m_nRetriedForMs += kRetryOpenMs;
    m_timer.start(m_nRetriedForMs < kRetryOpenForMs ? kRetryOpenMs : kPollMs);
}

void PortReconnect::Look() {
    if (!m_lost || m_bFound) {
        return;
    }
    const QString device = m_lost->FindBack();
    if (device.isEmpty()) {
        m_nRetriedForMs = 0;
        WatchFolders();  // a folder may have appeared (by-id comes with the first USB adapter)
        m_timer.start(kPollMs);
        return;
    }
    m_timer.stop();
    m_bFound = true;
    emit DeviceBack(device);
}

void PortReconnect::WatchFolders() {
    if (m_watcher == nullptr) {
        m_watcher = new QFileSystemWatcher(this);
        // A change in a watched folder: look now, whatever the timer says.
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
            if (m_lost && !m_bFound) {
                Look();
            }
        });
    }
    const QString dev = m_lost->Directory().DevDir();
    for (const QString& folder : {dev, dev + QStringLiteral("/serial/by-id"),
                                  dev + QStringLiteral("/pts"), m_lost->Directory().MapDir()}) {
        if (!m_watcher->directories().contains(folder) && QFileInfo(folder).isDir()) {
            m_watcher->addPath(folder);
        }
    }
}
