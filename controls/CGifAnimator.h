#pragma once
// A picture control that shows a GIF from the program's resources: animated on a worker thread
// when the GIF has several frames, still otherwise. The wireless window shows its busy and ready
// pictures with it.
//
// The control never decodes image data itself: GifBlockWalker cuts every frame out as a one-frame
// GIF and Qt's image reader decodes each piece; data that is not a GIF is handed to the same
// reader as one still picture. The worker draws into a GifCanvas and asks for a repaint, queued
// to the user-interface thread; painting copies the canvas. Loading, stopping and destroying the
// control end the worker first. Every failure returns false without a message and leaves the
// control empty.

#include <QImage>
#include <QLabel>
#include <QString>
#include <memory>
#include <thread>
#include <vector>

#include "GifCanvas.h"
#include "GifFrame.h"

class GifBlockWalker;

class CGifAnimator : public QLabel {
    Q_OBJECT
public:
    // How long StopAnimation waits for the worker to end.
    static constexpr int kStopWaitMs = 5000;
    // Frames are left out once their pixels together would pass this many.
    static constexpr qint64 kMaxFramePixels = 32LL * 1024 * 1024;

    explicit CGifAnimator(QWidget* parent = nullptr);
    ~CGifAnimator() override;

    // Loads the compiled-in resource of this id and type (for instance 144, "GIF").
    bool LoadGif(int id, const char* type);
    // Loads a GIF, or any other picture Qt reads as one still picture; true when something can be
    // shown. The data is not kept.
    bool LoadGifData(const void* pData, qsizetype nSize);
    // Shows the loaded picture: starts the worker for a GIF of two or more frames, otherwise draws
    // the still picture once. Nothing happens unless a load has made the canvas, or while the
    // worker already runs.
    void Start();
    // Ends the worker: wakes its wait at once and waits for it for at most kStopWaitMs.
    void StopAnimation();
    // Stops the worker, then releases the pictures and the canvas: the control is empty.
    void FreePicture();
    // The data is a GIF with more than one frame.
    bool IsMultiFrame() const;
    // Takes the picture's size and makes the canvas; false when it cannot be made.
    bool PrepareCanvas(int width, int height);

    // The worker is running.
    bool IsAnimating() const { return m_hThread.joinable(); }
    // The canvas, or null when the control is empty.
    std::shared_ptr<const GifCanvas> Canvas() const { return m_pCanvas; }
    // The text of the GIF's comment block, empty without one.
    const QString& PictureComment() const { return m_strComment; }
    int FrameCount() const { return static_cast<int>(m_frames.size()); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool LoadGifFrames(const std::uint8_t* pData, qsizetype nSize);
    void ExtractFrames(GifBlockWalker& walker);
    // Decodes a still picture from the whole data into m_pPicture; false when Qt cannot.
    bool LoadStillPicture(const void* pData, qsizetype nSize, const char* format);
    // Tells screen readers that the animated state has changed.
    void NotifyAnimatedChanged();

    bool m_bIsGif = false;
    QImage m_pPicture;
    std::vector<GifFrame> m_frames;
    QString m_strComment;
    // Made by PrepareCanvas; null while the control is empty.
    std::shared_ptr<GifCanvas> m_pCanvas;
    std::thread m_hThread;
};
