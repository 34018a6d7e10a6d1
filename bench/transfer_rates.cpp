// File transfer rates on a pseudo-terminal, each beside a baseline measured in the same run:
//
//   (a) raw sending from File > Send File... through the shown main window, against a plain
//       loop that reads the file and writes it to the same pseudo-terminal (target: >= 0.9), with
//       the growth of the program's resident memory while it sends (the file is streamed);
//   (b) XMODEM-1K and ZMODEM sending through the window (its sz child joined to the port),
//       against sz run straight on the pseudo-terminal, to the same rz on the far end.
//
// A pseudo-terminal runs at its own speed whatever baud rate is set, so these are the rates at
// the pty's own speed; at 115200 the line's time dominates both sides alike.
// The far end is a thread that reads the master (raw) or carries bytes between the master and
// rz's socket (the protocols: lrzsz will not run on a pty master).
//
// Usage: transfer_rates [raw MiB, default 256] [protocol MiB, default 4]

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "app/CPortSettingsDlg.h"
#include "app/CTerminalDlg.h"
#include "platform/MessageBoxRecorder.h"
#include "serial/PortDirectory.h"
#include "support/BenchEnvironment.h"
#include "support/WindowConnect.h"
#include "transfer/FileTransfer.h"

extern char** environ;

namespace {

constexpr int kPort = 7;

bool RunUntil(const std::function<bool()>& done, int limitMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return done();
}


// The device side of raw sending: counts what arrives on the master.
class Sink {
public:
    explicit Sink(int master) : m_master(master), m_thread([this] { Run(); }) {}
    ~Sink() {
        m_stop = true;
        m_thread.join();
    }
    long long Bytes() const { return m_bytes.load(); }
    void Clear() { m_bytes = 0; }

private:
    void Run() {
        std::vector<char> buffer(1 << 16);
        while (!m_stop) {
            pollfd ready{m_master, POLLIN, 0};
            if (::poll(&ready, 1, 20) > 0) {
                const ssize_t n = ::read(m_master, buffer.data(), buffer.size());
                if (n > 0) {
                    m_bytes += n;
                }
            }
        }
    }
    int m_master;
    std::atomic<bool> m_stop{false};
    std::atomic<long long> m_bytes{0};
    std::thread m_thread;
};

// rz on the far end, its socket carried to and from the master by a thread.
class FarRz {
public:
    FarRz(int master, const QString& folder, bool xmodem) : m_master(master) {
        int pair[2];
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pair[1], 0);
        posix_spawn_file_actions_adddup2(&actions, pair[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const QByteArray where = QFile::encodeName(folder);
        posix_spawn_file_actions_addchdir_np(&actions, where.constData());
        // XMODEM carries no name: the far end names the file itself.
        std::vector<char*> argv{const_cast<char*>("rz"), const_cast<char*>("--overwrite")};
        if (xmodem) {
            argv.push_back(const_cast<char*>("--xmodem"));
            argv.push_back(const_cast<char*>("protocol.bin"));
        }
        argv.push_back(nullptr);
        posix_spawnp(&m_pid, "rz", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pair[1]);
        m_socket = pair[0];
        m_thread = std::thread([this] { Carry(); });
    }
    ~FarRz() {
        m_stop = true;
        m_thread.join();
        ::close(m_socket);
    }
    bool Exited() {
        int status = 0;
        return m_pid <= 0 || ::waitpid(m_pid, &status, WNOHANG) == m_pid;
    }

private:
    static void WriteWhole(int fd, const char* bytes, ssize_t count) {
        while (count > 0) {
            const ssize_t n = ::write(fd, bytes, static_cast<size_t>(count));
            if (n > 0) {
                bytes += n;
                count -= n;
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                return;
            } else {
                pollfd ready{fd, POLLOUT, 0};
                ::poll(&ready, 1, 20);
            }
        }
    }
    void Carry() {
        std::vector<char> buffer(1 << 16);
        while (!m_stop) {
            pollfd ready[2] = {{m_master, POLLIN, 0}, {m_socket, POLLIN, 0}};
            if (::poll(ready, 2, 20) <= 0) {
                continue;
            }
            if (ready[0].revents & POLLIN) {
                const ssize_t n = ::read(m_master, buffer.data(), buffer.size());
                WriteWhole(m_socket, buffer.data(), n);
            }
            if (ready[1].revents & POLLIN) {
                const ssize_t n = ::read(m_socket, buffer.data(), buffer.size());
                if (n <= 0) {
                    return;
                }
                WriteWhole(m_master, buffer.data(), n);
            }
        }
    }
    int m_master;
    int m_socket = -1;
    pid_t m_pid = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

void WriteRandomFile(const QString& path, qint64 bytes) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QRandomGenerator random(1);
    std::vector<quint32> block(1 << 14);
    for (qint64 done = 0; done < bytes;) {
        random.fillRange(block.data(), block.size());
        const qint64 n = std::min<qint64>(bytes - done, qint64(block.size() * 4));
        file.write(reinterpret_cast<const char*>(block.data()), n);
        done += n;
    }
}

// The far end's copy holds the file at its start (XMODEM fills its last block up).
bool SameStart(const QString& copy, const QString& original) {
    QFile a(copy);
    QFile b(original);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray want = b.readAll();
    return a.read(want.size()) == want;
}

double MiBps(qint64 bytes, qint64 ms) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0) / (static_cast<double>(ms) / 1000.0);
}

// Reads the file and writes it to the slave, as plainly as it gets.
qint64 PlainWriteLoopMs(const QString& slave, const QString& path, Sink& sink, qint64 bytes) {
    const int fd = ::open(slave.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    const int in = ::open(path.toLocal8Bit().constData(), O_RDONLY);
    std::vector<char> buffer(1 << 16);
    sink.Clear();
    QElapsedTimer clock;
    clock.start();
    ssize_t n = 0;
    while ((n = ::read(in, buffer.data(), buffer.size())) > 0) {
        for (ssize_t at = 0; at < n;) {
            const ssize_t w = ::write(fd, buffer.data() + at, static_cast<size_t>(n - at));
            at += w > 0 ? w : 0;
        }
    }
    while (sink.Bytes() < bytes) {
        std::this_thread::yield();
    }
    const qint64 ms = clock.elapsed();
    ::close(in);
    ::close(fd);
    return ms;
}

// sz straight on the slave, rz on the far end.
qint64 StraightSzMs(const QString& slave, const QString& path, const char* option, int master,
                    const QString& farFolder) {
    const bool xmodem = std::string(option) == "--xmodem";
    FarRz rz(master, farFolder, xmodem);
    const int fd = ::open(slave.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd, 0);
    posix_spawn_file_actions_adddup2(&actions, fd, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const QByteArray file = QFile::encodeName(path);
    std::vector<char*> argv{const_cast<char*>("sz"), const_cast<char*>(option)};
    if (xmodem) {
        argv.push_back(const_cast<char*>("--1k"));
    }
    argv.push_back(const_cast<char*>(file.constData()));
    argv.push_back(nullptr);
    QElapsedTimer clock;
    clock.start();
    pid_t pid = -1;
    posix_spawnp(&pid, "sz", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const qint64 ms = clock.elapsed();
    RunUntil([&] { return rz.Exited(); }, 10000);
    ::close(fd);
    if (!SameStart(farFolder + QStringLiteral("/protocol.bin"), path)) {
        std::fprintf(stderr, "transfer_rates: sz on the pty did not deliver the file\n");
        std::exit(1);
    }
    QFile::remove(farFolder + QStringLiteral("/protocol.bin"));
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    const bench::BenchEnvironment environment(argc, argv);
    const qint64 rawBytes = (argc > 1 ? std::atoll(argv[1]) : 256) << 20;
    const qint64 protocolBytes = (argc > 2 ? std::atoll(argv[2]) : 4) << 20;
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("far"));
    const QString far = dir.path() + QStringLiteral("/far");
    const QString rawFile = dir.path() + QStringLiteral("/raw.bin");
    const QString protocolFile = dir.path() + QStringLiteral("/protocol.bin");
    WriteRandomFile(rawFile, rawBytes);
    WriteRandomFile(protocolFile, protocolBytes);

    int master = -1;
    int slave = -1;
    char name[128];
    termios raw{};
    cfmakeraw(&raw);
    if (openpty(&master, &slave, name, &raw, nullptr) != 0) {
        std::perror("openpty");
        return 1;
    }
    const QString slavePath = QString::fromLocal8Bit(name);
    PortDirectory::Pin(PortDirectory::DefaultMapDir(), kPort, slavePath);
    std::printf("transfer rates on a pseudo-terminal: raw %lld MiB, protocols %lld MiB\n",
                static_cast<long long>(rawBytes >> 20),
                static_cast<long long>(protocolBytes >> 20));

    // Baselines first: the window's port holds the device exclusively once connected.
    qint64 plainMs = 0;
    {
        Sink sink(master);
        plainMs = PlainWriteLoopMs(slavePath, rawFile, sink, rawBytes);
    }
    const qint64 szX1kMs = StraightSzMs(slavePath, protocolFile, "--xmodem", master, far);
    const qint64 szZMs = StraightSzMs(slavePath, protocolFile, "--zmodem", master, far);
    ::close(slave);

    platform::MessageBoxRecorder boxes;
    CTerminalDlg dlg;
    dlg.Create();
    dlg.show();
    bench::WaitExposed(dlg);
    if (!bench::ConnectWindow(dlg, kPort)) {
        std::fprintf(stderr, "transfer_rates: cannot connect to COM%d\n", kPort);
        return 1;
    }
    boxes.Clear();
    auto* transfer = dlg.findChild<FileTransfer*>();
    qint64 windowMs = 0;
    std::size_t residentGrowth = 0;
    {
        Sink sink(master);
        const std::size_t before = bench::ResidentBytes();
        std::size_t peak = before;
        QElapsedTimer clock;
        clock.start();
        transfer->SendFile(FileTransfer::Method::Raw, rawFile);
        RunUntil(
            [&] {
                peak = std::max(peak, bench::ResidentBytes());
                return !transfer->IsRunning() && sink.Bytes() >= rawBytes;
            },
            600000);
        windowMs = clock.elapsed();
        residentGrowth = peak > before ? peak - before : 0;
    }
    auto windowProtocolMs = [&](FileTransfer::Method method) {
        FarRz rz(master, far, method == FileTransfer::Method::Xmodem1k);
        QElapsedTimer clock;
        clock.start();
        transfer->SendFile(method, protocolFile);
        // The sender's end, as for sz straight on the pty below.
        RunUntil([&] { return !transfer->IsRunning(); }, 600000);
        const qint64 ms = clock.elapsed();
        RunUntil([&] { return rz.Exited(); }, 10000);
        if (!SameStart(far + QStringLiteral("/protocol.bin"), protocolFile)) {
            std::fprintf(stderr, "transfer_rates: the far end's file differs\n");
            std::exit(1);
        }
        QFile::remove(far + QStringLiteral("/protocol.bin"));
        return ms;
    };
    const qint64 windowX1kMs = windowProtocolMs(FileTransfer::Method::Xmodem1k);
    const qint64 windowZMs = windowProtocolMs(FileTransfer::Method::Zmodem);

    std::printf(
        "raw:       window %8.1f MiB/s, plain write loop %8.1f MiB/s, ratio %.2f "
        "(target >= 0.9); resident memory grew by %.1f MiB while sending\n",
        MiBps(rawBytes, windowMs), MiBps(rawBytes, plainMs),
        static_cast<double>(plainMs) / static_cast<double>(std::max<qint64>(windowMs, 1)),
        static_cast<double>(residentGrowth) / (1024.0 * 1024.0));
    std::printf(
        "XMODEM-1K: window %8.2f MiB/s, sz on the pty %8.2f MiB/s, ratio %.2f\n",
        MiBps(protocolBytes, windowX1kMs), MiBps(protocolBytes, szX1kMs),
        static_cast<double>(szX1kMs) / static_cast<double>(std::max<qint64>(windowX1kMs, 1)));
    std::printf("ZMODEM:    window %8.2f MiB/s, sz on the pty %8.2f MiB/s, ratio %.2f\n",
                MiBps(protocolBytes, windowZMs), MiBps(protocolBytes, szZMs),
                static_cast<double>(szZMs) / static_cast<double>(std::max<qint64>(windowZMs, 1)));
    const bool failed = !boxes.Boxes().empty();
    if (failed) {
        std::fprintf(stderr, "transfer_rates: %s\n", qPrintable(boxes.Boxes().front().text));
    }
    dlg.DestroyWindow();
    return failed ? 1 : 0;
}
