#pragma once
// The text log's lines, made from what went over the link and what happened to it. One line per
// piece of traffic:
//
//     2026-12-25 11:13:17.123 RX  41 42 43 0D 0A  ABC..
//
// the local time of the line's first byte, the direction, the bytes as hex pairs and their
// printable rendering ('.' for anything outside 0x20...0x7E). A line holds at most 16 bytes and
// ends after the line-feed byte, when the direction changes, and before bytes that come after a
// silence; events ("connected COM5 ...") are lines of their own with "--" for the direction.
// The format is for scripts (the README spells it out), so it is never translated.
//
// Widget-free and single-threaded: the log's writer thread runs it. Lines are written in place
// into the caller's string from tables, with the clock's text kept for the millisecond a block
// of traffic shares, since a flood gives the writer about six bytes of file per byte received.

#include <QtGlobal>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

class TextLogFormatter {
public:
    enum class Direction : uint8_t { Rx, Tx };
    static constexpr int kBytesPerLine = 16;

    // gapMs: bytes that come at least this long after the last ones begin a new line.
    explicit TextLogFormatter(int gapMs) : m_gapMs(gapMs) {}

    // count bytes that went in direction at timeMs (milliseconds since the epoch); lineFeed
    // ends a line after it (0xFF: none). Finished lines are appended to out; the last line
    // stays open for what follows.
    void AddBytes(Direction direction, const uint8_t* bytes, std::size_t count, qint64 timeMs,
                  uint8_t lineFeed, std::string& out);
    // An event line at timeMs, after the open line.
    void AddEvent(qint64 timeMs, std::string_view text, std::string& out);
    // Ends the open line, if there is one.
    void EndLine(std::string& out);
    bool HasOpenLine() const { return m_lineCount > 0; }
    // When the last byte came (milliseconds since the epoch).
    qint64 LastByteTime() const { return m_lastByteMs; }

    // "yyyy-MM-dd hh:mm:ss.zzz" of timeMs in local time.
    void AppendTime(qint64 timeMs, std::string& out);

private:
    void Begin(Direction direction, qint64 timeMs);
    // "yyyy-MM-dd hh:mm:ss.zzz" of timeMs, 23 characters, valid until the next call.
    const char* TimeText(qint64 timeMs);

    int m_gapMs;
    Direction m_direction = Direction::Rx;
    qint64 m_lineMs = 0;
    qint64 m_lastByteMs = 0;
    int m_lineCount = 0;
    uint8_t m_line[kBytesPerLine] = {};
    // Local time is looked up once per second of the clock; lines within it reuse the text, and
    // lines of the same millisecond the whole of it.
    qint64 m_cachedSecond = -1;
    qint64 m_cachedMs = std::numeric_limits<qint64>::min();
    char m_timeText[24] = {};
};
