#pragma once
// A small machine of its own for the port directory's tests: a sysfs tty class folder, a /dev
// with its serial/by-id folder and a map folder, in a temporary folder.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "serial/PortDirectory.h"

class FakeMachine {
public:
    FakeMachine() {
        EXPECT_TRUE(m_root.isValid());
        for (const char* dir : {"sys", "dev/serial/by-id", "devices/uart", "map"}) {
            EXPECT_TRUE(QDir().mkpath(Path(dir)));
        }
    }
    QString Path(const QString& relative) const { return m_root.path() + "/" + relative; }
    QString Sys() const { return Path("sys"); }
    QString Dev() const { return Path("dev"); }
    QString Map() const { return Path("map"); }
    QString DevNode(const QString& name) const { return Dev() + "/" + name; }

    // A tty as sysfs shows it. type < 0: no "type" attribute.
    void AddTty(const QString& name, bool withDevice = true, int type = -1, bool withNode = true) {
        const QString dir = Sys() + "/" + name;
        ASSERT_TRUE(QDir().mkpath(dir));
        if (withDevice) {
            ASSERT_TRUE(QFile::link(Path("devices/uart"), dir + "/device"));
        }
        if (type >= 0) {
            Write(dir + "/type", QByteArray::number(type) + "\n");
        }
        if (withNode) {
            Write(DevNode(name), "");
        }
    }
    void Write(const QString& path, const QByteArray& content) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    void Link(const QString& target, const QString& link) {
        ASSERT_TRUE(QFile::link(target, link)) << link.toStdString();
    }
    PortDirectory Directory() const { return PortDirectory(Sys(), Dev(), Map()); }

private:
    QTemporaryDir m_root;
};
