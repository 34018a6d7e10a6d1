#pragma once
// Reads a text log back as a script would, by the format the README gives: each line is a
// time, a direction (RX, TX or -- for an event), and the bytes as hex pairs with their rendering,
// or the event's text. A line that breaks the format fails the current test.

#include <QByteArray>
#include <QString>
#include <vector>

struct TextLogLine {
    QString time;       // "yyyy-MM-dd hh:mm:ss.zzz"
    QString direction;  // "RX", "TX" or "--"
    QByteArray bytes;   // RX / TX
    QString event;      // --
};

std::vector<TextLogLine> ReadTextLog(const QByteArray& log);
// All bytes of one direction, in order.
QByteArray LoggedBytes(const std::vector<TextLogLine>& lines, const QString& direction);
std::vector<QString> LoggedEvents(const std::vector<TextLogLine>& lines);
