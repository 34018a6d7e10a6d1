/*
 * Bytes gather in a buffer of one line and become text only when that line ends. AddBytes fills
 * the buffer and calls EndLine, which renders it onto the caller's string and empties it; AddEvent
 * ends the open line first, so events keep their place among the traffic. Direction and start time
 * are stored at a line's first byte, because EndLine may run much later.
 */
#include "TextLogFormatter.h"

#include <QDateTime>

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr uint8_t kNoLineFeed = 0xFF;

char Printable(uint8_t byte) {
    return byte >= 0x20 && byte <= 0x7E ? static_cast<char>(byte) : '.';
}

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
    // Checked once, before the loop, since the bytes of one call share one time.
    if (m_lineCount > 0 && (direction != m_direction || timeMs - m_lastByteMs >= m_gapMs)) {
        EndLine(out);
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (m_lineCount == 0) {
            Begin(direction, timeMs);
        }
        m_line[m_lineCount++] = bytes[i];
        // Ending a full line also resets m_lineCount, which keeps the index inside m_line.
        if (m_lineCount == kBytesPerLine || (lineFeed != kNoLineFeed && bytes[i] == lineFeed)) {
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
    AppendTime(m_lineMs, out);
    out += m_direction == Direction::Rx ? " RX  " : " TX  ";
    const std::size_t start = out.size();
    // Each byte: two digits and a blank; the last blank becomes the first of the two before the
    // rendering.
    out.resize(start + static_cast<std::size_t>(m_lineCount) * 4 + 2);
    char* hex = out.data() + start;
    // With 3 bytes the line grows by 14: nine characters of pairs and blanks, one more blank, the
    // rendering from offset 10 and the newline at 13.
    char* text = hex + m_lineCount * 3 + 1;
    for (int i = 0; i < m_lineCount; ++i) {
        const uint8_t byte = m_line[i];
        hex[3 * i] = kHexDigits[byte >> 4];
        hex[3 * i + 1] = kHexDigits[byte & 0x0F];
        hex[3 * i + 2] = ' ';
        text[i] = Printable(byte);
    }
    hex[m_lineCount * 3] = ' ';
    text[m_lineCount] = '\n';
    m_lineCount = 0;
}

void TextLogFormatter::AppendTime(qint64 timeMs, std::string& out) {
    const qint64 second = FloorDiv(timeMs, 1000);
    if (second != m_cachedSecond) {
        m_cachedSecond = second;
        const QByteArray text = QDateTime::fromMSecsSinceEpoch(second * 1000)
                                    .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                    .toLatin1();
        // The 19 characters and their terminator just fill the buffer.
        qstrncpy(m_secondText, text.constData(), sizeof m_secondText);
    }
    const int ms = static_cast<int>(timeMs - second * 1000);
    out += m_secondText;
    out += '.';
    out += static_cast<char>('0' + ms / 100);
    out += static_cast<char>('0' + ms / 10 % 10);
    out += static_cast<char>('0' + ms % 10);
}
