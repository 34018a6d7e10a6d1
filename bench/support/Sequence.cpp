/*
 * Fills one period of reproducible pseudo-random content and streams it to a descriptor. The
 * constructor does all the generating, so WriteTo only hands out slices of the finished array,
 * starting over at its front after each period. The same seed and content give the same bytes.
 */
#include "Sequence.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace bench {

Sequence::Sequence(Content content, uint32_t seed) : m_bytes(kPeriod) {
    for (std::size_t i = 0; i < kPeriod; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat after short
        // cycles.
        const uint8_t random = static_cast<uint8_t>(seed >> 24);
        switch (content) {
            case Content::RandomBytes:
                m_bytes[i] = random;
                break;
            case Content::TextLines:
                m_bytes[i] = i % 66 == 64   ? '\r'
                             : i % 66 == 65 ? '\n'
                                            : static_cast<uint8_t>(0x20 + random % 95);
                break;
            case Content::TextOnly:
                m_bytes[i] = static_cast<uint8_t>(0x20 + random % 95);
                break;
        }
    }
}

void Sequence::WriteTo(int fd, uint64_t total) const {
    uint64_t sent = 0;
    while (sent < total) {
        // A write must not run past the array's end, so a chunk stops at the period boundary even
        // when more is due.
        const std::size_t chunk = std::min<uint64_t>({total - sent, ContiguousFrom(sent), 65536});
        const ssize_t n = ::write(fd, Data(sent), chunk);
        if (n > 0) {
            sent += static_cast<uint64_t>(n);
        } else if (n < 0 && errno == EAGAIN) {
            // Reached when a non-blocking descriptor is full. The poll result is not needed: after
            // room or 100 ms the loop tries the write again.
            pollfd out{fd, POLLOUT, 0};
            ::poll(&out, 1, 100);
        } else if (n < 0 && errno != EINTR) {
            std::perror("write");
            return;
        }
    }
}

}  // namespace bench
