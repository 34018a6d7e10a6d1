#pragma once
// The far end of a line that sends as fast as the pseudo-terminal takes bytes: a thread writes the
// sequence stream (SequenceByte) to the master until it is stopped, the line is gone, or it has
// written the given count, after which it hangs the line up itself (a device pulled out in the
// middle of a flood).

#include <atomic>
#include <cstdint>
#include <thread>

class PtyPair;

// Byte i of the stream: consecutive 32-bit counters, low byte first. A byte lost, doubled or
// moved anywhere in the first 16 GiB changes what follows it.
inline uint8_t SequenceByte(uint64_t i) {
    return static_cast<uint8_t>((i >> 2) >> (8 * (i & 3)));
}

class PtyFlood {
public:
    static constexpr uint64_t kNoHangUp = 0;

    explicit PtyFlood(PtyPair& pty, uint64_t hangUpAfter = kNoHangUp);
    ~PtyFlood();
    PtyFlood(const PtyFlood&) = delete;
    PtyFlood& operator=(const PtyFlood&) = delete;

    // Ends the writer and waits for it.
    void Stop();
    // Bytes the pseudo-terminal has taken so far.
    uint64_t Written() const { return m_written.load(); }
    // The writer hung the line up (after hangUpAfter bytes) or found it gone.
    bool Done() const { return m_bDone.load(); }

private:
    void Run(uint64_t hangUpAfter);

    PtyPair& m_pty;
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bDone{false};
    std::atomic<uint64_t> m_written{0};
    std::thread m_thread;
};
