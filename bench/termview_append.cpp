// Log pane append benchmark: received bytes written into a shown pane the way the receive display
// does it - each byte as hex text "41 " with the four writing steps (selection to the end, append,
// scroll to the bottom, repaint) - in blocks of 4096 bytes with the events handled between blocks,
// so the pane paints as it would on screen.
//
//   (a) hex without a line-feed byte: one line that grows until the limit empties the pane;
//   (b) hex with a line break after every 21 bytes (63 characters);
//   (c) repaints scrolled sideways to random places on one line of ten million characters.
//
// For each: received bytes per second; cost per byte in the first MiB and in the last MiB before
// the limit (10,485,760 characters) empties the pane, and their ratio; memory per stored
// character at the fullest; frames painted and the longest gap between two frames. Baseline in
// the same run: the same appends into a QPlainTextEdit with a repaint each, on 64 KiB (or fewer
// bytes when that takes longer than the time cap), as a ratio.
//
// Usage: termview_append [MiB of bytes per case, default 10] [baseline seconds cap, default 30]

#include <malloc.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "controls/CTermView.h"
#include "controls/HexText.h"
#include "support/BenchEnvironment.h"

namespace {

constexpr std::size_t kMiB = 1024 * 1024;
constexpr std::size_t kBlock = 4096;  // what the receive path hands the UI thread at most
constexpr int kTextLimit = 0xA00000;
constexpr int kBreakEvery = 21;

std::size_t HeapInUse() {
    return mallinfo2().uordblks;
}

struct Piece {
    char text[4];
    int length;
};

// The hex text of each of a run of random bytes, made before the clock runs.
std::vector<Piece> MakePieces(std::size_t bytes) {
    std::mt19937 random(12345);
    std::vector<Piece> pieces;
    pieces.reserve(bytes);
    std::string text;
    for (std::size_t i = 0; i < bytes; ++i) {
        const auto value = static_cast<uint8_t>(random() & 0xFF);
        text.clear();
        hextext::FormatBytes(hextext::kHex, &value, 1, true, text);
        Piece piece{};
        text.copy(piece.text, sizeof piece.text - 1);
        piece.length = static_cast<int>(text.size());
        pieces.push_back(piece);
    }
    return pieces;
}

bool WaitExposed(QWidget& widget) {
    QElapsedTimer clock;
    clock.start();
    while (!widget.isVisible() && clock.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QCoreApplication::processEvents();
    return widget.isVisible();
}

struct PaneFigures {
    double bytesPerSecond = 0;
    double firstMiBNsPerByte = 0;
    double lastMiBNsPerByte = 0;
    std::size_t fillBytes = 0;  // bytes received until the first emptying
    double heapPerChar = 0;
    double storagePerChar = 0;
    qsizetype peakChars = 0;
    quint64 frames = 0;
    double longestFrameGapMs = 0;
    int emptied = 0;
};

PaneFigures RunPane(const std::vector<Piece>& pieces, bool withBreaks) {
    PaneFigures figures;
    const std::size_t heapBefore = HeapInUse();
    QWidget window;
    window.resize(640, 300);
    CTermView pane;
    pane.CreateLogPane(QRect(4, 4, 603, 242), &window, 100);
    pane.SetTextLimit(kTextLimit);
    window.show();
    WaitExposed(pane);

    // Cumulative time after each block, to cut the cost of any byte range out afterwards.
    std::vector<qint64> blockEndNs;
    blockEndNs.reserve(pieces.size() / kBlock + 1);
    QElapsedTimer clock;
    clock.start();
    quint64 lastPaints = pane.PaintCount();
    qint64 lastPaintNs = 0;
    qint64 longestGapNs = 0;
    qsizetype previousLength = 0;
    std::size_t heapPeak = 0;
    qsizetype charsAtPeak = 0;
    std::size_t storageAtPeak = 0;
    const auto write = [&pane](const char* text, int length) {
        pane.SetSelectionToEnd();
        pane.AppendText(std::string_view(text, length));
        pane.ScrollToBottom();
        pane.RepaintNow();
    };
    for (std::size_t start = 0; start < pieces.size(); start += kBlock) {
        const std::size_t end = std::min(pieces.size(), start + kBlock);
        for (std::size_t i = start; i < end; ++i) {
            write(pieces[i].text, pieces[i].length);
            if (withBreaks && i % kBreakEvery == kBreakEvery - 1) {
                write("\r\n", 2);
            }
        }
        // Handled between blocks as the receive path does: timers, the frame, input.
        QCoreApplication::processEvents();
        const qint64 now = clock.nsecsElapsed();
        blockEndNs.push_back(now);
        if (pane.PaintCount() != lastPaints) {
            lastPaints = pane.PaintCount();
            longestGapNs = std::max(longestGapNs, now - lastPaintNs);
            lastPaintNs = now;
        }
        const qsizetype length = pane.TextLength();
        if (length < previousLength) {
            if (figures.emptied++ == 0) {
                figures.fillBytes = start;
            }
        }
        if (figures.emptied == 0 && length > charsAtPeak) {
            // Measured only now and then: mallinfo walks the heap's arenas.
            if ((start / kBlock) % 64 == 0 || length > kTextLimit - 200000) {
                const std::size_t heap = HeapInUse();
                if (heap > heapPeak) {
                    heapPeak = heap;
                    charsAtPeak = length;
                    storageAtPeak = pane.StorageBytes();
                }
            }
        }
        previousLength = length;
    }
    const double totalNs = static_cast<double>(blockEndNs.back());
    figures.bytesPerSecond = pieces.size() / (totalNs / 1e9);
    const auto timeAt = [&blockEndNs](std::size_t bytes) {
        const std::size_t block = bytes / kBlock;
        return block == 0 ? 0.0 : static_cast<double>(blockEndNs[block - 1]);
    };
    if (figures.emptied == 0) {
        figures.fillBytes = pieces.size() / kBlock * kBlock;
    }
    const std::size_t fill = figures.fillBytes;
    // A short run compares its first and last block spans instead.
    const std::size_t span = std::min(kMiB, fill / 2 / kBlock * kBlock);
    figures.firstMiBNsPerByte = (timeAt(span) - timeAt(0)) / span;
    figures.lastMiBNsPerByte = (timeAt(fill) - timeAt(fill - span)) / span;
    figures.peakChars = charsAtPeak;
    figures.heapPerChar =
        charsAtPeak ? double(heapPeak - std::min(heapPeak, heapBefore)) / charsAtPeak : 0;
    figures.storagePerChar = charsAtPeak ? double(storageAtPeak) / charsAtPeak : 0;
    figures.frames = pane.PaintCount();
    figures.longestFrameGapMs = longestGapNs / 1e6;
    return figures;
}

struct BaselineFigures {
    std::size_t bytes = 0;
    double bytesPerSecond = 0;
    double lastKiBMsPerByte = 0;
};

BaselineFigures RunBaseline(const std::vector<Piece>& pieces, bool withBreaks, double capSeconds) {
    BaselineFigures figures;
    QWidget window;
    window.resize(640, 300);
    QPlainTextEdit edit(&window);
    edit.setGeometry(4, 4, 603, 242);
    edit.setReadOnly(true);
    edit.setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    edit.setFont(font);
    window.show();
    WaitExposed(edit);

    const auto write = [&edit](const QString& text) {
        edit.moveCursor(QTextCursor::End);
        edit.insertPlainText(text);
        edit.verticalScrollBar()->setValue(edit.verticalScrollBar()->maximum());
        edit.viewport()->repaint();
    };
    const std::size_t count = std::min<std::size_t>(pieces.size(), 64 * 1024);
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> kibEndNs;
    std::size_t i = 0;
    while (i < count && clock.elapsed() < capSeconds * 1000) {
        for (const std::size_t end = std::min(count, i + 1024); i < end; ++i) {
            write(QString::fromLatin1(pieces[i].text, pieces[i].length));
            if (withBreaks && i % kBreakEvery == kBreakEvery - 1) {
                write(QStringLiteral("\n"));
            }
        }
        QCoreApplication::processEvents();
        kibEndNs.push_back(clock.nsecsElapsed());
    }
    figures.bytes = i;
    figures.bytesPerSecond = i / (kibEndNs.back() / 1e9);
    const qint64 lastStart = kibEndNs.size() > 1 ? kibEndNs[kibEndNs.size() - 2] : 0;
    figures.lastKiBMsPerByte = (kibEndNs.back() - lastStart) / 1e6 / 1024;
    return figures;
}

// Scrolling sideways on a line of ten million characters: a repaint at random offsets against a
// repaint at the line's start, where no block needs to be skipped.
void RunLongLineScroll() {
    QWidget window;
    window.resize(640, 300);
    CTermView pane;
    pane.CreateLogPane(QRect(4, 4, 603, 242), &window, 100);
    window.show();
    WaitExposed(pane);
    std::string hex;
    hex.reserve(kTextLimit + 3);
    while (hex.size() < static_cast<std::size_t>(kTextLimit)) {
        hex += "41 ";
    }
    pane.AppendText(hex);
    pane.FlushPendingFrame();
    QScrollBar* hbar = pane.horizontalScrollBar();
    const auto paintAt = [&](int value) {
        hbar->setValue(value);
        QElapsedTimer clock;
        clock.start();
        pane.viewport()->repaint();
        return clock.nsecsElapsed();
    };
    constexpr int kPaints = 200;
    std::mt19937 random(99);
    qint64 startNs = 0;
    qint64 farNs = 0;
    for (int i = 0; i < kPaints; ++i) {
        startNs += paintAt(static_cast<int>(random() % 64));
        farNs += paintAt(static_cast<int>(random() % (hbar->maximum() + 1)));
    }
    std::printf("\n(c) sideways on one line of %lld characters (%d px wide)\n",
                static_cast<long long>(pane.TextLength()), hbar->maximum());
    std::printf("  repaint at a random offset %.3f ms, at the line start %.3f ms, ratio %.2f\n",
                farNs / 1e6 / kPaints, startNs / 1e6 / kPaints, double(farNs) / startNs);
}

void Report(const char* name, const PaneFigures& pane, const BaselineFigures& baseline) {
    std::printf("\n%s\n", name);
    std::printf("  pane:     %.2f MiB/s received (%.0f ns per byte), %d emptyings by the limit\n",
                pane.bytesPerSecond / kMiB, 1e9 / pane.bytesPerSecond, pane.emptied);
    std::printf(
        "  constant-time append: first MiB %.1f ns/byte, last MiB %s (%.2f MiB in) "
        "%.1f ns/byte, ratio %.2f (target <= 1.5)\n",
        pane.firstMiBNsPerByte, pane.emptied ? "before the first emptying" : "of the run",
        pane.fillBytes / double(kMiB), pane.lastMiBNsPerByte,
        pane.lastMiBNsPerByte / pane.firstMiBNsPerByte);
    std::printf(
        "  memory at %lld characters: heap %.2f bytes/char, storage %.2f bytes/char "
        "(target <= 4)\n",
        static_cast<long long>(pane.peakChars), pane.heapPerChar, pane.storagePerChar);
    std::printf("  frames painted %llu, longest gap between frames %.1f ms\n",
                static_cast<unsigned long long>(pane.frames), pane.longestFrameGapMs);
    std::printf(
        "  baseline QPlainTextEdit (repaint per byte): %zu bytes, %.0f bytes/s, "
        "%.3f ms/byte over its last KiB\n",
        baseline.bytes, baseline.bytesPerSecond, baseline.lastKiBMsPerByte);
    std::printf("  pane / baseline: %.0f x faster\n",
                pane.bytesPerSecond / baseline.bytesPerSecond);
}

}  // namespace

int main(int argc, char** argv) {
    const bench::BenchEnvironment environment(argc, argv);
    const double mib = argc > 1 ? std::atof(argv[1]) : 10.0;
    const double capSeconds = argc > 2 ? std::atof(argv[2]) : 30.0;
    const auto bytes = static_cast<std::size_t>(mib * kMiB);
    std::printf(
        "log pane append: %.1f MiB of received bytes per case, hex notation \"41 \", "
        "blocks of %zu bytes, limit %d characters, platform %s\n",
        mib, kBlock, kTextLimit, qPrintable(QGuiApplication::platformName()));

    const std::vector<Piece> pieces = MakePieces(bytes);
    for (const bool withBreaks : {false, true}) {
        const PaneFigures pane = RunPane(pieces, withBreaks);
        const BaselineFigures baseline = RunBaseline(pieces, withBreaks, capSeconds);
        Report(withBreaks ? "(b) hex, a line break every 21 bytes (63 characters)"
                          : "(a) hex, no line-feed byte (one growing line)",
               pane, baseline);
    }
    RunLongLineScroll();
    return 0;
}
