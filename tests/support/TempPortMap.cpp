/*
 * Points XDG_CONFIG_HOME at a temporary folder, checks that PortDirectory follows it, and puts the
 * old environment back on destruction. Child processes started in between inherit the changed
 * variable.
 */
#include "TempPortMap.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "serial/PortDirectory.h"

TempPortMap::TempPortMap()
    : m_previous(qgetenv("XDG_CONFIG_HOME")),
      m_hadPrevious(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {
    EXPECT_TRUE(m_dir.isValid());
    // The folder is named but not created; Pin() makes it when needed.
    m_configHome = m_dir.path() + QStringLiteral("/config");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_configHome));
    EXPECT_EQ(PortDirectory::DefaultMapDir(), MapDir());
}

TempPortMap::~TempPortMap() {
    // A variable that was set but empty must come back as empty, not unset, and the saved bytes
    // alone cannot tell the two apart.
    if (m_hadPrevious) {
        qputenv("XDG_CONFIG_HOME", m_previous);
    } else {
        qunsetenv("XDG_CONFIG_HOME");
    }
}

QString TempPortMap::MapDir() const {
    return m_configHome + QStringLiteral("/veltrix-terminal/ports");
}

void TempPortMap::Pin(int number, const QString& target) {
    ASSERT_TRUE(QDir().mkpath(MapDir()));
    ASSERT_TRUE(QFile::link(target, MapDir() + QStringLiteral("/COM%1").arg(number)))
        << "COM" << number << " -> " << target.toStdString();
}
