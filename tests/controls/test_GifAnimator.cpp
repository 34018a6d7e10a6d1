// The animation control on real widgets (offscreen): the busy and ready pictures, the worker's
// frames and their period, stopping, destroying, still pictures and data it cannot show.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImageReader>
#include <QPainter>
#include <memory>

#include "GifTestData.h"
#include "GifWriter.h"
#include "QtAppFixture.h"
#include "controls/CGifAnimator.h"
#include "platform/DataExchange.h"
#include "platform/Dialog.h"
#include "res/Resources.h"
#include "res/resource.h"

using namespace gif_test;
using testing_support::WaitUntil;

namespace {

bool Load(CGifAnimator& animator, const QByteArray& data) {
    return animator.LoadGifData(data.constData(), data.size());
}

bool Load(CGifAnimator& animator, const std::vector<std::uint8_t>& data) {
    return animator.LoadGifData(data.data(), static_cast<qsizetype>(data.size()));
}

// Qt's own reading of the animation, frame after frame composed the way a browser shows it.
std::vector<QImage> QtFrames(const QByteArray& gif) {
    QByteArray bytes = gif;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    std::vector<QImage> frames;
    for (QImage image = reader.read(); !image.isNull(); image = reader.read()) {
        frames.push_back(image.convertToFormat(QImage::Format_ARGB32));
    }
    return frames;
}

// The canvas agrees with the reference wherever the reference is opaque; where it is
// transparent the canvas shows what was there before, which Qt does not know.
bool MatchesOpaquePixels(const QImage& canvas, const QImage& reference) {
    if (canvas.size() != reference.size()) {
        return false;
    }
    for (int y = 0; y < reference.height(); ++y) {
        for (int x = 0; x < reference.width(); ++x) {
            const QRgb expected = reference.pixel(x, y);
            if (qAlpha(expected) == 255 && (canvas.pixel(x, y) | 0xFF000000) != expected) {
                return false;
            }
        }
    }
    return true;
}

class GifAnimatorTest : public QtAppFixture {
protected:
    void SetUp() override { m_animator = std::make_unique<CGifAnimator>(); }
    std::unique_ptr<CGifAnimator> m_animator;
};

}  // namespace

TEST_F(GifAnimatorTest, BusyPictureTakesItsSizeAndAnimatesFrameByFrame) {
    ASSERT_TRUE(m_animator->LoadGif(IDR_GIF_BUSY, "GIF"));
    EXPECT_EQ(m_animator->size(), QSize(140, 16));
    EXPECT_TRUE(m_animator->IsMultiFrame());
    EXPECT_EQ(m_animator->FrameCount(), 20);
    EXPECT_FALSE(m_animator->IsAnimating());

    const std::vector<QImage> reference = QtFrames(res::LoadResourceData(IDR_GIF_BUSY, "GIF"));
    ASSERT_EQ(reference.size(), 20u);
    m_animator->Start();
    ASSERT_TRUE(m_animator->IsAnimating());
    const auto canvas = m_animator->Canvas();
    // Every frame of two cycles, caught while it stands: the canvas is Qt's composition of it.
    int matched = 0;
    int seen = canvas->FramesShown();
    QImage previous;
    while (matched < 40) {
        ASSERT_TRUE(
            WaitUntil([&] { return canvas->FramesShown() != seen; }, std::chrono::seconds(2)));
        const QImage now = canvas->Snapshot(&seen);
        const int index = (seen - 1) % 20;
        EXPECT_TRUE(MatchesOpaquePixels(now, reference[index])) << "frame " << index;
        EXPECT_NE(now, previous);
        previous = now;
        ++matched;
    }
}

// 20 frames of delay 5: a frame every 50 ms. Measured over more than a second, with generous
// bounds: the figure shows a wrong wait rule (100 ms, 500 ms) or a racing worker, not jitter.
TEST_F(GifAnimatorTest, BusyPictureShowsAFrameEveryFiftyMilliseconds) {
    ASSERT_TRUE(m_animator->LoadGif(IDR_GIF_BUSY, "GIF"));
    m_animator->Start();
    const auto canvas = m_animator->Canvas();
    ASSERT_TRUE(WaitUntil([&] { return canvas->FramesShown() >= 1; }));
    QElapsedTimer timer;
    const int first = canvas->FramesShown();
    timer.start();
    ASSERT_TRUE(
        WaitUntil([&] { return canvas->FramesShown() >= first + 24; }, std::chrono::seconds(5)));
    const double period = double(timer.elapsed()) / (canvas->FramesShown() - first);
    RecordProperty("frame_period_ms", QString::number(period, 'f', 1).toStdString());
    EXPECT_GT(period, 40.0);
    EXPECT_LT(period, 80.0);
}

TEST_F(GifAnimatorTest, PaintingCopiesTheCanvas) {
    ASSERT_TRUE(m_animator->LoadGif(IDR_GIF_READY, "GIF"));
    m_animator->Start();
    const QImage painted = m_animator->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(painted, m_animator->Canvas()->Snapshot().convertToFormat(QImage::Format_RGB32));
}

TEST_F(GifAnimatorTest, ReadyPictureIsStillAndStartsNoWorker) {
    ASSERT_TRUE(m_animator->LoadGif(IDR_GIF_READY, "GIF"));
    EXPECT_FALSE(m_animator->IsMultiFrame());
    m_animator->Start();
    EXPECT_FALSE(m_animator->IsAnimating());
    EXPECT_EQ(m_animator->size(), QSize(140, 16));
    const QImage reference = QImage::fromData(res::LoadResourceData(IDR_GIF_READY, "GIF"), "GIF");
    EXPECT_TRUE(MatchesOpaquePixels(m_animator->Canvas()->Snapshot(),
                                    reference.convertToFormat(QImage::Format_ARGB32)));
    // The transparent corners show the canvas colour.
    EXPECT_EQ(qAlpha(reference.pixel(0, 0)), 0);
    EXPECT_EQ(m_animator->Canvas()->Snapshot().pixel(0, 0),
              QApplication::palette("QMenu").color(QPalette::Window).rgb());
}

TEST_F(GifAnimatorTest, LoadingReadyWhileBusyAnimatesStopsTheWorkerFirst) {
    ASSERT_TRUE(m_animator->LoadGif(IDR_GIF_BUSY, "GIF"));
    m_animator->Start();
    std::shared_ptr<const GifCanvas> canvas = m_animator->Canvas();
    ASSERT_TRUE(WaitUntil([&] { return canvas->FramesShown() >= 2; }));
    std::weak_ptr<const GifCanvas> busyCanvas = canvas;
    canvas.reset();
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(m_animator->LoadGif(IDR_GIF_READY, "GIF"));
    // The stop woke the worker's wait: no waiting out a frame, let alone the 5 s limit.
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_FALSE(m_animator->IsAnimating());
    // Nobody holds the busy canvas any more, so the worker has let go of it too.
    EXPECT_TRUE(busyCanvas.expired());
    m_animator->Start();
    EXPECT_FALSE(m_animator->IsAnimating());
    EXPECT_FALSE(m_animator->IsMultiFrame());
}

TEST_F(GifAnimatorTest, DestroyingTheControlWhileItAnimatesEndsTheWorker) {
    ASSERT_TRUE(m_animator->LoadGif(IDR_GIF_BUSY, "GIF"));
    m_animator->show();
    m_animator->Start();
    std::shared_ptr<const GifCanvas> canvas = m_animator->Canvas();
    ASSERT_TRUE(WaitUntil([&] { return canvas->FramesShown() >= 3; }));
    std::weak_ptr<const GifCanvas> watch = canvas;
    canvas.reset();
    m_animator.reset();
    EXPECT_TRUE(watch.expired());
    // Repaint requests still queued for the control died with it.
    QCoreApplication::processEvents();
}

TEST_F(GifAnimatorTest, StopAnimationWakesALongWaitAtOnce) {
    // Frames of 655 s each: only the stop request can end the wait.
    ASSERT_TRUE(
        Load(*m_animator, Animation({{0, 0, 40, 20, 65535, 1, 1}, {0, 0, 4, 4, 65535, 1, 2}})));
    m_animator->Start();
    const auto canvas = m_animator->Canvas();
    ASSERT_TRUE(WaitUntil([&] { return canvas->FramesShown() == 1; }));
    QElapsedTimer timer;
    timer.start();
    m_animator->StopAnimation();
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_FALSE(m_animator->IsAnimating());
    // The picture stays and can be started again.
    EXPECT_EQ(m_animator->Canvas(), canvas);
    m_animator->Start();
    EXPECT_TRUE(m_animator->IsAnimating());
    ASSERT_TRUE(WaitUntil([&] { return canvas->FramesShown() == 2; }));
}

// A worker that cannot get on (here: the canvas is held while it sets out to draw its first
// frame) is waited for 5 s, then left to end on its own; the control lets go of the canvas and can
// be destroyed, and the worker ends cleanly afterwards without touching the control.
TEST_F(GifAnimatorTest, AWorkerThatDoesNotEndIsLeftItsCanvas) {
    ASSERT_TRUE(m_animator->LoadGif(IDR_GIF_BUSY, "GIF"));
    std::shared_ptr<const GifCanvas> canvas = m_animator->Canvas();
    {
        auto hold = canvas->Lock();
        m_animator->Start();
        ASSERT_TRUE(WaitUntil([&] { return canvas->FramesBegun() == 1; }));
        QElapsedTimer timer;
        timer.start();
        m_animator->StopAnimation();
        EXPECT_GE(timer.elapsed(), CGifAnimator::kStopWaitMs - 50);
        EXPECT_LT(timer.elapsed(), CGifAnimator::kStopWaitMs + 2000);
        EXPECT_FALSE(m_animator->IsAnimating());
        EXPECT_EQ(m_animator->Canvas(), nullptr);
        m_animator.reset();
    }
    std::weak_ptr<const GifCanvas> watch = canvas;
    canvas.reset();
    ASSERT_TRUE(WaitUntil([&] { return watch.expired(); }, std::chrono::seconds(5)));
    QCoreApplication::processEvents();
}

TEST_F(GifAnimatorTest, OneGraphicBlockIsAStillPicture) {
    ASSERT_TRUE(Load(*m_animator, StillGif()));
    EXPECT_FALSE(m_animator->IsMultiFrame());
    EXPECT_EQ(m_animator->size(), QSize(kScreenWidth, kScreenHeight));
    m_animator->Start();
    EXPECT_FALSE(m_animator->IsAnimating());
    EXPECT_EQ(m_animator->Canvas()->Snapshot().pixel(5, 5), 0xFF00FF00u);
}

TEST_F(GifAnimatorTest, OtherPicturesAreStillPicturesOfTheirOwnSize) {
    ASSERT_TRUE(Load(*m_animator, Png(30, 12)));
    EXPECT_FALSE(m_animator->IsMultiFrame());
    EXPECT_EQ(m_animator->size(), QSize(30, 12));
    m_animator->Start();
    EXPECT_FALSE(m_animator->IsAnimating());
    EXPECT_EQ(m_animator->Canvas()->Snapshot().pixel(29, 11), qRgb(0x12, 0x34, 0x56));
}

TEST_F(GifAnimatorTest, AnimationWithOneReadableFrameShowsThatFrameStill) {
    // The second graphic block is plain text, which Qt does not draw.
    ASSERT_TRUE(Load(*m_animator, PlainTextAnimation()));
    EXPECT_FALSE(m_animator->IsMultiFrame());
    m_animator->Start();
    EXPECT_FALSE(m_animator->IsAnimating());
    EXPECT_EQ(m_animator->Canvas()->Snapshot().pixel(1, 1), 0xFFFF0000u);
}

TEST_F(GifAnimatorTest, DataItCannotShowFailsAndLeavesTheControlEmpty) {
    std::vector<std::uint8_t> noGraphicBlock = StillGif();
    noGraphicBlock.resize(25);
    noGraphicBlock.push_back(0x3B);
    // Two frames whose image data is cut off: the walk finds them, the reader decodes neither.
    std::vector<std::uint8_t> undecodable = {'G', 'I', 'F', '8', '9', 'a', 4, 0, 4, 0, 0, 0, 0};
    for (int i = 0; i < 2; ++i) {
        undecodable.insert(undecodable.end(), {0x2C, 0, 0, 0, 0, 4, 0, 4, 0, 0, 2, 1, 0xFF, 0});
    }
    undecodable.push_back(0x3B);
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"random bytes", QByteArray("no picture at all, just text")},
        {"a cut PNG", Png(8, 8).left(30)},
        {"a GIF without graphic block", ToByteArray(noGraphicBlock)},
        {"a GIF whose frames do not decode", ToByteArray(undecodable)},
        {"a GIF header alone", QByteArray("GIF89a")},
        {"a GIF too wide",
         [] {
             QByteArray gif = ToByteArray(StillGif());
             gif[6] = char(0x01);
             gif[7] = char(0x10);  // 4097
             return gif;
         }()},
    };
    for (const auto& [name, data] : cases) {
        ASSERT_TRUE(m_animator->LoadGif(IDR_GIF_BUSY, "GIF"));
        m_animator->Start();
        EXPECT_FALSE(Load(*m_animator, data)) << name;
        EXPECT_EQ(m_animator->Canvas(), nullptr) << name;
        EXPECT_FALSE(m_animator->IsAnimating()) << name;
        EXPECT_FALSE(m_animator->IsMultiFrame()) << name;
        m_animator->Start();
        EXPECT_FALSE(m_animator->IsAnimating()) << name;
    }
    EXPECT_FALSE(m_animator->LoadGifData(nullptr, 10));
    EXPECT_FALSE(m_animator->LoadGif(146, "GIF"));
    EXPECT_FALSE(m_animator->LoadGif(IDR_GIF_BUSY, "PNG"));
    EXPECT_FALSE(m_animator->LoadGif(IDR_GIF_BUSY, "../GIF"));
    EXPECT_EQ(m_animator->Canvas(), nullptr);
    // Painting an empty control copies nothing and does not fail.
    m_animator->grab();
}

TEST_F(GifAnimatorTest, AccessibleAsAnAnimationOrAPictureWithAName) {
    m_animator->show();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(m_animator.get());
    ASSERT_NE(accessible, nullptr);
    ASSERT_TRUE(m_animator->LoadGif(IDR_GIF_BUSY, "GIF"));
    EXPECT_EQ(accessible->role(), QAccessible::Animation);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Busy"));
    EXPECT_FALSE(accessible->state().animated);
    m_animator->Start();
    EXPECT_TRUE(accessible->state().animated);
    EXPECT_EQ(accessible->text(QAccessible::Description), QStringLiteral("Animation of 20 frames"));
    auto* image = accessible->imageInterface();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->imageSize(), QSize(140, 16));
    EXPECT_EQ(image->imageDescription(), QStringLiteral("Busy"));

    ASSERT_TRUE(m_animator->LoadGif(IDR_GIF_READY, "GIF"));
    m_animator->Start();
    EXPECT_EQ(accessible->role(), QAccessible::Graphic);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Ready"));
    EXPECT_FALSE(accessible->state().animated);
    m_animator->setAccessibleName(QStringLiteral("Module status"));
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Module status"));

    ASSERT_FALSE(Load(*m_animator, QByteArray("nothing")));
    EXPECT_EQ(accessible->text(QAccessible::Description), QStringLiteral("No picture"));
    EXPECT_EQ(image->imageSize(), QSize());
}

namespace {

// A window with the busy indicator where the wireless window has it: a static text of the
// template at 9,9, 80 x 8 dialog units, bound to the control.
const platform::DialogTemplate& IndicatorTemplate() {
    static const platform::DialogTemplate t{
        901,
        "Indicator",
        120,
        40,
        "MS Sans Serif",
        8,
        platform::kDlgSysMenu,
        0,
        {{IDC_BUSY_INDICATOR, platform::ControlKind::Text, "Static", 9, 9, 80, 8}}};
    return t;
}

class IndicatorDialog : public platform::Dialog {
public:
    IndicatorDialog() : Dialog(IndicatorTemplate()) {}
    CGifAnimator m_busy;

protected:
    void DoDataExchange(platform::DataExchange& dx) override {
        DDX_Control(dx, IDC_BUSY_INDICATOR, m_busy);
    }
};

}  // namespace

TEST_F(GifAnimatorTest, InAWindowTheControlKeepsItsPlaceAndTakesThePicturesSize) {
    auto dialog = std::make_unique<IndicatorDialog>();
    ASSERT_TRUE(dialog->Create());
    dialog->show();
    EXPECT_EQ(dialog->GetDlgItem(IDC_BUSY_INDICATOR), &dialog->m_busy);
    const QPoint place = platform::Dialog::MapDialogRect(9, 9, 80, 8).topLeft();
    ASSERT_TRUE(dialog->m_busy.LoadGif(IDR_GIF_BUSY, "GIF"));
    dialog->m_busy.Start();
    EXPECT_EQ(dialog->m_busy.geometry(), QRect(place, QSize(140, 16)));
    std::shared_ptr<const GifCanvas> canvas = dialog->m_busy.Canvas();
    ASSERT_TRUE(WaitUntil([&] { return canvas->FramesShown() >= 2; }));
    // What the window shows where the control is, is the canvas (unless the worker drew the
    // next frame in between, which the count tells).
    const int before = canvas->FramesShown();
    const QImage shown = dialog->Client()->grab(dialog->m_busy.geometry()).toImage();
    int after = 0;
    const QImage drawn = canvas->Snapshot(&after);
    if (before == after) {
        EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), drawn);
    }
    std::weak_ptr<const GifCanvas> watch = canvas;
    canvas.reset();
    dialog->DestroyWindow();
    dialog.reset();
    EXPECT_TRUE(watch.expired());
}

// Frames whose pixels together pass the budget are left out: each frame below claims a large
// area with a few bytes of data, which the reader pads out.
TEST_F(GifAnimatorTest, FramesPastThePixelBudgetAreLeftOut) {
    const int width = 4096;
    const int height = 2048;  // four such frames make up the budget exactly
    ASSERT_EQ(qint64{width} * height * 4, CGifAnimator::kMaxFramePixels);
    GifWriter gif(width, height, kPalette);
    for (int i = 0; i < 6; ++i) {
        gif.AddGraphicControl(5, 1, -1);
        gif.AddImage(0, 0, width, height, {static_cast<std::uint8_t>(1 + i % 3)});
    }
    ASSERT_TRUE(Load(*m_animator, gif.Finish()));
    EXPECT_EQ(m_animator->FrameCount(), 4);
    EXPECT_TRUE(m_animator->IsMultiFrame());
    EXPECT_EQ(m_animator->size(), QSize(width, height));
}
