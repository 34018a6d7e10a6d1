/*
 * Checks and stores each delivered block, then runs the test's hook with m_bInside set, so that a
 * delivery made from the hook counts as nested.
 */
#include "support/RxRecorder.h"

#include <algorithm>

#include "serial/CComPort.h"

int RxRecorder::OnRxData(const uint8_t* bytes, int count) {
    ++m_blocks;
    if (m_bInside) {
        ++m_nestedBlocks;
    }
    if (count < 1 || count > kRxBufferSize || bytes == nullptr) {
        ++m_badBlocks;
        return count;
    }
    m_largestBlock = std::max(m_largestBlock, count);
    const QByteArray block(reinterpret_cast<const char*>(bytes), count);
    // For a block of 10, a wish of 15 becomes 10 and -3 becomes 0.
    const int taken = m_take ? std::clamp(m_take(block), 0, count) : count;
    m_received.append(block.left(taken));
    m_bInside = true;
    if (m_hook) {
        m_hook(count);
    }
    m_bInside = false;
    return taken;
}

void RxRecorder::OnLineLost(int error) {
    ++m_lineLostNotices;
    m_lineLostError = error;
    m_bytesBeforeLineLost = m_received.size();
}
