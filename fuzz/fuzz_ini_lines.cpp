// The settings file's lines against any text a user may have written there, and one key set in
// it as the program sets its keys.
//
// Input: a byte choosing the group and the key, then the file's text. Checked: a text without
// carriage returns comes back exactly as it was read; a UTF-8 byte-order mark in front of it
// changes nothing of what is read and comes back too; every key told as given more than once is
// given on each of the lines named; the key's line set in it stands as a line of its own, is the
// one that applies where the key is given more than once, is still a key of its own when the
// result is read again (setting it once more changes nothing), and a file has a bad line after
// the change only when it had one before.

#include <QByteArray>
#include <QList>
#include <cstdio>
#include <cstdlib>

#include "Oracle.h"
#include "platform/IniLines.h"

using fuzzing::Check;

namespace {

const QByteArray kByteOrderMark = "\xEF\xBB\xBF";

// A line of its own, after the byte-order mark for the first.
bool HasLine(const QByteArray& text, const QByteArray& line) {
    QList<QByteArray> lines = text.split('\n');
    if (text.startsWith(kByteOrderMark)) {
        lines.first().remove(0, kByteOrderMark.size());
    }
    for (QByteArray each : lines) {
        if (each.endsWith('\r')) {
            each.chop(1);
        }
        if (each == line) {
            return true;
        }
    }
    return false;
}

// The file's lines as numbered from 1, each without the blanks and carriage returns around it
// and the first without a byte-order mark.
QList<QByteArray> TrimmedLines(const QByteArray& text) {
    QList<QByteArray> lines = text.split('\n');
    if (!lines.isEmpty() && lines.first().startsWith(kByteOrderMark)) {
        lines.first().remove(0, kByteOrderMark.size());
    }
    for (QByteArray& line : lines) {
        line = line.trimmed();
    }
    return lines;
}

// Whether line gives the key name: the name, blanks, then '='.
bool GivesKey(const QByteArray& line, const QByteArray& name) {
    return line.startsWith(name) && line.mid(name.size()).trimmed().startsWith('=');
}

// Every repeated key's lines give it, in rising order.
void CheckRepeatedKeys(const platform::IniLines& lines, const QByteArray& text) {
    const QList<QByteArray> numbered = TrimmedLines(text);
    for (const platform::IniLines::RepeatedKey& key : lines.RepeatedKeys()) {
        Check(key.lines.size() >= 2, "a key told as repeated is given once");
        for (qsizetype i = 0; i < key.lines.size(); ++i) {
            Check(key.lines[i] >= 1 && key.lines[i] <= numbered.size() &&
                      (i == 0 || key.lines[i] > key.lines[i - 1]),
                  "a repeated key's line numbers are out of order or beyond the file");
        }
        Check(GivesKey(numbered[key.lines.last() - 1], key.name),
              "a repeated key's last line does not give it");
    }
}

QList<QList<int>> RepeatedLines(const platform::IniLines& lines) {
    QList<QList<int>> all;
    for (const platform::IniLines::RepeatedKey& key : lines.RepeatedKeys()) {
        all.append(key.lines);
    }
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    static const QByteArray kGroups[] = {"General", "wireless", "line", "a b"};
    static const QByteArray kNames[] = {"enable_code", "default_security_key", "flow_control", "a"};
    const QByteArray& group = kGroups[data[0] & 3];
    const QByteArray& name = kNames[(data[0] >> 2) & 3];
    const QByteArray line = name + "=00 11";
    const QByteArray text(reinterpret_cast<const char*>(data + 1),
                          static_cast<qsizetype>(size - 1));

    platform::IniLines lines(text);
    if (!text.contains('\r')) {
        Check(lines.Text() == text, "a text without carriage returns came back changed");
    }
    CheckRepeatedKeys(lines, text);
    if (!text.startsWith(kByteOrderMark)) {
        const platform::IniLines marked(kByteOrderMark + text);
        Check(marked.FirstBadLine() == lines.FirstBadLine() &&
                  RepeatedLines(marked) == RepeatedLines(lines),
              "a byte-order mark in front changed what is read");
        Check(marked.Text() == kByteOrderMark + lines.Text(),
              "a byte-order mark in front did not come back in front");
    }
    const bool bad = lines.FirstBadLine().has_value();
    lines.Set(group, name, line);
    const QByteArray written = lines.Text();
    Check(HasLine(written, line), "the key's line is not a line of its own");
    // Where the key is given more than once in the group's own spelling, the line set is the
    // one that applies.
    const QList<QByteArray> numbered = TrimmedLines(written);
    for (const platform::IniLines::RepeatedKey& key : lines.RepeatedKeys()) {
        if (key.group == group && key.name == name) {
            Check(numbered[key.lines.last() - 1] == line,
                  "the key set is not the last of those that give it");
        }
    }

    // Read again, a file of mixed line breaks takes the first line's for every line; setting
    // the same key once more must change nothing beyond that.
    platform::IniLines again(written);
    Check(again.FirstBadLine().has_value() == bad, "setting a key changed whether a line is bad");
    const QByteArray reread = again.Text();
    again.Set(group, name, line);
    Check(again.Text() == reread, "the key set is no key of its own when read again");
    return 0;
}
