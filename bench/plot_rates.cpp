// Plot benchmark: what the plot window costs.
//
//   (a) the line parser alone, one core: MiB/s of lines of 8 numbers ("0.8415,-0.5440,...") and
//       of 8 name:value pairs ("s1:0.8415 s2:-0.5440 ..."). Baseline in the same run: a scan of
//       the same bytes that only counts the line ends, as a ratio (what reading the bytes costs
//       at all).
//   (b) the window shown, 8 series at 10,000 lines a second (slow curves as sensors send them,
//       and sines so fast that a million samples paint as full-height bands) (a block of 100 lines
//       every 10 ms, through its receive tap as the main window hands them) for a few seconds, over
//       a window of 1,000,000 samples filled beforehand: frames drawn a second, the UI thread's
//       busy share (its CPU time over the wall time), the longest frame. Baseline: the same with a
//       window of 1000 samples, as a ratio: a million samples are to draw like a thousand.
//   (c) the main window's receive path (OnRxData into the RX pane, ASCII, blocks of at most 4096
//       bytes of those lines) with the plot closed and with it open over a full window of
//       1,000,000 samples: at 10,000 lines a second offered (the lines a second the panes took,
//       the UI thread's busy share, the plot's frames a second), and flooded (blocks back to back,
//       events handled between them, as the port delivers a backlog), each as a ratio.
//
// Usage: plot_rates [seconds for (b), default 5]

#include <time.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/CTerminalDlg.h"
#include "platform/MessageBoxRecorder.h"
#include "plot/CPlotWnd.h"
#include "plot/PlotLineParser.h"
#include "support/BenchEnvironment.h"

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Fast: each series a sine of a period of 628 / (s + 1) samples, so that over a million samples
// every pixel column holds whole periods and each curve is a band over the plot's full height
// (the most pixels to paint). Otherwise slow, as sensors are: periods of 20,000 to 160,000
// samples (2 to 16 s at 10,000 lines a second) with a little noise on top.
bool g_fast = true;

// Line i of the test device: 8 series, a sine in each at its own frequency.
std::string Line(long i, bool named) {
    std::string line;
    char number[32];
    for (int s = 0; s < 8; ++s) {
        const double t = static_cast<double>(i);
        const double value =
            g_fast ? std::sin(t * 0.01 * (s + 1))
                   : std::sin(t * 2 * M_PI / (20000.0 * (s + 1))) + 0.02 * std::sin(t * 1.7 + s);
        std::snprintf(number, sizeof number, "%.4f", value);
        if (named) {
            line += (s ? " s" : "s") + std::to_string(s + 1) + ":" + number;
        } else {
            line += (s ? "," : "") + std::string(number);
        }
    }
    return line + "\r\n";
}

QByteArray Lines(long first, long count, bool named) {
    std::string text;
    for (long i = first; i < first + count; ++i) {
        text += Line(i, named);
    }
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

void ParserCase(bool named) {
    const QByteArray text = Lines(0, 20000, named).repeated(named ? 56 : 70);  // about 64 MiB
    PlotLineParser parser;
    long values = 0;
    QElapsedTimer clock;
    clock.start();
    for (qsizetype at = 0; at < text.size(); at += 4096) {
        parser.Feed(text.constData() + at,
                    static_cast<std::size_t>(std::min<qsizetype>(4096, text.size() - at)),
                    [&](std::span<const PlotLineParser::Value> line) {
                        values += static_cast<long>(line.size());
                    });
    }
    const double parseSeconds = clock.nsecsElapsed() * 1e-9;
    clock.restart();
    long ends = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        ends += text[at] == '\n';
    }
    const double scanSeconds = clock.nsecsElapsed() * 1e-9;
    const double mib = static_cast<double>(text.size()) / kMiB;
    std::printf(
        "(a) %-12s %6.1f MiB parsed: %7.1f MiB/s (%.0f lines/s, %ld values); "
        "line-end scan %7.1f MiB/s; ratio %.2f\n",
        named ? "name:value" : "numbers", mib, mib / parseSeconds,
        static_cast<double>(ends) / parseSeconds, values, mib / scanSeconds,
        scanSeconds / parseSeconds);
}

struct Drawing {
    double framesPerSecond;
    double busy;
    double linesPerSecond;
};

Drawing DrawingCase(int window, double seconds) {
    CPlotWnd plot;
    plot.resize(1280, 720);
    plot.show();
    bench::WaitExposed(plot);
    plot.SetWindowSamples(window);
    RxTap& tap = plot;
    // Filled first, so the window holds all it can from the start.
    for (long at = 0; at < window; at += 1000) {
        tap.OnReceived(Lines(at, 1000, false), QDateTime::currentDateTimeUtc());
    }
    QCoreApplication::processEvents();
    // Blocks of 100 lines; a late tick hands on every block that is due, as a port's queue would.
    const QByteArray block = Lines(0, 100, false);
    long lines = 0;
    QElapsedTimer clock;
    QTimer feed;
    feed.setTimerType(Qt::PreciseTimer);
    feed.setInterval(10);
    QObject::connect(&feed, &QTimer::timeout, [&] {
        while (lines < clock.elapsed() * 10) {
            tap.OnReceived(block, QDateTime::currentDateTimeUtc());
            lines += 100;
        }
    });
    const long long framesBefore = plot.FramesDrawn();
    const double cpuBefore = ThreadCpuSeconds();
    clock.start();
    feed.start();
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    feed.stop();
    const double wall = clock.nsecsElapsed() * 1e-9;
    const Drawing result{static_cast<double>(plot.FramesDrawn() - framesBefore) / wall,
                         (ThreadCpuSeconds() - cpuBefore) / wall,
                         static_cast<double>(lines) / wall};
    std::printf("(b) %s window %7d: %5.1f frames/s, UI thread %4.1f %% busy, %.0f lines/s fed\n",
                g_fast ? "bands " : "curves", window, result.framesPerSecond, result.busy * 100,
                result.linesPerSecond);
    return result;
}

double ReceiveRate(CTerminalDlg& dlg, const QByteArray& text) {
    QElapsedTimer clock;
    clock.start();
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.constData());
    for (qsizetype at = 0; at < text.size();) {
        at +=
            dlg.OnRxData(bytes + at, static_cast<int>(std::min<qsizetype>(4096, text.size() - at)));
        QCoreApplication::processEvents();
    }
    return static_cast<double>(text.size()) / kMiB / (clock.nsecsElapsed() * 1e-9);
}

// 10,000 lines a second offered for seconds, as the port hands them on: every 10 ms what has
// come, in blocks of at most 4096 bytes. The lines a second the window took, and its UI thread's
// busy share.
Drawing OfferedLoad(CTerminalDlg& dlg, double seconds) {
    const QByteArray text = Lines(0, static_cast<long>(seconds * 10000) + 10000, false);
    const qsizetype perLine = text.size() / (static_cast<qsizetype>(seconds * 10000) + 10000);
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.constData());
    qsizetype taken = 0;
    QElapsedTimer clock;
    QTimer port;
    port.setTimerType(Qt::PreciseTimer);
    port.setInterval(10);
    QObject::connect(&port, &QTimer::timeout, [&] {
        const qsizetype due = std::min<qsizetype>(text.size(), clock.elapsed() * 10 * perLine);
        while (taken < due) {
            taken += dlg.OnRxData(bytes + taken,
                                  static_cast<int>(std::min<qsizetype>(4096, due - taken)));
        }
    });
    const double cpuBefore = ThreadCpuSeconds();
    clock.start();
    port.start();
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    port.stop();
    const double wall = clock.nsecsElapsed() * 1e-9;
    return {0, (ThreadCpuSeconds() - cpuBefore) / wall,
            static_cast<double>(taken / perLine) / wall};
}

}  // namespace

int main(int argc, char** argv) {
    bench::BenchEnvironment environment(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
    platform::MessageBoxRecorder boxes;

    ParserCase(false);
    ParserCase(true);

    for (const bool fast : {false, true}) {
        g_fast = fast;
        const Drawing million = DrawingCase(1000000, seconds);
        const Drawing thousand = DrawingCase(1000, seconds);
        std::printf("(b) %s 1,000,000 against 1000 samples: frames %.2f, busy %.2f\n",
                    fast ? "bands " : "curves", million.framesPerSecond / thousand.framesPerSecond,
                    million.busy / thousand.busy);
    }
    g_fast = false;

    CTerminalDlg dlg;
    if (!dlg.Create()) {
        std::fprintf(stderr, "the main window was not created\n");
        return 1;
    }
    dlg.show();
    bench::WaitExposed(dlg);
    dlg.Item<QRadioButton>(IDC_RX_ASCII)->setChecked(true);
    QCoreApplication::processEvents();
    const QByteArray text = Lines(0, 40000, false);  // about 2.5 MiB
    ReceiveRate(dlg, text);                          // warms the pane up
    const Drawing offeredClosed = OfferedLoad(dlg, seconds);
    const double closed = ReceiveRate(dlg, text);
    QAction* plotItem = nullptr;
    for (QAction* top : dlg.MenuBar()->actions()) {
        for (QAction* item : top->menu() ? top->menu()->actions() : QList<QAction*>()) {
            if (item->text() == QStringLiteral("Plot")) {
                plotItem = item;
            }
        }
    }
    if (!plotItem) {
        std::fprintf(stderr, "no Tools > Plot\n");
        return 1;
    }
    plotItem->trigger();
    CPlotWnd* plot = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        plot = plot ? plot : qobject_cast<CPlotWnd*>(window);
    }
    plot->resize(1280, 720);
    plot->SetWindowSamples(1000000);
    bench::WaitExposed(*plot);
    // The window full, as after a few minutes at this rate.
    for (long at = 0; at < 1000000; at += 10000) {
        static_cast<RxTap&>(*plot).OnReceived(Lines(at, 10000, false),
                                              QDateTime::currentDateTimeUtc());
    }
    const long long framesBefore = plot->FramesDrawn();
    const Drawing offeredOpen = OfferedLoad(dlg, seconds);
    const double frames = static_cast<double>(plot->FramesDrawn() - framesBefore) / seconds;
    std::printf(
        "(c) 10,000 lines/s offered: the panes took %.0f lines/s with the plot closed "
        "(UI thread %.1f %% busy), %.0f lines/s with it open over 1,000,000 samples "
        "(UI thread %.1f %% busy, %.1f frames/s); ratio %.2f\n",
        offeredClosed.linesPerSecond, offeredClosed.busy * 100, offeredOpen.linesPerSecond,
        offeredOpen.busy * 100, frames, offeredOpen.linesPerSecond / offeredClosed.linesPerSecond);
    const double open = ReceiveRate(dlg, text);
    std::printf(
        "(c) flood, as fast as the window takes it: plot closed %.2f MiB/s, open %.2f MiB/s; "
        "ratio %.2f\n",
        closed, open, open / closed);
    plot->close();
    dlg.DestroyWindow();
    return 0;
}
