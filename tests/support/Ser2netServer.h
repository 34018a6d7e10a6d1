#pragma once
// A real ser2net on 127.0.0.1 for the network port tests, serving one device (a pseudo-terminal's
// slave) on two free ports: RFC 2217 and raw TCP. Started with a configuration of its own (no
// file of the machine's is read) and stopped when the object goes, or by the kernel when the test
// program dies, so it never outlives a test.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>

class Ser2netServer {
public:
    // Starts ser2net for device; Started() says whether it listens (the test fails otherwise).
    explicit Ser2netServer(const QString& device);
    ~Ser2netServer();
    Ser2netServer(const Ser2netServer&) = delete;
    Ser2netServer& operator=(const Ser2netServer&) = delete;

    bool Started() const { return m_bStarted; }
    uint16_t Rfc2217Port() const { return m_rfc2217Port; }
    uint16_t RawPort() const { return m_rawPort; }
    QString Rfc2217Url() const;
    QString RawUrl() const;
    // Ends the server at once (SIGKILL), as a crash or a pulled cable would.
    void Kill();
    // Starts it again on the same ports, as a restarted service comes back; whether it listens.
    bool Restart(const QString& device);

    // A port on 127.0.0.1 that nothing listens on right now.
    static uint16_t FreePort();
    // Whether something listens on 127.0.0.1:port (read from /proc, without connecting).
    static bool Listening(uint16_t port);

private:
    bool Start(const QString& device, bool samePorts = false);
    void Stop();

    QTemporaryDir m_dir;
    QProcess m_process;
    uint16_t m_rfc2217Port = 0;
    uint16_t m_rawPort = 0;
    bool m_bStarted = false;
};
