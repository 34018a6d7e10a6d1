#pragma once
// The behaviour of the simulated wireless UART module, free of any I/O: bytes in from the
// terminal with the time they came, bytes out with the time they are due.
//
// The module takes command frames out of what it receives and passes everything else on, the
// way a transparent radio link to an echoing remote device would:
//   - the enable code (8 bytes, no checksum) unlocks it; until then command frames are taken
//     and ignored, as a locked module does;
//   - a write frame (register code, two value bytes, checksum; 18 bytes for the key) stores the
//     value and is answered with a status answer 80 ss cs when the MODE register's
//     "Status Return" bit is on (after the write: 16 80 00 96 switches it on and is answered);
//   - a read request 1F rr 00 cs is answered with that status answer, when the bit is on, and
//     an information answer 82 lo hi cs (82, the 16 key bytes, cs for the key);
//   - bytes that start no frame, and would-be frames whose checksum does not match, are echoed.
// A frame that has only begun is held back until it is complete, or until the line has been
// quiet for kIncompleteFrameMs, after which its first byte is echoed as data.
//
// The faults of SimulatorOptions change the answers only: under a failure status the module
// still takes what it is written, and leaves out the information answer of a read.

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "SimulatorOptions.h"

class ModuleSimulator {
public:
    static constexpr int64_t kIncompleteFrameMs = 300;

    // options.enableCode must hold the 8-byte code.
    explicit ModuleSimulator(const SimulatorOptions& options);

    // Takes the bytes the terminal sent at nowMs (any steady clock in milliseconds).
    void Feed(const uint8_t* data, size_t count, int64_t nowMs);
    // The bytes due by nowMs, in order; holds back the rest.
    std::vector<uint8_t> TakeDue(int64_t nowMs);
    // When TakeDue has something next (or a held-back frame start turns into data); -1 for never.
    int64_t NextDueMs() const;

    bool Unlocked() const { return m_bUnlocked; }
    // A register's value bytes in frame order (offset 1 on): 2 bytes, 16 for the key.
    const std::vector<uint8_t>& Register(uint8_t code) const;
    // One line: lock state, then every register "rr=xx xx", in code order.
    std::string StateText() const;
    // The lines that --log prints, taken out.
    std::vector<std::string> TakeLog();

private:
    void Parse(int64_t nowMs, bool flush);
    // The frame or enable code that starts m_input, if complete: its length; 0 when it is
    // incomplete; -1 when m_input starts with a data byte.
    int MatchAtStart() const;
    void TakeFrame(const std::vector<uint8_t>& frame, int64_t nowMs);
    void Answer(std::vector<uint8_t> answer, int64_t nowMs);
    bool StatusReturnOn() const;
    void Schedule(const std::vector<uint8_t>& bytes, int64_t dueMs, int64_t gapMs);
    void Log(const std::string& line);

    SimulatorOptions m_options;
    bool m_bUnlocked = false;
    std::map<uint8_t, std::vector<uint8_t>> m_registers;
    std::vector<uint8_t> m_input;  // received, not yet taken as frame or data
    int64_t m_lastInputMs = 0;
    int m_nCorruptLeft = 0;
    uint32_t m_noiseSeed = 12345;
    int64_t m_lastDueMs = 0;  // output never overtakes earlier output
    struct Pending {
        int64_t dueMs;
        uint8_t byte;
    };
    std::deque<Pending> m_output;
    std::vector<std::string> m_log;
};
