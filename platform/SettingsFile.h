#pragma once
// Where the program keeps what it keeps between runs: one folder under the user's configuration
// home, by the XDG base-directory rules, holding the settings file (QSettings, INI format) and
// the port pins.
//
// The settings file is the user's: often written by hand, with comments. So it is read with a
// bound on its size and with a reason for every way it can be unusable (a folder, unreadable,
// not INI text), and the program's own changes go in through Write, which changes the one key's
// line and leaves every other line as it stands. A file that cannot be used gives no values at
// all: the program keeps to its defaults and never writes into it.

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform {

// ${XDG_CONFIG_HOME:-~/.config}/veltrix-terminal; a relative XDG_CONFIG_HOME is invalid by the
// base-directory rules and is ignored.
QString ConfigDir();
// ConfigDir()/veltrix-terminal.conf.
QString SettingsFilePath();

class SettingsFile {
public:
    // Beyond this the file is refused rather than read: no settings file of ours comes near it.
    static constexpr qint64 kMaxBytes = 1024 * 1024;

    // Reads the file as it is now.
    explicit SettingsFile(const QString& path = SettingsFilePath());

    const QString& Path() const { return m_path; }
    // Why the file cannot be used, worded to follow its name ("is a folder"); empty when it is
    // fine or not there at all.
    const QString& Problem() const { return m_problem; }
    // What is odd in a file that can be used, one sentence each: a key given more than once
    // (the last one applies, as QSettings reads it, which a user who edited the first would
    // never guess).
    const QStringList& Remarks() const { return m_remarks; }

    // A key ("group/name") as QSettings reads it; fallback when it is not there or the file
    // cannot be used.
    QVariant Value(const QString& key, const QVariant& fallback = {}) const;
    bool Contains(const QString& key) const { return m_values.contains(key); }

    // Sets key ("group/name") to value in the settings file, as QSettings would spell it, and
    // leaves every other line of the file as it is. Makes the folder and the file when they are
    // not there; refuses a file that cannot be used. False with error saying why.
    static bool Write(const QString& key, const QVariant& value, QString* error = nullptr);
    static bool Write(const QString& path, const QString& key, const QVariant& value,
                      QString* error);

private:
    // The file's bytes, or the problem in m_problem; empty for a file that is not there.
    QByteArray ReadBytes();

    QString m_path;
    QString m_problem;
    QStringList m_remarks;
    QMap<QString, QVariant> m_values;
};

}  // namespace platform
