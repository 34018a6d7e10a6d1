// Busy indicator benchmark: the animation control showing the busy picture (resource 144: 20
// frames of 50 ms) in a shown window, on whatever display the platform gives (xcb under X or
// Xvfb, offscreen otherwise), while the user-interface thread is kept busy as it is during a
// READ-ALL. Figures: the frame period (mean, shortest and longest gap between two paints of a new
// frame), frames drawn against frames painted, and the time the user-interface thread spends
// per paint. Baseline in the same run: Qt's own QMovie playing the same picture in a QLabel, as a
// ratio of the mean periods.
//
// Usage: gif_animation [seconds per run, default 3]

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QLabel>
#include <QMovie>
#include <QPaintEvent>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "controls/CGifAnimator.h"
#include "res/Resources.h"
#include "res/resource.h"

namespace {

struct Figures {
    double meanMs = 0;
    double shortestMs = 0;
    double longestMs = 0;
    int painted = 0;
    double paintUs = 0;
};

// Times each paint of the watched widget and keeps the times of paints that showed new content.
class PaintClock : public QObject {
public:
    PaintClock(QWidget* widget, std::function<int()> frameNumber)
        : m_widget(widget), m_frameNumber(std::move(frameNumber)) {
        widget->installEventFilter(this);
        m_clock.start();
    }
    bool eventFilter(QObject* object, QEvent* event) override {
        if (object == m_widget && event->type() == QEvent::Paint) {
            const int frame = m_frameNumber();
            if (frame != m_lastFrame) {
                m_lastFrame = frame;
                m_times.push_back(m_clock.nsecsElapsed() / 1e6);
            }
            ++m_nPaints;
            QElapsedTimer paint;
            paint.start();
            m_widget->removeEventFilter(this);
            QCoreApplication::sendEvent(m_widget, event);
            m_widget->installEventFilter(this);
            m_paintNs += paint.nsecsElapsed();
            return true;
        }
        return false;
    }
    Figures Result() const {
        Figures f;
        std::vector<double> gaps;
        for (std::size_t i = 1; i < m_times.size(); ++i) {
            gaps.push_back(m_times[i] - m_times[i - 1]);
        }
        if (!gaps.empty()) {
            f.meanMs = (m_times.back() - m_times.front()) / gaps.size();
            f.shortestMs = *std::min_element(gaps.begin(), gaps.end());
            f.longestMs = *std::max_element(gaps.begin(), gaps.end());
        }
        f.painted = static_cast<int>(m_times.size());
        f.paintUs = m_nPaints ? m_paintNs / 1e3 / m_nPaints : 0;
        return f;
    }

private:
    QWidget* m_widget;
    std::function<int()> m_frameNumber;
    QElapsedTimer m_clock;
    std::vector<double> m_times;
    int m_lastFrame = -1;
    int m_nPaints = 0;
    qint64 m_paintNs = 0;
};

// Runs the event loop for the time with the user-interface thread kept half busy, in slices of
// 2 ms of work between event rounds, as the wireless window's nested wait keeps it.
void RunBusy(int seconds) {
    QElapsedTimer total;
    total.start();
    while (total.elapsed() < seconds * 1000) {
        QElapsedTimer slice;
        slice.start();
        volatile unsigned spin = 0;
        while (slice.nsecsElapsed() < 2'000'000) {
            spin = spin + 1;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
}

void Print(const char* name, const Figures& f, int drawn) {
    std::printf(
        "%-22s period %.1f ms (shortest %.1f, longest %.1f), frames drawn %d, painted %d, "
        "%.0f us per paint\n",
        name, f.meanMs, f.shortestMs, f.longestMs, drawn, f.painted, f.paintUs);
}

}  // namespace

int main(int argc, char** argv) {
    // Without a display the figures come from the offscreen platform.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    std::printf("platform: %s, %d s per run\n", qPrintable(QGuiApplication::platformName()),
                seconds);

    QWidget window;
    window.resize(320, 80);
    window.show();

    CGifAnimator animator(&window);
    animator.move(10, 10);
    animator.show();
    if (!animator.LoadGif(IDR_GIF_BUSY, "GIF")) {
        std::fprintf(stderr, "gif_animation: resource %d does not load\n", IDR_GIF_BUSY);
        return 1;
    }
    const auto canvas = animator.Canvas();
    Figures ours;
    {
        PaintClock clock(&animator, [&] { return canvas->FramesShown(); });
        animator.Start();
        RunBusy(seconds);
        ours = clock.Result();
    }
    const int drawn = canvas->FramesShown();
    animator.StopAnimation();
    Print("CGifAnimator", ours, drawn);

    QByteArray gif = res::LoadResourceData(IDR_GIF_BUSY, "GIF");
    QBuffer buffer(&gif);
    buffer.open(QIODevice::ReadOnly);
    QMovie movie(&buffer, "gif");
    QLabel label(&window);
    label.move(10, 40);
    label.setMovie(&movie);
    label.show();
    int movieFrames = 0;
    QObject::connect(&movie, &QMovie::frameChanged, [&] { ++movieFrames; });
    Figures baseline;
    {
        PaintClock clock(&label, [&] { return movie.currentFrameNumber(); });
        movie.start();
        RunBusy(seconds);
        baseline = clock.Result();
    }
    movie.stop();
    Print("QMovie (baseline)", baseline, movieFrames);
    if (baseline.meanMs > 0) {
        std::printf("period ratio CGifAnimator / QMovie: %.3f (target period 50 ms)\n",
                    ours.meanMs / baseline.meanMs);
    }
    return 0;
}
