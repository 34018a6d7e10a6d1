#pragma once
// Where the program keeps what it keeps between runs: one folder under the user's configuration
// home, by the XDG base-directory rules, holding the settings file (QSettings, INI format) and
// the port pins.

#include <QString>

namespace platform {

// ${XDG_CONFIG_HOME:-~/.config}/veltrix-terminal; a relative XDG_CONFIG_HOME is invalid by the
// base-directory rules and is ignored.
QString ConfigDir();
// ConfigDir()/veltrix-terminal.conf.
QString SettingsFilePath();

}  // namespace platform
