#pragma once
// A receiver that takes every block as the terminal window does and checks every byte
// against the sequence stream of PtyFlood as it comes, keeping nothing: long floods of gigabytes
// cost it no memory.

#include <cstdint>
#include <functional>

#include "serial/RxReceiver.h"

class SequenceChecker : public RxReceiver {
public:
    // A new connection: counts from 0 again and stops counting deliveries as unexpected. Open
    // empties the line, so after a reconnection the bytes no longer start at the stream's first
    // one; only a test that connects once checks the order.
    void Restart();
    // From now on every delivery is one too many (the port has been closed).
    void ExpectNoMore() { m_bClosed = true; }

    uint64_t Received() const { return m_received; }
    uint64_t Blocks() const { return m_blocks; }
    // Bytes that were not the stream's byte at their place, and the place of the first one.
    uint64_t Mismatches() const { return m_mismatches; }
    int64_t FirstMismatchAt() const { return m_firstMismatchAt; }
    // Deliveries after ExpectNoMore, and blocks whose count was outside 1 ... 4096.
    uint64_t LateBlocks() const { return m_lateBlocks; }
    uint64_t BadBlocks() const { return m_badBlocks; }
    int LineLostNotices() const { return m_lineLostNotices; }
    // Runs inside the delivery after each block has been checked.
    void OnBlock(std::function<void(int count)> hook) { m_hook = std::move(hook); }

    int OnRxData(const uint8_t* bytes, int count) override;
    void OnLineLost(int) override { ++m_lineLostNotices; }

private:
    void Check(const uint8_t* bytes, int count);

    uint64_t m_received = 0;
    uint64_t m_blocks = 0;
    uint64_t m_mismatches = 0;
    int64_t m_firstMismatchAt = -1;
    uint64_t m_lateBlocks = 0;
    uint64_t m_badBlocks = 0;
    int m_lineLostNotices = 0;
    bool m_bClosed = false;
    std::function<void(int)> m_hook;
};
