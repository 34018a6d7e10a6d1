#pragma once
// The device end of the line, read on a thread of its own while the window's thread runs: every
// read is kept with the time it came, so tests see which transmissions reached the device and
// the gaps between them.

#include <QByteArray>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

class DeviceSide {
public:
    using Clock = std::chrono::steady_clock;
    struct Read {
        Clock::time_point time;
        QByteArray bytes;
    };

    explicit DeviceSide(int masterFd);
    ~DeviceSide();
    DeviceSide(const DeviceSide&) = delete;
    DeviceSide& operator=(const DeviceSide&) = delete;

    QByteArray Bytes() const;
    std::vector<Read> Reads() const;
    // Handles the window's events until count bytes have come or the deadline has passed.
    bool WaitForBytes(qsizetype count,
                      std::chrono::milliseconds deadline = std::chrono::seconds(10)) const;
    // Handles events for a while and returns what came meanwhile: for checking that nothing
    // (more) is sent.
    QByteArray CameDuring(std::chrono::milliseconds span) const;
    // Forgets what has come so far.
    void Clear();

private:
    void ReadLoop(int fd);

    mutable std::mutex m_mutex;
    std::vector<Read> m_reads;
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};
