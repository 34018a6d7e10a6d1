// The busy and ready pictures as compiled in: what the picture generator draws, read back by Qt's
// GIF reader and by ImageMagick's identify, and walked by the control's own walker.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "BusyPictures.h"
#include "GifTestData.h"
#include "GifWriter.h"
#include "controls/GifBlockWalker.h"
#include "res/Resources.h"
#include "res/resource.h"

using gif_test::ToByteArray;

namespace {

struct PictureCase {
    int id;
    std::vector<std::uint8_t> (*make)();
    int frames;
};

const PictureCase kPictures[] = {
    {IDR_GIF_BUSY, pictures::MakeBusyGif, 20},
    {IDR_GIF_READY, pictures::MakeReadyGif, 1},
};

// Returns one line per frame. A failed write, a timeout or a non-zero exit gives an empty list,
// which the callers' size checks turn into a test failure.
QStringList Identify(const QByteArray& gif) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.gif"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(gif) != gif.size()) {
        return {};
    }
    // QFile buffers what it writes, so the file is closed before another process reads it.
    file.close();
    QProcess identify;
    // Per frame: its size, its place on the page, delay, disposal, the page size.
    identify.start(
        QStringLiteral("identify"),
        {QStringLiteral("-format"), QStringLiteral("%w %h %X %Y %T %D %W %H %A\\n"), path});
    if (!identify.waitForFinished(30000) || identify.exitCode() != 0) {
        return {};
    }
    // The format ends each frame with a newline; skipping empty parts drops the piece after the
    // last one, so 20 frames give 20 entries and not 21.
    return QString::fromLatin1(identify.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// identify names an alpha channel "True" or, in older versions, "Blend".
bool HasAlpha(const QString& word) {
    return word == QLatin1String("True") || word == QLatin1String("Blend");
}

}  // namespace

TEST(BusyPictures, CompiledInPicturesAreTheGeneratorsOutput) {
    for (const PictureCase& c : kPictures) {
        // Compares whole files byte for byte, so a change in encoding fails even when the pixels
        // stay the same.
        EXPECT_EQ(res::LoadResourceData(c.id, "GIF"), ToByteArray(c.make())) << c.id;
    }
}

TEST(BusyPictures, QtReadsEveryFrameWithTransparency) {
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE(c.id);
        QByteArray bytes = res::LoadResourceData(c.id, "GIF");
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "gif");
        EXPECT_EQ(reader.size(), QSize(140, 16));
        int frames = 0;
        // A null image means either the end or a decoding error; the frame count after the loop
        // tells them apart. Qt composes each patch onto the full screen, hence 140 x 16 for every
        // frame.
        for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read()) {
            ++frames;
            EXPECT_EQ(frame.size(), QSize(140, 16));
            EXPECT_TRUE(frame.hasAlphaChannel());
            // The rounded track leaves its corners transparent.
            EXPECT_EQ(qAlpha(frame.pixel(0, 0)), 0);
            EXPECT_EQ(qAlpha(frame.pixel(70, 8)), 255);
            if (c.frames > 1) {
                // Qt reports milliseconds, while the file counts hundredths of a second: 5 becomes
                // 50.
                EXPECT_EQ(reader.nextImageDelay(), 50);
            }
        }
        EXPECT_EQ(frames, c.frames);
        if (c.frames > 1) {
            EXPECT_EQ(reader.loopCount(), -1);  // for ever
        }
    }
}

TEST(BusyPictures, IdentifyReadsTheFramesThePlaceAndTheTiming) {
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("identify")).isEmpty())
        << "imagemagick is installed by scripts/install-deps.sh";
    const QStringList busy = Identify(res::LoadResourceData(IDR_GIF_BUSY, "GIF"));
    ASSERT_EQ(busy.size(), 20);
    // The trailing space closes the page height, so 160 would not pass for 16. The alpha word
    // after it varies and is checked on its own.
    EXPECT_TRUE(busy[0].startsWith(QStringLiteral("140 16 +0 +0 5 None 140 16 ")))
        << busy[0].toStdString();
    EXPECT_TRUE(HasAlpha(busy[0].section(' ', -1))) << busy[0].toStdString();
    for (int i = 1; i < busy.size(); ++i) {
        // Splitting gives nine words: f[0] and f[1] are the size, f[2] and f[3] the place, f[4]
        // the delay, f[5] the disposal, f[6] and f[7] the page and f[8] the alpha channel.
        const QStringList f = busy[i].split(' ');
        ASSERT_EQ(f.size(), 9) << busy[i].toStdString();
        EXPECT_TRUE(f[0] == "22" || f[0] == "23") << busy[i].toStdString();
        EXPECT_EQ(f[1], "10");
        EXPECT_EQ(f[4], "5");
        EXPECT_EQ(f[5], "None");  // disposal 1: leave the frame in place
        EXPECT_EQ(f[6] + " " + f[7], "140 16");
        EXPECT_TRUE(HasAlpha(f[8])) << busy[i].toStdString();
    }
    const QStringList ready = Identify(res::LoadResourceData(IDR_GIF_READY, "GIF"));
    ASSERT_EQ(ready.size(), 1);
    EXPECT_TRUE(ready[0].startsWith("140 16 +0 +0 ")) << ready[0].toStdString();
    EXPECT_TRUE(HasAlpha(ready[0].section(' ', -1))) << ready[0].toStdString();
}

TEST(BusyPictures, BusyFramesAreTheScreenThenPatchesAlongTheTrack) {
    const QByteArray data = res::LoadResourceData(IDR_GIF_BUSY, "GIF");
    GifBlockWalker walker(reinterpret_cast<const std::uint8_t*>(data.constData()), data.size());
    EXPECT_EQ(walker.GlobalColorTableSize(), 4 * 3);
    EXPECT_EQ(walker.CountGraphicBlocks(), 20);
    // Extraction has to begin at the first block again after the count.
    walker.Rewind();
    // Starts at -1 so that a first patch at left 0 still counts as further right. The full-screen
    // frame skips the update, so only patches are compared with each other.
    int previousLeft = -1;
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const auto frame = walker.ExtractFrame();
        ASSERT_TRUE(frame.has_value());
        EXPECT_EQ(frame->delay, 5);
        EXPECT_EQ(frame->disposal, 1);
        if (i == 0) {
            EXPECT_EQ(QRect(frame->left, frame->top, frame->width, frame->height),
                      QRect(0, 0, 140, 16));
            continue;
        }
        EXPECT_TRUE(frame->width == 22 || frame->width == 23);
        EXPECT_GT(frame->left, previousLeft);
        // The right edge stays on the screen: a patch 23 wide may start at 117 at most.
        EXPECT_LE(frame->left + frame->width, 140);
        previousLeft = frame->left;
    }
    // After the 20 frames, one more call must find nothing, which also rules out an uncounted
    // frame.
    EXPECT_FALSE(walker.ExtractFrame().has_value());
}

// The writer's image data for palettes of every size: Qt decodes exactly the indices written,
// across the clear codes that keep the code width from growing.
TEST(BusyPictures, WriterImageDataDecodesToTheIndicesWritten) {
    for (int colours : {2, 4, 16, 256}) {
        SCOPED_TRACE(colours);
        std::vector<std::uint32_t> palette;
        for (int i = 0; i < colours; ++i) {
            // Each index gets its own grey, 255 becoming 0xFFFFFF, so a decoded pixel identifies
            // the index it came from.
            palette.push_back(static_cast<std::uint32_t>(i * 0x010101));
        }
        std::vector<std::uint8_t> indices;
        for (int i = 0; i < 64 * 48; ++i) {
            // The i / 64 term shifts each row by one more step: with 256 colours, pixel 0 gets
            // index 0 and pixel 64, the start of the second row, gets (448 + 1) % 256 = 193.
            indices.push_back(static_cast<std::uint8_t>((i * 7 + i / 64) % colours));
        }
        GifWriter gif(64, 48, palette);
        gif.AddImage(0, 0, 64, 48, indices);
        const QImage image = QImage::fromData(ToByteArray(gif.Finish()), "GIF");
        ASSERT_EQ(image.size(), QSize(64, 48));
        for (int i = 0; i < 64 * 48; ++i) {
            // The mask removes the alpha byte, which the palette entries lack. Pixel 65 is column
            // 1 of row 1. The first mismatch ends the test instead of reporting thousands.
            ASSERT_EQ(image.pixel(i % 64, i / 64) & 0xFFFFFF, palette[indices[i]]) << i;
        }
    }
}
