// Network port throughput: bytes per second between a pseudo-terminal and a handler on the
// user-interface thread, with the port reaching the pseudo-terminal through ser2net over
// loopback - (a) by RFC 2217 and (b) as a raw TCP port, ser2net set up for throughput (64 KiB
// buffers, no character delay), (c) by RFC 2217 with ser2net's defaults (64-byte buffers, a wait
// of two characters' time before each send) - against the same pseudo-terminal opened directly
// in the same run (the baseline). Both directions: received (the device writes, the handler
// takes every byte) and sent (CComPort::Write, the device reads). (d) is the client's own
// ceiling: RFC 2217 from a server of the benchmark's own that sends the escaped stream as fast
// as loopback takes it, with no device behind it.
//
// Every received byte is checked against the sent sequence, whose random bytes hold one 0xFF in
// 256 (escaped on the telnet link); every sent byte is checked by the device.
//
// Usage: network_throughput [MiB per run, default 64]

#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "serial/CComPort.h"
#include "serial/PortDirectory.h"
#include "support/Sequence.h"
#include "tools/module-sim/PseudoTerminal.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPort = 241;
constexpr double kMiB = 1024.0 * 1024.0;

const bench::Sequence& TheSequence() {
    static const bench::Sequence sequence(bench::Sequence::Content::RandomBytes, 0x2217);
    return sequence;
}

uint8_t At(uint64_t index) {
    return TheSequence().At(index);
}

// Reads total bytes from fd and counts those that differ from the sequence.
uint64_t ReadSequence(int fd, uint64_t total, uint64_t* received) {
    std::vector<uint8_t> buffer(65536);
    uint64_t errors = 0;
    while (*received < total) {
        pollfd in{fd, POLLIN, 0};
        if (::poll(&in, 1, 10000) <= 0) {
            break;
        }
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        for (ssize_t i = 0; i < n; ++i) {
            errors += buffer[static_cast<size_t>(i)] != At(*received + static_cast<uint64_t>(i));
        }
        *received += static_cast<uint64_t>(std::max<ssize_t>(n, 0));
    }
    return errors;
}

class CheckingReceiver : public RxReceiver {
public:
    CheckingReceiver(uint64_t expected, QEventLoop& loop) : m_expected(expected), m_loop(loop) {}
    int OnRxData(const uint8_t* bytes, int count) override {
        for (int i = 0; i < count; ++i) {
            m_errors += bytes[i] != At(m_received + static_cast<uint64_t>(i));
        }
        m_received += static_cast<uint64_t>(count);
        if (m_received >= m_expected) {
            m_done = Clock::now();
            m_loop.quit();
        }
        return count;
    }
    uint64_t m_received = 0;
    uint64_t m_errors = 0;
    Clock::time_point m_done;

private:
    uint64_t m_expected;
    QEventLoop& m_loop;
};

// ser2net serving one device on two free loopback ports, stopped when the object goes.
class Ser2net {
public:
    Ser2net(const std::string& device, bool forThroughput) {
        m_rfc2217 = FreePort();
        m_raw = FreePort();
        const std::string options =
            forThroughput
                ? "  options:#    dev-to-net-bufsize: 65536#    net-to-dev-bufsize: 65536#"
                  "    chardelay: false#"
                : "";
        const std::string config =
            "connection: &rfc2217#  accepter: telnet(rfc2217),tcp,127.0.0.1," +
            std::to_string(m_rfc2217) + "#  connector: serialdev," + device + ",115200n81,local#" +
            options + "connection: &raw#  accepter: tcp,127.0.0.1," + std::to_string(m_raw) +
            "#  connector: serialdev," + device + ",115200n81,local#" + options;
        const std::string pidFile = m_dir.filePath("ser2net.pid").toStdString();
        m_pid = ::fork();
        if (m_pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives the benchmark
            ::execlp("ser2net", "ser2net", "-n", "-u", "-P", pidFile.c_str(), "-Y", config.c_str(),
                     static_cast<char*>(nullptr));
            std::perror("ser2net");
            ::_exit(127);
        }
        // Listening shows in /proc/net/tcp; nothing is connected to find it out.
        for (int i = 0; i < 500 && !(Listening(m_rfc2217) && Listening(m_raw)); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!Listening(m_rfc2217) || !Listening(m_raw)) {
            std::fprintf(stderr, "ser2net did not start (bash scripts/install-deps.sh)\n");
            std::exit(1);
        }
    }
    ~Ser2net() {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    Ser2net(const Ser2net&) = delete;
    Ser2net& operator=(const Ser2net&) = delete;
    QString Url(bool rfc2217) const {
        return rfc2217 ? QStringLiteral("rfc2217://127.0.0.1:%1").arg(m_rfc2217)
                       : QStringLiteral("tcp://127.0.0.1:%1").arg(m_raw);
    }

private:
public:
    static int FreePort() {
        static int next = 30000 + static_cast<int>(::getpid() % 20000);
        while (Listening(++next)) {
        }
        return next;
    }
    static bool Listening(int port) {
        QFile table("/proc/net/tcp");
        if (!table.open(QIODevice::ReadOnly)) {
            return false;
        }
        const QByteArray local =
            QStringLiteral(" 0100007F:%1 ").arg(port, 4, 16, QLatin1Char('0')).toUpper().toLatin1();
        for (const QByteArray& line : table.readAll().split('\n')) {
            if (line.contains(local) && line.contains(" 0A ")) {
                return true;
            }
        }
        return false;
    }

    QTemporaryDir m_dir;
    pid_t m_pid = -1;
    int m_rfc2217 = 0;
    int m_raw = 0;
};

// (d): an RFC 2217 server of the benchmark's own on loopback. It takes every option the client
// asks for, answers each setting with its value, then sends total bytes of the sequence,
// escaped, as fast as the socket takes them.
class LoopbackServer {
public:
    explicit LoopbackServer(uint64_t total) : m_total(total) {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 1) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            std::perror("loopback server");
            std::exit(1);
        }
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        m_thread.join();
        ::close(m_listener);
    }
    QString Url() const { return QStringLiteral("rfc2217://127.0.0.1:%1").arg(m_port); }

private:
    static constexpr uint8_t IAC = 255, SB = 250, SE = 240, WILL = 251, DO = 253;

    void SendAll(int fd, const uint8_t* bytes, size_t count) {
        while (count > 0) {
            const ssize_t n = ::send(fd, bytes, count, MSG_NOSIGNAL);
            if (n <= 0) {
                return;
            }
            bytes += n;
            count -= static_cast<size_t>(n);
        }
    }
    // Answers the negotiation and the four settings; returns when all four are answered.
    void Handshake(int fd) {
        std::vector<uint8_t> in;
        uint8_t buffer[4096];
        int answered = 0;
        while (answered < 4) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                return;
            }
            in.insert(in.end(), buffer, buffer + n);
            size_t at = 0;
            while (at + 2 < in.size() && in[at] == IAC) {
                if (in[at + 1] != SB) {
                    const uint8_t reply[] = {
                        IAC, static_cast<uint8_t>(in[at + 1] == WILL ? DO : WILL), in[at + 2]};
                    SendAll(fd, reply, sizeof reply);
                    at += 3;
                    continue;
                }
                size_t end = at + 3;
                while (end + 1 < in.size() && !(in[end] == IAC && in[end + 1] == SE)) {
                    end += in[end] == IAC ? 2 : 1;
                }
                if (end + 1 >= in.size()) {
                    break;
                }
                std::vector<uint8_t> answer(in.begin() + static_cast<ptrdiff_t>(at),
                                            in.begin() + static_cast<ptrdiff_t>(end + 2));
                answer[3] += 100;  // the server's answer to the command, with the same value
                SendAll(fd, answer.data(), answer.size());
                ++answered;
                at = end + 2;
            }
            in.erase(in.begin(), in.begin() + static_cast<ptrdiff_t>(at));
        }
    }
    void Serve() {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        Handshake(fd);
        std::vector<uint8_t> escaped;
        for (uint64_t sent = 0; sent < m_total;) {
            const size_t chunk =
                std::min<uint64_t>({m_total - sent, TheSequence().ContiguousFrom(sent), 65536});
            escaped.clear();
            for (size_t i = 0; i < chunk; ++i) {
                const uint8_t byte = At(sent + i);
                escaped.push_back(byte);
                if (byte == IAC) {
                    escaped.push_back(IAC);
                }
            }
            SendAll(fd, escaped.data(), escaped.size());
            sent += chunk;
        }
        // The client closes first; the data is then all read.
        uint8_t rest[256];
        while (::recv(fd, rest, sizeof rest, 0) > 0) {
        }
        ::close(fd);
    }

    uint64_t m_total;
    int m_listener = -1;
    uint16_t m_port = 0;
    std::thread m_thread;
};

struct Figures {
    double seconds = 0;
    uint64_t bytes = 0;
    uint64_t errors = 0;
    double Rate() const { return static_cast<double>(bytes) / kMiB / seconds; }
};

// pty: the device that writes the sequence; none when the server sends it itself.
Figures Receive(CComPort& port, PseudoTerminal* pty, uint64_t total) {
    QEventLoop loop;
    CheckingReceiver receiver(total, loop);
    if (port.Open(&receiver, {kPort, 8, NOPARITY, ONESTOPBIT, 115200}) != 1) {
        std::fprintf(stderr, "cannot open COM%d: %s\n", kPort,
                     qPrintable(DescribePortError(port.LastError())));
        std::exit(1);
    }
    port.StartReceiveThread();
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    const Clock::time_point start = Clock::now();
    std::thread writer;
    if (pty != nullptr) {
        writer = std::thread([&] { TheSequence().WriteTo(pty->MasterFd(), total); });
    }
    loop.exec();
    if (writer.joinable()) {
        writer.join();
    }
    port.Close();
    const Clock::time_point end = receiver.m_received >= total ? receiver.m_done : Clock::now();
    return {std::chrono::duration<double>(end - start).count(), receiver.m_received,
            receiver.m_errors};
}

Figures Send(CComPort& port, PseudoTerminal& pty, uint64_t total) {
    if (port.Open(nullptr, {kPort, 8, NOPARITY, ONESTOPBIT, 115200}) != 1) {
        std::fprintf(stderr, "cannot open COM%d\n", kPort);
        std::exit(1);
    }
    uint64_t received = 0;
    uint64_t errors = 0;
    const Clock::time_point start = Clock::now();
    std::thread device([&] { errors = ReadSequence(pty.MasterFd(), total, &received); });
    constexpr uint64_t kBlock = 4096;  // what the transmit path writes at a time, at most
    for (uint64_t sent = 0; sent < total;) {
        const int count = static_cast<int>(
            std::min<uint64_t>({kBlock, total - sent, TheSequence().ContiguousFrom(sent)}));
        if (port.Write(TheSequence().Data(sent), count) != count) {
            std::fprintf(stderr, "a write fell short\n");
            break;
        }
        sent += static_cast<uint64_t>(count);
    }
    device.join();
    port.Close();
    return {std::chrono::duration<double>(Clock::now() - start).count(), received, errors};
}

void Print(const char* name, const Figures& f, uint64_t total) {
    std::printf("%-38s %6.1f MiB in %6.3f s = %8.2f MiB/s   lost %llu, wrong %llu\n", name,
                static_cast<double>(total) / kMiB, f.seconds, f.Rate(),
                static_cast<unsigned long long>(total - std::min(total, f.bytes)),
                static_cast<unsigned long long>(f.errors));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::signal(SIGPIPE, SIG_IGN);
    QTemporaryDir config;  // a device map of the run's own
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const QString mapDir = PortDirectory::DefaultMapDir();
    const uint64_t total = (argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 64) << 20;
    (void)TheSequence();

    PseudoTerminal pty;
    std::string error;
    if (!pty.Open(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const QString device = QString::fromStdString(pty.SlavePath());
    CComPort port;

    struct Path {
        const char* name;
        bool tuned;  // ser2net set up for throughput
        bool rfc2217;
        Figures in, out;
    };
    Path paths[] = {{"baseline: the pty opened directly", false, false, {}, {}},
                    {"(a) RFC 2217, ser2net for throughput", true, true, {}, {}},
                    {"(b) raw TCP, ser2net for throughput", true, false, {}, {}},
                    {"(c) RFC 2217, ser2net's defaults", false, true, {}, {}}};
    std::printf("network port throughput over loopback, %llu MiB each way\n",
                static_cast<unsigned long long>(total >> 20));
    for (Path& path : paths) {
        std::unique_ptr<Ser2net> server;
        if (&path != &paths[0]) {
            server = std::make_unique<Ser2net>(pty.SlavePath(), path.tuned);
        }
        PortDirectory::Pin(mapDir, kPort, server ? server->Url(path.rfc2217) : device);
        path.in = Receive(port, &pty, total);
        // ser2net lets the device go a moment after the connection ends.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        path.out = Send(port, pty, total);
    }
    Figures ceiling;
    {
        LoopbackServer server(total);
        PortDirectory::Pin(mapDir, kPort, server.Url());
        ceiling = Receive(port, nullptr, total);
    }
    std::printf("received (device -> handler on the UI thread):\n");
    for (const Path& path : paths) {
        Print(path.name, path.in, total);
    }
    Print("(d) RFC 2217, a server with no device", ceiling, total);
    std::printf("sent (CComPort::Write in blocks of 4096 -> device):\n");
    for (const Path& path : paths) {
        Print(path.name, path.out, total);
    }
    auto ratio = [&](const Figures& f, const Figures& base) { return f.Rate() / base.Rate(); };
    std::printf("\nratios to the direct pty, received / sent:\n");
    std::printf("  (a) RFC 2217, ser2net for throughput  %.2f / %.2f\n",
                ratio(paths[1].in, paths[0].in), ratio(paths[1].out, paths[0].out));
    std::printf("  (b) raw TCP, ser2net for throughput   %.2f / %.2f\n",
                ratio(paths[2].in, paths[0].in), ratio(paths[2].out, paths[0].out));
    std::printf("  (c) RFC 2217, ser2net's defaults      %.2f / %.2f\n",
                ratio(paths[3].in, paths[0].in), ratio(paths[3].out, paths[0].out));
    std::printf("  (d) RFC 2217, the client's ceiling    %.2f\n", ratio(ceiling, paths[0].in));
    std::printf("  (a) / (b): what the telnet layer costs over raw TCP: %.2f / %.2f\n",
                ratio(paths[1].in, paths[2].in), ratio(paths[1].out, paths[2].out));
    bool complete = ceiling.bytes == total && ceiling.errors == 0;
    for (const Path& path : paths) {
        complete = complete && path.in.bytes == total && path.out.bytes == total &&
                   path.in.errors == 0 && path.out.errors == 0;
    }
    const bool met = complete && ratio(paths[1].in, paths[0].in) >= 0.5;
    std::printf("target (a) >= half the direct rate received, nothing lost: %s\n",
                met ? "met"
                : complete
                    ? "NOT met (too slow; (b) shows whether the server or the telnet layer is the "
                      "limit)"
                    : "NOT met (loss)");
    return complete ? 0 : 1;
}
