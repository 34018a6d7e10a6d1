#include "TextLogFormatter.h"

#include <QDateTime>
#include <cstring>

namespace {

constexpr uint8_t kNoLineFeed = 0xFF;
// The clock and the direction in front of a line's bytes: "yyyy-MM-dd hh:mm:ss.zzz RX  ".
constexpr std::size_t kTimeLength = 23;
constexpr std::size_t kHeadLength = kTimeLength + 5;

// Every byte's hex pair and blank, and its rendering, looked up instead of worked out: the
// writer formats about six bytes of file per byte received, and a flood must not outrun it.
struct ByteTexts {
    char hex[256][3];
    char printable[256];
    constexpr ByteTexts() : hex(), printable() {
        constexpr char digits[] = "0123456789ABCDEF";
        for (int byte = 0; byte < 256; ++byte) {
            hex[byte][0] = digits[byte >> 4];
            hex[byte][1] = digits[byte & 0x0F];
            hex[byte][2] = ' ';
            printable[byte] = byte >= 0x20 && byte <= 0x7E ? static_cast<char>(byte) : '.';
        }
    }
};
constexpr ByteTexts kByteTexts;

// Division in C++ cuts toward zero, so a negative time needs one less: -1500 by 1000 gives -2,
// which leaves 500 ms rather than a negative rest.
qint64 FloorDiv(qint64 value, qint64 divisor) {
    const qint64 quotient = value / divisor;
    return quotient * divisor > value ? quotient - 1 : quotient;
}

}  // namespace

void TextLogFormatter::AddBytes(Direction direction, const uint8_t* bytes, std::size_t count,
                                qint64 timeMs, uint8_t lineFeed, std::string& out) {
    if (count == 0) {
        return;
    }
    if (m_lineCount > 0 && (direction != m_direction || timeMs - m_lastByteMs >= m_gapMs)) {
        EndLine(out);
    }
    // A line at a time: as many bytes as the line has room for, up to the first line-feed byte.
    while (count > 0) {
        if (m_lineCount == 0) {
            Begin(direction, timeMs);
        }
        std::size_t take = std::min<std::size_t>(count, kBytesPerLine - m_lineCount);
        bool ends = m_lineCount + static_cast<int>(take) == kBytesPerLine;
        if (lineFeed != kNoLineFeed) {
            if (const void* at = std::memchr(bytes, lineFeed, take)) {
                take = static_cast<std::size_t>(static_cast<const uint8_t*>(at) - bytes) + 1;
                ends = true;
            }
        }
        std::memcpy(m_line + m_lineCount, bytes, take);
        m_lineCount += static_cast<int>(take);
        bytes += take;
        count -= take;
        if (ends) {
            EndLine(out);
        }
    }
    m_lastByteMs = timeMs;
}

void TextLogFormatter::AddEvent(qint64 timeMs, std::string_view text, std::string& out) {
    EndLine(out);
    AppendTime(timeMs, out);
    out += " --  ";
    out += text;
    out += '\n';
}

void TextLogFormatter::Begin(Direction direction, qint64 timeMs) {
    m_direction = direction;
    m_lineMs = timeMs;
}

void TextLogFormatter::EndLine(std::string& out) {
    if (m_lineCount == 0) {
        return;
    }
    // One step of the string's size for the whole line, then written in place. Each byte: two
    // digits and a blank; the last blank becomes the first of the two before the rendering.
    const std::size_t start = out.size();
    out.resize(start + kHeadLength + static_cast<std::size_t>(m_lineCount) * 4 + 2);
    char* head = out.data() + start;
    std::memcpy(head, TimeText(m_lineMs), kTimeLength);
    std::memcpy(head + kTimeLength, m_direction == Direction::Rx ? " RX  " : " TX  ", 5);
    char* hex = head + kHeadLength;
    char* text = hex + m_lineCount * 3 + 1;
    for (int i = 0; i < m_lineCount; ++i) {
        const uint8_t byte = m_line[i];
        std::memcpy(hex + 3 * i, kByteTexts.hex[byte], 3);
        text[i] = kByteTexts.printable[byte];
    }
    hex[m_lineCount * 3] = ' ';
    text[m_lineCount] = '\n';
    m_lineCount = 0;
}

void TextLogFormatter::AppendTime(qint64 timeMs, std::string& out) {
    out.append(TimeText(timeMs), kTimeLength);
}

const char* TextLogFormatter::TimeText(qint64 timeMs) {
    if (timeMs == m_cachedMs) {
        return m_timeText;
    }
    const qint64 second = FloorDiv(timeMs, 1000);
    if (second != m_cachedSecond) {
        m_cachedSecond = second;
        const QByteArray text = QDateTime::fromMSecsSinceEpoch(second * 1000)
                                    .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                    .toLatin1();
        qstrncpy(m_timeText, text.constData(), sizeof m_timeText);
    }
    const int ms = static_cast<int>(timeMs - second * 1000);
    m_timeText[19] = '.';
    m_timeText[20] = static_cast<char>('0' + ms / 100);
    m_timeText[21] = static_cast<char>('0' + ms / 10 % 10);
    m_timeText[22] = static_cast<char>('0' + ms % 10);
    m_cachedMs = timeMs;
    return m_timeText;
}
