// Receive throughput: bytes per second from a pseudo-terminal through CComPort to the
// user-interface thread, against a plain read() loop on a pseudo-terminal of the same kind in the
// same run.
//
//   (a) CComPort with a plain handler that checks every byte;
//   (b) CComPort with a handler that sleeps 5 ms per block (a busy window): the reader must drain
//       the line all the same;
//   (c) end to end into the real main window, CTerminalDlg shown, painting included, in five views
//       of the RX pane: hex without a line-feed byte, hex with line-feed byte 0A, ASCII lines
//       (64 printable characters and "\r\n"), one ASCII line (printable characters only) and hex
//       without a line-feed byte with "Wrap lines" on.
//
// Every byte is checked against the sent sequence: lost, repeated or reordered bytes show as
// errors. (a), (b) and the baseline give the CPU time of the thread that takes the bytes (for the
// port: the UI thread) as a share of the run. In (c) a run ends when the last byte is on screen
// (the pane's frame painted); the pane's text must then be the tail of the stream that the limit
// rule leaves; the UI thread's CPU time over the run gives its busy fraction, also scaled to the
// plain-read rate of the same round (how busy the window would be if it kept up with the line
// exactly); a 10 ms timer on the UI thread measures how late the window lets it fire.
//
// The machine may be shared: each view runs several rounds, each round a plain read and the window
// back to back, and the figures are the medians of the rounds (the timer's lateness: the worst).
//
// Warm and cold: by default every round runs in this one process, whose window has met floods
// before. With "cold" each round of each view runs in a new process of its own (this program,
// started again), as a user's window meets its first flood: a plain read, then a new window,
// then another plain read, and the window's rate is taken against the mean of the two reads. The
// process's peak resident set is reported as a figure only: it holds the benchmark's own sent
// sequences (bench/program_memory.sh measures the real program's).
//
// Usage: serial_throughput [MiB per run, default 64] [rounds, default 5] [views, default 12345]
//                          [cold]

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/CTerminalDlg.h"
#include "platform/MessageBoxRecorder.h"
#include "serial/CComPort.h"
#include "serial/PortDirectory.h"
#include "support/BenchEnvironment.h"
#include "support/Sequence.h"
#include "tests/app/CTerminalDlgAccess.h"
#include "tools/module-sim/PseudoTerminal.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPort = 240;
constexpr double kMiB = 1024.0 * 1024.0;
constexpr qsizetype kTextLimit = 10485760;  // the main window's

using bench::Sequence;
// What the far end sends.
using Content = Sequence::Content;

const Sequence& SequenceOf(Content content) {
    static const Sequence random(Content::RandomBytes);
    static const Sequence lines(Content::TextLines);
    static const Sequence text(Content::TextOnly);
    switch (content) {
        case Content::TextLines:
            return lines;
        case Content::TextOnly:
            return text;
        case Content::RandomBytes:
            break;
    }
    return random;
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
void WriteSequence(const Sequence& sequence, int fd, uint64_t total, Clock::time_point* finished) {
    sequence.WriteTo(fd, total);
    *finished = Clock::now();
}

double ThreadCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

struct Result {
    double seconds = 0;
    double writerSeconds = 0;
    double cpuSeconds = 0;  // of the thread that takes the bytes (the port's: the UI thread)
    uint64_t received = 0;
    uint64_t errors = 0;
    uint64_t blocks = 0;
    int largest = 0;
};

double Rate(const Result& r) {
    return r.seconds > 0 ? static_cast<double>(r.received) / kMiB / r.seconds : 0;
}

constexpr int kSilenceMs = 5000;

// The baseline: the slave read by a plain loop of blocking reads, each byte checked.
Result RunPlainRead(const Sequence& sequence, uint64_t total) {
    Pty pty;
    ::fcntl(pty.slave, F_SETFL, ::fcntl(pty.slave, F_GETFL) & ~O_NONBLOCK);
    Result result;
    Clock::time_point writerDone;
    const double cpuStart = ThreadCpuSeconds();
    const Clock::time_point start = Clock::now();
    std::thread writer(WriteSequence, std::cref(sequence), pty.master, total, &writerDone);
    std::vector<uint8_t> buffer(65536);
    while (result.received < total) {
        // A line that stays silent this long has lost bytes (seen on a loaded machine: the
        // writer done, the slave's read asleep for good): the round ends as not whole rather
        // than hanging the benchmark.
        pollfd in{pty.slave, POLLIN, 0};
        const int ready = ::poll(&in, 1, kSilenceMs);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            std::fprintf(stderr, "plain read: the line stayed silent after %llu of %llu bytes\n",
                         static_cast<unsigned long long>(result.received),
                         static_cast<unsigned long long>(total));
            break;
        }
        const ssize_t n = ::read(pty.slave, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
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
    result.cpuSeconds = ThreadCpuSeconds() - cpuStart;
    writer.join();
    result.writerSeconds = std::chrono::duration<double>(writerDone - start).count();
    return result;
}

// --- (a) and (b): the port alone ---------------------------------------------------------------

class ThroughputReceiver : public RxReceiver {
public:
    ThroughputReceiver(const Sequence& sequence, uint64_t expected, int sleepMsPerBlock,
                       QEventLoop& loop)
        : m_sequence(sequence), m_expected(expected), m_sleepMs(sleepMsPerBlock), m_loop(loop) {}

    Result m_result;
    Clock::time_point m_done;

    int OnRxData(const uint8_t* bytes, int count) override {
        // Byte by byte, as the terminal's receive handler works.
        for (int i = 0; i < count; ++i) {
            if (bytes[i] != m_sequence.At(m_result.received + i)) {
                ++m_result.errors;
            }
        }
        m_result.received += static_cast<uint64_t>(count);
        ++m_result.blocks;
        m_result.largest = std::max(m_result.largest, count);
        if (m_sleepMs > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(m_sleepMs));
        }
        if (m_result.received >= m_expected) {
            m_done = Clock::now();
            m_loop.quit();
        }
        return count;
    }

private:
    const Sequence& m_sequence;
    uint64_t m_expected;
    int m_sleepMs;
    QEventLoop& m_loop;
};

Result RunThroughPort(const QString& mapDir, uint64_t total, int sleepMsPerBlock) {
    const Sequence& sequence = SequenceOf(Content::RandomBytes);
    Pty pty;
    PortDirectory::Pin(mapDir, kPort, pty.slavePath);
    QEventLoop loop;
    ThroughputReceiver receiver(sequence, total, sleepMsPerBlock, loop);
    CComPort port;
    if (port.Open(&receiver, {kPort, 8, NOPARITY, ONESTOPBIT, 115200}) != 1) {
        std::fprintf(stderr, "cannot open COM%d\n", kPort);
        std::exit(1);
    }
    port.StartReceiveThread();
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);  // a broken path ends the run too

    Clock::time_point writerDone;
    const double cpuStart = ThreadCpuSeconds();
    const Clock::time_point start = Clock::now();
    std::thread writer(WriteSequence, std::cref(sequence), pty.master, total, &writerDone);
    loop.exec();
    const double cpuSeconds = ThreadCpuSeconds() - cpuStart;
    writer.join();
    port.Close();
    PortDirectory::Unpin(mapDir, kPort, pty.slavePath);

    Result result = receiver.m_result;
    result.cpuSeconds = cpuSeconds;
    const Clock::time_point end = result.received >= total ? receiver.m_done : Clock::now();
    result.seconds = std::chrono::duration<double>(end - start).count();
    result.writerSeconds = std::chrono::duration<double>(writerDone - start).count();
    return result;
}

// --- (c): the shown main window ----------------------------------------------------------------

struct View {
    char key;
    const char* name;
    int rxMode;            // 1 hex, 0 ASCII
    const char* lineFeed;  // the line-feed field's text
    bool wrapLines;
    Content content;
};

const View kViews[] = {
    {'1', "hex, no line-feed byte", 1, "", false, Content::RandomBytes},
    {'2', "hex, line-feed byte 0A", 1, "0A", false, Content::RandomBytes},
    {'3', "ASCII lines", 0, "", false, Content::TextLines},
    {'4', "one ASCII line", 0, "", false, Content::TextOnly},
    {'5', "hex, no line-feed byte, wrap", 1, "", true, Content::RandomBytes},
};

// The pane's text after the stream, worked out byte by byte as the pane's rules say: the limit
// rule empties it before each byte that finds it past the limit; in hex "%02X " per byte, in ASCII
// the printable characters themselves, a line break for "\r", "\n" or "\r\n"; "\r\n" in front of
// the line-feed byte. Line breaks count one character and read as "\n".
std::string ExpectedPaneText(const View& view, const Sequence& sequence, uint64_t total) {
    const int lineFeed =
        view.lineFeed[0] ? static_cast<int>(std::strtol(view.lineFeed, nullptr, 16)) : -1;
    const auto charsOf = [&](uint8_t byte, bool afterCR) -> qsizetype {
        const qsizetype lineBreak = byte == lineFeed ? 1 : 0;
        if (view.rxMode == 1) {
            return lineBreak + 3;
        }
        return lineBreak + (byte == '\n' && afterCR && lineBreak == 0 ? 0 : 1);
    };
    uint64_t first = 0;
    bool afterCRAtFirst = false;
    qsizetype length = 0;
    bool afterCR = false;
    for (uint64_t i = 0; i < total; ++i) {
        if (length > kTextLimit) {
            length = 0;
            first = i;
            afterCRAtFirst = afterCR;
        }
        const uint8_t byte = sequence.At(i);
        length += charsOf(byte, afterCR);
        afterCR = view.rxMode == 0 && byte == '\r';
    }
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(static_cast<size_t>(length));
    afterCR = afterCRAtFirst;
    for (uint64_t i = first; i < total; ++i) {
        const uint8_t byte = sequence.At(i);
        if (byte == lineFeed) {
            text += '\n';
            afterCR = false;
        }
        if (view.rxMode == 1) {
            text += kDigits[byte >> 4];
            text += kDigits[byte & 15];
            text += ' ';
        } else if (byte == '\r') {
            text += '\n';
        } else if (byte != '\n' || !afterCR) {
            text += static_cast<char>(byte);
        }
        afterCR = view.rxMode == 0 && byte == '\r';
    }
    return text;
}

// Checks every byte that the port delivers, then hands the block to the real main window.
class CheckedWindow : public RxReceiver {
public:
    CheckedWindow(CTerminalDlg& dlg, const Sequence& sequence, uint64_t expected, QEventLoop& loop)
        : m_dlg(dlg), m_sequence(sequence), m_expected(expected), m_loop(loop) {}

    Result m_result;

    int OnRxData(const uint8_t* bytes, int count) override {
        const int taken = m_dlg.OnRxData(bytes, count);
        // Compared a run at a time: this check runs on the UI thread, whose busy time is measured.
        for (int i = 0; i < taken;) {
            const uint64_t at = m_result.received + static_cast<uint64_t>(i);
            const int run = static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(taken - i),
                                                                m_sequence.ContiguousFrom(at)));
            if (std::memcmp(bytes + i, m_sequence.Data(at), static_cast<size_t>(run)) != 0) {
                for (int k = 0; k < run; ++k) {
                    m_result.errors += bytes[i + k] != m_sequence.At(at + k) ? 1 : 0;
                }
            }
            i += run;
        }
        m_result.received += static_cast<uint64_t>(taken);
        ++m_result.blocks;
        m_result.largest = std::max(m_result.largest, count);
        if (m_result.received >= m_expected) {
            m_loop.quit();
        }
        return taken;
    }

private:
    CTerminalDlg& m_dlg;
    const Sequence& m_sequence;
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

struct WindowResult {
    Result result;
    double uiCpuSeconds = 0;
    double lateMaxMs = 0;
    double shownAfterDrainMs = 0;  // from the line drained to the last byte on screen
    bool paneMatches = false;
    qsizetype paneChars = 0;
};

WindowResult RunThroughWindow(const QString& mapDir, const View& view, uint64_t total) {
    const Sequence& sequence = SequenceOf(view.content);
    platform::MessageBoxRecorder boxes;
    auto dlg = std::make_unique<CTerminalDlg>();
    if (!dlg->Create()) {
        std::fprintf(stderr, "the main window was not created\n");
        std::exit(1);
    }
    dlg->show();
    bench::WaitExposed(*dlg);
    // The view as a user sets it; the receive path reads the controls anew for every block.
    dlg->Item<QRadioButton>(view.rxMode ? IDC_RX_HEX : IDC_RX_ASCII)->setChecked(true);
    CTerminalDlgAccess access(*dlg);
    access.m_lineFeedEdit.setText(QString::fromLatin1(view.lineFeed));
    CTermView& pane = access.m_rxView;
    pane.SetWrapLines(view.wrapLines);
    pane.FlushPendingFrame();
    QCoreApplication::processEvents();

    Pty pty;
    PortDirectory::Pin(mapDir, kPort, pty.slavePath);
    QEventLoop loop;
    CheckedWindow window(*dlg, sequence, total, loop);
    CComPort port;
    if (port.Open(&window, {kPort, 8, NOPARITY, ONESTOPBIT, 115200}) != 1) {
        std::fprintf(stderr, "cannot open COM%d\n", kPort);
        std::exit(1);
    }
    port.StartReceiveThread();
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);

    WindowResult figures;
    Clock::time_point writerDone;
    Clock::time_point shown;
    const double cpuStart = ThreadCpuSeconds();
    const Clock::time_point start = Clock::now();
    {
        LatenessProbe probe;
        // The line silent for long (lost bytes, as the plain read meets them): the round ends.
        uint64_t lastReceived = 0;
        QElapsedTimer silence;
        silence.start();
        QTimer watchdog;
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            if (window.m_result.received != lastReceived) {
                lastReceived = window.m_result.received;
                silence.restart();
            } else if (silence.elapsed() >= kSilenceMs) {
                std::fprintf(stderr, "window: the line stayed silent after %llu of %llu bytes\n",
                             static_cast<unsigned long long>(lastReceived),
                             static_cast<unsigned long long>(total));
                loop.quit();
            }
        });
        watchdog.start(250);
        std::thread writer(WriteSequence, std::cref(sequence), pty.master, total, &writerDone);
        loop.exec();
        // On screen once the frame that the last append asked for has been painted.
        while (pane.IsFramePending()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        shown = Clock::now();
        figures.uiCpuSeconds = ThreadCpuSeconds() - cpuStart;
        writer.join();
        figures.lateMaxMs = probe.MaxLateMs();
    }
    port.Close();
    PortDirectory::Unpin(mapDir, kPort, pty.slavePath);

    Result& result = figures.result;
    result = window.m_result;
    result.seconds = std::chrono::duration<double>(shown - start).count();
    result.writerSeconds = std::chrono::duration<double>(writerDone - start).count();
    figures.shownAfterDrainMs =
        std::chrono::duration<double, std::milli>(shown - writerDone).count();
    figures.paneChars = pane.TextLength();
    figures.paneMatches =
        pane.GetTextLimit() == kTextLimit &&
        pane.Text().toLatin1().toStdString() == ExpectedPaneText(view, sequence, result.received);
    dlg->DestroyWindow();
    return figures;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct ViewFigures {
    std::vector<double> plainRate, windowRate, ratio, busy, busyAtPlainRate, shownAfterDrainMs;
    double lateMaxMs = 0;
    uint64_t lost = 0;
    uint64_t errors = 0;
    bool panesMatch = true;
    qsizetype paneChars = 0;
};

void Print(const char* name, uint64_t total, const Result& r) {
    std::printf(
        "%-36s %6.1f MiB in %6.3f s = %7.2f MiB/s, its thread busy %3.0f %%   lost %llu, order "
        "errors %llu, blocks %llu (largest %d), line drained after %.3f s\n",
        name, static_cast<double>(total) / kMiB, r.seconds, Rate(r), 100 * r.cpuSeconds / r.seconds,
        static_cast<unsigned long long>(total - std::min(total, r.received)),
        static_cast<unsigned long long>(r.errors), static_cast<unsigned long long>(r.blocks),
        r.largest, r.writerSeconds);
}

// One cold round: what a new process of this program prints of it, a line of figures.
struct ColdRound {
    double plainRate = 0;
    double windowRate = 0;
    double busyAtPlainRate = 0;
    double lateMaxMs = 0;
    double peakRssMiB = 0;
    unsigned long long faults = 0;  // lost and reordered bytes, a pane that is not the tail
};

constexpr const char* kColdTag = "cold-round";

// In the new process: a plain read, the window, a plain read again.
int RunColdChild(const QString& mapDir, const View& view, uint64_t total) {
    const Sequence& sequence = SequenceOf(view.content);
    const Result before = RunPlainRead(sequence, total);
    const WindowResult shown = RunThroughWindow(mapDir, view, total);
    const Result after = RunPlainRead(sequence, total);
    const double plain = (Rate(before) + Rate(after)) / 2;
    const double cpuPerMiB =
        shown.uiCpuSeconds / (static_cast<double>(shown.result.received) / kMiB);
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const unsigned long long faults =
        (total - std::min(total, shown.result.received)) + shown.result.errors +
        (total - std::min(total, before.received)) + before.errors +
        (total - std::min(total, after.received)) + after.errors + (shown.paneMatches ? 0 : 1);
    std::printf("%s %.3f %.3f %.4f %.3f %.2f %llu\n", kColdTag, plain, Rate(shown.result),
                cpuPerMiB * plain, shown.lateMaxMs, usage.ru_maxrss / 1024.0, faults);
    return 0;
}

// In the parent: the same program started anew for one round of one view.
bool RunColdRound(const char* self, uint64_t total, const View& view, ColdRound& round) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QString::fromLocal8Bit(self),
                {QString::number(total >> 20), QStringLiteral("1"), QString(QChar(view.key)),
                 QStringLiteral("cold-child")});
    if (!child.waitForFinished(300000) || child.exitCode() != 0) {
        return false;
    }
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        if (line.startsWith(kColdTag)) {
            return std::sscanf(line.constData() + std::strlen(kColdTag), "%lf %lf %lf %lf %lf %llu",
                               &round.plainRate, &round.windowRate, &round.busyAtPlainRate,
                               &round.lateMaxMs, &round.peakRssMiB, &round.faults) == 6;
        }
    }
    return false;
}

int RunCold(const char* self, uint64_t total, int rounds, const std::vector<const View*>& views) {
    std::printf(
        "cold: each round a new process (plain read, a new window, plain read), %.0f MiB per "
        "run, %d rounds\n\n",
        static_cast<double>(total) / kMiB, rounds);
    std::vector<std::vector<ColdRound>> figures(views.size());
    bool complete = true;
    for (int round = 0; round < rounds; ++round) {
        for (size_t v = 0; v < views.size(); ++v) {
            ColdRound r;
            if (!RunColdRound(self, total, *views[v], r)) {
                std::printf("round %d %-30s the process failed\n", round + 1, views[v]->name);
                complete = false;
                continue;
            }
            figures[v].push_back(r);
            complete = complete && r.faults == 0;
            std::printf(
                "round %d %-30s plain read %7.2f MiB/s, window %7.2f MiB/s (%.2f), UI busy %3.0f "
                "%% at the plain rate, timer %5.2f ms late, peak RSS %6.1f MiB, %s\n",
                round + 1, views[v]->name, r.plainRate, r.windowRate, r.windowRate / r.plainRate,
                100 * r.busyAtPlainRate, r.lateMaxMs, r.peakRssMiB,
                r.faults == 0 ? "whole" : "NOT whole");
            std::fflush(stdout);
        }
    }
    std::printf("\n%-30s %10s %10s %7s %14s %12s %14s\n", "view (cold, medians)", "plain MiB/s",
                "window", "ratio", "UI at plain", "timer late", "process RSS");
    bool met = true;
    for (size_t v = 0; v < views.size(); ++v) {
        std::vector<double> plain, window, ratio, busy, rss;
        double late = 0;
        for (const ColdRound& r : figures[v]) {
            plain.push_back(r.plainRate);
            window.push_back(r.windowRate);
            ratio.push_back(r.windowRate / r.plainRate);
            busy.push_back(r.busyAtPlainRate);
            rss.push_back(r.peakRssMiB);
            late = std::max(late, r.lateMaxMs);
        }
        const double worstRss = rss.empty() ? 0 : *std::max_element(rss.begin(), rss.end());
        std::printf("%-30s %10.2f %10.2f %7.2f %13.0f%% %9.2f ms %14.1f\n", views[v]->name,
                    Median(plain), Median(window), Median(ratio), 100 * Median(busy), late,
                    worstRss);
        met = met && !ratio.empty() && Median(ratio) >= 0.9 && Median(busy) <= 0.5;
    }
    std::printf(
        "\ntargets (cold): ratio >= 0.9, UI busy at the plain rate <= 50 %%: %s; every run "
        "whole: %s\n",
        met && complete ? "met" : "NOT met", complete ? "yes" : "NO");
    return complete ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const bench::BenchEnvironment environment(argc, argv);
    const QString mapDir = PortDirectory::DefaultMapDir();
    const uint64_t total = (argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 64) << 20;
    const int rounds = std::max(1, argc > 2 ? std::atoi(argv[2]) : 5);
    const std::string selected = argc > 3 ? argv[3] : "12345";
    const std::string mode = argc > 4 ? argv[4] : "";
    std::vector<const View*> views;
    for (const View& view : kViews) {
        if (selected.find(view.key) != std::string::npos) {
            views.push_back(&view);
        }
    }
    if (mode == "cold-child" && views.size() == 1) {
        return RunColdChild(mapDir, *views.front(), total);
    }
    if (mode == "cold") {
        return RunCold(argv[0], total, rounds, views);
    }
    // Below the port's queue cap, so that the reader never has to wait for the slow handler.
    const uint64_t slowTotal = 2ull << 20;
    for (Content content : {Content::RandomBytes, Content::TextLines, Content::TextOnly}) {
        (void)SequenceOf(content);  // built before any clock runs
    }

    std::printf(
        "serial receive throughput (pseudo-terminal -> CComPort -> the UI thread), %.0f MiB per "
        "run, %d rounds; the baseline is a plain loop of blocking read() on the pty\n\n",
        static_cast<double>(total) / kMiB, rounds);
    const Sequence& random = SequenceOf(Content::RandomBytes);
    const Result baseline = RunPlainRead(random, total);
    Print("baseline: read() loop on the pty", total, baseline);
    const Result plain = RunThroughPort(mapDir, total, 0);
    Print("(a) CComPort, plain handler", total, plain);
    const Result slow = RunThroughPort(mapDir, slowTotal, 5);
    Print("(b) CComPort, handler sleeps 5 ms", slowTotal, slow);
    std::printf(
        "    ratio (a) / baseline: %.2f; (b) drained the line at %.2f MiB/s while the "
        "handler took at most %.2f MiB/s\n\n",
        Rate(plain) / Rate(baseline), static_cast<double>(slowTotal) / kMiB / slow.writerSeconds,
        4096.0 / 0.005 / kMiB);
    bool complete = plain.received == total && plain.errors == 0 && slow.received == slowTotal &&
                    slow.errors == 0;

    std::vector<ViewFigures> figures(views.size());
    for (int round = 0; round < rounds; ++round) {
        for (size_t v = 0; v < views.size(); ++v) {
            const View& view = *views[v];
            ViewFigures& f = figures[v];
            const Result read = RunPlainRead(SequenceOf(view.content), total);
            const WindowResult shown = RunThroughWindow(mapDir, view, total);
            const double cpuPerMiB =
                shown.uiCpuSeconds / (static_cast<double>(shown.result.received) / kMiB);
            f.plainRate.push_back(Rate(read));
            f.windowRate.push_back(Rate(shown.result));
            f.ratio.push_back(Rate(shown.result) / Rate(read));
            f.busy.push_back(shown.uiCpuSeconds / shown.result.seconds);
            f.busyAtPlainRate.push_back(cpuPerMiB * Rate(read));
            f.shownAfterDrainMs.push_back(shown.shownAfterDrainMs);
            f.lateMaxMs = std::max(f.lateMaxMs, shown.lateMaxMs);
            f.lost += total - std::min(total, shown.result.received) +
                      (total - std::min(total, read.received));
            f.errors += shown.result.errors + read.errors;
            f.panesMatch = f.panesMatch && shown.paneMatches;
            f.paneChars = shown.paneChars;
            std::printf(
                "round %d %-30s plain read %7.2f MiB/s, window %7.2f MiB/s (%.2f), UI busy %3.0f "
                "%% "
                "(%3.0f %% at the plain rate), shown %5.1f ms after the line drained, timer %5.2f "
                "ms late, pane %s\n",
                round + 1, view.name, Rate(read), Rate(shown.result),
                Rate(shown.result) / Rate(read), 100 * f.busy.back(),
                100 * f.busyAtPlainRate.back(), shown.shownAfterDrainMs, shown.lateMaxMs,
                shown.paneMatches ? "ok" : "WRONG");
            std::fflush(stdout);
        }
    }

    std::printf("\n(c) the shown main window, medians of %d rounds:\n", rounds);
    std::printf("%-30s %10s %10s %7s %8s %14s %12s %10s %6s  %s\n", "view", "plain MiB/s", "window",
                "ratio", "UI busy", "at plain rate", "drain->shown", "timer late", "lost",
                "pane = stream tail");
    bool met = true;
    for (size_t v = 0; v < views.size(); ++v) {
        const ViewFigures& f = figures[v];
        const double ratio = Median(f.ratio);
        const double busy = Median(f.busyAtPlainRate);
        std::printf(
            "%-30s %10.2f %10.2f %7.2f %7.0f%% %13.0f%% %10.1f ms %7.2f ms %6llu  %s (%lld "
            "characters)\n",
            views[v]->name, Median(f.plainRate), Median(f.windowRate), ratio, 100 * Median(f.busy),
            100 * busy, Median(f.shownAfterDrainMs), f.lateMaxMs,
            static_cast<unsigned long long>(f.lost + f.errors), f.panesMatch ? "yes" : "NO",
            static_cast<long long>(f.paneChars));
        met = met && ratio >= 0.95 && busy <= 0.5 && f.lateMaxMs <= 16.0;
        complete = complete && f.lost == 0 && f.errors == 0 && f.panesMatch;
    }
    std::printf(
        "\ntargets: ratio >= 0.95, UI busy at the plain rate <= 50 %%, timer <= 16 ms late: %s; "
        "no loss and every pane equal to the stream's tail: %s\n",
        met ? "met" : "NOT met", complete ? "yes" : "NO");
    return complete ? 0 : 1;
}
