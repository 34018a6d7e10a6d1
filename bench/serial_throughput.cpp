// Receive throughput: bytes per second from a pseudo-terminal through CComPort to a handler on the
// user-interface thread, with a plain handler, with one that sleeps 5 ms per block (a busy
// window), and (c) end to end into the real main window: CTerminalDlg shown, its RX pane in hex
// without a line-feed byte, painting included. Every byte is checked against the sent sequence:
// lost, duplicated or reordered bytes show as errors; in (c) the pane's text must afterwards be
// the tail of the stream that the limit rule leaves, and a 10 ms timer on the UI thread measures
// how late the window lets it fire. The baseline is plain read() from the same kind of
// pseudo-terminal in the same run, without the delivery path.
//
// Usage: serial_throughput [MiB for (a) and (c), default 256 and 128]

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/CTerminalDlg.h"
#include "controls/HexText.h"
#include "platform/MessageBoxRecorder.h"
#include "serial/CComPort.h"
#include "serial/PortDirectory.h"
#include "tests/app/CTerminalDlgAccess.h"
#include "tools/module-sim/PseudoTerminal.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPort = 240;
constexpr double kMiB = 1024.0 * 1024.0;

// The sent sequence repeats after a period that is no multiple of any block size, so a block
// delivered twice or out of place never matches by accident.
class Sequence {
public:
    static constexpr size_t kPeriod = 8 * 1024 * 1024 + 7;
    Sequence() : m_bytes(kPeriod) {
        uint32_t seed = 0x12345678;
        for (uint8_t& byte : m_bytes) {
            seed = seed * 1664525u + 1013904223u;
            byte = static_cast<uint8_t>(seed >> 24);
        }
    }
    uint8_t At(uint64_t index) const { return m_bytes[index % kPeriod]; }
    const uint8_t* Data(uint64_t index) const { return m_bytes.data() + index % kPeriod; }
    size_t ContiguousFrom(uint64_t index) const { return kPeriod - index % kPeriod; }

private:
    std::vector<uint8_t> m_bytes;
};

const Sequence& TheSequence() {
    static const Sequence sequence;
    return sequence;
}

struct Pty {
    PseudoTerminal pair;
    int master = -1;
    int slave = -1;
    QString slavePath;
    Pty() {
        std::string error;
        if (!pair.Open(error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(1);
        }
        master = pair.MasterFd();
        slave = pair.SlaveFd();
        slavePath = QString::fromStdString(pair.SlavePath());
    }
};

// Writes total bytes of the sequence to fd as fast as the line takes them.
void WriteSequence(int fd, uint64_t total, Clock::time_point* finished) {
    const Sequence& sequence = TheSequence();
    uint64_t sent = 0;
    while (sent < total) {
        const size_t chunk =
            std::min<uint64_t>({total - sent, sequence.ContiguousFrom(sent), 65536});
        const ssize_t n = ::write(fd, sequence.Data(sent), chunk);
        if (n > 0) {
            sent += static_cast<uint64_t>(n);
        } else if (n < 0 && errno == EAGAIN) {
            pollfd out{fd, POLLOUT, 0};  // the line is full: wait for room, do not spin
            ::poll(&out, 1, 100);
        } else if (n < 0 && errno != EINTR) {
            std::perror("write");
            break;
        }
    }
    *finished = Clock::now();
}

class ThroughputReceiver : public RxReceiver {
public:
    ThroughputReceiver(uint64_t expected, int sleepMsPerBlock, QEventLoop& loop)
        : m_expected(expected), m_sleepMs(sleepMsPerBlock), m_loop(loop) {}

    uint64_t m_received = 0;
    uint64_t m_errors = 0;
    uint64_t m_blocks = 0;
    int m_largest = 0;
    Clock::time_point m_done;

    int OnRxData(const uint8_t* bytes, int count) override {
        const Sequence& sequence = TheSequence();
        // Byte by byte, as the terminal's receive handler works.
        for (int i = 0; i < count; ++i) {
            if (bytes[i] != sequence.At(m_received + i)) {
                ++m_errors;
            }
        }
        m_received += static_cast<uint64_t>(count);
        ++m_blocks;
        m_largest = std::max(m_largest, count);
        if (m_sleepMs > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(m_sleepMs));
        }
        if (m_received >= m_expected) {
            m_done = Clock::now();
            m_loop.quit();
        }
        return count;
    }

private:
    uint64_t m_expected;
    int m_sleepMs;
    QEventLoop& m_loop;
};

struct Result {
    double seconds = 0;
    double writerSeconds = 0;
    uint64_t received = 0;
    uint64_t errors = 0;
    uint64_t blocks = 0;
    int largest = 0;
};

Result RunThroughPort(const QString& mapDir, uint64_t total, int sleepMsPerBlock) {
    Pty pty;
    PortDirectory::Pin(mapDir, kPort, pty.slavePath);
    QEventLoop loop;
    ThroughputReceiver receiver(total, sleepMsPerBlock, loop);
    CComPort port;
    if (port.Open(&receiver, {kPort, 8, NOPARITY, ONESTOPBIT, 115200}) != 1) {
        std::fprintf(stderr, "cannot open COM%d\n", kPort);
        std::exit(1);
    }
    port.StartReceiveThread();
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);  // a broken path ends the run too

    Clock::time_point writerDone;
    const Clock::time_point start = Clock::now();
    std::thread writer(WriteSequence, pty.master, total, &writerDone);
    loop.exec();
    writer.join();
    port.Close();
    PortDirectory::Unpin(mapDir, kPort, pty.slavePath);

    Result result;
    const Clock::time_point end = receiver.m_received >= total ? receiver.m_done : Clock::now();
    result.seconds = std::chrono::duration<double>(end - start).count();
    result.writerSeconds = std::chrono::duration<double>(writerDone - start).count();
    result.received = receiver.m_received;
    result.errors = receiver.m_errors;
    result.blocks = receiver.m_blocks;
    result.largest = receiver.m_largest;
    return result;
}

// Checks every byte that the port delivers, then hands the block to the real main window.
class CheckedWindow : public RxReceiver {
public:
    CheckedWindow(CTerminalDlg& dlg, uint64_t expected, QEventLoop& loop)
        : m_dlg(dlg), m_expected(expected), m_loop(loop) {}

    uint64_t m_received = 0;
    uint64_t m_errors = 0;
    uint64_t m_blocks = 0;
    int m_largest = 0;
    Clock::time_point m_done;

    int OnRxData(const uint8_t* bytes, int count) override {
        const int taken = m_dlg.OnRxData(bytes, count);
        const Sequence& sequence = TheSequence();
        for (int i = 0; i < taken; ++i) {
            if (bytes[i] != sequence.At(m_received + i)) {
                ++m_errors;
            }
        }
        m_received += static_cast<uint64_t>(taken);
        ++m_blocks;
        m_largest = std::max(m_largest, count);
        if (m_received >= m_expected) {
            m_done = Clock::now();
            m_loop.quit();
        }
        return taken;
    }

private:
    CTerminalDlg& m_dlg;
    uint64_t m_expected;
    QEventLoop& m_loop;
};

// The lateness of a repeating 10 ms timer on the UI thread: each firing against the one before.
class LatenessProbe {
public:
    static constexpr int kIntervalMs = 10;
    LatenessProbe() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(kIntervalMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_maxLateMs = std::max(m_maxLateMs, (now - m_lastNs) / 1e6 - kIntervalMs);
            m_lastNs = now;
            ++m_firings;
        });
        m_clock.start();
        m_timer.start();
    }
    double MaxLateMs() const { return std::max(0.0, m_maxLateMs); }
    int Firings() const { return m_firings; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastNs = 0;
    double m_maxLateMs = 0;
    int m_firings = 0;
};

// The pane's text after total bytes of the sequence in hex without a line-feed byte: the limit
// rule empties the pane before each byte that finds it past its limit.
std::string ExpectedPaneText(uint64_t total, qsizetype limit) {
    uint64_t first = 0;
    qsizetype length = 0;
    for (uint64_t i = 0; i < total; ++i) {
        if (limit != 0 && length > limit) {
            length = 0;
            first = i;
        }
        length += 3;
    }
    std::string text;
    text.reserve(static_cast<size_t>(length));
    const Sequence& sequence = TheSequence();
    for (uint64_t i = first; i < total;) {
        const size_t chunk = std::min<uint64_t>(total - i, sequence.ContiguousFrom(i));
        hextext::FormatBytes(1, sequence.Data(i), static_cast<int>(chunk), true, text);
        i += chunk;
    }
    return text;
}

struct WindowResult {
    Result result;
    double lateMaxMs = 0;
    int firings = 0;
    bool paneMatches = false;
    qsizetype paneChars = 0;
};

WindowResult RunThroughWindow(const QString& mapDir, uint64_t total) {
    platform::MessageBoxRecorder boxes;
    auto dlg = std::make_unique<CTerminalDlg>();
    if (!dlg->Create()) {
        std::fprintf(stderr, "the main window was not created\n");
        std::exit(1);
    }
    dlg->show();
    QElapsedTimer exposing;
    exposing.start();
    while (!(dlg->windowHandle() && dlg->windowHandle()->isExposed()) &&
           exposing.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    Pty pty;
    PortDirectory::Pin(mapDir, kPort, pty.slavePath);
    QEventLoop loop;
    CheckedWindow window(*dlg, total, loop);
    CComPort port;
    if (port.Open(&window, {kPort, 8, NOPARITY, ONESTOPBIT, 115200}) != 1) {
        std::fprintf(stderr, "cannot open COM%d\n", kPort);
        std::exit(1);
    }
    port.StartReceiveThread();
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);

    WindowResult figures;
    Clock::time_point writerDone;
    const Clock::time_point start = Clock::now();
    {
        LatenessProbe probe;
        std::thread writer(WriteSequence, pty.master, total, &writerDone);
        loop.exec();
        writer.join();
        figures.lateMaxMs = probe.MaxLateMs();
        figures.firings = probe.Firings();
    }
    port.Close();
    PortDirectory::Unpin(mapDir, kPort, pty.slavePath);

    Result& result = figures.result;
    const Clock::time_point end = window.m_received >= total ? window.m_done : Clock::now();
    result.seconds = std::chrono::duration<double>(end - start).count();
    result.writerSeconds = std::chrono::duration<double>(writerDone - start).count();
    result.received = window.m_received;
    result.errors = window.m_errors;
    result.blocks = window.m_blocks;
    result.largest = window.m_largest;

    CTermView& pane = CTerminalDlgAccess(*dlg).m_rxView;
    pane.FlushPendingFrame();
    figures.paneChars = pane.TextLength();
    figures.paneMatches =
        pane.Text().toLatin1().toStdString() == ExpectedPaneText(total, pane.GetTextLimit());
    dlg->DestroyWindow();
    return figures;
}

// The baseline: a thread that reads the slave itself with large reads and checks the order.
Result RunRawRead(uint64_t total) {
    Pty pty;
    ::fcntl(pty.slave, F_SETFL, ::fcntl(pty.slave, F_GETFL) | O_NONBLOCK);
    Result result;
    Clock::time_point writerDone;
    const Clock::time_point start = Clock::now();
    std::thread writer(WriteSequence, pty.master, total, &writerDone);
    const Sequence& sequence = TheSequence();
    std::vector<uint8_t> buffer(65536);
    while (result.received < total) {
        pollfd fd{pty.slave, POLLIN, 0};
        if (::poll(&fd, 1, 10000) <= 0) {
            break;
        }
        const ssize_t n = ::read(pty.slave, buffer.data(), buffer.size());
        if (n <= 0) {
            continue;
        }
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[static_cast<size_t>(i)] !=
                sequence.At(result.received + static_cast<uint64_t>(i))) {
                ++result.errors;
            }
        }
        result.received += static_cast<uint64_t>(n);
        ++result.blocks;
        result.largest = std::max(result.largest, static_cast<int>(n));
    }
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    writer.join();
    result.writerSeconds = std::chrono::duration<double>(writerDone - start).count();
    return result;
}

void Print(const char* name, uint64_t total, const Result& r) {
    const double rate = static_cast<double>(r.received) / kMiB / r.seconds;
    std::printf(
        "%-34s %8.1f MiB in %6.3f s = %8.2f MiB/s   lost %llu, order errors %llu, "
        "blocks %llu (largest %d), line drained after %.3f s\n",
        name, static_cast<double>(total) / kMiB, r.seconds, rate,
        static_cast<unsigned long long>(total - std::min(total, r.received)),
        static_cast<unsigned long long>(r.errors), static_cast<unsigned long long>(r.blocks),
        r.largest, r.writerSeconds);
}

double Rate(const Result& r) {
    return static_cast<double>(r.received) / kMiB / r.seconds;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // A device map of the run's own, so the user's real map is never touched.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const QString mapDir = PortDirectory::DefaultMapDir();
    (void)TheSequence();  // built before any clock runs

    const uint64_t plainTotal = (argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 256) << 20;
    const uint64_t windowTotal = argc > 1 ? plainTotal : 128ull << 20;
    // Below the port's queue cap, so that the reader never has to wait for the slow handler.
    const uint64_t slowTotal = 2ull << 20;

    std::printf(
        "serial receive throughput (pseudo-terminal -> CComPort -> handler on the UI thread)\n");
    const Result baseline = RunRawRead(plainTotal);
    Print("baseline: read() on the pty", plainTotal, baseline);
    const Result plain = RunThroughPort(mapDir, plainTotal, 0);
    Print("(a) CComPort, plain handler", plainTotal, plain);
    const Result slow = RunThroughPort(mapDir, slowTotal, 5);
    Print("(b) CComPort, handler sleeps 5 ms", slowTotal, slow);
    const WindowResult shown = RunThroughWindow(mapDir, windowTotal);
    Print("(c) CComPort, the shown main window", windowTotal, shown.result);
    std::printf(
        "    RX pane in hex, no line-feed byte: %lld characters at the end, %s the stream's "
        "tail; 10 ms timer fired %d times, at most %.2f ms late\n",
        static_cast<long long>(shown.paneChars), shown.paneMatches ? "equal to" : "NOT EQUAL to",
        shown.firings, shown.lateMaxMs);

    std::printf("\nratio (a) / baseline: %.2f\n", Rate(plain) / Rate(baseline));
    std::printf(
        "(b) is bounded by the handler: 4096 bytes per 5 ms = %.2f MiB/s at most; the line\n"
        "    was drained at %.2f MiB/s meanwhile (the reader never waits for the window)\n",
        4096.0 / 0.005 / kMiB, static_cast<double>(slowTotal) / kMiB / slow.writerSeconds);
    const bool complete = plain.received == plainTotal && slow.received == slowTotal &&
                          shown.result.received == windowTotal && plain.errors == 0 &&
                          slow.errors == 0 && shown.result.errors == 0 && shown.paneMatches;
    const bool fastEnough = Rate(plain) >= 40.0 && Rate(shown.result) >= 40.0;
    std::printf("targets (a) and (c) >= 40 MiB/s with no loss: %s\n", complete && fastEnough ? "met"
                                                                      : complete
                                                                          ? "NOT met (too slow)"
                                                                          : "NOT met (loss)");
    std::printf("target (c) 10 ms timer never more than 16 ms late: %s\n",
                shown.lateMaxMs <= 16.0 ? "met" : "NOT met");
    return complete ? 0 : 1;
}
