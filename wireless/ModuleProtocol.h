#pragma once
// The wireless module's command protocol without a window: the frame being sent, with its
// checksum, and the assembly of the module's answers from the received bytes, one at a time.
//
// The module answers in two kinds of answers, each a header, value bytes and a checksum (the
// sum modulo 256 of every byte before it, header included): a status answer 80 ss cs after a
// frame when its status-return bit is on, and an information answer 82 ... cs after a read
// request. They arrive among everything else on the line (echoes, a remote device's data), so
// a byte that cannot start the awaited answer is dropped and the next one is looked at afresh,
// and an answer whose checksum does not match is dropped without a word: a good answer that
// follows within the time limit still counts. A bad answer may have started on a stray header
// byte and taken in the start of the real one, so the assembly then starts over at the next
// header byte among the bytes it took.
//
// The state numbers are part of the design: the main window's transmit path reports a written
// frame by setting STATE_SENT (27). An odd state is one that the protocol reaches; setting it
// starts the next assembly from an empty answer.

#include <cstdint>

// First byte of a read request; not a register.
constexpr uint8_t CMD_READ = 0x1F;
constexpr uint8_t ANSWER_STATUS = 0x80;
constexpr uint8_t ANSWER_INFO = 0x82;

// Register codes of the module.
constexpr uint8_t REG_TX_POWER = 0x10;
constexpr uint8_t REG_CHANNEL = 0x11;
constexpr uint8_t REG_NETWORK_ID = 0x12;
constexpr uint8_t REG_DEST_ADDR = 0x13;
constexpr uint8_t REG_DEVICE_ADDR = 0x14;
constexpr uint8_t REG_INTER_PKT_DURATION = 0x15;
constexpr uint8_t REG_MODE_OPTION = 0x16;
constexpr uint8_t REG_SERIAL_BPS = 0x17;
constexpr uint8_t REG_MAX_PAYLOAD = 0x18;
constexpr uint8_t REG_DSN_ACKREQ = 0x19;
constexpr uint8_t REG_WAKEUP_PERIOD = 0x1A;
constexpr uint8_t REG_RETRY = 0x1B;
constexpr uint8_t REG_TX_NUMBER = 0x1C;
constexpr uint8_t REG_ACTIVE_TIME = 0x1D;
constexpr uint8_t REG_FLASH_SAVE = 0x1E;
constexpr uint8_t REG_SECURITY_SUITE = 0x30;
constexpr uint8_t REG_SECURITY_KEY = 0x31;

constexpr int STATE_IDLE = 0;
constexpr int STATE_SENDING = 26;
constexpr int STATE_SENT = 27;
constexpr int STATE_WAIT_STATUS = 42;
constexpr int STATE_STATUS_RECEIVED = 43;
constexpr int STATE_WAIT_INFO = 58;
constexpr int STATE_INFO_RECEIVED = 59;
// The numbers the transmit path and the answer assembly rely on: each answer's state follows its
// wait, and the states the protocol reaches are odd, so that setting one starts afresh.
static_assert(STATE_SENT == 27 && STATE_WAIT_STATUS == 42 && STATE_WAIT_INFO == 58);
static_assert(STATE_STATUS_RECEIVED == STATE_WAIT_STATUS + 1);
static_assert(STATE_INFO_RECEIVED == STATE_WAIT_INFO + 1);
static_assert(STATE_SENT % 2 == 1 && STATE_STATUS_RECEIVED % 2 == 1 &&
              STATE_INFO_RECEIVED % 2 == 1);

// The largest frame is the 18-byte key write frame, the largest answer the 18-byte key answer.
constexpr int kModuleBufferSize = 32;
constexpr int kFrameLength = 4;
constexpr int kKeyFrameLength = 18;
constexpr int kKeyLength = 16;

// Status answers are awaited this long, in whole seconds of the calendar clock; writing the
// MODE/OPTION register or saving to flash takes the module longer.
constexpr int kStatusTimeLimit = 2;
constexpr int kLongStatusTimeLimit = 6;
constexpr int kInfoTimeLimit = 2;

// The sum modulo 256 of count bytes.
uint8_t Checksum(const uint8_t* bytes, int count);
// A state in which received bytes are assembled into an answer.
bool IsWaitingState(int state);

class ModuleProtocol {
public:
    ModuleProtocol();

    int State() const { return m_nState; }
    // Stores the state; an odd one also empties the answer being assembled.
    void SetState(int state);

    // Zero-fills the frame and the answer: the start of every command.
    void ClearBuffers();
    // The frame from its first nLength - 1 bytes and their checksum; nLength is 2 ... 32.
    void PrepareFrame(const uint8_t* pBytes, int nLength);
    const uint8_t* Frame() const { return m_frame; }
    int FrameLength() const { return m_nFrameLength; }
    // The answer buffer: after a complete answer its header at 0 and the status or the value
    // from offset 1 on.
    const uint8_t* Answer() const { return m_answer; }

    // How long the status answer to the prepared frame is awaited, in seconds.
    int StatusTimeLimit() const;
    // The prepared frame asks for an information answer.
    bool IsReadRequest() const { return m_frame[0] == CMD_READ; }
    // An information answer after a key read request carries the 16 key bytes.
    int InfoAnswerLength() const;
    // The next byte taken would land in a key answer behind its header: a key byte or the
    // checksum over the key.
    bool IsInsideKeyAnswer() const;

    // One received byte. Only the waiting states take it; a complete answer with a good
    // checksum moves the state on to STATE_STATUS_RECEIVED or STATE_INFO_RECEIVED.
    void TakeByte(uint8_t byte);

private:
    void DropAnswer();
    void RestartAfterBadAnswer(uint8_t header);

    int m_nState = STATE_IDLE;
    uint8_t m_nAnswerCount = 0;
    uint8_t m_nAnswerSum = 0;
    int m_nFrameLength = 0;
    uint8_t m_frame[kModuleBufferSize];
    uint8_t m_answer[kModuleBufferSize];
};
