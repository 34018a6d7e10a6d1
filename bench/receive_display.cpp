// Receive display benchmark: received bytes through CTerminalDlg::OnRxData into the RX pane of
// the shown main window, painting included. The port is left out: each block of at most 4096
// bytes is handed to the window's OnRxData, and the events are handled between blocks, as the
// port's delivery does it (one block per turn of the event loop).
//
//   (a) hex notation, no line-feed byte: one line that grows until the limit empties the pane;
//   (b) hex notation, line-feed byte 0A, random bytes (a break in front of every 0x0A);
//   (c) ASCII notation, printable text with "\r\n" after every 64 characters;
//   (d) as (a) with "Wrap lines" on in the RX pane: the one line laid out in rows.
//
// For each: received bytes per second; cost per byte in the first MiB and in the last MiB before
// the limit (10,485,760 characters) empties the pane, and their ratio; memory per stored character
// at the fullest (heap in use and resident set, both as growth since the window was shown); the
// lateness of a 10 ms timer on the UI thread while the data streams. Baseline in the same run: the
// same per-byte appends ("41 " with a repaint each) into a QPlainTextEdit, on 64 KiB or as many
// bytes as fit into the time cap, as a ratio to (a).
//
// Usage: receive_display [baseline seconds cap, default 20] [cases to run, default abcd]
// (a cap of 0 leaves the baseline out; one case alone is handy under a profiler)

#include <malloc.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "app/CTerminalDlg.h"
#include "platform/MessageBoxRecorder.h"
#include "support/BenchEnvironment.h"
#include "tests/app/CTerminalDlgAccess.h"

using namespace platform;

namespace {

constexpr std::size_t kMiB = 1024 * 1024;
constexpr std::size_t kBlock = kRxBufferSize;
constexpr qsizetype kTextLimit = 10485760;
constexpr int kTimerMs = 10;
// A case that has not finished by then stops and says so; the whole run stays near two minutes.
constexpr qint64 kCaseCapMs = 30000;

// --- data ---------------------------------------------------------------------------------------

std::vector<uint8_t> RandomBytes(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& byte : bytes) {
        byte = static_cast<uint8_t>(random());
    }
    return bytes;
}

std::vector<uint8_t> TextLines(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes;
    bytes.reserve(count);
    while (bytes.size() < count) {
        for (int i = 0; i < 64 && bytes.size() < count; ++i) {
            bytes.push_back(static_cast<uint8_t>(0x20 + random() % 95));
        }
        bytes.push_back('\r');
        bytes.push_back('\n');
    }
    bytes.resize(count);
    return bytes;
}

// --- helpers ------------------------------------------------------------------------------------

// Counts the lateness of a repeating timer on the UI thread: each firing against the one before.
// A repeating Qt timer that is late starts its next interval when it finally fires, so the gap
// less the interval is exactly how long the thread kept it waiting.
class LatenessProbe {
public:
    LatenessProbe() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(kTimerMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_lateMs.push_back(std::max(0.0, (now - m_lastNs) / 1e6 - kTimerMs));
            m_lastNs = now;
        });
    }
    void Start() {
        m_lateMs.clear();
        m_clock.start();
        m_lastNs = 0;
        m_timer.start();
    }
    void Stop() { m_timer.stop(); }
    const std::vector<double>& LateMs() const { return m_lateMs; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastNs = 0;
    std::vector<double> m_lateMs;
};

// --- the cases ----------------------------------------------------------------------------------

struct Case {
    const char* name;
    int rxMode;            // 1 hex, 0 ASCII
    const char* lineFeed;  // the line-feed field's text
    bool wrapLines;        // "Wrap lines" on in the RX pane
    std::vector<uint8_t> bytes;
};

struct Figures {
    std::size_t bytes = 0;  // received (fewer than the case's when the cap stopped it)
    bool capped = false;
    double seconds = 0;
    double bytesPerSecond = 0;
    std::size_t fillBytes = 0;  // received until the first emptying (or the run's end)
    int emptied = 0;
    double firstMiBNsPerByte = 0;
    double lastMiBNsPerByte = 0;
    qsizetype peakChars = 0;
    double heapPerChar = 0;
    double residentPerChar = 0;
    double storagePerChar = 0;
    quint64 frames = 0;
    std::size_t timerFirings = 0;
    double lateMaxMs = 0;
    double lateP99Ms = 0;
    double longestBlockMs = 0;  // the longest OnRxData call
    double longestTurnMs = 0;   // the longest event handling between two blocks
};

Figures RunCase(const Case& c) {
    Figures figures;
    auto dlg = std::make_unique<CTerminalDlg>();
    if (!dlg->Create()) {
        std::fprintf(stderr, "the main window was not created\n");
        std::exit(1);
    }
    dlg->show();
    dlg->activateWindow();
    if (!bench::WaitExposed(*dlg)) {
        std::fprintf(stderr, "the main window was not exposed\n");
        std::exit(1);
    }
    // The notation and the line-feed byte as a user sets them; the receive path reads both anew.
    dlg->Item<QRadioButton>(c.rxMode ? IDC_RX_HEX : IDC_RX_ASCII)->setChecked(true);
    CTerminalDlgAccess(*dlg).m_lineFeedEdit.setText(QString::fromLatin1(c.lineFeed));
    CTermView& pane = CTerminalDlgAccess(*dlg).m_rxView;
    pane.SetWrapLines(c.wrapLines);
    pane.FlushPendingFrame();
    QCoreApplication::processEvents();

    malloc_trim(0);
    const std::size_t heapBefore = bench::HeapInUse();
    const std::size_t residentBefore = bench::ResidentBytes();
    const quint64 paintsBefore = pane.PaintCount();
    std::size_t heapPeak = heapBefore;
    std::size_t residentPeak = residentBefore;
    qsizetype charsPeak = 0;
    std::size_t storagePeak = 0;

    // Cumulative time after each block, to cut the cost of any byte range out afterwards.
    std::vector<qint64> blockEndNs;
    blockEndNs.reserve(c.bytes.size() / kBlock + 1);
    qint64 longestBlockNs = 0;
    qint64 longestTurnNs = 0;
    qsizetype previousLength = pane.TextLength();
    qsizetype blockChars = 0;

    LatenessProbe probe;
    QElapsedTimer clock;
    clock.start();
    probe.Start();
    std::size_t start = 0;
    for (std::size_t block = 0; start < c.bytes.size(); ++block, start += kBlock) {
        if (clock.elapsed() > kCaseCapMs) {
            figures.capped = true;
            break;
        }
        const std::size_t count = std::min(kBlock, c.bytes.size() - start);
        const qint64 before = clock.nsecsElapsed();
        if (dlg->OnRxData(c.bytes.data() + start, static_cast<int>(count)) !=
            static_cast<int>(count)) {
            std::fprintf(stderr, "the window left bytes of a block\n");
            std::exit(1);
        }
        const qint64 handled = clock.nsecsElapsed();
        // The turn of the event loop before the next block: timers, the pane's frame, input.
        QCoreApplication::processEvents();
        const qint64 now = clock.nsecsElapsed();
        blockEndNs.push_back(now);
        longestBlockNs = std::max(longestBlockNs, handled - before);
        longestTurnNs = std::max(longestTurnNs, now - handled);

        const qsizetype length = pane.TextLength();
        if (length < previousLength) {
            if (figures.emptied++ == 0) {
                figures.fillBytes = start;
            }
        } else {
            blockChars = length - previousLength;
        }
        // Memory now and then (mallinfo walks the heap's free lists), and at every block once the
        // pane is within a few blocks of its limit so that the fullest state is caught.
        if (block % 16 == 0 || length + 3 * blockChars > kTextLimit) {
            const std::size_t heap = bench::HeapInUse();
            const std::size_t resident = bench::ResidentBytes();
            heapPeak = std::max(heapPeak, heap);
            residentPeak = std::max(residentPeak, resident);
            if (length > charsPeak) {
                charsPeak = length;
                storagePeak = pane.StorageBytes();
            }
        }
        previousLength = length;
    }
    probe.Stop();
    figures.bytes = start;
    figures.seconds = blockEndNs.empty() ? 0 : blockEndNs.back() / 1e9;
    figures.bytesPerSecond = figures.seconds > 0 ? figures.bytes / figures.seconds : 0;
    if (figures.emptied == 0) {
        figures.fillBytes = figures.bytes / kBlock * kBlock;
    }
    const auto timeAt = [&blockEndNs](std::size_t bytes) {
        const std::size_t block = bytes / kBlock;
        return block == 0 ? 0.0 : static_cast<double>(blockEndNs[block - 1]);
    };
    // A run that stays short of two MiB compares its first and last halves instead.
    const std::size_t span = std::min(kMiB, figures.fillBytes / 2 / kBlock * kBlock);
    if (span > 0) {
        figures.firstMiBNsPerByte = timeAt(span) / span;
        figures.lastMiBNsPerByte =
            (timeAt(figures.fillBytes) - timeAt(figures.fillBytes - span)) / span;
    }
    figures.peakChars = charsPeak;
    if (charsPeak > 0) {
        figures.heapPerChar = double(heapPeak - heapBefore) / charsPeak;
        figures.residentPerChar =
            double(residentPeak - std::min(residentPeak, residentBefore)) / charsPeak;
        figures.storagePerChar = double(storagePeak) / charsPeak;
    }
    figures.frames = pane.PaintCount() - paintsBefore;
    figures.timerFirings = probe.LateMs().size();
    figures.lateMaxMs = bench::Percentile(probe.LateMs(), 1.0);
    figures.lateP99Ms = bench::Percentile(probe.LateMs(), 0.99);
    figures.longestBlockMs = longestBlockNs / 1e6;
    figures.longestTurnMs = longestTurnNs / 1e6;

    dlg->DestroyWindow();
    dlg.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    malloc_trim(0);
    return figures;
}

// --- the baseline -------------------------------------------------------------------------------

struct BaselineFigures {
    std::size_t bytes = 0;
    bool capped = false;
    double seconds = 0;
    double bytesPerSecond = 0;
    double firstKiBMsPerByte = 0;
    double lastKiBMsPerByte = 0;
};

// "41 " per byte into a QPlainTextEdit of the pane's size and font, each with a repaint, the
// events handled every 256 bytes.
BaselineFigures RunBaseline(std::size_t count, double capSeconds) {
    BaselineFigures figures;
    QWidget window;
    window.resize(640, 300);
    QPlainTextEdit edit(&window);
    edit.setGeometry(4, 4, 603, 242);
    edit.setReadOnly(true);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(15);
    edit.setFont(font);
    window.show();
    bench::WaitExposed(window);

    const QString text = QStringLiteral("41 ");
    std::vector<qint64> kibEndNs;
    QElapsedTimer clock;
    clock.start();
    std::size_t i = 0;
    while (i < count) {
        if (clock.elapsed() > capSeconds * 1000) {
            figures.capped = true;
            break;
        }
        edit.moveCursor(QTextCursor::End);
        edit.insertPlainText(text);
        edit.repaint();
        ++i;
        if (i % 256 == 0) {
            QCoreApplication::processEvents();
        }
        if (i % 1024 == 0) {
            kibEndNs.push_back(clock.nsecsElapsed());
        }
    }
    figures.bytes = i;
    figures.seconds = clock.nsecsElapsed() / 1e9;
    figures.bytesPerSecond = i / figures.seconds;
    if (!kibEndNs.empty()) {
        figures.firstKiBMsPerByte = kibEndNs.front() / 1e6 / 1024;
        const qint64 lastStart = kibEndNs.size() > 1 ? kibEndNs[kibEndNs.size() - 2] : 0;
        figures.lastKiBMsPerByte = (kibEndNs.back() - lastStart) / 1e6 / 1024;
    }
    return figures;
}

// --- report -------------------------------------------------------------------------------------

const char* Verdict(bool met) {
    return met ? "ok" : "MISSED";
}

void Report(const std::vector<Case>& cases, const std::vector<Figures>& results,
            const BaselineFigures& baseline) {
    std::printf("\n%-46s", "");
    for (const Case& c : cases) {
        std::printf(" %10.3s", c.name);
    }
    std::printf("\n");
    const auto row = [&](const char* label, const char* format, auto value) {
        std::printf("%-46s", label);
        for (const Figures& f : results) {
            char cell[32];
            std::snprintf(cell, sizeof cell, format, value(f));
            std::printf(" %10s", cell);
        }
        std::printf("\n");
    };
    row("bytes received [MiB]", "%.2f", [](const Figures& f) { return f.bytes / double(kMiB); });
    row("time [s]", "%.2f", [](const Figures& f) { return f.seconds; });
    row("throughput [MiB/s]  (target >= 40)", "%.2f",
        [](const Figures& f) { return f.bytesPerSecond / kMiB; });
    row("emptyings by the limit", "%d", [](const Figures& f) { return f.emptied; });
    row("bytes until the first emptying [MiB]", "%.2f",
        [](const Figures& f) { return f.fillBytes / double(kMiB); });
    row("first MiB [ns/byte]", "%.1f", [](const Figures& f) { return f.firstMiBNsPerByte; });
    row("last MiB before emptying [ns/byte]", "%.1f",
        [](const Figures& f) { return f.lastMiBNsPerByte; });
    row("last / first  (target <= 1.5)", "%.2f", [](const Figures& f) {
        return f.firstMiBNsPerByte > 0 ? f.lastMiBNsPerByte / f.firstMiBNsPerByte : 0.0;
    });
    row("characters at the fullest", "%lld",
        [](const Figures& f) { return static_cast<long long>(f.peakChars); });
    row("heap growth per char [B]  (target <= 1.5)", "%.2f",
        [](const Figures& f) { return f.heapPerChar; });
    row("resident growth per char [B]", "%.2f", [](const Figures& f) { return f.residentPerChar; });
    row("pane storage per char [B]", "%.2f", [](const Figures& f) { return f.storagePerChar; });
    row("frames painted", "%llu",
        [](const Figures& f) { return static_cast<unsigned long long>(f.frames); });
    row("10 ms timer firings", "%zu", [](const Figures& f) { return f.timerFirings; });
    row("timer lateness max [ms]  (target <= 16)", "%.2f",
        [](const Figures& f) { return f.lateMaxMs; });
    row("timer lateness p99 [ms]  (target <= 16)", "%.2f",
        [](const Figures& f) { return f.lateP99Ms; });
    row("longest OnRxData block [ms]", "%.2f", [](const Figures& f) { return f.longestBlockMs; });
    row("longest turn between blocks [ms]", "%.2f",
        [](const Figures& f) { return f.longestTurnMs; });

    std::printf("\ntargets:\n");
    for (std::size_t i = 0; i < results.size(); ++i) {
        const Figures& f = results[i];
        const double ratio = f.firstMiBNsPerByte > 0 ? f.lastMiBNsPerByte / f.firstMiBNsPerByte : 0;
        std::printf("  %-52s rate %s, ratio %s, memory %s, lateness %s%s\n", cases[i].name,
                    Verdict(f.bytesPerSecond >= 40.0 * kMiB), Verdict(ratio <= 1.5),
                    Verdict(f.heapPerChar <= 1.5), Verdict(f.lateMaxMs <= 16.0),
                    f.capped ? "  (stopped by the time cap)" : "");
        if (f.emptied == 0) {
            std::printf(
                "    the limit was not reached: the ratio compares the run's first and "
                "last spans\n");
        }
    }

    if (baseline.bytes == 0) {
        std::printf("\nbaseline left out\n");
        return;
    }
    std::printf(
        "\nbaseline: QPlainTextEdit, \"41 \" per byte, moveCursor(End) + insertPlainText "
        "+ repaint() each\n");
    std::printf(
        "  %zu bytes in %.2f s%s: %.0f bytes/s, %.3f ms/byte over the first KiB, %.3f "
        "ms/byte over the last KiB\n",
        baseline.bytes, baseline.seconds,
        baseline.capped ? " (stopped by the time cap before 64 KiB)" : "", baseline.bytesPerSecond,
        baseline.firstKiBMsPerByte, baseline.lastKiBMsPerByte);
    if (!results.empty() && std::strncmp(cases[0].name, "(a)", 3) == 0 &&
        baseline.bytesPerSecond > 0) {
        std::printf("  case (a) / baseline: %.0f x the bytes per second",
                    results[0].bytesPerSecond / baseline.bytesPerSecond);
        std::printf("%s\n", baseline.capped ? " (the baseline only slows down further: its "
                                              "figure flatters it)"
                                            : "");
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bench::BenchEnvironment environment(argc, argv);
    const double capSeconds = argc > 1 ? std::atof(argv[1]) : 20.0;
    const QByteArray selected = argc > 2 ? QByteArray(argv[2]) : QByteArray("abcd");
    MessageBoxRecorder boxes;

    std::vector<Case> cases;
    if (selected.contains('a')) {
        cases.push_back(
            {"(a) hex, no line-feed byte, random bytes", 1, "", false, RandomBytes(10 * kMiB, 1)});
    }
    if (selected.contains('b')) {
        cases.push_back({"(b) hex, line-feed byte 0A, random bytes", 1, "0A", false,
                         RandomBytes(10 * kMiB, 2)});
    }
    // A line of 64 characters and its break make 65 of the pane's characters for 66 bytes, so
    // the limit is passed only after about 10.15 MiB: this case runs 12 MiB to get there.
    if (selected.contains('c')) {
        cases.push_back({"(c) ASCII, 64-character lines with \"\\r\\n\"", 0, "", false,
                         TextLines(12 * kMiB, 3)});
    }
    if (selected.contains('d')) {
        cases.push_back({"(d) hex, no line-feed byte, \"Wrap lines\" on", 1, "", true,
                         RandomBytes(10 * kMiB, 4)});
    }

    std::printf(
        "receive display: OnRxData into the shown RX pane, blocks of %zu bytes with "
        "the events handled between blocks, limit %lld characters, platform %s\n",
        kBlock, static_cast<long long>(kTextLimit), qPrintable(QGuiApplication::platformName()));
    for (const Case& c : cases) {
        std::printf("  %s: %.0f MiB\n", c.name, c.bytes.size() / double(kMiB));
    }
    std::fflush(stdout);

    std::vector<Figures> results;
    for (const Case& c : cases) {
        results.push_back(RunCase(c));
        std::printf("  done %s\n", c.name);
        std::fflush(stdout);
    }
    const BaselineFigures baseline =
        capSeconds > 0 ? RunBaseline(64 * 1024, capSeconds) : BaselineFigures{};
    Report(cases, results, baseline);
    if (!boxes.Boxes().empty()) {
        std::printf("\nmessage boxes raised during the run: %zu (first: %s)\n",
                    boxes.Boxes().size(), qPrintable(boxes.Boxes().front().text));
    }
    return 0;
}
