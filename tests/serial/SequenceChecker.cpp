/*
 * Compares each block with the sequence stream by position: m_received is both the byte total and
 * the index of the next expected byte, so block boundaries do not matter.
 */
#include "SequenceChecker.h"

#include "serial/CComPort.h"
#include "support/PtyFlood.h"

void SequenceChecker::Restart() {
    m_received = 0;
    m_bClosed = false;
}

int SequenceChecker::OnRxData(const uint8_t* bytes, int count) {
    ++m_blocks;
    if (m_bClosed) {
        ++m_lateBlocks;
    }
    if (count < 1 || count > kRxBufferSize) {
        ++m_badBlocks;
        return count;
    }
    Check(bytes, count);
    if (m_hook) {
        m_hook(count);
    }
    return count;
}

void SequenceChecker::Check(const uint8_t* bytes, int count) {
    for (int i = 0; i < count; ++i, ++m_received) {
        if (bytes[i] != SequenceByte(m_received)) {
            // The old value is tested, so only the first mismatch since construction sets the
            // position.
            if (m_mismatches++ == 0) {
                m_firstMismatchAt = static_cast<int64_t>(m_received);
            }
        }
    }
}
