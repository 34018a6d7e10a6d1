#pragma once
// Waits for a lost port's device to come back, for Line > Reconnect Automatically: the window
// closes the lost port, hands this the PortReturn of it, and opens the port again each time
// DeviceBack says the device is there.
//
// A local device is looked for as soon as anything changes in the folders where it can appear
// (inotify on /dev, /dev/serial/by-id, /dev/pts and the pins' folder, through
// QFileSystemWatcher) and every 200 ms besides, for changes a watch cannot see (a folder that
// did not exist yet). Looking is a few stat calls, so waiting costs next to nothing. A node that
// is there but cannot be opened yet (udev still has it root-only) is tried again every 20 ms for
// a while. A network pin is tried after a pause that grows from 0.5 s to 5 s, as a server that
// restarts takes its time and one that is gone should not be hammered.
//
// Window thread only.

#include <QObject>
#include <QTimer>
#include <optional>

#include "serial/PortReturn.h"

class QFileSystemWatcher;

class PortReconnect : public QObject {
    Q_OBJECT
public:
    explicit PortReconnect(QObject* parent = nullptr);

    void Wait(const PortReturn& lost);
    void Stop();
    bool IsWaiting() const { return m_lost.has_value(); }
    const PortReturn* Lost() const { return m_lost ? &*m_lost : nullptr; }
    // The device DeviceBack named could not be opened: look again, a little later.
    void OpenFailed();

    static constexpr int kPollMs = 200;
    static constexpr int kRetryOpenMs = 20;
    static constexpr int kRetryOpenForMs = 2000;
    static constexpr int kFirstNetworkPauseMs = 500;
    static constexpr int kLastNetworkPauseMs = 5000;

signals:
    // The device to open; once per look that finds it, until Stop or the next Wait.
    void DeviceBack(const QString& device);

private:
    void Look();
    void WatchFolders();

    std::optional<PortReturn> m_lost;
    QTimer m_timer;
    // Made while a local device is waited for, so that a window that never waits holds no
    // inotify descriptor.
    // Stop may come from within its own signal (a look that found the device): it goes later.
    QFileSystemWatcher* m_watcher = nullptr;
    int m_nNetworkPauseMs = kFirstNetworkPauseMs;
    int m_nRetriedForMs = 0;  // how long a node that is there has refused to open
    bool m_bFound = false;    // DeviceBack said; waiting for the window's open
};
