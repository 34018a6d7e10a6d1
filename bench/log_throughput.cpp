// Logging benchmark: received bytes end to end (pseudo-terminal -> CComPort -> the shown main
// window, RX pane in hex without a line-feed byte) with the session log off, as a raw log and as a
// text log, with time stamps in the RX pane, and with a text log on a disk that sleeps before
// every write (an eighth of the bytes: the disk, not the line, sets its pace). All cases run in
// one program, each with a fresh window, and the case without logging is the baseline. A log
// case counts as met only when its log holds the whole stream.
//
// For each: the receive rate; the peak of heap in use and of the resident set while the data
// streams, as growth over the moment before; the lateness of a 10 ms timer on the UI thread; what
// the log wrote, and whether it holds the stream (raw: byte for byte; text: the byte count of its
// traffic lines' hex pairs, counted while reading it back). Also the text formatter's own rate.
//
// Usage: log_throughput [MiB per case, default 128] [folder for the logs, default a temporary
// one in $TMPDIR]

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/CTerminalDlg.h"
#include "app/TextLogFormatter.h"
#include "platform/MessageBoxRecorder.h"
#include "serial/CComPort.h"
#include "serial/PortDirectory.h"
#include "support/BenchEnvironment.h"
#include "support/Sequence.h"
#include "tests/app/CTerminalDlgAccess.h"
#include "tools/module-sim/PseudoTerminal.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPort = 241;
constexpr double kMiB = 1024.0 * 1024.0;
constexpr int kSleepMs = 20;  // the sleeping disk's pause before each write

const bench::Sequence& TheSequence() {
    static const bench::Sequence sequence(bench::Sequence::Content::RandomBytes);
    return sequence;
}

// A repeating 10 ms timer on the UI thread: how late it fires, and the memory peaks meanwhile.
class Probe {
public:
    static constexpr int kIntervalMs = 10;
    Probe() : m_heapStart(bench::HeapInUse()), m_residentStart(bench::ResidentBytes()) {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(kIntervalMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_maxLateMs = std::max(m_maxLateMs, (now - m_lastNs) / 1e6 - kIntervalMs);
            m_lastNs = now;
            m_heapPeak = std::max(m_heapPeak, bench::HeapInUse());
            m_residentPeak = std::max(m_residentPeak, bench::ResidentBytes());
        });
        m_clock.start();
        m_timer.start();
    }
    double MaxLateMs() const { return std::max(0.0, m_maxLateMs); }
    double HeapGrowthMiB() const {
        return (static_cast<double>(m_heapPeak) - static_cast<double>(m_heapStart)) / kMiB;
    }
    double ResidentGrowthMiB() const {
        return (static_cast<double>(m_residentPeak) - static_cast<double>(m_residentStart)) / kMiB;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastNs = 0;
    double m_maxLateMs = 0;
    std::size_t m_heapStart;
    std::size_t m_residentStart;
    std::size_t m_heapPeak = 0;
    std::size_t m_residentPeak = 0;
};

class CountingWindow : public RxReceiver {
public:
    CountingWindow(CTerminalDlg& dlg, uint64_t expected, QEventLoop& loop)
        : m_dlg(dlg), m_expected(expected), m_loop(loop) {}
    uint64_t m_received = 0;
    Clock::time_point m_done;

    int OnRxData(const uint8_t* bytes, int count) override {
        const int taken = m_dlg.OnRxData(bytes, count);
        m_received += static_cast<uint64_t>(taken);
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

enum class Logging { Off, Raw, Text, TimeStamps, TextOnASleepingDisk };

struct Case {
    const char* name;
    Logging logging;
};

struct Figures {
    double rate = 0;
    double lateMs = 0;
    double heapMiB = 0;
    double residentMiB = 0;
    uint64_t received = 0;
    uint64_t total = 0;  // what was sent
    uint64_t logBytes = 0;
    int boxes = 0;
    std::string box;  // the last one's text
    bool logHoldsStream = false;
};

// The RX bytes of a text log, counted from its traffic lines and checked against the sequence.
bool TextLogHoldsStream(const QString& path, uint64_t total) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const bench::Sequence& sequence = TheSequence();
    uint64_t index = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        if (line.size() < 28 || line.mid(24, 4) != "RX  ") {
            continue;
        }
        for (qsizetype at = 28; at + 2 < line.size() && line[at + 2] == ' '; at += 3) {
            bool ok = false;
            const int byte = line.mid(at, 2).toInt(&ok, 16);
            if (!ok || byte != sequence.At(index)) {
                return false;
            }
            ++index;
            if (line[at + 3] == ' ') {
                break;  // two blanks: the rendering follows
            }
        }
    }
    return index == total;
}

bool RawLogHoldsStream(const QString& path, uint64_t total) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || static_cast<uint64_t>(file.size()) != total) {
        return false;
    }
    const bench::Sequence& sequence = TheSequence();
    uint64_t index = 0;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(1 << 20);
        for (const char byte : chunk) {
            if (static_cast<uint8_t>(byte) != sequence.At(index++)) {
                return false;
            }
        }
    }
    return true;
}

Figures Run(const QString& mapDir, const QString& logDir, uint64_t total, const Case& c) {
    platform::MessageBoxRecorder boxes;
    auto dlg = std::make_unique<CTerminalDlg>();
    if (!dlg->Create()) {
        std::fprintf(stderr, "the main window was not created\n");
        std::exit(1);
    }
    dlg->show();
    bench::WaitExposed(*dlg);
    const bool raw = c.logging == Logging::Raw;
    const QString path =
        logDir + (raw ? QStringLiteral("/bench.bin") : QStringLiteral("/bench.log"));
    QFile::remove(path);
    if (c.logging == Logging::TextOnASleepingDisk) {
        CTerminalDlgAccess(*dlg).m_logOptions.writeDelayMs = kSleepMs;
        total /= 8;
    }
    if (c.logging == Logging::TimeStamps) {
        CTerminalDlgAccess(*dlg).m_rxView.SetTimeStamps(true);
    }
    const bool logging = c.logging != Logging::Off && c.logging != Logging::TimeStamps;
    if (logging && !CTerminalDlgAccess(*dlg).m_logControls.StartLog(
                       path, raw ? SessionLog::Format::Raw : SessionLog::Format::Text)) {
        std::fprintf(stderr, "the log did not start\n");
        std::exit(1);
    }

    PseudoTerminal pty;
    std::string error;
    if (!pty.Open(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(1);
    }
    const QString slavePath = QString::fromStdString(pty.SlavePath());
    PortDirectory::Pin(mapDir, kPort, slavePath);
    QEventLoop loop;
    CountingWindow window(*dlg, total, loop);
    CComPort port;
    if (port.Open(&window, {kPort, 8, NOPARITY, ONESTOPBIT, 115200}) != 1) {
        std::fprintf(stderr, "cannot open COM%d\n", kPort);
        std::exit(1);
    }
    port.StartReceiveThread();
    QTimer::singleShot(180000, &loop, &QEventLoop::quit);

    Figures figures;
    const Clock::time_point start = Clock::now();
    {
        Probe probe;
        std::thread writer([&] { TheSequence().WriteTo(pty.MasterFd(), total); });
        loop.exec();
        writer.join();
        const Clock::time_point end = window.m_received >= total ? window.m_done : Clock::now();
        figures.rate = static_cast<double>(window.m_received) / kMiB /
                       std::chrono::duration<double>(end - start).count();
        figures.lateMs = probe.MaxLateMs();
        figures.heapMiB = probe.HeapGrowthMiB();
        figures.residentMiB = probe.ResidentGrowthMiB();
    }
    figures.received = window.m_received;
    figures.total = total;
    port.Close();
    PortDirectory::Unpin(mapDir, kPort, slavePath);
    dlg.reset();  // writes out and closes the log
    figures.boxes = static_cast<int>(boxes.Boxes().size());
    for (const platform::RecordedMessageBox& box : boxes.Boxes()) {
        figures.box = box.text.toStdString();
    }
    if (logging) {
        figures.logBytes = static_cast<uint64_t>(QFileInfo(path).size());
        figures.logHoldsStream =
            raw ? RawLogHoldsStream(path, total) : TextLogHoldsStream(path, total);
        QFile::remove(path);
    }
    return figures;
}

// The text log's formatter alone on the sequence, as the writer feeds it (4096-byte pieces, the
// file's text taken away every MiB): MiB of stream per second.
double FormatterRate(uint64_t total) {
    std::vector<uint8_t> bytes(total);
    for (uint64_t i = 0; i < total; ++i) {
        bytes[i] = TheSequence().At(i);
    }
    TextLogFormatter formatter(100);
    std::string out;
    out.reserve(std::size_t{2} << 20);
    const qint64 startMs = QDateTime::currentMSecsSinceEpoch();
    const Clock::time_point start = Clock::now();
    for (uint64_t i = 0; i < total; i += 4096) {
        const std::size_t count = static_cast<std::size_t>(std::min<uint64_t>(4096, total - i));
        formatter.AddBytes(TextLogFormatter::Direction::Rx, bytes.data() + i, count,
                           startMs + static_cast<qint64>(i >> 16), 0xFF, out);
        if (out.size() >= std::size_t{1} << 20) {
            out.clear();
        }
    }
    return static_cast<double>(total) / kMiB /
           std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    const bench::BenchEnvironment environment(argc, argv);
    const QString mapDir = PortDirectory::DefaultMapDir();
    const uint64_t total = (argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 128) << 20;
    QTemporaryDir temporary;
    const QString logDir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path();
    (void)TheSequence();

    std::printf(
        "receive with the session log (pseudo-terminal -> CComPort -> shown main window, "
        "RX hex without line-feed byte), %.0f MiB per case, logs in %s\n",
        static_cast<double>(total) / kMiB, logDir.toLocal8Bit().constData());
    const Case cases[] = {{"logging off (baseline)", Logging::Off},
                          {"raw log", Logging::Raw},
                          {"text log", Logging::Text},
                          {"time stamps in the RX pane, no log", Logging::TimeStamps},
                          {"text log, disk sleeps 20 ms a write", Logging::TextOnASleepingDisk}};
    std::vector<Figures> results;
    for (const Case& c : cases) {
        const Figures f = Run(mapDir, logDir, total, c);
        results.push_back(f);
        std::printf("%-38s %8.2f MiB/s  timer late <= %5.2f ms  heap +%6.2f MiB  RSS +%6.2f MiB",
                    c.name, f.rate, f.lateMs, f.heapMiB, f.residentMiB);
        if (c.logging != Logging::Off && c.logging != Logging::TimeStamps) {
            std::printf("  log %.1f MiB, %s, boxes %d", static_cast<double>(f.logBytes) / kMiB,
                        f.logHoldsStream ? "holds the stream" : "does NOT hold the whole stream",
                        f.boxes);
        }
        std::printf("\n");
        if (!f.box.empty()) {
            std::printf("    box: %s\n", f.box.c_str());
        }
    }
    const Figures& off = results[0];
    const Figures& raw = results[1];
    const Figures& text = results[2];
    const Figures& stamps = results[3];
    const Figures& sleeping = results[4];
    std::printf("\nratio raw / off: %.2f (target >= 0.9): %s\n", raw.rate / off.rate,
                raw.logHoldsStream && raw.rate >= 0.9 * off.rate ? "met" : "NOT met");
    const double formatter = FormatterRate(total);
    std::printf("text formatter alone: %.0f MiB/s of stream, %.1f times the window's rate\n",
                formatter, formatter / off.rate);
    const bool textMet = text.logHoldsStream && text.rate >= 0.8 * off.rate;
    std::printf("ratio text / off: %.2f (target >= 0.8, the log holding the whole stream): %s\n",
                text.rate / off.rate, textMet ? "met" : "NOT met");
    std::printf("time stamps %.2f MiB/s (target >= 40): %s\n", stamps.rate,
                stamps.rate >= 40 ? "met" : "NOT met");
    const double heapMore = std::max(raw.heapMiB, text.heapMiB) - off.heapMiB;
    std::printf("heap peak with logging %+.2f MiB against off (target within 8): %s\n", heapMore,
                heapMore <= 8 ? "met" : "NOT met");
    const bool sleepingMet =
        sleeping.logHoldsStream && sleeping.boxes == 0 && sleeping.lateMs <= 16;
    std::printf(
        "sleeping disk: %.2f MiB/s, timer late at most %.2f ms, the log %s, boxes %d "
        "(target: whole stream, no box, late <= 16): %s\n",
        sleeping.rate, sleeping.lateMs, sleeping.logHoldsStream ? "holds the stream" : "lost bytes",
        sleeping.boxes, sleepingMet ? "met" : "NOT met");
    bool whole = sleeping.logHoldsStream;
    for (const Figures& f : results) {
        whole = whole && f.received == f.total;
    }
    whole = whole && raw.logHoldsStream && text.logHoldsStream;
    std::printf("every log holds the whole stream: %s\n", whole ? "yes" : "NO");
    return whole ? 0 : 1;
}
