#include "ModuleProtocol.h"

#include <algorithm>
#include <cstring>

uint8_t Checksum(const uint8_t* bytes, int count) {
    uint8_t sum = 0;
    for (int i = 0; i < count; ++i) {
        sum = static_cast<uint8_t>(sum + bytes[i]);
    }
    return sum;
}

bool IsWaitingState(int state) {
    return state == STATE_WAIT_STATUS || state == STATE_WAIT_INFO;
}

ModuleProtocol::ModuleProtocol() {
    ClearBuffers();
}

void ModuleProtocol::SetState(int state) {
    if (state % 2 != 0) {
        m_nAnswerCount = 0;
        m_nAnswerSum = 0;
    }
    m_nState = state;
}

void ModuleProtocol::ClearBuffers() {
    std::memset(m_frame, 0, sizeof m_frame);
    std::memset(m_answer, 0, sizeof m_answer);
    m_nFrameLength = 0;
}

void ModuleProtocol::PrepareFrame(const uint8_t* pBytes, int nLength) {
    nLength = std::clamp(nLength, 2, kModuleBufferSize);
    std::memcpy(m_frame, pBytes, static_cast<size_t>(nLength - 1));
    m_frame[nLength - 1] = Checksum(m_frame, nLength - 1);
    m_nFrameLength = nLength;
}

int ModuleProtocol::StatusTimeLimit() const {
    return m_frame[0] == REG_MODE_OPTION || m_frame[0] == REG_FLASH_SAVE ? kLongStatusTimeLimit
                                                                         : kStatusTimeLimit;
}

int ModuleProtocol::InfoAnswerLength() const {
    return m_frame[1] == REG_SECURITY_KEY ? kKeyFrameLength : kFrameLength;
}

bool ModuleProtocol::IsInsideKeyAnswer() const {
    // A misaligned start (a stray header byte in front) shifts the key by a byte or more, and
    // the answer then restarts at its real header: every byte after a header counts until the
    // answer is complete, so that none of the key shows in either case.
    return m_nState == STATE_WAIT_INFO && IsReadRequest() && m_frame[1] == REG_SECURITY_KEY &&
           m_nAnswerCount >= 1;
}

void ModuleProtocol::TakeByte(uint8_t byte) {
    if (!IsWaitingState(m_nState)) {
        return;
    }
    m_answer[m_nAnswerCount] = byte;
    const int n = ++m_nAnswerCount;
    const uint8_t header = m_nState == STATE_WAIT_STATUS ? ANSWER_STATUS : ANSWER_INFO;
    const int length = m_nState == STATE_WAIT_STATUS ? 3 : InfoAnswerLength();
    if (n == 1 && byte != header) {
        DropAnswer();  // the next byte is looked at as a first byte again
    } else if (n < length) {
        m_nAnswerSum = static_cast<uint8_t>(m_nAnswerSum + byte);
    } else if (byte == m_nAnswerSum) {
        // The last byte of a good answer ends the wait; setting the odd state empties the
        // assembly as well.
        DropAnswer();
        SetState(m_nState == STATE_WAIT_STATUS ? STATE_STATUS_RECEIVED : STATE_INFO_RECEIVED);
    } else {
        RestartAfterBadAnswer(header);
    }
}

void ModuleProtocol::RestartAfterBadAnswer(uint8_t header) {
    // A bad answer may have begun on a stray header byte (an echo, a remote device's data) and
    // swallowed the start of the real answer behind it: the assembly starts over at the next
    // header byte among the bytes taken, so that no good answer in the noise is missed.
    const int count = m_nAnswerCount;
    int next = 1;
    while (next < count && m_answer[next] != header) {
        ++next;
    }
    if (next == count) {
        DropAnswer();
        return;
    }
    std::memmove(m_answer, m_answer + next, static_cast<size_t>(count - next));
    m_nAnswerCount = static_cast<uint8_t>(count - next);
    m_nAnswerSum = Checksum(m_answer, m_nAnswerCount);
}

void ModuleProtocol::DropAnswer() {
    m_nAnswerCount = 0;
    m_nAnswerSum = 0;
}
