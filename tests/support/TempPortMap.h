#pragma once
// A device map of the tests' own: XDG_CONFIG_HOME points into a temporary folder while an
// instance lives, so pins never touch the user's real map.

#include <QString>
#include <QTemporaryDir>

class TempPortMap {
public:
    TempPortMap();
    ~TempPortMap();
    TempPortMap(const TempPortMap&) = delete;
    TempPortMap& operator=(const TempPortMap&) = delete;

    const QString& ConfigHome() const { return m_configHome; }
    QString MapDir() const;
    // COM<number> -> target; fails the current test when the link cannot be made.
    void Pin(int number, const QString& target);

private:
    QTemporaryDir m_dir;
    QString m_configHome;
    QByteArray m_previous;
    bool m_hadPrevious;
};
