/*
 * Simulates the module as a byte stream with a clock supplied by the caller. Feed collects input
 * and Parse splits it into frames, which TakeFrame carries out, and data bytes, which are echoed.
 * Echoes and answers both go through Schedule into one output queue, from which TakeDue hands out
 * what is due. TakeDue also ends the wait for an incomplete frame, so a caller should call it at
 * the time NextDueMs gives, even when no input arrives.
 */
#include "ModuleSimulator.h"

#include <algorithm>
#include <cstdio>

#include "wireless/RegisterMap.h"

namespace {

constexpr uint8_t kRead = CMD_READ;
constexpr uint8_t kStatusAnswer = ANSWER_STATUS;
constexpr uint8_t kInfoAnswer = ANSWER_INFO;
constexpr uint8_t kModeOption = REG_MODE_OPTION;
constexpr uint8_t kKey = REG_SECURITY_KEY;
constexpr uint8_t kStatusReturnBit = 0x80;
constexpr uint8_t kUnknownRegister = 0x01;  // the status of a read of no readable register
constexpr size_t kEnableCodeLength = 8;

// The checksum of a frame or answer: all bytes before it, added modulo 256. The read request 1F 11
// 00 therefore ends in 30.
uint8_t Sum(const uint8_t* bytes, size_t count) {
    uint8_t sum = 0;
    for (size_t i = 0; i < count; ++i) {
        sum = static_cast<uint8_t>(sum + bytes[i]);
    }
    return sum;
}

// The module's registers are the terminal's: those of its register table.
bool IsRegister(uint8_t code) {
    return FindRowByCode(code) != nullptr;
}

bool IsReadable(uint8_t code) {
    const RegisterRow* row = FindRowByCode(code);
    return row != nullptr && row->readButton != 0;
}

// A register code opens a write to that register; the read command carries its register in the
// second byte.
bool StartsFrame(uint8_t byte) {
    return IsRegister(byte) || byte == kRead;
}

std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string text;
    // Room for a space, two digits and the terminator.
    char pair[4];
    for (uint8_t byte : bytes) {
        std::snprintf(pair, sizeof pair, "%s%02X", text.empty() ? "" : " ", byte);
        text += pair;
    }
    return text;
}

// The values a module has before anyone writes it; chosen apart from the terminal's initial
// texts, so that a read shows the module's value and not the text that was there. A register
// without one here starts at zero.
std::map<uint8_t, std::vector<uint8_t>> DefaultRegisters() {
    // Every register of the table first gets zeros in its own length, so that a read returns the
    // right number of bytes even where no value is chosen below.
    std::map<uint8_t, std::vector<uint8_t>> registers;
    for (const RegisterRow& row : kRegisterRows) {
        registers[row.code].assign(static_cast<size_t>(ValueBytes(row)), 0x00);
    }
    // Values stand in frame order, low byte first.
    const std::map<uint8_t, std::vector<uint8_t>> chosen = {
        {0x10, {0x03, 0x00}},  // transmit power
        {0x11, {0x0F, 0x00}},  // channel
        {0x12, {0xCD, 0xAB}},  // network id 0xABCD
        {0x13, {0xFF, 0xFF}},  // destination: broadcast
        {0x14, {0x01, 0x00}},  // device address
        {0x15, {0x0A, 0x00}},  // inter-packet duration 10 ms
        {0x16, {0x00, 0x00}},  // MODE, OPTION: status return off
        {0x17, {0x07, 0x00}},  // serial speed code
        {0x18, {0x50, 0x00}},  // max payload
        {0x19, {0x01, 0x00}},  // DSN filter, AckReq
        {0x1A, {0x05, 0x00}},  // wake-up period
        {0x1B, {0x04, 0x05}},  // channel-access retries, no-ack retries
        {0x1C, {0x02, 0x00}},  // transmit number
        {0x1D, {0x64, 0x00}},  // active time 100 ms
        {0x1E, {0x00, 0x00}},  // flash save
        {0x30, {0x01, 0x00}},  // security suite
        {kKey,
         {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32,
          0x10}},
    };
    for (const auto& [code, value] : chosen) {
        registers[code] = value;
    }
    return registers;
}

}  // namespace

ModuleSimulator::ModuleSimulator(const SimulatorOptions& options)
    : m_options(options),
      m_registers(DefaultRegisters()),
      m_nCorruptLeft(options.corruptChecksums) {}

void ModuleSimulator::Feed(const uint8_t* data, size_t count, int64_t nowMs) {
    // An empty call must not restart the quiet time of a frame that is being held back.
    if (count == 0) {
        return;
    }
    m_input.insert(m_input.end(), data, data + count);
    m_lastInputMs = nowMs;
    // Input alone never ends the wait: bytes still held back are joined with the new ones, however
    // long the pause was. Only TakeDue applies the timeout.
    Parse(nowMs, false);
}

std::vector<uint8_t> ModuleSimulator::TakeDue(int64_t nowMs) {
    // Flushing comes before collecting, so that bytes released by the timeout can leave in this
    // same call.
    if (!m_input.empty() && nowMs - m_lastInputMs >= kIncompleteFrameMs) {
        Parse(nowMs, true);
    }
    std::vector<uint8_t> due;
    // Looking at the front is enough, since Schedule keeps due times from decreasing.
    while (!m_output.empty() && m_output.front().dueMs <= nowMs) {
        due.push_back(m_output.front().byte);
        m_output.pop_front();
    }
    return due;
}

int64_t ModuleSimulator::NextDueMs() const {
    int64_t next = m_output.empty() ? -1 : m_output.front().dueMs;
    if (!m_input.empty()) {
        const int64_t flush = m_lastInputMs + kIncompleteFrameMs;
        // With output due at 1200 and the last input at 1000, the flush would come at 1300, so the
        // result is 1200.
        next = next < 0 ? flush : std::min(next, flush);
    }
    return next;
}

const std::vector<uint8_t>& ModuleSimulator::Register(uint8_t code) const {
    // Static, so that the reference returned for an unknown code stays valid.
    static const std::vector<uint8_t> none;
    const auto found = m_registers.find(code);
    return found == m_registers.end() ? none : found->second;
}

std::string ModuleSimulator::StateText() const {
    std::string text = m_bUnlocked ? "unlocked" : "locked";
    char code[8];
    for (const auto& [reg, value] : m_registers) {
        std::snprintf(code, sizeof code, " %02X=", reg);
        text += code + Hex(value);
    }
    return text;
}

std::vector<std::string> ModuleSimulator::TakeLog() {
    std::vector<std::string> log;
    log.swap(m_log);
    return log;
}

// Takes frames and data off the front of m_input until it is empty or an incomplete frame must
// wait. With flush set nothing waits, so all that cannot be taken as a frame is echoed.
void ModuleSimulator::Parse(int64_t nowMs, bool flush) {
    while (!m_input.empty()) {
        const int length = MatchAtStart();
        if (length == 0 && !flush) {
            return;  // wait for the rest of the frame
        }
        if (length <= 0) {
            // Only one byte is given up at a time, because a real frame may start inside a false
            // one. In 11 16 80 00 96 the first four bytes fail the checksum; after 11 is echoed,
            // 16 80 00 96 matches.
            Schedule({m_input.front()}, nowMs, 0);
            m_input.erase(m_input.begin());
            continue;
        }
        const std::vector<uint8_t> frame(m_input.begin(), m_input.begin() + length);
        m_input.erase(m_input.begin(), m_input.begin() + length);
        TakeFrame(frame, nowMs);
    }
}

// Needs a non-empty m_input.
int ModuleSimulator::MatchAtStart() const {
    const std::vector<uint8_t>& code = m_options.enableCode;
    const size_t common = std::min(m_input.size(), code.size());
    // The enable code is tried before the frames, since its first bytes could also be a register
    // code. Even one matching byte makes the parser wait. A configured code of any other length
    // never matches, and the module then stays locked.
    const bool codeSoFar = code.size() == kEnableCodeLength &&
                           std::equal(m_input.begin(), m_input.begin() + common, code.begin());
    if (codeSoFar) {
        return common == code.size() ? static_cast<int>(common) : 0;
    }
    if (!StartsFrame(m_input.front())) {
        return -1;
    }
    const auto length =
        static_cast<size_t>(m_input.front() == kKey ? kKeyFrameLength : kFrameLength);
    if (m_input.size() < length) {
        return 0;
    }
    // A wrong checksum makes the first byte data; the bytes after it are examined afresh.
    return Sum(m_input.data(), length - 1) == m_input[length - 1] ? static_cast<int>(length) : -1;
}

void ModuleSimulator::TakeFrame(const std::vector<uint8_t>& frame, int64_t nowMs) {
    if (frame.size() == kEnableCodeLength && frame == m_options.enableCode) {
        m_bUnlocked = true;
        Log("enable code " + Hex(frame));
        return;
    }
    if (!m_bUnlocked) {
        Log("frame " + Hex(frame) + " ignored: locked");
        return;
    }
    Log("frame " + Hex(frame));
    const uint8_t status = m_options.statusCode.value_or(0);
    if (frame[0] != kRead) {
        // Also under a failure status the value is taken: "Enable Status Return" must still
        // switch the answers on, so that every later command shows the failure.
        m_registers[frame[0]].assign(frame.begin() + 1, frame.end() - 1);
        if (StatusReturnOn()) {
            Answer({kStatusAnswer, status}, nowMs);
        }
        return;
    }
    const uint8_t reg = frame[1];
    const bool readable = IsReadable(reg);
    if (StatusReturnOn()) {
        // An unreadable register reports its own status, even when another failure is configured.
        Answer({kStatusAnswer, readable ? status : kUnknownRegister}, nowMs);
    }
    // The information answer does not depend on the status return bit. When both are sent, the
    // status answer goes first.
    if (readable && status == 0) {
        std::vector<uint8_t> info{kInfoAnswer};
        const std::vector<uint8_t>& value = m_registers[reg];
        info.insert(info.end(), value.begin(), value.end());
        Answer(info, nowMs);
    }
}

void ModuleSimulator::Answer(std::vector<uint8_t> answer, int64_t nowMs) {
    uint8_t checksum = Sum(answer.data(), answer.size());
    // Counts answers, not commands: a read with status return on uses up two. Dropped answers
    // count as well.
    if (m_nCorruptLeft > 0) {
        --m_nCorruptLeft;
        checksum = static_cast<uint8_t>(checksum + 1);
    }
    answer.push_back(checksum);
    if (m_options.dropAnswers) {
        Log("answer " + Hex(answer) + " dropped");
        return;
    }
    Log("answer " + Hex(answer));
    std::vector<uint8_t> noise;
    for (int i = 0; i < m_options.noiseBytes; ++i) {
        // A small linear congruential sequence: varied, repeatable, never a header byte.
        m_noiseSeed = m_noiseSeed * 1103515245u + 12345u;
        // Takes bits 16 to 23, as the low bits of such a sequence repeat after a short period.
        uint8_t byte = static_cast<uint8_t>(m_noiseSeed >> 16);
        if (byte == kStatusAnswer || byte == kInfoAnswer) {
            byte ^= 0x01;
        }
        noise.push_back(byte);
    }
    const int64_t due = nowMs + m_options.delayMs;
    // Noise and answer share a due time; the order of these two calls puts the noise first.
    Schedule(noise, due, m_options.splitGapMs);
    Schedule(answer, due, m_options.splitGapMs);
}

bool ModuleSimulator::StatusReturnOn() const {
    const std::vector<uint8_t>& mode = Register(kModeOption);
    return !mode.empty() && (mode[0] & kStatusReturnBit) != 0;
}

// Queues bytes no earlier than dueMs and no earlier than the output before them. The gap applies
// only while something is still queued. On an empty queue, three bytes due at 100 with a gap of 5
// leave at 100, 105 and 110; an echo at 102 with no gap then waits until 110.
void ModuleSimulator::Schedule(const std::vector<uint8_t>& bytes, int64_t dueMs, int64_t gapMs) {
    for (uint8_t byte : bytes) {
        dueMs = std::max(dueMs, m_lastDueMs + (m_output.empty() ? 0 : gapMs));
        m_output.push_back({dueMs, byte});
        m_lastDueMs = dueMs;
    }
}

void ModuleSimulator::Log(const std::string& line) {
    // Lines are kept only when asked for, so the log does not grow when nobody takes it.
    if (m_options.logFrames) {
        m_log.push_back(line);
    }
}
