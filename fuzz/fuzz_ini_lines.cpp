// The settings file's lines against any text a user may have written there, and one key set in
// it as the program sets its keys.
//
// Input: a byte choosing the group and the key, then the file's text. Checked: a text without
// carriage returns comes back exactly as it was read; the key's line set in it stands as a line
// of its own, is still a key of its own when the result is read again (setting it once more
// changes nothing), and a file has a bad line after the change only when it had one before.

#include <QByteArray>
#include <QList>
#include <cstdio>
#include <cstdlib>

#include "Oracle.h"
#include "platform/IniLines.h"

using fuzzing::Check;

namespace {

bool HasLine(const QByteArray& text, const QByteArray& line) {
    for (QByteArray each : text.split('\n')) {
        if (each.endsWith('\r')) {
            each.chop(1);
        }
        if (each == line) {
            return true;
        }
    }
    return false;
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
    const bool bad = lines.FirstBadLine().has_value();
    lines.Set(group, name, line);
    const QByteArray written = lines.Text();
    Check(HasLine(written, line), "the key's line is not a line of its own");

    // Read again, a file of mixed line breaks takes the first line's for every line; setting
    // the same key once more must change nothing beyond that.
    platform::IniLines again(written);
    Check(again.FirstBadLine().has_value() == bad, "setting a key changed whether a line is bad");
    const QByteArray reread = again.Text();
    again.Set(group, name, line);
    Check(again.Text() == reread, "the key set is no key of its own when read again");
    return 0;
}
