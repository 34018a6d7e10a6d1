#pragma once
// The settings file as the lines the user wrote, so that the program can change one key and leave
// every other line as it stands: comments, blank lines, the order of groups and keys, and the
// spelling of each value (QSettings would read the file and write it back in its own form,
// dropping comments and respelling lists).
//
// It knows only the outline of the INI format, as QSettings reads it: "[group]" headers,
// "key=value" lines (a value ending in a backslash goes on on the next line), and comments that
// start with ';' or '#'. The values themselves are QSettings' business.

#include <QByteArray>
#include <QList>
#include <optional>

namespace platform {

class IniLines {
public:
    explicit IniLines(const QByteArray& text);

    // The number (from 1) of the first line that is none of the kinds above; empty when there is
    // none.
    std::optional<int> FirstBadLine() const { return m_firstBadLine; }

    // Makes line the last "name=..." of group: it replaces that line (with its continuation
    // lines), or goes after the last key of the group's last section, or into a new section at
    // the end. name and line are as QSettings spells them; group is the name between the
    // brackets ("General" also takes the keys before the first header).
    void Set(const QByteArray& group, const QByteArray& name, const QByteArray& line);

    QByteArray Text() const;

private:
    struct Line {
        QByteArray text;   // without its line break
        QByteArray group;  // the section it belongs to
        QByteArray key;    // for the first line of a key, its name; empty for any other
        bool header = false;
        int continuations = 0;  // lines that follow and belong to this key's value
    };
    QList<Line> m_lines;
    QByteArray m_lineBreak = "\n";
    bool m_endsWithBreak = true;
    std::optional<int> m_firstBadLine;
};

}  // namespace platform
