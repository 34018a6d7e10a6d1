/*
 * A thread reads the master end of the pseudo-terminal and appends what comes, with its time, to
 * m_reads under m_mutex. The test's thread takes copies under the same mutex, so it can look while
 * reading goes on. The waiting methods poll these copies through WaitUntil.
 */
#include "DeviceSide.h"

#include <poll.h>
#include <unistd.h>

#include <QElapsedTimer>

#include "support/QtTestApp.h"

// The thread starts here, so m_thread must stay the last member: the mutex, the list and the stop
// flag are then ready before ReadLoop uses them.
DeviceSide::DeviceSide(int masterFd) : m_thread([this, masterFd] { ReadLoop(masterFd); }) {}

DeviceSide::~DeviceSide() {
    m_bStop = true;
    m_thread.join();
}

void DeviceSide::ReadLoop(int fd) {
    char buffer[8192];
    while (!m_bStop) {
        pollfd p{fd, POLLIN, 0};
        // The 20 ms limit bounds how long the destructor's join waits for an idle line. A timeout
        // (0) and an error (-1) both lead back to the stop flag.
        if (poll(&p, 1, 20) <= 0) {
            continue;
        }
        // The descriptor is not open; polling it again would return at once, without end.
        if (p.revents & POLLNVAL) {
            return;
        }
        if (!(p.revents & POLLIN)) {
            // A hung-up line answers at once without data; look again later, not in a spin.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        const ssize_t got = read(fd, buffer, sizeof buffer);
        // Taken before the lock, so that waiting for the mutex does not falsify the gaps between
        // reads.
        const Clock::time_point now = Clock::now();
        if (got > 0) {
            std::lock_guard lock(m_mutex);
            m_reads.push_back({now, QByteArray(buffer, got)});
        }
    }
}

QByteArray DeviceSide::Bytes() const {
    std::lock_guard lock(m_mutex);
    QByteArray all;
    for (const Read& read : m_reads) {
        all += read.bytes;
    }
    return all;
}

std::vector<DeviceSide::Read> DeviceSide::Reads() const {
    std::lock_guard lock(m_mutex);
    return m_reads;
}

bool DeviceSide::WaitForBytes(qsizetype count, std::chrono::milliseconds deadline) const {
    return testing_support::WaitUntil([&] { return Bytes().size() >= count; }, deadline);
}

QByteArray DeviceSide::CameDuring(std::chrono::milliseconds span) const {
    const qsizetype before = Bytes().size();
    QElapsedTimer timer;
    timer.start();
    // The elapsed time ends the wait; twice the span is just its upper limit. For 300 ms the
    // condition holds at 300, well before 600.
    testing_support::WaitUntil([&] { return timer.elapsed() >= span.count(); }, span * 2);
    return Bytes().mid(before);
}

void DeviceSide::Clear() {
    std::lock_guard lock(m_mutex);
    m_reads.clear();
}
