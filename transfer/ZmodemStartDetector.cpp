#include "ZmodemStartDetector.h"

#include <cstring>

namespace {

constexpr uint8_t kRequest[] = {'*', '*', 0x18, 'B', '0', '0'};
constexpr int kRequestLength = sizeof kRequest;
// The header's rest: 8 hex digits of flags, 4 of CRC, CR, LF (maybe with its top bit), XON.
constexpr int kTailLength = 15;

bool IsTailByte(uint8_t byte) {
    return (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'f') || byte == '\r' ||
           byte == '\n' || byte == 0x8A || byte == 0x11;
}

}  // namespace

bool ZmodemStartDetector::MayConcern(const uint8_t* bytes, int count) const {
    return !m_held.empty() || m_tail > 0 ||
           std::memchr(bytes, '*', static_cast<std::size_t>(count)) != nullptr;
}

int ZmodemStartDetector::Filter(const uint8_t* bytes, int count, std::vector<uint8_t>& shown) {
    int found = 0;
    int i = 0;
    while (i < count) {
        if (!IsHolding()) {
            // Nothing begun: every byte up to the next star is text, taken in one piece.
            const void* star = std::memchr(bytes + i, '*', static_cast<std::size_t>(count - i));
            const int next = star != nullptr
                                 ? static_cast<int>(static_cast<const uint8_t*>(star) - bytes)
                                 : count;
            shown.insert(shown.end(), bytes + i, bytes + next);
            i = next;
            if (i == count) {
                break;
            }
        }
        found += Step(bytes[i++], shown) ? 1 : 0;
    }
    return found;
}

bool ZmodemStartDetector::Step(uint8_t byte, std::vector<uint8_t>& shown) {
    if (m_tail > 0) {
        if (IsTailByte(byte)) {
            m_tail = byte == 0x11 ? 0 : m_tail - 1;
            return false;
        }
        m_tail = 0;
    }
    const auto matched = static_cast<int>(m_held.size());
    if (byte == kRequest[matched]) {
        m_held.push_back(byte);
        if (static_cast<int>(m_held.size()) == kRequestLength) {
            m_held.clear();
            m_tail = kTailLength;
            return true;
        }
        return false;
    }
    if (matched == 2 && byte == '*') {
        // "***": the first star was text, the two behind it may still begin a request.
        shown.push_back('*');
        return false;
    }
    shown.insert(shown.end(), m_held.begin(), m_held.end());
    m_held.clear();
    if (byte == kRequest[0]) {
        m_held.push_back(byte);
    } else {
        shown.push_back(byte);
    }
    return false;
}
