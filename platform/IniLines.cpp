#include "IniLines.h"

#include <QHash>
#include <algorithm>

namespace platform {

namespace {

const QByteArray kGeneral = "General";
const QByteArray kByteOrderMark = "\xEF\xBB\xBF";

// The key as QSettings names it: the group's name, a slash and the key's, %XX escapes undone
// ("[a] b/c" and "[a/b] c" are one key); the keys of [General] have no group.
QByteArray FullKey(const QByteArray& group, const QByteArray& name) {
    const QByteArray key = QByteArray::fromPercentEncoding(name);
    const QByteArray section = QByteArray::fromPercentEncoding(group);
    return section == kGeneral ? key : section + '/' + key;
}

bool IsComment(const QByteArray& trimmed) {
    return trimmed.startsWith(';') || trimmed.startsWith('#');
}

// A value line ending in a backslash goes on on the next line; QSettings takes carriage returns
// at the end of a line as part of its break.
bool LeavesValueOpen(const QByteArray& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == '\r') {
        --end;
    }
    return end > 0 && text[end - 1] == '\\';
}

}  // namespace

IniLines::IniLines(const QByteArray& file) {
    // Some editors put a byte-order mark in front of UTF-8 text; QSettings skips it too.
    m_byteOrderMark = file.startsWith(kByteOrderMark);
    const QByteArray text = m_byteOrderMark ? file.mid(kByteOrderMark.size()) : file;
    if (text.isEmpty()) {
        return;
    }
    QList<QByteArray> raw = text.split('\n');
    m_endsWithBreak = text.endsWith('\n');
    if (m_endsWithBreak) {
        raw.removeLast();
    }
    // New lines keep the file's own line breaks.
    if (!raw.isEmpty() && raw.first().endsWith('\r')) {
        m_lineBreak = "\r\n";
    }
    // A line keeps every byte but the file's own line break, so that it is written back as it
    // was read (a carriage return of its own before a lone line feed stays, and counts).
    const bool crlf = m_lineBreak == "\r\n";
    QByteArray group = kGeneral;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        Line line;
        line.text = raw[i];
        if (crlf && line.text.endsWith('\r')) {
            line.text.chop(1);
        }
        const QByteArray trimmed = line.text.trimmed();
        if (trimmed.startsWith('[') && trimmed.endsWith(']') && trimmed.size() >= 2) {
            // QSettings takes "[ a ]" for "[a]".
            group = trimmed.mid(1, trimmed.size() - 2).trimmed();
            line.header = true;
        } else if (!trimmed.isEmpty() && !IsComment(trimmed)) {
            const qsizetype equals = trimmed.indexOf('=');
            if (equals > 0 && !trimmed.left(equals).trimmed().isEmpty()) {
                line.key = trimmed.left(equals).trimmed();
            } else if (!m_firstBadLine) {
                m_firstBadLine = static_cast<int>(i) + 1;
            }
        }
        line.group = group;
        m_lines.append(line);
        // A value that ends in a backslash goes on on the next line.
        const qsizetype keyIndex = m_lines.size() - 1;
        while (!line.key.isEmpty() && LeavesValueOpen(m_lines.last().text) && i + 1 < raw.size()) {
            ++i;
            Line more;
            more.text = raw[i];
            if (crlf && more.text.endsWith('\r')) {
                more.text.chop(1);
            }
            more.group = group;
            m_lines.append(more);
            ++m_lines[keyIndex].continuations;
        }
    }
}

void IniLines::Set(const QByteArray& group, const QByteArray& name, const QByteArray& line) {
    qsizetype lastKey = -1;   // the last "name=" of the group
    qsizetype insertAt = -1;  // after the last key (or the header) of the group's last section
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line& each = m_lines[i];
        if (each.group != group) {
            continue;
        }
        if (each.header || !each.key.isEmpty()) {
            insertAt = i + 1 + each.continuations;
        }
        if (each.key == name) {
            lastKey = i;
        }
    }
    Line made;
    made.text = line;
    made.group = group;
    made.key = name;
    if (lastKey >= 0) {
        m_lines.remove(lastKey, 1 + m_lines[lastKey].continuations);
        m_lines.insert(lastKey, made);
        return;
    }
    if (insertAt >= 0) {
        // Only a value on the file's last line can end in a backslash (any line after it
        // would belong to it): it would take the new line in, so a blank line closes it.
        if (LeavesValueOpen(m_lines[insertAt - 1].text)) {
            Line blank;
            blank.group = group;
            m_lines.insert(insertAt++, blank);
        }
        m_lines.insert(insertAt, made);
        return;
    }
    if (group == kGeneral && m_lines.isEmpty()) {
        m_lines.append(made);
        return;
    }
    // A new section at the end, a blank line before it as a person would leave one.
    if (!m_lines.isEmpty() && !m_lines.last().text.trimmed().isEmpty()) {
        m_lines.append(Line{});
    }
    Line header;
    header.text = '[' + group + ']';
    header.group = group;
    header.header = true;
    m_lines.append(header);
    m_lines.append(made);
    m_endsWithBreak = true;
}

QList<IniLines::RepeatedKey> IniLines::RepeatedKeys() const {
    QList<QByteArray> order;  // full keys by their first line
    QHash<QByteArray, RepeatedKey> found;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        if (line.key.isEmpty()) {
            continue;
        }
        const QByteArray key = FullKey(line.group, line.key);
        RepeatedKey& entry = found[key];
        if (entry.lines.isEmpty()) {
            order.append(key);
        }
        entry.group = line.group;
        entry.name = line.key;
        entry.lines.append(static_cast<int>(i) + 1);
    }
    QList<RepeatedKey> repeated;
    for (const QByteArray& key : order) {
        if (found[key].lines.size() > 1) {
            repeated.append(found[key]);
        }
    }
    std::sort(repeated.begin(), repeated.end(), [](const RepeatedKey& a, const RepeatedKey& b) {
        return a.lines.last() < b.lines.last();
    });
    return repeated;
}

QByteArray IniLines::Text() const {
    QByteArray text = m_byteOrderMark ? kByteOrderMark : QByteArray();
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        text += m_lines[i].text;
        if (i + 1 < m_lines.size() || m_endsWithBreak) {
            text += m_lineBreak;
        }
    }
    return text;
}

}  // namespace platform
