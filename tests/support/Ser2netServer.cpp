/*
 * Runs ser2net as a child process for one device and waits until both its ports accept
 * connections. The constructor, and Restart() for a later comeback, go through Start(), which
 * first ends any earlier process, then chooses or keeps the two ports, passes the whole
 * configuration on the command line and polls Listening(). The port members outlive the process,
 * so the URLs stay the same across Kill() and Restart(). The destructor ends the server through
 * Stop().
 */
#include "Ser2netServer.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <chrono>
#include <thread>

namespace {

// A few tries: another test may take a free port between the look and ser2net's bind.
constexpr int kStartTries = 5;

}  // namespace

Ser2netServer::Ser2netServer(const QString& device) {
    if (QStandardPaths::findExecutable(QStringLiteral("ser2net")).isEmpty()) {
        ADD_FAILURE() << "ser2net is not installed (bash scripts/install-deps.sh installs it)";
        return;
    }
    // Start() ends what the try before left running and picks new ports, so a port lost to another
    // program costs one round.
    for (int attempt = 0; attempt < kStartTries && !m_bStarted; ++attempt) {
        m_bStarted = Start(device);
    }
    if (!m_bStarted) {
        // QProcess empties its buffers on each start, so this is the output of the last try alone.
        ADD_FAILURE() << "ser2net did not start: " << m_process.readAll().toStdString();
    }
}

Ser2netServer::~Ser2netServer() {
    Stop();
}

QString Ser2netServer::Rfc2217Url() const {
    return QStringLiteral("rfc2217://127.0.0.1:%1").arg(m_rfc2217Port);
}

QString Ser2netServer::RawUrl() const {
    return QStringLiteral("tcp://127.0.0.1:%1").arg(m_rawPort);
}

bool Ser2netServer::Restart(const QString& device) {
    m_bStarted = Start(device, true);
    return m_bStarted;
}

bool Ser2netServer::Start(const QString& device, bool samePorts) {
    Stop();
    if (!samePorts) {
        m_rfc2217Port = FreePort();
        // FreePort() has closed its socket by the time it returns, so a second call may give the
        // same number again.
        do {
            m_rawPort = FreePort();
        } while (m_rawPort == m_rfc2217Port);
    }
    // "local": the device's modem lines are not watched (a pseudo-terminal has none). No UUCP
    // lock (-u): the tests' devices are their own. '#' ends a line of a -Y configuration.
    const QString config = QStringLiteral(
                               "connection: &rfc2217#"
                               "  accepter: telnet(rfc2217),tcp,127.0.0.1,%1#"
                               "  connector: serialdev,%3,9600n81,local#"
                               "connection: &raw#"
                               "  accepter: tcp,127.0.0.1,%2#"
                               "  connector: serialdev,%3,9600n81,local#")
                               .arg(m_rfc2217Port)
                               .arg(m_rawPort)
                               .arg(device);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // A test program that is killed (a time-out, a crash) takes its server with it.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // With -n ser2net stays in the foreground, so the process held here is the server itself and
    // not a parent that has already left.
    m_process.start(QStringLiteral("ser2net"),
                    {QStringLiteral("-n"), QStringLiteral("-u"), QStringLiteral("-P"),
                     m_dir.filePath(QStringLiteral("ser2net.pid")), QStringLiteral("-Y"), config});
    if (!m_process.waitForStarted(10000)) {
        return false;
    }
    // A started process has not bound its ports yet, so both are polled every 10 ms for up to 10
    // seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (Listening(m_rfc2217Port) && Listening(m_rawPort)) {
            return true;
        }
        if (m_process.state() != QProcess::Running) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The ports and Started() keep their values, so Restart() can bring the server back under the same
// URLs.
void Ser2netServer::Kill() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

void Ser2netServer::Stop() {
    if (m_process.state() == QProcess::NotRunning) {
        return;
    }
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        Kill();
    }
}

// Binding to port 0 lets the kernel choose a free port, which getsockname() then tells. The result
// is 0 when either call fails, and nothing reserves the port after the close.
uint16_t Ser2netServer::FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    uint16_t port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

bool Ser2netServer::Listening(uint16_t port) {
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly)) {
        return false;
    }
    // "  0: 0100007F:1F90 00000000:0000 0A ...": local address, remote address, state (0A =
    // listen).
    const QString local =
        QStringLiteral("0100007F:%1").arg(port, 4, 16, QLatin1Char('0')).toUpper();
    const QStringList lines = QString::fromLatin1(table.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        // simplified() drops the leading blanks and folds the runs between columns, so field 1 is
        // the local address and field 3 the state. The port has four hex digits there: 80 is
        // looked for as 0050.
        const QStringList fields = line.simplified().split(QLatin1Char(' '));
        if (fields.size() > 3 && fields[1] == local && fields[3] == QLatin1String("0A")) {
            return true;
        }
    }
    return false;
}
