/*
 * Holds the picture of an animation and runs the loop that draws its frames. Animate blocks its
 * thread: it draws a frame, asks for a repaint and waits out the frame's time until Stop wakes it,
 * while other threads may paint or copy the canvas. Separate locks guard the canvas, the repaint
 * callback and the stop and ended flags. Stop stays in force until ResetStop, so an Animate
 * started before that returns at once.
 */
#include "GifCanvas.h"

#include <QPainter>

namespace {

constexpr int kDisposeToBackground = 2;
constexpr int kDisposeToPrevious = 3;

QRect FrameRect(const GifFrame& frame) {
    return QRect(frame.left, frame.top, frame.width, frame.height);
}

}  // namespace

GifCanvas::GifCanvas(QSize size, const QColor& fill, const QColor& background)
    : m_canvas(size, QImage::Format_RGB32), m_clrBackground(background) {
    if (!m_canvas.isNull()) {
        m_canvas.fill(fill);
    }
}

void GifCanvas::DrawPicture(const QImage& picture) {
    std::lock_guard lock(m_canvasLock);
    QPainter painter(&m_canvas);
    painter.drawImage(m_canvas.rect(), picture);
}

void GifCanvas::DrawFrame(const GifFrame& frame) {
    std::lock_guard lock(m_canvasLock);
    DrawFrameLocked(frame);
}

// The caller must hold m_canvasLock. Animate takes it itself to join clearing, saving and drawing
// in one step.
void GifCanvas::DrawFrameLocked(const GifFrame& frame) {
    // Source-over: the frame's transparent pixels leave the canvas as it was.
    QPainter painter(&m_canvas);
    painter.drawImage(FrameRect(frame), frame.picture);
}

void GifCanvas::PaintTo(QPainter& painter) const {
    std::lock_guard lock(m_canvasLock);
    painter.drawImage(0, 0, m_canvas);
}

QImage GifCanvas::Snapshot(int* pFramesShown) const {
    std::lock_guard lock(m_canvasLock);
    // Animate raises the counter under the same lock, so the count matches the copied picture.
    if (pFramesShown) {
        *pFramesShown = m_nFramesShown.load();
    }
    return m_canvas.copy();
}

void GifCanvas::Animate(const std::vector<GifFrame>& frames) {
    bool clearFirst = false;
    std::size_t i = 0;
    // A wait of zero only polls the stop flag.
    while (i < frames.size() && !WaitForStop(std::chrono::milliseconds(0))) {
        const GifFrame& frame = frames[i];
        const QRect rect = FrameRect(frame);
        QImage saved;
        m_nFramesBegun.fetch_add(1);
        {
            std::lock_guard lock(m_canvasLock);
            // The end-of-cycle clear goes with the first frame under one lock, so that no paint
            // in between shows the empty canvas.
            if (clearFirst) {
                m_canvas.fill(m_clrBackground);
                clearFirst = false;
            }
            if (frame.disposal == kDisposeToPrevious) {
                // Must be saved before the frame is drawn over it.
                saved = m_canvas.copy(rect);
            }
            DrawFrameLocked(frame);
            m_nFramesShown.fetch_add(1);
        }
        Repaint();
        // No canvas lock is held during the wait, so painting goes on.
        if (WaitForStop(FrameTime(frame.delay))) {
            return;
        }
        // Disposal follows the frame's display time. No repaint is requested for it; the next
        // frame's request covers the change.
        if (frame.disposal == kDisposeToBackground || frame.disposal == kDisposeToPrevious) {
            std::lock_guard lock(m_canvasLock);
            QPainter painter(&m_canvas);
            if (frame.disposal == kDisposeToBackground) {
                painter.fillRect(rect, m_clrBackground);
            } else {
                painter.setCompositionMode(QPainter::CompositionMode_Source);
                painter.drawImage(rect.topLeft(), saved);
            }
        }
        // After the last frame the loop starts over and leaves the clearing to the first frame's
        // turn.
        if (++i == frames.size()) {
            i = 0;
            clearFirst = true;
        }
    }
}

void GifCanvas::SetRepaint(std::function<void()> repaint) {
    std::lock_guard lock(m_repaintLock);
    m_repaint = std::move(repaint);
}

void GifCanvas::ForgetRepaint() {
    std::lock_guard lock(m_repaintLock);
    m_repaint = nullptr;
}

void GifCanvas::Repaint() {
    // Under the lock, so that ForgetRepaint cannot return while a request is on its way.
    std::lock_guard lock(m_repaintLock);
    if (m_repaint) {
        m_repaint();
    }
}

void GifCanvas::Stop() {
    {
        std::lock_guard lock(m_stopLock);
        m_bStop = true;
    }
    // Waiters for the stop and for the end share one condition, so all are woken and each checks
    // its own flag.
    m_stopEvent.notify_all();
}

void GifCanvas::ResetStop() {
    std::lock_guard lock(m_stopLock);
    m_bStop = false;
    m_bEnded = false;
}

void GifCanvas::MarkEnded() {
    {
        std::lock_guard lock(m_stopLock);
        m_bEnded = true;
    }
    m_stopEvent.notify_all();
}

bool GifCanvas::WaitEnded(std::chrono::milliseconds limit) {
    std::unique_lock lock(m_stopLock);
    // The flag is tested first, so an end marked before this call counts too. False means the
    // limit ran out.
    return m_stopEvent.wait_for(lock, limit, [this] { return m_bEnded; });
}

bool GifCanvas::WaitForStop(std::chrono::milliseconds time) {
    std::unique_lock lock(m_stopLock);
    return m_stopEvent.wait_for(lock, time, [this] { return m_bStop; });
}

std::chrono::milliseconds GifCanvas::FrameTime(int delay) {
    // Delays below 5, including the -1 of a frame without one, become 100 ms; 5 itself gives 50
    // ms.
    if (delay < 5) {
        return std::chrono::milliseconds(100);
    }
    return std::chrono::milliseconds(delay * 10);
}
