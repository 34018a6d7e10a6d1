#pragma once
// A module profile: the values of a module's registers as the Wireless UART window shows them,
// with the device type, kept in a small JSON file that people can read, diff and keep in version
// control:
//
//   {
//     "format_version": 1,
//     "device_type": "QT500",
//     "registers": { "Channel": "19", "Netwokr ID": "12 34", "MODE/OPTION": "80 00", ... }
//   }
//
// One entry per register, named as the register table names its row (ProfileEntryName); the
// value is the row's hex pairs as its read fields show them (the MODE/OPTION entry is the MODE
// byte and the OPTION byte). FLASH Save is a command, not a setting, and has no entry. The
// security key is a secret: a profile holds it only when asked to, and a file that holds it is
// created readable by its owner alone.
//
// A file is taken as a whole or not at all: anything the reader does not understand ends the
// reading with a message that names the entry - an entry it does not know, or one given twice
// (JSON readers keep one of the two without a word). No widgets here.

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>

#include "RegisterMap.h"

class ModuleProfile {
    Q_DECLARE_TR_FUNCTIONS(ModuleProfile)
public:
    static constexpr int kFormatVersion = 1;
    // Profiles are a few hundred bytes; anything far beyond is not one.
    static constexpr qint64 kMaxFileBytes = 64 * 1024;

    // The device type by the window's combo index: 0 NX500M, 1 QT500.
    int DeviceType() const { return m_deviceType; }
    void SetDeviceType(int index) { m_deviceType = index; }

    // The row's bytes in the order the window shows them; null when the profile lacks it.
    const QByteArray* Value(const RegisterRow& row) const;
    void SetValue(const RegisterRow& row, const QByteArray& shown);
    void RemoveValue(const RegisterRow& row);
    bool HoldsKey() const;
    // The names of the profile's registers the profile lacks, in the table's order.
    QStringList MissingEntries() const;

    QByteArray ToJson() const;
    // The profile from a file's text, or the reason it is not one (error set).
    static std::optional<ModuleProfile> FromJson(const QByteArray& text, QString* error);

    // Writes the file whole (a new file put in the old one's place); a file holding the key is
    // created with mode 0600. Returns the reason on failure, empty on success.
    QString Save(const QString& path) const;
    static std::optional<ModuleProfile> Load(const QString& path, QString* error);

private:
    int m_deviceType = 1;
    std::map<uint8_t, QByteArray> m_values;  // by register code
};

// The rows a profile keeps: every row that can be read.
bool IsProfileRow(const RegisterRow& row);
// The entry's name: the row's label; both labels for a two-setting row ("DSN-Filter / AckReq");
// "Wakeup Period(s)" for the row whose label follows the device type.
QString ProfileEntryName(const RegisterRow& row);
// The bytes of the row's value: the fields' bytes together, 2 for MODE/OPTION.
int ProfileValueBytes(const RegisterRow& row);
// "AB CD" for the bytes AB CD; and back, null when text is not exactly such pairs.
QString PairsText(const QByteArray& bytes);
std::optional<QByteArray> ParsePairs(const QString& text);
