// File transfer rates on a pseudo-terminal, each beside a baseline measured in the same run:
//
//   (a) raw sending from File > Send File... through the shown main window, against a plain
//       loop that reads the file and writes it to a pseudo-terminal (target: >= 0.9), with the
//       growth of the program's resident memory while it sends (the file is streamed);
//   (b) XMODEM, XMODEM-1K and ZMODEM sending through the window (its sz child joined to the
//       port), against sz run straight on a pseudo-terminal, to the same rz on the far end: at
//       the pty's own speed, and XMODEM-1K and ZMODEM again on a line of 115200 baud;
//   (c) the pacing of a raw send with the TX interval set, taken at the device side: the gap
//       between two bytes' arrivals against the interval, beside a plain loop that writes a byte
//       and sleeps the interval.
//
// The window holds its device exclusively once connected, so the baselines run on a second
// pseudo-terminal; the two sides take turns, round after round, and the medians are compared,
// so a machine that grows busy or idle in between weighs on both alike.
// A pseudo-terminal runs at its own speed whatever baud rate is set: the far end makes the line
// of 115200 baud itself, passing each way no more than the line would carry (ten bits a byte).
// The far end is a thread that reads the master (raw) or threads that carry bytes between the
// master and rz's socket (the protocols: lrzsz will not run on a pty master).
//
// Usage: transfer_rates [raw MiB, default 128] [XMODEM-1K MiB at the pty's speed, default 4]
//                       [protocol KiB at 115200, default 64] [rounds, default 3]

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/CTerminalDlg.h"
#include "platform/MessageBoxRecorder.h"
#include "serial/PortDirectory.h"
#include "support/BenchEnvironment.h"
#include "support/WindowConnect.h"
#include "tests/app/CTerminalDlgAccess.h"
#include "tests/support/SocketChild.h"
#include "transfer/FileTransfer.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPort = 7;

// Runs the event loop as the program's own does, sleeping until something happens (a loop that
// spun instead would answer the child and the port at once and flatter every hop between them);
// the tick only wakes it to look at done.
bool RunUntil(const std::function<bool()>& done, int limitMs) {
    QElapsedTimer clock;
    clock.start();
    QTimer tick;
    tick.start(5);
    while (!done() && clock.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return done();
}

struct Pty {
    int master = -1;
    int slave = -1;
    QString slavePath;

    bool Open() {
        char name[128];
        termios raw{};
        cfmakeraw(&raw);
        if (openpty(&master, &slave, name, &raw, nullptr) != 0) {
            return false;
        }
        slavePath = QString::fromLocal8Bit(name);
        return true;
    }
};

// The device side of raw sending: counts what arrives on the master, and stamps each read's
// arrival when asked to.
class Sink {
public:
    explicit Sink(int master, bool stamp = false)
        : m_master(master), m_bStamp(stamp), m_thread([this] { Run(); }) {}
    ~Sink() {
        m_stop = true;
        m_thread.join();
    }
    long long Bytes() const { return m_bytes.load(); }
    // The arrival of every byte; bytes that came in one read share its stamp.
    std::vector<Clock::time_point> Arrivals() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_arrivals;
    }

private:
    void Run() {
        std::vector<char> buffer(1 << 16);
        while (!m_stop) {
            pollfd ready{m_master, POLLIN, 0};
            if (::poll(&ready, 1, 20) > 0) {
                const ssize_t n = ::read(m_master, buffer.data(), buffer.size());
                if (n > 0) {
                    if (m_bStamp) {
                        std::lock_guard<std::mutex> lock(m_mutex);
                        m_arrivals.insert(m_arrivals.end(), static_cast<std::size_t>(n),
                                          Clock::now());
                    }
                    m_bytes += n;
                }
            }
        }
    }
    int m_master;
    const bool m_bStamp;
    std::atomic<bool> m_stop{false};
    std::atomic<long long> m_bytes{0};
    std::mutex m_mutex;
    std::vector<Clock::time_point> m_arrivals;
    std::thread m_thread;
};

void WriteWhole(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t n = ::write(fd, bytes, count);
        if (n > 0) {
            bytes += n;
            count -= static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return;
        } else {
            pollfd ready{fd, POLLOUT, 0};
            ::poll(&ready, 1, 20);
        }
    }
}

// rz on the far end, its socket joined to the master by one thread each way. With a baud rate,
// each way carries bytes no faster than that line would (a byte is ten bits on it), and reads no
// more ahead than a driver's buffer holds, so a sender that streams is held back as by the line.
class FarRz {
public:
    FarRz(int master, const QString& folder, bool xmodem, int baud)
        : m_master(master), m_rz(folder, Command(xmodem)) {
        if (baud > 0) {
            m_byteTime = std::chrono::nanoseconds(10'000'000'000LL / baud);
        }
        m_toRz = std::thread([this] { Carry(m_master, m_rz.Socket()); });
        m_fromRz = std::thread([this] { Carry(m_rz.Socket(), m_master); });
    }
    ~FarRz() {
        m_stop = true;
        m_toRz.join();
        m_fromRz.join();
    }
    bool Exited() { return m_rz.HasExited(); }

private:
    // XMODEM carries no name: the far end names the file itself.
    static QStringList Command(bool xmodem) {
        QStringList command{QStringLiteral("rz"), QStringLiteral("--overwrite")};
        if (xmodem) {
            command << QStringLiteral("--xmodem") << QStringLiteral("protocol.bin");
        }
        return command;
    }

    // What a line's driver holds before the sender must wait.
    static constexpr std::size_t kBacklog = 4096;
    // A paced way passes this many bytes at a time.
    static constexpr std::size_t kPiece = 16;

    void Carry(int from, int to) {
        std::vector<char> buffer(1 << 16);
        std::string backlog;
        Clock::time_point lineFree = Clock::now();
        while (!m_stop) {
            if (backlog.size() < kBacklog) {
                pollfd ready{from, POLLIN, 0};
                if (::poll(&ready, 1, backlog.empty() ? 20 : 0) > 0) {
                    const std::size_t room =
                        m_byteTime.count() > 0 ? kBacklog - backlog.size() : buffer.size();
                    const ssize_t n = ::read(from, buffer.data(), room);
                    if (n <= 0 && from == m_rz.Socket()) {
                        // rz has ended; what it said last goes out below.
                        m_stop = m_stop || backlog.empty();
                    }
                    if (n > 0) {
                        backlog.append(buffer.data(), static_cast<std::size_t>(n));
                    }
                }
            }
            if (backlog.empty()) {
                continue;
            }
            if (m_byteTime.count() == 0) {
                WriteWhole(to, backlog.data(), backlog.size());
                backlog.clear();
                continue;
            }
            const std::size_t piece = std::min(backlog.size(), kPiece);
            lineFree = std::max(lineFree, Clock::now()) + m_byteTime * piece;
            std::this_thread::sleep_until(lineFree);
            WriteWhole(to, backlog.data(), piece);
            backlog.erase(0, piece);
        }
    }
    int m_master;
    SocketChild m_rz;
    std::chrono::nanoseconds m_byteTime{0};
    std::atomic<bool> m_stop{false};
    std::thread m_toRz;
    std::thread m_fromRz;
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

void CheckFarCopy(const QString& far, const QString& original, const char* who) {
    const QString copy = far + QStringLiteral("/protocol.bin");
    if (!SameStart(copy, original)) {
        std::fprintf(stderr, "transfer_rates: %s did not deliver the file\n", who);
        std::exit(1);
    }
    QFile::remove(copy);
}

double MiBps(qint64 bytes, double ms) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0) / (std::max(ms, 0.001) / 1000.0);
}

double Median(const std::vector<double>& values) {
    return bench::Percentile(values, 0.5);
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Reads the file and writes it to the slave, as plainly as it gets.
double PlainWriteLoopMs(const Pty& pty, const QString& path, qint64 bytes) {
    Sink sink(pty.master);
    const int fd = ::open(pty.slavePath.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    const int in = ::open(path.toLocal8Bit().constData(), O_RDONLY);
    std::vector<char> buffer(1 << 16);
    const auto start = Clock::now();
    ssize_t n = 0;
    while ((n = ::read(in, buffer.data(), buffer.size())) > 0) {
        WriteWhole(fd, buffer.data(), static_cast<std::size_t>(n));
    }
    while (sink.Bytes() < bytes) {
        std::this_thread::yield();
    }
    const double ms = Ms(Clock::now() - start);
    ::close(in);
    ::close(fd);
    return ms;
}

// The same protocols as the window's menu offers, as sz options.
struct Protocol {
    const char* name;
    FileTransfer::Method method;
    std::vector<const char*> options;
    bool xmodem;
};

// sz straight on the slave, rz on the far end; until sz has ended, as for the window.
double StraightSzMs(const Pty& pty, const QString& path, const Protocol& protocol,
                    const QString& far, int baud) {
    // What the last transfer's ends said after they were done (ZMODEM's closing "OO") would
    // greet the next one.
    ::tcflush(pty.slave, TCIOFLUSH);
    FarRz rz(pty.master, far, protocol.xmodem, baud);
    const int fd = ::open(pty.slavePath.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd, 0);
    posix_spawn_file_actions_adddup2(&actions, fd, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const QByteArray file = QFile::encodeName(path);
    std::vector<char*> argv{const_cast<char*>("sz")};
    for (const char* option : protocol.options) {
        argv.push_back(const_cast<char*>(option));
    }
    argv.push_back(const_cast<char*>(file.constData()));
    argv.push_back(nullptr);
    const auto start = Clock::now();
    pid_t pid = -1;
    posix_spawnp(&pid, "sz", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double ms = Ms(Clock::now() - start);
    RunUntil([&] { return rz.Exited(); }, 10000);
    ::close(fd);
    CheckFarCopy(far, path, "sz on the pty");
    return ms;
}

// Per byte, how far the gap since the byte before is from the interval, in ms (absolute).
struct Pacing {
    double mean = 0;  // signed: the pause's drift
    double meanAbs = 0;
    double p99 = 0;
    double worst = 0;
};

Pacing PacingOf(const std::vector<Clock::time_point>& arrivals, int intervalMs) {
    std::vector<double> errors;
    double sum = 0;
    for (std::size_t i = 1; i < arrivals.size(); ++i) {
        const double error = Ms(arrivals[i] - arrivals[i - 1]) - intervalMs;
        sum += error;
        errors.push_back(std::fabs(error));
    }
    Pacing pacing;
    if (errors.empty()) {
        return pacing;
    }
    pacing.mean = sum / static_cast<double>(errors.size());
    double abs = 0;
    for (const double e : errors) {
        abs += e;
    }
    pacing.meanAbs = abs / static_cast<double>(errors.size());
    pacing.p99 = bench::Percentile(errors, 0.99);
    pacing.worst = *std::max_element(errors.begin(), errors.end());
    return pacing;
}

// A byte, then the interval's sleep, on the slave: what the system gives a paced writer.
Pacing PlainPacedLoop(const Pty& pty, int bytes, int intervalMs) {
    Sink sink(pty.master, true);
    const int fd = ::open(pty.slavePath.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    for (int i = 0; i < bytes; ++i) {
        if (i > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs));
        }
        const char byte = static_cast<char>(i);
        WriteWhole(fd, &byte, 1);
    }
    while (sink.Bytes() < bytes) {
        std::this_thread::yield();
    }
    ::close(fd);
    return PacingOf(sink.Arrivals(), intervalMs);
}

void PrintPacing(const char* who, const Pacing& p) {
    std::printf(
        "  %-22s error per byte: mean %+.3f ms, mean |e| %.3f ms, p99 %.3f ms, worst %.3f ms\n",
        who, p.mean, p.meanAbs, p.p99, p.worst);
}

}  // namespace

int main(int argc, char** argv) {
    const bench::BenchEnvironment environment(argc, argv);
    const qint64 rawBytes = (argc > 1 ? std::atoll(argv[1]) : 128) << 20;
    const qint64 protocolBytes = (argc > 2 ? std::atoll(argv[2]) : 4) << 20;
    const qint64 lineBytes = (argc > 3 ? std::atoll(argv[3]) : 64) << 10;
    const int rounds = std::max(argc > 4 ? std::atoi(argv[4]) : 3, 1);
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("far"));
    const QString far = dir.path() + QStringLiteral("/far");
    const QString rawFile = dir.path() + QStringLiteral("/raw.bin");
    // Each protocol's file in a folder of its own under one name, the name rz gives the copy.
    // XMODEM's blocks of 128 bytes answer eight times as often: a quarter of the file will do;
    // ZMODEM streams at the pty's speed and takes eight times the file to outlast its start.
    auto protocolFile = [&](const char* folder, qint64 bytes) {
        QDir(dir.path()).mkpath(QString::fromLatin1(folder));
        const QString path =
            dir.path() + QLatin1Char('/') + QLatin1String(folder) + QStringLiteral("/protocol.bin");
        WriteRandomFile(path, bytes);
        return path;
    };
    WriteRandomFile(rawFile, rawBytes);
    const QString xmodemFile = protocolFile("xmodem", protocolBytes / 4);
    const QString blockFile = protocolFile("xmodem1k", protocolBytes);
    const QString streamFile = protocolFile("zmodem", protocolBytes * 8);
    const QString lineFile = protocolFile("line", lineBytes);

    Pty window;
    Pty straight;
    if (!window.Open() || !straight.Open()) {
        std::perror("openpty");
        return 1;
    }
    // The baselines' slave stays open between their runs: a master without one hangs up.
    PortDirectory::Pin(PortDirectory::DefaultMapDir(), kPort, window.slavePath);
    std::printf(
        "transfer rates on a pseudo-terminal, median of %d rounds: raw %lld MiB, XMODEM-1K "
        "%lld MiB (XMODEM a quarter, ZMODEM eight times), at 115200 baud %lld KiB\n",
        rounds, static_cast<long long>(rawBytes >> 20), static_cast<long long>(protocolBytes >> 20),
        static_cast<long long>(lineBytes >> 10));

    platform::MessageBoxRecorder boxes;
    CTerminalDlg dlg;
    dlg.Create();
    dlg.show();
    bench::WaitExposed(dlg);
    if (!bench::ConnectWindow(dlg, kPort)) {
        std::fprintf(stderr, "transfer_rates: cannot connect to COM%d\n", kPort);
        return 1;
    }
    ::close(window.slave);
    boxes.Clear();
    auto* transfer = dlg.findChild<FileTransfer*>();

    // (a) raw, with the resident memory's growth over all rounds.
    std::vector<double> plainMs;
    std::vector<double> windowMs;
    std::size_t residentGrowth = 0;
    for (int round = 0; round < rounds; ++round) {
        plainMs.push_back(PlainWriteLoopMs(straight, rawFile, rawBytes));
        Sink sink(window.master);
        const std::size_t before = bench::ResidentBytes();
        std::size_t peak = before;
        const auto start = Clock::now();
        transfer->SendFile(FileTransfer::Method::Raw, rawFile);
        RunUntil(
            [&] {
                peak = std::max(peak, bench::ResidentBytes());
                return !transfer->IsRunning() && sink.Bytes() >= rawBytes;
            },
            600000);
        windowMs.push_back(Ms(Clock::now() - start));
        residentGrowth = std::max(residentGrowth, peak > before ? peak - before : 0);
    }
    std::printf(
        "raw:                window %8.1f MiB/s, plain write loop %8.1f MiB/s, ratio %.2f "
        "(target >= 0.9); resident memory grew by %.1f MiB while sending\n",
        MiBps(rawBytes, Median(windowMs)), MiBps(rawBytes, Median(plainMs)),
        Median(plainMs) / Median(windowMs),
        static_cast<double>(residentGrowth) / (1024.0 * 1024.0));

    // (b) the protocols: the window's time runs until its child has ended, as sz's below.
    const Protocol xmodem{"XMODEM", FileTransfer::Method::Xmodem, {"--xmodem"}, true};
    const Protocol xmodem1k{
        "XMODEM-1K", FileTransfer::Method::Xmodem1k, {"--xmodem", "--1k"}, true};
    const Protocol zmodem{"ZMODEM", FileTransfer::Method::Zmodem, {"--zmodem"}, false};
    auto windowProtocolMs = [&](const Protocol& protocol, const QString& path, int baud) {
        ::tcflush(window.master, TCIOFLUSH);  // as for sz straight on the pty
        FarRz rz(window.master, far, protocol.xmodem, baud);
        const auto start = Clock::now();
        transfer->SendFile(protocol.method, path);
        RunUntil([&] { return !transfer->IsRunning(); }, 600000);
        const double ms = Ms(Clock::now() - start);
        RunUntil([&] { return rz.Exited(); }, 10000);
        CheckFarCopy(far, path, "the window");
        return ms;
    };
    struct Case {
        const Protocol& protocol;
        const QString& path;
        qint64 bytes;
        int baud;  // 0: the pty's own speed
        int rounds;
    };
    const Case cases[] = {
        {xmodem, xmodemFile, protocolBytes / 4, 0, rounds},
        {xmodem1k, blockFile, protocolBytes, 0, rounds},
        {zmodem, streamFile, protocolBytes * 8, 0, rounds},
        // The line's time is the same for both sides round after round: one will do.
        {xmodem1k, lineFile, lineBytes, 115200, 1},
        {zmodem, lineFile, lineBytes, 115200, 1},
    };
    for (const Case& c : cases) {
        std::vector<double> sz;
        std::vector<double> inWindow;
        for (int round = 0; round < c.rounds; ++round) {
            sz.push_back(StraightSzMs(straight, c.path, c.protocol, far, c.baud));
            inWindow.push_back(windowProtocolMs(c.protocol, c.path, c.baud));
        }
        const std::string label = std::string(c.protocol.name) + (c.baud > 0 ? " at 115200:" : ":");
        std::printf("%-19s window %8.3f MiB/s, sz on the pty %8.3f MiB/s, ratio %.2f\n",
                    label.c_str(), MiBps(c.bytes, Median(inWindow)), MiBps(c.bytes, Median(sz)),
                    Median(sz) / Median(inWindow));
    }

    // (c) the TX interval's pacing, at the device side.
    constexpr int kPacedBytes = 300;
    CTerminalDlgAccess access(dlg);
    const QString pacedFile = dir.path() + QStringLiteral("/paced.bin");
    WriteRandomFile(pacedFile, kPacedBytes);
    for (const int intervalMs : {1, 5}) {
        const Pacing plain = PlainPacedLoop(straight, kPacedBytes, intervalMs);
        access.m_bTxInterval = 1;
        access.m_nTxIntervalMs = intervalMs;
        Sink sink(window.master, true);
        transfer->SendFile(FileTransfer::Method::Raw, pacedFile);
        RunUntil([&] { return !transfer->IsRunning() && sink.Bytes() >= kPacedBytes; }, 60000);
        access.m_bTxInterval = 0;
        std::printf("raw, TX interval %d ms, %d bytes, at the device:\n", intervalMs, kPacedBytes);
        PrintPacing("window:", PacingOf(sink.Arrivals(), intervalMs));
        PrintPacing("write + sleep loop:", plain);
    }

    const bool failed = !boxes.Boxes().empty();
    if (failed) {
        std::fprintf(stderr, "transfer_rates: %s\n", qPrintable(boxes.Boxes().front().text));
    }
    dlg.DestroyWindow();
    return failed ? 1 : 0;
}
