#include "CGifAnimator.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <system_error>

#include "CGifAnimatorAccessible.h"
#include "GifBlockWalker.h"
#include "res/Resources.h"

namespace {

bool IsAcceptedSize(const QSize& size) {
    return size.width() > 0 && size.height() > 0 && size.width() <= GifBlockWalker::kMaxSide &&
           size.height() <= GifBlockWalker::kMaxSide;
}

// Qt's image reader stands in for the platform's picture loader. The size is checked before the
// pixels are decoded, so a picture claiming a huge size costs nothing.
QImage DecodePicture(const void* pData, qsizetype nSize, const char* format) {
    QByteArray bytes = QByteArray::fromRawData(static_cast<const char*>(pData), nSize);
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly)) {
        return {};
    }
    QImageReader reader(&buffer, format);
    if (reader.size().isValid() && !IsAcceptedSize(reader.size())) {
        return {};
    }
    QImage picture = reader.read();
    if (picture.isNull() || !IsAcceptedSize(picture.size())) {
        return {};
    }
    return picture;
}

}  // namespace

CGifAnimator::CGifAnimator(QWidget* parent) : QLabel(parent) {
    CGifAnimatorAccessible::InstallFactory();
}

CGifAnimator::~CGifAnimator() {
    FreePicture();
}

bool CGifAnimator::LoadGif(int id, const char* type) {
    const QByteArray data = res::LoadResourceData(id, type);
    if (data.isEmpty()) {
        FreePicture();
        return false;
    }
    return LoadGifData(data.constData(), data.size());
}

bool CGifAnimator::LoadGifData(const void* pData, qsizetype nSize) {
    FreePicture();
    if (!pData || nSize <= 0) {
        return false;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(pData);
    bool loaded = false;
    if (GifBlockWalker::HasGifSignature(bytes, static_cast<std::size_t>(nSize))) {
        m_bIsGif = true;
        loaded = LoadGifFrames(bytes, nSize);
    } else {
        loaded = LoadStillPicture(pData, nSize, nullptr) &&
                 PrepareCanvas(m_pPicture.width(), m_pPicture.height());
    }
    if (!loaded) {
        FreePicture();
    }
    return loaded;
}

bool CGifAnimator::LoadGifFrames(const std::uint8_t* pData, qsizetype nSize) {
    GifBlockWalker walker(pData, static_cast<std::size_t>(nSize));
    m_strComment = QString::fromLatin1(walker.FirstComment());
    const int graphicBlocks = walker.CountGraphicBlocks();
    if (graphicBlocks == 0) {
        return false;
    }
    if (graphicBlocks == 1) {
        return LoadStillPicture(pData, nSize, "gif") &&
               PrepareCanvas(walker.Width(), walker.Height());
    }
    walker.Rewind();
    ExtractFrames(walker);
    return !m_frames.empty() && PrepareCanvas(walker.Width(), walker.Height());
}

void CGifAnimator::ExtractFrames(GifBlockWalker& walker) {
    qint64 pixels = 0;
    while (std::optional<GifFramePiece> piece = walker.ExtractFrame()) {
        // A plain text block has no image for the reader: Qt does not draw GIF text.
        if (!piece->bHasImage || !IsAcceptedSize(QSize(piece->width, piece->height))) {
            continue;
        }
        pixels += qint64{piece->width} * piece->height;
        if (pixels > kMaxFramePixels) {
            return;
        }
        QImage picture =
            DecodePicture(piece->data.data(), static_cast<qsizetype>(piece->data.size()), "gif");
        if (picture.isNull()) {
            continue;
        }
        m_frames.push_back(GifFrame{std::move(picture), piece->width, piece->height, piece->left,
                                    piece->top, piece->delay, piece->disposal});
    }
}

bool CGifAnimator::LoadStillPicture(const void* pData, qsizetype nSize, const char* format) {
    m_pPicture = DecodePicture(pData, nSize, format);
    return !m_pPicture.isNull();
}

bool CGifAnimator::PrepareCanvas(int width, int height) {
    if (!IsAcceptedSize(QSize(width, height))) {
        return false;
    }
    resize(width, height);
    // The canvas starts in the menu colour; what a frame clears turns to the button face, as
    // both are in the current palette.
    const QColor menu = QApplication::palette("QMenu").color(QPalette::Window);
    auto canvas =
        std::make_shared<GifCanvas>(QSize(width, height), menu, palette().color(QPalette::Button));
    if (!canvas->IsValid()) {
        return false;
    }
    m_pCanvas = std::move(canvas);
    update();
    return true;
}

void CGifAnimator::Start() {
    if (!m_pCanvas || IsAnimating()) {
        return;
    }
    if (!IsMultiFrame()) {
        if (!m_pPicture.isNull()) {
            m_pCanvas->DrawPicture(m_pPicture);
        } else if (m_frames.size() == 1) {
            // Only one frame of an animation could be decoded: it is the still picture.
            m_pCanvas->DrawFrame(m_frames.front());
        }
        update();
        return;
    }
    m_pCanvas->ResetStop();
    m_pCanvas->SetRepaint([this] {
        QMetaObject::invokeMethod(
            this, [this] { update(); }, Qt::QueuedConnection);
    });
    try {
        // The worker holds its own references: a worker that outlives the wait limit still
        // finds its frames and canvas.
        m_hThread = std::thread([canvas = m_pCanvas, frames = m_frames] {
            canvas->Animate(frames);
            canvas->MarkEnded();
        });
    } catch (const std::system_error&) {
        m_pCanvas->ForgetRepaint();
        return;
    }
    NotifyAnimatedChanged();
}

void CGifAnimator::StopAnimation() {
    if (!m_hThread.joinable()) {
        return;
    }
    m_pCanvas->Stop();
    if (m_pCanvas->WaitEnded(std::chrono::milliseconds(kStopWaitMs))) {
        m_hThread.join();
    } else {
        // The worker is stuck somewhere; it ends on its own once it gets on, with the stop
        // request set and nobody to repaint. Its canvas is not ours to draw into any more.
        m_pCanvas->ForgetRepaint();
        m_hThread.detach();
        m_pCanvas.reset();
    }
    if (m_pCanvas) {
        m_pCanvas->ForgetRepaint();
        m_pCanvas->ResetStop();
    }
    NotifyAnimatedChanged();
}

void CGifAnimator::FreePicture() {
    StopAnimation();
    m_pPicture = QImage();
    m_frames.clear();
    m_pCanvas.reset();
    m_bIsGif = false;
    m_strComment.clear();
    update();
}

bool CGifAnimator::IsMultiFrame() const {
    return m_bIsGif && m_frames.size() > 1;
}

void CGifAnimator::paintEvent(QPaintEvent*) {
    if (!m_pCanvas) {
        return;
    }
    QPainter painter(this);
    m_pCanvas->PaintTo(painter);
}

void CGifAnimator::NotifyAnimatedChanged() {
    QAccessible::State changed;
    changed.animated = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}
