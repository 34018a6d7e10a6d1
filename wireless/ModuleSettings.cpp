/*
 * Takes two texts from the settings file when an object is loaded and turns them into bytes when
 * asked. Loading keeps each text as found, malformed or not; the build's default stands in where
 * the file lacks the entry. Later changes to the file show up after another Load.
 */
#include "ModuleSettings.h"

#include <QRegularExpression>
#include <QStringList>

#include "controls/HexText.h"
#include "platform/SettingsFile.h"

#ifndef VELTRIX_DEFAULT_ENABLE_CODE
#error "VELTRIX_DEFAULT_ENABLE_CODE comes from the build (CMake cache variable VELTRIX_ENABLE_CODE)"
#endif
#ifndef VELTRIX_DEFAULT_SECURITY_KEY
#error "VELTRIX_DEFAULT_SECURITY_KEY comes from the build (VELTRIX_DEFAULT_SECURITY_KEY)"
#endif

const char* const ModuleSettings::kEnableCodeKey = "wireless/enable_code";
const char* const ModuleSettings::kSecurityKeyKey = "wireless/default_security_key";

ModuleSettings ModuleSettings::Load() {
    return Load(platform::SettingsFilePath());
}

ModuleSettings ModuleSettings::Load(const QString& filePath) {
    return ModuleSettings(filePath);
}

// The texts are read through m_file, so it must stay declared ahead of them in the class.
ModuleSettings::ModuleSettings(const QString& filePath)
    : m_file(filePath),
      m_enableCodeText(
          m_file.Value(QLatin1String(kEnableCodeKey), QStringLiteral(VELTRIX_DEFAULT_ENABLE_CODE))
              .toString()),
      m_securityKeyText(
          m_file.Value(QLatin1String(kSecurityKeyKey), DefaultSecurityKeyText()).toString()) {}

QString ModuleSettings::DefaultSecurityKeyText() {
    return QStringLiteral(VELTRIX_DEFAULT_SECURITY_KEY);
}

std::optional<QByteArray> ModuleSettings::EnableCode() const {
    // Checked before the text, which may be the build's default and parse well even though the
    // file is unusable.
    if (!m_file.Problem().isEmpty()) {
        return std::nullopt;
    }
    return ParseHexPairs(m_enableCodeText, kEnableCodeLength);
}

bool ModuleSettings::SecurityKeyIsWellFormed() const {
    return ParseHexPairs(m_securityKeyText, kSecurityKeyLength).has_value();
}

std::optional<QByteArray> ModuleSettings::ParseHexPairs(const QString& text, int count) {
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    // Splitting needs white space between pairs: with count 2, "0A ff" gives the bytes 0A FF, but
    // "0Aff" is a single piece and is refused.
    const QStringList pairs = text.split(whiteSpace, Qt::SkipEmptyParts);
    if (pairs.size() != count) {
        return std::nullopt;
    }
    QByteArray bytes;
    for (const QString& pair : pairs) {
        // The size test comes first, so that pair[1] exists when it is looked at.
        if (pair.size() != 2 || !hextext::IsHexDigit(pair[0]) || !hextext::IsHexDigit(pair[1])) {
            return std::nullopt;
        }
        bytes.append(hextext::HexPairsToBytes(pair));
    }
    return bytes;
}
