#include "PtyFlood.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "support/PtyPair.h"

PtyFlood::PtyFlood(PtyPair& pty, uint64_t hangUpAfter)
    : m_pty(pty), m_thread([this, hangUpAfter] { Run(hangUpAfter); }) {}

PtyFlood::~PtyFlood() {
    Stop();
}

void PtyFlood::Stop() {
    m_bStop = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void PtyFlood::Run(uint64_t hangUpAfter) {
    // Whole counters per chunk, so that a chunk is the stream from a multiple of 4 on.
    std::vector<uint32_t> chunk(16 * 1024);
    const size_t chunkBytes = chunk.size() * sizeof(uint32_t);
    uint32_t counter = 0;
    size_t sent = chunkBytes;  // of the current chunk
    uint64_t total = 0;
    const int master = m_pty.Master();
    while (!m_bStop.load()) {
        if (hangUpAfter != kNoHangUp && total >= hangUpAfter) {
            // Done before the line goes: whoever sees the hang-up finds the writer finished.
            m_bDone = true;
            m_pty.CloseMaster();
            break;
        }
        if (sent == chunkBytes) {
            for (uint32_t& word : chunk) {
                word = counter++;  // little-endian: the low byte first, as SequenceByte has it
            }
            sent = 0;
        }
        size_t count = chunkBytes - sent;
        if (hangUpAfter != kNoHangUp) {
            count = std::min<uint64_t>(count, hangUpAfter - total);
        }
        const ssize_t n =
            ::write(master, reinterpret_cast<const char*>(chunk.data()) + sent, count);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            total += static_cast<uint64_t>(n);
            m_written = total;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            break;
        }
        // The line is full: wait for room, looking at the stop flag now and then.
        pollfd fd{master, POLLOUT, 0};
        ::poll(&fd, 1, 20);
    }
    m_bDone = true;
}
