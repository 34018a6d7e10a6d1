// The settings folder follows the XDG base-directory rules.

#include <gtest/gtest.h>

#include <QDir>

#include "platform/SettingsFile.h"

namespace {

class ConfigHome {
public:
    explicit ConfigHome(const char* value)
        : m_saved(qgetenv("XDG_CONFIG_HOME")),
          m_wasSet(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {
        if (value) {
            qputenv("XDG_CONFIG_HOME", value);
        } else {
            qunsetenv("XDG_CONFIG_HOME");
        }
    }
    ~ConfigHome() {
        if (m_wasSet) {
            qputenv("XDG_CONFIG_HOME", m_saved);
        } else {
            qunsetenv("XDG_CONFIG_HOME");
        }
    }

private:
    QByteArray m_saved;
    bool m_wasSet;
};

}  // namespace

TEST(SettingsFile, FolderAndFileUnderTheConfigurationHome) {
    const QString home = QDir::homePath() + "/.config/veltrix-terminal";
    struct Case {
        const char* xdgConfigHome;
        QString dir;
    };
    const Case cases[] = {
        {"/srv/conf", "/srv/conf/veltrix-terminal"},
        {nullptr, home},
        {"", home},
        {"relative/conf", home},  // invalid by the rules, so ignored
    };
    for (const Case& c : cases) {
        ConfigHome configHome(c.xdgConfigHome);
        EXPECT_EQ(platform::ConfigDir(), c.dir) << (c.xdgConfigHome ? c.xdgConfigHome : "unset");
        EXPECT_EQ(platform::SettingsFilePath(), c.dir + "/veltrix-terminal.conf");
    }
}
