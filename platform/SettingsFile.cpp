#include "SettingsFile.h"

#include <QDir>

namespace platform {

QString ConfigDir() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) {
        base = QDir::homePath() + QStringLiteral("/.config");
    }
    return base + QStringLiteral("/veltrix-terminal");
}

QString SettingsFilePath() {
    return ConfigDir() + QStringLiteral("/veltrix-terminal.conf");
}

}  // namespace platform
