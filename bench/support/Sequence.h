#pragma once
// What a benchmark's far end sends: bytes that repeat after a period that is no multiple of any
// block size, so that a block delivered twice or out of place never matches by accident. Made
// once before any clock runs; the writer goes as fast as the line takes the bytes.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bench {

class Sequence {
public:
    enum class Content {
        RandomBytes,
        TextLines,  // 64 printable characters, then "\r\n"
        TextOnly,   // printable characters, no line break
    };
    static constexpr std::size_t kPeriod = 8 * 1024 * 1024 + 7;

    explicit Sequence(Content content, uint32_t seed = 0x12345678);

    uint8_t At(uint64_t index) const { return m_bytes[index % kPeriod]; }
    const uint8_t* Data(uint64_t index) const { return m_bytes.data() + index % kPeriod; }
    std::size_t ContiguousFrom(uint64_t index) const { return kPeriod - index % kPeriod; }

    // Writes the first total bytes to fd; while the line is full it waits for room, it does
    // not spin.
    void WriteTo(int fd, uint64_t total) const;

private:
    std::vector<uint8_t> m_bytes;
};

}  // namespace bench
