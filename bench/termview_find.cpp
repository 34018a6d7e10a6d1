// Find benchmark: a shown log pane filled to its 10,485,760-character limit, searched for what
// it does not hold, so that every character is looked at and the answer is "No matches".
//
//   (a) ASCII: lines of a device's log (time stamps, words, numbers), the word "timeout" with
//       and without "Match case";
//   (b) hex: random bytes as pairs with the line-feed rule's breaks (line feed 0A), the bytes
//       DE AD BE EF.
//
// For each: the matcher alone (TermTextFinder::Scan over the whole store) and the find bar as the
// user drives it (the text typed into the field, the count filled in by slices on the UI thread,
// events handled between them) until the count is final; the longest the UI thread went without
// handling its events meanwhile (a 1 ms timer's longest gap); the heap the search added. Baseline
// in the same run: a copy of the pane's text and QString::indexOf over it, as a ratio.
//
//   (c) the receive rate of a hex flood (the receive display's four writing steps, blocks of 4096
//       bytes, events handled between blocks, the pane emptied at its limit) with the bar closed,
//       and open with an absent and with a frequent pattern, as ratios to closed (the best round
//       of each; rounds alternate so that the machine's load falls on all alike).
//
// Usage: termview_find [rounds, default 5] [MiB of flood per receive round, default 96]

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "controls/CTermFindBar.h"
#include "controls/CTermView.h"
#include "controls/HexText.h"
#include "controls/TermTextFinder.h"
#include "support/BenchEnvironment.h"

namespace {

constexpr int kTextLimit = 0xA00000;
constexpr std::size_t kBlock = 4096;
constexpr std::size_t kMiB = 1024 * 1024;

double Ms(qint64 ns) {
    return ns / 1e6;
}

// Log lines as a device writes them, without the word looked for.
std::string MakeAsciiText(std::size_t characters) {
    static const char* const words[] = {"sensor", "value", "ok",    "retry", "link",  "up",
                                        "down",   "rssi",  "frame", "ack",   "queue", "idle",
                                        "TX",     "RX",    "state", "power", "temp",  "mode"};
    std::mt19937 random(42);
    std::string text;
    text.reserve(characters + 128);
    char line[160];
    while (text.size() < characters) {
        int length = std::snprintf(line, sizeof line, "[%02u:%02u:%02u.%03u] ",
                                   unsigned(random() % 24), unsigned(random() % 60),
                                   unsigned(random() % 60), unsigned(random() % 1000));
        const int count = 3 + static_cast<int>(random() % 8);
        for (int i = 0; i < count; ++i) {
            length += std::snprintf(line + length, sizeof line - length, "%s=%u ",
                                    words[random() % std::size(words)], unsigned(random() % 4096));
        }
        line[length++] = '\r';
        line[length++] = '\n';
        text.append(line, static_cast<std::size_t>(length));
    }
    return text;
}

std::vector<uint8_t> RandomBytes(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes) {
        b = static_cast<uint8_t>(random());
    }
    return bytes;
}

std::string HexText(const std::vector<uint8_t>& bytes) {
    std::string text;
    hextext::FormatPaneBytes(hextext::kHex, bytes.data(), static_cast<int>(bytes.size()), 0x0A,
                             text);
    return text;
}

// Fills the pane up to its limit (not beyond, which would empty it at the next append).
void Fill(CTermView& pane, const std::string& text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t room = static_cast<std::size_t>(
            std::max<qsizetype>(0, pane.RoomBeforeLimit() - CTermView::MaxCharacters(0)));
        const std::size_t piece = std::min({text.size() - at, std::size_t(65536), room / 2});
        if (piece == 0) {
            break;
        }
        pane.AppendText(std::string_view(text).substr(at, piece));
        at += piece;
    }
    pane.ScrollToBottom();
    pane.FlushPendingFrame();
}

// The longest gap between two ticks of a 1 ms timer: how long the UI thread held its events.
class LatenessProbe {
public:
    LatenessProbe() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
    }
    void Start() {
        m_longestNs = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    double StopMs() {
        m_timer.stop();
        Tick();
        return Ms(m_longestNs);
    }

private:
    void Tick() {
        const qint64 now = m_clock.nsecsElapsed();
        m_longestNs = std::max(m_longestNs, now - m_last);
        m_last = now;
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longestNs = 0;
};

struct SearchFigures {
    std::vector<double> matcherMs;
    std::vector<double> barMs;
    std::vector<double> longestHoldMs;
    std::vector<double> baselineMs;
    qsizetype count = -1;
    std::size_t heapAdded = 0;
    std::size_t finderBytes = 0;
    qsizetype chars = 0;
};

SearchFigures RunSearch(const std::string& text, bool hexPane, const QString& pattern,
                        bool matchCase, int rounds) {
    SearchFigures figures;
    QWidget window;
    window.resize(640, 300);
    CTermView pane;
    pane.CreateLogPane(QRect(4, 4, 603, 242), &window, 100);
    pane.SetTextLimit(kTextLimit);
    pane.SetHexNotation(hexPane);
    window.show();
    bench::WaitExposed(window);
    Fill(pane, text);
    figures.chars = pane.TextLength();

    QElapsedTimer clock;
    for (int round = 0; round < rounds; ++round) {
        TermTextFinder finder(pane.Store());
        clock.start();
        finder.SetPattern(pattern, matchCase, hexPane);
        while (!finder.Scan(qsizetype(1) << 30)) {
        }
        figures.matcherMs.push_back(Ms(clock.nsecsElapsed()));
        figures.count = finder.Count();
    }

    const std::size_t heapBefore = bench::HeapInUse();
    pane.OnFind();
    CTermFindBar* bar = pane.FindBar();
    bar->MatchCaseBox()->setChecked(matchCase);
    LatenessProbe probe;
    for (int round = 0; round < rounds; ++round) {
        bar->Field()->clear();
        QCoreApplication::processEvents();
        probe.Start();
        clock.start();
        bar->Field()->setText(pattern);  // what typing or pasting it does
        while (bar->IsCounting()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
        figures.barMs.push_back(Ms(clock.nsecsElapsed()));
        figures.longestHoldMs.push_back(probe.StopMs());
        if (bar->Finder().Count() != figures.count) {
            std::printf("  the bar counted %lld, the matcher %lld\n",
                        static_cast<long long>(bar->Finder().Count()),
                        static_cast<long long>(figures.count));
        }
    }
    figures.heapAdded = bench::HeapInUse() - std::min(bench::HeapInUse(), heapBefore);
    figures.finderBytes = bar->Finder().MemoryBytes();

    for (int round = 0; round < rounds; ++round) {
        clock.start();
        const QString copy = pane.Text();
        const qsizetype at =
            copy.indexOf(pattern, 0, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
        figures.baselineMs.push_back(Ms(clock.nsecsElapsed()));
        if (at >= 0 && !hexPane) {
            std::printf("  the baseline found the pattern at %lld\n", static_cast<long long>(at));
        }
    }
    return figures;
}

void PrintSearch(const char* name, const SearchFigures& f) {
    const double matcher = bench::Percentile(f.matcherMs, 0.5);
    const double bar = bench::Percentile(f.barMs, 0.5);
    const double baseline = bench::Percentile(f.baselineMs, 0.5);
    std::printf("%s: %lld characters, %lld matches\n", name, static_cast<long long>(f.chars),
                static_cast<long long>(f.count));
    std::printf("  matcher alone        %8.2f ms (median; worst %.2f)\n", matcher,
                bench::Percentile(f.matcherMs, 1.0));
    std::printf("  find bar, typed      %8.2f ms to the final count (median; worst %.2f)\n", bar,
                bench::Percentile(f.barMs, 1.0));
    std::printf("  UI thread held       %8.2f ms at most at a time\n",
                bench::Percentile(f.longestHoldMs, 1.0));
    std::printf("  heap added by find   %8.1f KiB (counts held: %.1f KiB)\n", f.heapAdded / 1024.0,
                f.finderBytes / 1024.0);
    std::printf("  baseline: copy + QString::indexOf %.2f ms; find bar / baseline %.2f\n", baseline,
                baseline > 0 ? bar / baseline : 0.0);
}

// Bytes per second of a hex flood into a shown pane, the bar closed or open with pattern.
double RunReceive(const std::vector<uint8_t>& bytes, const QString* pattern) {
    QWidget window;
    window.resize(640, 300);
    CTermView pane;
    pane.CreateLogPane(QRect(4, 4, 603, 242), &window, 100);
    pane.SetTextLimit(kTextLimit);
    pane.SetHexNotation(true);
    window.show();
    bench::WaitExposed(window);
    if (pattern) {
        pane.OnFind();
        pane.FindBar()->Field()->setText(*pattern);
    }
    std::string text;
    text.reserve(hextext::PaneTextCapacity(static_cast<int>(kBlock)));
    QElapsedTimer clock;
    clock.start();
    for (std::size_t start = 0; start < bytes.size(); start += kBlock) {
        const int count = static_cast<int>(std::min(kBlock, bytes.size() - start));
        text.clear();
        hextext::FormatPaneBytes(hextext::kHex, bytes.data() + start, count, 0x0A, text);
        pane.SetSelectionToEnd();
        pane.AppendText(text);
        pane.ScrollToBottom();
        pane.RepaintNow();
        QCoreApplication::processEvents();
    }
    return bytes.size() / (clock.nsecsElapsed() / 1e9);
}

}  // namespace

int main(int argc, char** argv) {
    bench::BenchEnvironment environment(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::size_t floodMiB = argc > 2 ? std::max(1, std::atoi(argv[2])) : 96;

    const std::string ascii = MakeAsciiText(kTextLimit - 1024);
    PrintSearch("(a) ASCII, \"timeout\", any case",
                RunSearch(ascii, false, QStringLiteral("timeout"), false, rounds));
    PrintSearch("(a) ASCII, \"timeout\", match case",
                RunSearch(ascii, false, QStringLiteral("timeout"), true, rounds));
    const std::string hex = HexText(RandomBytes(kTextLimit / 3, 1));
    PrintSearch("(b) hex, DE AD BE EF",
                RunSearch(hex, true, QStringLiteral("DE AD BE EF"), false, rounds));

    const std::vector<uint8_t> flood = RandomBytes(floodMiB * kMiB, 2);
    const QString absent = QStringLiteral("DE AD BE EF");
    const QString frequent = QStringLiteral("0A");
    std::vector<double> closed, openAbsent, openFrequent;
    for (int round = 0; round < rounds; ++round) {
        closed.push_back(RunReceive(flood, nullptr));
        openAbsent.push_back(RunReceive(flood, &absent));
        openFrequent.push_back(RunReceive(flood, &frequent));
    }
    // The best round of each: other work on the machine only ever slows a round down.
    const double c = bench::Percentile(closed, 1.0);
    const double a = bench::Percentile(openAbsent, 1.0);
    const double f = bench::Percentile(openFrequent, 1.0);
    std::printf("(c) hex flood of %zu MiB, line feed 0A, best of %zu rounds (median)\n", floodMiB,
                closed.size());
    std::printf("  bar closed            %7.2f MB/s (%.2f), the baseline\n", c / 1e6,
                bench::Percentile(closed, 0.5) / 1e6);
    std::printf("  bar open, DE AD BE EF %7.2f MB/s (%.2f), %.3f of closed\n", a / 1e6,
                bench::Percentile(openAbsent, 0.5) / 1e6, a / c);
    std::printf("  bar open, 0A          %7.2f MB/s (%.2f), %.3f of closed\n", f / 1e6,
                bench::Percentile(openFrequent, 0.5) / 1e6, f / c);
    return 0;
}
