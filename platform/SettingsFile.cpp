/*
 * Loads an INI settings file into memory after checking it, and changes single settings in it. The
 * constructor takes the bytes from ReadBytes, checks them as text, then with IniLines and
 * QSettings, and ends with either a problem or the values and remarks. Write loads the file the
 * same way and refuses one with a problem, then lets QSettings spell the new line, places it with
 * IniLines and saves the whole text. An empty m_problem is the sign of success throughout.
 */
#include "SettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryDir>

#include "IniLines.h"

namespace platform {

namespace {

// The line QSettings would write for key and value, found in a file QSettings writes for just
// that: so every value (texts with commas or quotes, lists, numbers) is spelt as QSettings reads
// it back. Sets group and name as they appear in the file.
bool SpellAsQSettings(const QString& key, const QVariant& value, QByteArray& group,
                      QByteArray& name, QByteArray& line) {
    // The folder and the file in it are deleted when dir goes out of scope, on every return path.
    const QTemporaryDir dir;
    if (!dir.isValid()) {
        return false;
    }
    const QString path = dir.filePath(QStringLiteral("one.conf"));
    {
        // The inner block ends the QSettings object before the file is read; sync() has written
        // the value by then, and status() tells whether that worked.
        QSettings one(path, QSettings::IniFormat);
        one.setValue(key, value);
        one.sync();
        if (one.status() != QSettings::NoError) {
            return false;
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    // The key "Port/Name" with the value 5 is written as "[Port]" and "Name=5", giving group
    // "Port", name "Name" and the line "Name=5". A key without a slash belongs to General, which
    // is also the start value here.
    group = "General";
    for (const QByteArray& each : file.readAll().split('\n')) {
        const QByteArray trimmed = each.trimmed();
        if (trimmed.startsWith('[') && trimmed.endsWith(']')) {
            // QSettings escapes an equals sign inside a key, so the first one in the line ends the
            // name. One key was set, so the first such line is the one wanted.
            group = trimmed.mid(1, trimmed.size() - 2);
        } else if (const qsizetype equals = trimmed.indexOf('='); equals > 0) {
            name = trimmed.left(equals);
            line = trimmed;
            return true;
        }
    }
    return false;
}

}  // namespace

QString ConfigDir() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative path such as "conf" is ignored like an empty one; otherwise the folder would
    // depend on the current directory.
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) {
        base = QDir::homePath() + QStringLiteral("/.config");
    }
    return base + QStringLiteral("/veltrix-terminal");
}

QString SettingsFilePath() {
    return ConfigDir() + QStringLiteral("/veltrix-terminal.conf");
}

SettingsFile::SettingsFile(const QString& path) : m_path(path) {
    const QByteArray bytes = ReadBytes();
    // A missing or empty file is no problem: the object then simply has no values, and Value
    // returns its fallbacks.
    if (!m_problem.isEmpty() || bytes.isEmpty()) {
        return;
    }
    // NUL is valid in UTF-8, so the decoder below would let it pass.
    if (bytes.contains('\0')) {
        m_problem = QCoreApplication::translate("SettingsFile",
                                                "contains NUL bytes, so it is not a text file");
        return;
    }
    // The decoder works only when its result is converted to a QString; without that discarded
    // conversion hasError() would have nothing to report.
    QStringDecoder utf8(QStringDecoder::Utf8);
    (void)QString(utf8(bytes));
    if (utf8.hasError()) {
        m_problem = QCoreApplication::translate("SettingsFile", "is not UTF-8 text");
        return;
    }
    // This check comes before QSettings because it can name the bad line, while QSettings reports
    // just a status.
    const IniLines lines(bytes);
    if (const std::optional<int> bad = lines.FirstBadLine()) {
        m_problem = QCoreApplication::translate(
                        "SettingsFile",
                        "is not in the INI format: line %1 is not a [group], a key=value line or a "
                        "comment")
                        .arg(*bad);
        return;
    }
    const QSettings settings(m_path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) {
        m_problem = QCoreApplication::translate("SettingsFile", "is not in the INI format");
        return;
    }
    // allKeys() gives full keys such as "Port/Name", and Value has to be asked with the same form.
    for (const QString& key : settings.allKeys()) {
        m_values.insert(key, settings.value(key));
    }
    // Repeated keys give a remark and not a problem, so the file stays usable and writable. All
    // four texts go into one arg() call, so an escape such as "%20" in a key is not taken for a
    // placeholder.
    for (const IniLines::RepeatedKey& repeated : lines.RepeatedKeys()) {
        QStringList numbers;
        for (const int line : repeated.lines) {
            numbers.append(QString::number(line));
        }
        //: %1 is a group of the settings file, %2 a key in it, %3 the numbers of the lines
        //: that give it ("4, 9"), %4 the last of them.
        m_remarks.append(
            QCoreApplication::translate(
                "SettingsFile",
                "[%1] %2 is given more than once, on lines %3; the last one, on "
                "line %4, applies.")
                .arg(QString::fromUtf8(repeated.group), QString::fromUtf8(repeated.name),
                     numbers.join(QStringLiteral(", ")), QString::number(repeated.lines.last())));
    }
}

// An empty result has two meanings: with m_problem set the read failed, without it the file is
// missing or empty. Callers therefore check m_problem first. The problem texts are sentence
// endings, to be put after the path.
QByteArray SettingsFile::ReadBytes() {
    const QFileInfo info(m_path);
    if (!info.exists()) {
        // exists() follows links, so a link to a missing target arrives here as well and is told
        // apart from a file that is not there yet.
        if (info.isSymLink()) {
            m_problem =
                QCoreApplication::translate("SettingsFile", "is a link to %1, which does not exist")
                    .arg(info.symLinkTarget());
        }
        return {};
    }
    if (info.isDir()) {
        m_problem = QCoreApplication::translate("SettingsFile", "is a folder");
        return {};
    }
    // A device or a pipe could block the reader or never end.
    if (!info.isFile()) {
        m_problem = QCoreApplication::translate("SettingsFile", "is not a regular file");
        return {};
    }
    if (info.size() > kMaxBytes) {
        m_problem =
            QCoreApplication::translate("SettingsFile", "is larger than %1 bytes").arg(kMaxBytes);
        return {};
    }
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_problem = QCoreApplication::translate("SettingsFile", "cannot be read: %1")
                        .arg(file.errorString());
        return {};
    }
    // It may have grown since it was looked at.
    const QByteArray bytes = file.read(kMaxBytes + 1);
    // One byte more than the limit was asked for: a file of exactly kMaxBytes passes, and a single
    // extra byte shows that it is too large.
    if (bytes.size() > kMaxBytes) {
        m_problem =
            QCoreApplication::translate("SettingsFile", "is larger than %1 bytes").arg(kMaxBytes);
        return {};
    }
    return bytes;
}

QVariant SettingsFile::Value(const QString& key, const QVariant& fallback) const {
    return m_values.value(key, fallback);
}

bool SettingsFile::Write(const QString& key, const QVariant& value, QString* error) {
    return Write(SettingsFilePath(), key, value, error);
}

// Returns false on failure and puts the reason in error, which may be null.
bool SettingsFile::Write(const QString& path, const QString& key, const QVariant& value,
                         QString* error) {
    auto fail = [error](const QString& text) {
        if (error) {
            *error = text;
        }
        return false;
    };
    // Loading the file first keeps a file that could not be understood from being overwritten.
    SettingsFile current(path);
    if (!current.Problem().isEmpty()) {
        return fail(path + QLatin1Char(' ') + current.Problem());
    }
    QByteArray group;
    QByteArray name;
    QByteArray line;
    if (!SpellAsQSettings(key, value, group, name, line)) {
        return fail(QCoreApplication::translate("SettingsFile", "%1 cannot be written as a setting")
                        .arg(key));
    }
    // The constructor does not keep the bytes, so they are read again; this read can fail by
    // itself, hence the second look at the problem.
    QByteArray bytes = current.ReadBytes();
    if (!current.Problem().isEmpty()) {
        return fail(path + QLatin1Char(' ') + current.Problem());
    }
    IniLines lines(bytes);
    lines.Set(group, name, line);
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        return fail(QCoreApplication::translate("SettingsFile", "cannot create the folder %1")
                        .arg(QFileInfo(path).absolutePath()));
    }
    // A reader never sees half a file: the new one takes the old one's place at once.
    QSaveFile file(path);
    // The old file is replaced only by commit(). If a step fails, the later ones are skipped, the
    // temporary file is discarded and the old settings remain.
    if (!file.open(QIODevice::WriteOnly) || file.write(lines.Text()) < 0 || !file.commit()) {
        return fail(QCoreApplication::translate("SettingsFile", "cannot write %1: %2")
                        .arg(path, file.errorString()));
    }
    return true;
}

}  // namespace platform
