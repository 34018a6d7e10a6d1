/*
 * Parses a text log line by line with two anchored patterns, one for traffic and one for events.
 * ReadTextLog checks the format through GoogleTest as it goes, so it has to run inside a test.
 * LoggedBytes and LoggedEvents then filter its result by direction, keeping the order of the log.
 */
#include "TextLogReader.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

std::vector<TextLogLine> ReadTextLog(const QByteArray& log) {
    // Hex pairs each carry a trailing space and one more space precedes the rendering: "RX  41 0D
    // A." gives the bytes 41 0D and the rendering "A.". A line holds 1 to 16 bytes.
    static const QRegularExpression kTraffic(
        QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}) (RX|TX)  "
                       "((?:[0-9A-F]{2} ){1,16}) ([\\x20-\\x7E]{1,16})$"));
    static const QRegularExpression kEvent(
        QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}) --  (.+)$"));
    std::vector<TextLogLine> lines;
    EXPECT_TRUE(log.isEmpty() || log.endsWith('\n')) << "the log ends inside a line";
    for (const QByteArray& raw : log.split('\n')) {
        // Splitting a log that ends in a newline gives an empty last piece, which is no line.
        // Blank lines inside the log are passed over in the same way.
        if (raw.isEmpty()) {
            continue;
        }
        const QString text = QString::fromUtf8(raw);
        TextLogLine line;
        if (const QRegularExpressionMatch m = kTraffic.match(text); m.hasMatch()) {
            line.time = m.captured(1);
            line.direction = m.captured(2);
            // fromHex skips the spaces between the pairs.
            line.bytes = QByteArray::fromHex(m.captured(3).toLatin1());
            const QString rendering = m.captured(4);
            EXPECT_EQ(rendering.size(), line.bytes.size()) << raw.constData();
            // Bounded by both lengths, because the size check above does not stop the function
            // when they differ.
            for (qsizetype i = 0; i < line.bytes.size() && i < rendering.size(); ++i) {
                const auto byte = static_cast<uint8_t>(line.bytes[i]);
                // Printable ASCII stands for itself, any other byte for a dot: 0x41 shows as "A",
                // 0x0D as ".".
                const QChar shown = byte >= 0x20 && byte <= 0x7E ? QChar(byte) : QChar(u'.');
                EXPECT_EQ(rendering[i], shown) << raw.constData();
            }
        } else if (const QRegularExpressionMatch e = kEvent.match(text); e.hasMatch()) {
            line.time = e.captured(1);
            line.direction = QStringLiteral("--");
            line.event = e.captured(2);
        } else {
            // The test fails, but reading goes on, so one run reports every bad line.
            ADD_FAILURE() << "not a log line: " << raw.constData();
            continue;
        }
        lines.push_back(line);
    }
    return lines;
}

QByteArray LoggedBytes(const std::vector<TextLogLine>& lines, const QString& direction) {
    QByteArray bytes;
    for (const TextLogLine& line : lines) {
        if (line.direction == direction) {
            bytes += line.bytes;
        }
    }
    return bytes;
}

std::vector<QString> LoggedEvents(const std::vector<TextLogLine>& lines) {
    std::vector<QString> events;
    for (const TextLogLine& line : lines) {
        if (line.direction == u"--") {
            events.push_back(line.event);
        }
    }
    return events;
}
