#pragma once
// The off-screen canvas of the animation control and the worker's loop that draws frames into it.
//
// Two threads share it: the animation worker draws a frame, waits the frame's time and disposes
// of it; the user-interface thread copies the canvas to the screen. A lock is held while a frame
// is drawn or disposed of and while the canvas is copied, so the screen never shows half a frame.
// A stop request wakes the worker's wait at once. The control and its worker each hold the
// canvas through a shared pointer: should a worker not end within the control's wait limit, the
// control lets go and the canvas stays alive until that worker has ended.

#include <QColor>
#include <QImage>
#include <QSize>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "GifFrame.h"

class QPainter;

class GifCanvas {
public:
    // A canvas of size filled with fill; disposal and the end of a cycle clear to background.
    GifCanvas(QSize size, const QColor& fill, const QColor& background);

    // False when the canvas could not be made (no memory for its pixels).
    bool IsValid() const { return !m_canvas.isNull(); }
    QSize Size() const { return m_canvas.size(); }

    // Renders a still picture over the whole canvas.
    void DrawPicture(const QImage& picture);
    // Renders one frame at its place, as the still picture of a single-frame animation.
    void DrawFrame(const GifFrame& frame);
    // Copies the canvas to the painter at 0,0.
    void PaintTo(QPainter& painter) const;
    // A copy of the canvas as it is now, and the number of frames drawn into it so far.
    QImage Snapshot(int* pFramesShown = nullptr) const;
    // Held by whoever needs the canvas to stay as it is (painting, tests).
    std::unique_lock<std::mutex> Lock() const { return std::unique_lock(m_canvasLock); }

    // The worker's loop: draws the frames one after another, endlessly, until Stop. Called
    // while the stop request is clear; ends the worker's turn with MarkEnded.
    void Animate(const std::vector<GifFrame>& frames);
    // Called on the worker after each frame it has drawn; set before the worker starts. It may
    // call Stop.
    void SetRepaint(std::function<void()> repaint);
    // After this returns the worker asks nobody for repaints any more.
    void ForgetRepaint();

    // Sets the stop request and wakes the worker's wait.
    void Stop();
    // Clears the stop request and the ended mark, for the next Start.
    void ResetStop();
    // Called by the worker as its very last action.
    void MarkEnded();
    // Waits until the worker has marked its end, for at most limit; false when it has not.
    bool WaitEnded(std::chrono::milliseconds limit);

    // Frames the worker has drawn since the canvas was made, and frames it has set out to draw:
    // one more while it waits for the canvas.
    int FramesShown() const { return m_nFramesShown.load(); }
    int FramesBegun() const { return m_nFramesBegun.load(); }

    // How long a frame stands: 100 ms for delays below 5 hundredths (and for a frame without a
    // graphic control block), its delay otherwise.
    static std::chrono::milliseconds FrameTime(int delay);

private:
    void DrawFrameLocked(const GifFrame& frame);
    // True when the stop request came before the time was up.
    bool WaitForStop(std::chrono::milliseconds time);
    void Repaint();

    QImage m_canvas;
    QColor m_clrBackground;
    mutable std::mutex m_canvasLock;

    std::mutex m_stopLock;
    std::condition_variable m_stopEvent;
    bool m_bStop = false;
    bool m_bEnded = false;

    std::mutex m_repaintLock;
    std::function<void()> m_repaint;

    std::atomic<int> m_nFramesShown{0};
    std::atomic<int> m_nFramesBegun{0};
};
