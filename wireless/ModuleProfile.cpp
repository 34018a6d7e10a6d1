#include "ModuleProfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace {

const char* const kVersionKey = "format_version";
const char* const kDeviceTypeKey = "device_type";
const char* const kRegistersKey = "registers";
// The index is the device type number, as in the window's device type list: 0 NX500M, 1 QT500.
const char* const kDeviceTypes[] = {"NX500M", "QT500"};

const RegisterRow* FindProfileRow(const QString& name) {
    for (const RegisterRow& row : kRegisterRows) {
        if (IsProfileRow(row) && ProfileEntryName(row) == name) {
            return &row;
        }
    }
    return nullptr;
}

// A key given twice in the file's top level or in its registers, and in which of the two.
struct DuplicateKey {
    QString key;
    bool inRegisters = false;
};

// QJsonDocument keeps one value of a key given twice and drops the other without a word, so
// the file's text is walked for them here. The text is known to be well-formed JSON by then: the
// walk needs to know only strings (with their escapes), the brackets and the commas. A key is
// compared as JSON reads it: "Chan\u006eel" is "Channel".
std::optional<DuplicateKey> FindDuplicateKey(const QByteArray& text) {
    struct Level {
        bool object = false;
        bool keyNext = false;
        bool registers = false;
        QString lastKey;
        QSet<QString> keys;
    };
    std::vector<Level> levels;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            const qsizetype start = i;
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                i += text[i] == '\\' ? 1 : 0;
            }
            if (levels.empty() || !levels.back().object || !levels.back().keyNext) {
                continue;
            }
            Level& level = levels.back();
            level.keyNext = false;
            const QByteArray token = '[' + text.mid(start, i - start + 1) + ']';
            level.lastKey = QJsonDocument::fromJson(token).array().at(0).toString();
            // Only the two levels the reader takes apart; anything deeper is refused anyway.
            if ((levels.size() == 1 || level.registers) && level.keys.contains(level.lastKey)) {
                return DuplicateKey{level.lastKey, level.registers};
            }
            level.keys.insert(level.lastKey);
        } else if (c == '{' || c == '[') {
            const bool registers = levels.size() == 1 && levels[0].lastKey == kRegistersKey;
            levels.push_back({c == '{', c == '{', registers && c == '{', {}, {}});
        } else if ((c == '}' || c == ']') && !levels.empty()) {
            levels.pop_back();
        } else if (c == ',' && !levels.empty() && levels.back().object) {
            levels.back().keyNext = true;
        }
    }
    return std::nullopt;
}

// Reads errno, so it has to run before another call can change it.
QString SystemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A single write may take only part of the bytes, so the loop goes on from where the last one
// ended.
bool WriteWhole(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // 0 counts as failure too; retrying it could loop without progress.
        if (n <= 0) {
            return false;
        }
        done += n;
    }
    return true;
}

}  // namespace

bool IsProfileRow(const RegisterRow& row) {
    return row.readButton != 0;
}

// Also the key in the file: changing a label makes FromJson refuse files saved under the old one.
// The text is left untranslated, so a file reads the same in every language.
QString ProfileEntryName(const RegisterRow& row) {
    if (row.labels[0] == nullptr) {
        return QStringLiteral("Wakeup Period(s)");
    }
    QString name = QString::fromLatin1(row.labels[0]);
    if (row.labels[1] != nullptr) {
        name += QStringLiteral(" / ") + QString::fromLatin1(row.labels[1]);
    }
    return name;
}

// The length FromJson insists on: a TwoSettings row with fieldBytes 1 takes 2 bytes, one for each
// field.
int ProfileValueBytes(const RegisterRow& row) {
    if (row.layout == ValueLayout::ModeOption) {
        return 2;
    }
    return row.layout == ValueLayout::TwoSettings ? 2 * row.fieldBytes : row.fieldBytes;
}

QString PairsText(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// One bad pair voids the whole text: "0a FF" gives the bytes 0A and FF, while "0a F" gives null,
// as does blank text.
std::optional<QByteArray> ParsePairs(const QString& text) {
    // Pairs as the window shows them, apart: "1234" could be one value or a typing slip.
    QByteArray bytes;
    for (const QString& pair :
         text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        // The range test comes first because isxdigit is undefined for values beyond unsigned
        // char, which a QChar can hold.
        if (pair.size() != 2 || !std::all_of(pair.begin(), pair.end(), [](QChar c) {
                return c.unicode() < 128 && std::isxdigit(c.unicode());
            })) {
            return std::nullopt;
        }
        bytes += char(pair.toUInt(nullptr, 16));
    }
    if (bytes.isEmpty()) {
        return std::nullopt;
    }
    return bytes;
}

// The pointer leads into the profile's own storage; don't use it after RemoveValue or once the
// profile is gone.
const QByteArray* ModuleProfile::Value(const RegisterRow& row) const {
    const auto it = m_values.find(row.code);
    return it == m_values.end() ? nullptr : &it->second;
}

// The length is not checked here, yet LoadProfile indexes both bytes of a ModeOption value, so the
// caller must pass ProfileValueBytes(row) bytes.
void ModuleProfile::SetValue(const RegisterRow& row, const QByteArray& shown) {
    m_values[row.code] = shown;
}

void ModuleProfile::RemoveValue(const RegisterRow& row) {
    m_values.erase(row.code);
}

bool ModuleProfile::HoldsKey() const {
    return m_values.count(REG_SECURITY_KEY) != 0;
}

QStringList ModuleProfile::MissingEntries() const {
    QStringList missing;
    for (const RegisterRow& row : kRegisterRows) {
        if (IsProfileRow(row) && !Value(row)) {
            missing << ProfileEntryName(row);
        }
    }
    return missing;
}

QByteArray ModuleProfile::ToJson() const {
    QJsonObject registers;
    for (const RegisterRow& row : kRegisterRows) {
        if (const QByteArray* value = Value(row)) {
            registers.insert(ProfileEntryName(row), PairsText(*value));
        }
    }
    QJsonObject top;
    top.insert(kVersionKey, kFormatVersion);
    // Any device type other than 0 is written as QT500, which keeps the index inside the table.
    top.insert(kDeviceTypeKey, QString::fromLatin1(kDeviceTypes[m_deviceType == 0 ? 0 : 1]));
    top.insert(kRegistersKey, registers);
    return QJsonDocument(top).toJson(QJsonDocument::Indented);
}

std::optional<ModuleProfile> ModuleProfile::FromJson(const QByteArray& text, QString* error) {
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parse);
    if (parse.error != QJsonParseError::NoError || !document.isObject()) {
        //: %1 is the JSON reader's reason, %2 the character offset where it stopped.
        *error = document.isNull() ? tr("The file is not JSON text (%1 at character %2).")
                                         .arg(parse.errorString())
                                         .arg(parse.offset)
                                   : tr("The file is not a module profile (no JSON object).");
        return std::nullopt;
    }
    if (const std::optional<DuplicateKey> twice = FindDuplicateKey(text)) {
        //: %1 is the name of an entry or a register the file gives twice.
        *error = twice->inRegisters ? tr("The register \"%1\" is given twice.").arg(twice->key)
                                    : tr("The entry \"%1\" is given twice.").arg(twice->key);
        return std::nullopt;
    }
    const QJsonObject top = document.object();
    // JSON numbers are doubles: a newer program's version may lie beyond int, and is still
    // told as a newer version.
    const QJsonValue version = top.value(kVersionKey);
    const double number = version.toDouble();
    if (!version.isDouble() || !std::isfinite(number) || number < 1 ||
        number != std::floor(number)) {
        *error =
            tr("The entry \"%1\" is missing or not a whole number of 1 or more.").arg(kVersionKey);
        return std::nullopt;
    }
    if (number > kFormatVersion) {
        //: %1 is the file's format version, %2 the newest this program reads.
        *error = tr("The file has format version %1, from a newer program; this program reads "
                    "format version %2 and older.")
                     .arg(QString::number(number, 'g', 16))
                     .arg(kFormatVersion);
        return std::nullopt;
    }
    // After the version: a newer program's file may well have entries of its own.
    for (const QString& key : top.keys()) {
        if (key != QLatin1String(kVersionKey) && key != QLatin1String(kDeviceTypeKey) &&
            key != QLatin1String(kRegistersKey)) {
            //: %1 is the file's entry; the three names after it are a profile's entries.
            *error = tr("The entry \"%1\" is not one of a module profile's entries "
                        "(format_version, device_type, registers).")
                         .arg(key);
            return std::nullopt;
        }
    }
    ModuleProfile profile;
    const QString type = top.value(kDeviceTypeKey).toString();
    if (type == QLatin1String(kDeviceTypes[0]) || type == QLatin1String(kDeviceTypes[1])) {
        profile.m_deviceType = type == QLatin1String(kDeviceTypes[0]) ? 0 : 1;
    } else {
        //: %1 is the entry's name; NX500M and QT500 are the two device types.
        *error = tr("The entry \"%1\" is missing or neither \"NX500M\" nor \"QT500\".")
                     .arg(kDeviceTypeKey);
        return std::nullopt;
    }
    if (!top.value(kRegistersKey).isObject()) {
        *error = tr("The entry \"%1\" is missing or not an object.").arg(kRegistersKey);
        return std::nullopt;
    }
    const QJsonObject registers = top.value(kRegistersKey).toObject();
    for (auto it = registers.begin(); it != registers.end(); ++it) {
        const RegisterRow* row = FindProfileRow(it.key());
        if (!row) {
            *error = tr("The register \"%1\" is not one of this window's registers.").arg(it.key());
            return std::nullopt;
        }
        const std::optional<QByteArray> bytes =
            it.value().isString() ? ParsePairs(it.value().toString()) : std::nullopt;
        if (!bytes) {
            *error =
                tr("The value of the register \"%1\" is not hexadecimal byte pairs.").arg(it.key());
            return std::nullopt;
        }
        if (bytes->size() != ProfileValueBytes(*row)) {
            //: %1 is the register's name, %n the number of byte pairs it takes, %2 the number
            //: the file gives.
            *error = tr("The register \"%1\" takes %n byte pair(s), not %2.", nullptr,
                        ProfileValueBytes(*row))
                         .arg(it.key())
                         .arg(bytes->size());
            return std::nullopt;
        }
        profile.SetValue(*row, *bytes);
    }
    return profile;
}

// Returns an empty string on success, otherwise the system's reason.
QString ModuleProfile::Save(const QString& path) const {
    const QByteArray text = ToJson();
    // The new file is made beside the old one and put in its place whole: a failed write
    // leaves the old file as it was. A file with the key is created for its owner alone, from
    // its first byte on: a copy of the key must never be readable by others, even briefly.
    const QByteArray target = QFile::encodeName(path);
    // Same directory, hence normally the same file system, which rename needs; the process id
    // keeps two running programs apart.
    const QByteArray temporary = target + ".tmp-" + QByteArray::number(::getpid());
    // The umask still narrows 0666, for example to 0644 under 022.
    const mode_t mode = HoldsKey() ? 0600 : 0666;
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
        return SystemError();
    }
    // The data is flushed before the rename, so that a crash doesn't leave the final name on an
    // incomplete file.
    const bool written = WriteWhole(fd, text) && ::fsync(fd) == 0;
    // Taken before close and unlink can change errno; used only when writing failed.
    const QString writeError = SystemError();
    // close stands first in the condition so that the descriptor is released after a failed write
    // too.
    if (::close(fd) != 0 || !written) {
        ::unlink(temporary.constData());
        return written ? SystemError() : writeError;
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const QString renameError = SystemError();
        ::unlink(temporary.constData());
        return renameError;
    }
    return {};
}

std::optional<ModuleProfile> ModuleProfile::Load(const QString& path, QString* error) {
    // Only a plain file: a pipe or a device in the file's place would hold the window forever.
    const QFileInfo info(path);
    if (!info.isFile()) {
        *error = info.exists() ? tr("It is not a regular file.") : tr("There is no such file.");
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return std::nullopt;
    }
    const QByteArray text = file.read(kMaxFileBytes + 1);
    if (text.size() > kMaxFileBytes) {
        //: %1 is a size in KiB.
        *error = tr("The file is larger than %1 KiB; a module profile is far smaller.")
                     .arg(kMaxFileBytes / 1024);
        return std::nullopt;
    }
    return FromJson(text, error);
}
