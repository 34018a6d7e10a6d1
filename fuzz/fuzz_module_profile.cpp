// A module profile file's text against the profile reader: any file a user may load.
//
// Input: the file's bytes. A refused file comes with a reason. A taken one is checked against
// the file read as plain JSON: the three entries of a profile and no other, none of them and no
// register given twice (counted in the text, as a JSON reader keeps one value of a key given
// twice), format version 1, one of the two device types, and for each register entry a row of
// the table of that name whose value is its hex digit pairs - nothing but pairs of two hex
// digits and white space between them, exactly as many bytes as the row takes - and no register
// the file lacks. The profile written back is read as the same profile, and written again as the
// same text.

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Oracle.h"
#include "wireless/ModuleProfile.h"

using fuzzing::Check;
using fuzzing::HexValue;

namespace {

// The bytes of text read as hex digit pairs apart, or null: every run of hex digits is two
// long, and everything between the runs is white space.
std::optional<QByteArray> PairsOf(const QString& text) {
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size();) {
        if (text[i].isSpace()) {
            ++i;
            continue;
        }
        if (i + 1 >= text.size() || HexValue(text[i]) < 0 || HexValue(text[i + 1]) < 0 ||
            (i + 2 < text.size() && !text[i + 2].isSpace())) {
            return std::nullopt;
        }
        bytes.append(static_cast<char>(HexValue(text[i]) * 16 + HexValue(text[i + 1])));
        i += 2;
    }
    return bytes;
}

// The members of the text's objects at depth 1 (the top level) and at depth 2, counted by their
// colons outside strings: each member has one. In a profile the registers are the one object
// at depth 2.
std::pair<int, int> MembersAtDepthOneAndTwo(const QByteArray& text) {
    std::pair<int, int> members;
    int depth = 0;
    bool inString = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == ':' && depth == 1) {
            ++members.first;
        } else if (c == ':' && depth == 2) {
            ++members.second;
        }
    }
    return members;
}

bool SameProfile(const ModuleProfile& a, const ModuleProfile& b) {
    if (a.DeviceType() != b.DeviceType()) {
        return false;
    }
    for (const RegisterRow& row : kRegisterRows) {
        const QByteArray* x = a.Value(row);
        const QByteArray* y = b.Value(row);
        if ((x == nullptr) != (y == nullptr) || (x && *x != *y)) {
            return false;
        }
    }
    return true;
}

// The taken profile is what the file says, read as plain JSON.
void CheckAgainstFile(const ModuleProfile& profile, const QByteArray& text) {
    const QJsonObject top = QJsonDocument::fromJson(text).object();
    Check(top.size() == 3, "an entry other than a profile's three taken");
    const auto [topMembers, registerMembers] = MembersAtDepthOneAndTwo(text);
    Check(topMembers == top.size(), "an entry given twice taken");
    Check(top.value(QStringLiteral("format_version")).toDouble() == ModuleProfile::kFormatVersion,
          "a format version other than this program's taken");
    const QString type = top.value(QStringLiteral("device_type")).toString();
    Check((type == QLatin1String("NX500M") && profile.DeviceType() == 0) ||
              (type == QLatin1String("QT500") && profile.DeviceType() == 1),
          "a device type other than the file's");
    const QJsonObject registers = top.value(QStringLiteral("registers")).toObject();
    int entries = 0;
    for (const RegisterRow& row : kRegisterRows) {
        const QByteArray* value = profile.Value(row);
        if (!IsProfileRow(row)) {
            Check(value == nullptr, "a value for a register that is only written");
            continue;
        }
        const QJsonValue entry = registers.value(ProfileEntryName(row));
        Check(entry.isUndefined() == (value == nullptr),
              "a register the file has left out, or one it lacks taken");
        if (!value) {
            continue;
        }
        ++entries;
        Check(value->size() == ProfileValueBytes(row), "a value of the wrong length taken");
        Check(entry.isString() && PairsOf(entry.toString()) == *value,
              "a value other than the entry's pairs");
    }
    Check(entries == registers.size(), "an entry that names no register taken");
    Check(registerMembers == registers.size(), "a register given twice taken");
    Check(profile.MissingEntries().size() + entries ==
              std::count_if(kRegisterRows.begin(), kRegisterRows.end(), IsProfileRow),
          "the missing entries do not add up");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(input), static_cast<qsizetype>(size));
    QString error;
    const std::optional<ModuleProfile> profile = ModuleProfile::FromJson(text, &error);
    if (!profile) {
        Check(!error.isEmpty(), "a file refused without a reason");
        return 0;
    }
    CheckAgainstFile(*profile, text);
    const QByteArray written = profile->ToJson();
    QString again;
    const std::optional<ModuleProfile> reread = ModuleProfile::FromJson(written, &again);
    Check(reread.has_value(), "the profile written back is refused");
    Check(SameProfile(*profile, *reread), "the profile written back reads otherwise");
    Check(reread->ToJson() == written, "the profile written twice differs");
    return 0;
}
