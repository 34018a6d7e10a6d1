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
    } else {
        // The last byte: a good answer ends the wait, a bad one is dropped and the wait goes on.
        // Setting the odd state empties the assembly as well.
        const bool good = byte == m_nAnswerSum;
        DropAnswer();
        if (good) {
            SetState(m_nState == STATE_WAIT_STATUS ? STATE_STATUS_RECEIVED : STATE_INFO_RECEIVED);
        }
    }
}

void ModuleProtocol::DropAnswer() {
    m_nAnswerCount = 0;
    m_nAnswerSum = 0;
}
