#pragma once
// The two values of the wireless module that belong to an installation rather than to the
// program: the enable code that unlocks the module's register reads and writes, and the
// security key that the key field starts with. Both are kept in the settings file as hex byte
// pairs separated by blanks:
//
//   [wireless]
//   enable_code=00 00 00 00 00 00 00 00
//   default_security_key=00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF
//
// A key that is not in the file takes the default fixed at build time (the CMake cache
// variables VELTRIX_ENABLE_CODE and VELTRIX_DEFAULT_SECURITY_KEY), so no module's code or key
// is written in the source. The module simulator reads the same file, so both sides agree.
// A file that cannot be used at all gives neither: its FileProblem says why, and an enable code
// the user did not choose is never sent in its place.

#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/SettingsFile.h"

class ModuleSettings {
public:
    static constexpr int kEnableCodeLength = 8;
    static constexpr int kSecurityKeyLength = 16;
    static const char* const kEnableCodeKey;
    static const char* const kSecurityKeyKey;

    // Reads the settings file as it is now.
    static ModuleSettings Load();
    // A file of one's own (tests, the simulator's --settings).
    static ModuleSettings Load(const QString& filePath);

    // The file read, and why it cannot be used (empty when it can, or is not there).
    const platform::SettingsFile& File() const { return m_file; }
    const QString& FileProblem() const { return m_file.Problem(); }

    // The texts as the file (or the build) gives them.
    const QString& EnableCodeText() const { return m_enableCodeText; }
    const QString& SecurityKeyText() const { return m_securityKeyText; }
    // The enable code's eight bytes; empty when the text is not eight hex byte pairs or the file
    // cannot be used.
    std::optional<QByteArray> EnableCode() const;
    // Whether the key's text is sixteen hex byte pairs.
    bool SecurityKeyIsWellFormed() const;
    // The key the build gives, for a file whose key is not well formed.
    static QString DefaultSecurityKeyText();

    // Bytes written as count two-digit hex pairs separated by blanks (any amount of white space,
    // either case); empty for any other text.
    static std::optional<QByteArray> ParseHexPairs(const QString& text, int count);

private:
    explicit ModuleSettings(const QString& filePath);

    platform::SettingsFile m_file;
    QString m_enableCodeText;
    QString m_securityKeyText;
};
