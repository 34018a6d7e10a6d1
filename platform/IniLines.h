#pragma once
// The settings file as the lines the user wrote, so that the program can change one key and leave
// every other line as it stands: comments, blank lines, the order of groups and keys, and the
// spelling of each value (QSettings would read the file and write it back in its own form,
// dropping comments and respelling lists).
//
// It knows only the outline of the INI format, as QSettings reads it: "[group]" headers,
// "key=value" lines (a value ending in a backslash goes on on the next line), and comments that
// start with ';' or '#', after a UTF-8 byte-order mark at the start (an editor's, kept as it
// is). The values themselves are QSettings' business.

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

    // A key that the file gives more than once: QSettings takes the last and says nothing.
    struct RepeatedKey {
        QByteArray group;  // as the last one's section header names it ("General" before any)
        QByteArray name;   // as the last one spells it
        QList<int> lines;  // the number (from 1) of each line that gives it, in order
    };
    // In the order of their last lines. A key is the one QSettings reads: a group given in two
    // sections is one group, and "[a] b/c" is "[a/b] c".
    QList<RepeatedKey> RepeatedKeys() const;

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
    bool m_byteOrderMark = false;
    QByteArray m_lineBreak = "\n";
    bool m_endsWithBreak = true;
    std::optional<int> m_firstBadLine;
};

}  // namespace platform
