// The GIF block walker on generated GIFs, without a window: frames, their places, delays and
// disposals, the pieces cut out for the decoder, and data that is damaged or hostile.

#include <gtest/gtest.h>

#include <QImage>

#include "GifTestData.h"
#include "GifWriter.h"
#include "controls/GifBlockWalker.h"

using namespace gif_test;

namespace {

// These tests build GIF byte streams in memory, run GifBlockWalker over them and compare what it
// reports with the specs the streams were made from. The helpers here drain a walker into a list
// of pieces, count graphic blocks on a walker of their own, and hand a piece to Qt's GIF reader as
// an independent check of its pixels. Later tests alter single bytes, cut the stream or append
// blocks, then expect the frames before the damage to survive. Counting and extracting are
// separate walks over the same bytes, so many tests ask for both and expect them to agree.
std::vector<GifFramePiece> AllFrames(const std::vector<std::uint8_t>& data) {
    GifBlockWalker walker(data.data(), data.size());
    std::vector<GifFramePiece> frames;
    // The empty optional is the only end signal; a piece without an image still counts as a frame
    // and keeps the loop going.
    while (auto piece = walker.ExtractFrame()) {
        frames.push_back(std::move(*piece));
    }
    return frames;
}

// Uses a fresh walker, so the count cannot depend on how far an extraction has got.
int CountGraphicBlocks(const std::vector<std::uint8_t>& data) {
    GifBlockWalker walker(data.data(), data.size());
    return walker.CountGraphicBlocks();
}

// Naming the format keeps Qt from trying other readers. Bytes it cannot decode give a null image,
// which callers have to test for before reading pixels; this also happens when Qt's GIF plugin is
// not available at run time.
QImage Decode(const std::vector<std::uint8_t>& data) {
    return QImage::fromData(ToByteArray(data), "GIF");
}

}  // namespace

TEST(GifBlockWalker, ReadsTheLogicalScreen) {
    const std::vector<std::uint8_t> data = MixedAnimation();
    GifBlockWalker walker(data.data(), data.size());
    EXPECT_TRUE(walker.IsWalkable());
    EXPECT_EQ(walker.Width(), kScreenWidth);
    EXPECT_EQ(walker.Height(), kScreenHeight);
    // The size is in bytes, not entries: 4 colours of 3 bytes each make 12.
    EXPECT_EQ(walker.GlobalColorTableSize(), 12);
    EXPECT_EQ(walker.CountGraphicBlocks(), 3);
    EXPECT_EQ(walker.FirstComment(), "test animation");
}

TEST(GifBlockWalker, FramesCarryPlaceSizeDelayAndDisposal) {
    const std::vector<GifFramePiece> frames = AllFrames(MixedAnimation());
    // Has to be fatal, because the loop uses the same index for both lists.
    ASSERT_EQ(frames.size(), kMixedFrames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const FrameSpec& expected = kMixedFrames[i];
        SCOPED_TRACE(i);
        EXPECT_TRUE(frames[i].bHasImage);
        EXPECT_EQ(frames[i].left, expected.left);
        EXPECT_EQ(frames[i].top, expected.top);
        EXPECT_EQ(frames[i].width, expected.width);
        EXPECT_EQ(frames[i].height, expected.height);
        // A negative delay in the spec marks a frame written without a control block. The walker
        // reports such a frame with that same negative delay, which keeps it apart from a real
        // delay of 0.
        EXPECT_EQ(frames[i].delay, expected.delay);
        // Without a control block the disposal is 0.
        EXPECT_EQ(frames[i].disposal, expected.delay < 0 ? 0 : expected.disposal);
    }
}

TEST(GifBlockWalker, EachPieceIsAOneFrameGifOfTheFramesOwnPixels) {
    const std::vector<std::uint8_t> data = MixedAnimation();
    const std::vector<GifFramePiece> frames = AllFrames(data);
    ASSERT_EQ(frames.size(), 3u);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        const GifFramePiece& piece = frames[i];
        // Header and global colour table as in the data, the trailer at the end.
        ASSERT_GT(piece.data.size(), 26u);
        // Bytes 6 to 9 are left out of the comparison because they hold the screen size, which the
        // piece replaces with the frame's own size. The second range covers the 3 remaining screen
        // descriptor bytes and the 12 bytes of colour table, 10 up to 25.
        EXPECT_TRUE(std::equal(data.begin(), data.begin() + 6, piece.data.begin()));
        EXPECT_TRUE(std::equal(data.begin() + 10, data.begin() + 25, piece.data.begin() + 10));
        EXPECT_EQ(piece.data.back(), 0x3B);
        GifBlockWalker pieceWalker(piece.data.data(), piece.data.size());
        EXPECT_EQ(pieceWalker.CountGraphicBlocks(), 1);
        EXPECT_EQ(pieceWalker.Width(), piece.width);
        EXPECT_EQ(pieceWalker.Height(), piece.height);

        const QImage image = Decode(piece.data);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(piece.width, piece.height));
        // The palette entry is combined with full alpha, since pixel() returns opaque colours as
        // 0xFFrrggbb. Opposite corners are compared, so a picture that stops early or is placed at
        // an offset shows up.
        const QRgb expected = 0xFF000000 | kPalette[kMixedFrames[i].colour];
        EXPECT_EQ(image.pixel(0, 0), expected);
        EXPECT_EQ(image.pixel(piece.width - 1, piece.height - 1), expected);
    }
}

TEST(GifBlockWalker, AFrameFollowedOnlyByACommentEndsTheList) {
    // A complete comment extension: introducer, label, one sub-block of 3 bytes and the zero that
    // ends the sub-blocks.
    const std::vector<std::uint8_t> comment = {0x21, 0xFE, 3, 'e', 'n', 'd', 0};
    const std::vector<std::uint8_t> data = WithTail(MixedAnimation(), comment);
    EXPECT_EQ(CountGraphicBlocks(data), 3);
    GifBlockWalker walker(data.data(), data.size());
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(walker.ExtractFrame().has_value()) << i;
    }
    EXPECT_FALSE(walker.ExtractFrame().has_value());
    // Asking again after the end has to stay at the end and not start over.
    EXPECT_FALSE(walker.ExtractFrame().has_value());
}

TEST(GifBlockWalker, APlainTextExtensionIsAGraphicBlockWithoutImage) {
    const std::vector<std::uint8_t> data = PlainTextAnimation();
    EXPECT_EQ(CountGraphicBlocks(data), 2);
    const std::vector<GifFramePiece> frames = AllFrames(data);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_TRUE(frames[0].bHasImage);
    EXPECT_EQ(frames[0].delay, 10);
    EXPECT_FALSE(frames[1].bHasImage);
    EXPECT_EQ(frames[1].delay, 20);
    EXPECT_EQ(frames[1].disposal, 1);
    EXPECT_EQ(frames[1].width, 0);
    const std::vector<std::uint8_t> text = PlainTextBlock("hello");
    // The sum is 13 bytes of header and screen descriptor, 12 of colour table, 8 of control block,
    // the text block itself and 1 trailer byte. A piece without an image therefore still carries
    // its control block.
    EXPECT_EQ(frames[1].data.size(), 13u + 12u + 8u + text.size() + 1u);
}

TEST(GifBlockWalker, ExtensionsBetweenControlBlockAndImageStayInThePiece) {
    GifWriter gif(kScreenWidth, kScreenHeight, kPalette);
    gif.AddGraphicControl(7, 2, 0);
    gif.AddComment("between");
    gif.AddImage(1, 2, 3, 4, std::vector<std::uint8_t>(12, 1));
    gif.AddImage(0, 0, 2, 2, std::vector<std::uint8_t>(4, 2));
    const std::vector<GifFramePiece> frames = AllFrames(gif.Finish());
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].delay, 7);
    EXPECT_EQ(frames[0].disposal, 2);
    EXPECT_EQ(frames[0].left, 1);
    EXPECT_EQ(frames[0].top, 2);
    // A control block applies only to the next graphic block, so the second image must not inherit
    // the 7 and the 2 of the first.
    EXPECT_EQ(frames[1].delay, -1);
    EXPECT_FALSE(Decode(frames[0].data).isNull());
}

TEST(GifBlockWalker, LocalColourTableIsSteppedOver) {
    // An image descriptor with a local table of 2 entries in front of its data.
    std::vector<std::uint8_t> image = {0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0x80, 0, 0, 0, 9, 9, 9};
    // Both pixels use index 1, the second local entry (9, 9, 9). The flag byte 0x80 announces a
    // local table of 2 entries, so 6 bytes lie between the descriptor and this data and have to be
    // skipped to find it.
    const std::vector<std::uint8_t> lzw = GifWriter::EncodeImageData({1, 1}, 2);
    image.insert(image.end(), lzw.begin(), lzw.end());
    std::vector<std::uint8_t> data = MixedAnimation();
    data = WithTail(data, image);
    EXPECT_EQ(CountGraphicBlocks(data), 4);
    const std::vector<GifFramePiece> frames = AllFrames(data);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[3].width, 2);
    // The global palette would give another colour here, so the piece must have kept the local
    // table.
    EXPECT_EQ(Decode(frames[3].data).pixel(1, 0), 0xFF090909u);
}

TEST(GifBlockWalker, RefusesMissingOrOversizedScreens) {
    struct Case {
        int width, height;
        bool walkable;
    };
    // Each side may be 1 to 4096, and one bad side is enough to refuse the screen.
    const Case cases[] = {{1, 1, true},         {4096, 4096, true}, {0, 16, false},
                          {140, 0, false},      {4097, 16, false},  {16, 4097, false},
                          {65535, 65535, false}};
    for (const Case& c : cases) {
        std::vector<std::uint8_t> data = StillGif();
        // Sizes are stored low byte first: 4097 becomes 0x01, 0x10. The rest of the stream stays
        // valid, so the screen size alone decides the result.
        data[6] = c.width & 0xFF;
        data[7] = c.width >> 8;
        data[8] = c.height & 0xFF;
        data[9] = c.height >> 8;
        GifBlockWalker walker(data.data(), data.size());
        EXPECT_EQ(walker.IsWalkable(), c.walkable) << c.width << "x" << c.height;
        EXPECT_EQ(walker.CountGraphicBlocks(), c.walkable ? 1 : 0);
        EXPECT_EQ(walker.ExtractFrame().has_value(), c.walkable);
    }
}

TEST(GifBlockWalker, SignatureIsGif87aOrGif89a) {
    struct Case {
        const char* header;
        bool gif;
    };
    const Case cases[] = {{"GIF89a", true},  {"GIF87a", true}, {"GIF88a", false},
                          {"gif89a", false}, {"GIF89", false}, {"\x89PNG\r\n", false}};
    for (const Case& c : cases) {
        std::vector<std::uint8_t> data = StillGif();
        const std::string_view header(c.header);
        std::copy(header.begin(), header.end(), data.begin());
        // For the five-character header the data is cut as well. Otherwise the old sixth byte, the
        // "a" both signatures end in, would complete it again.
        if (header.size() < 6) {
            data.resize(header.size());
        }
        EXPECT_EQ(GifBlockWalker::HasGifSignature(data.data(), data.size()), c.gif) << c.header;
        GifBlockWalker walker(data.data(), data.size());
        EXPECT_EQ(walker.IsWalkable(), c.gif) << c.header;
    }
    // The null pointer has to be rejected before the claimed 100 bytes are looked at.
    EXPECT_FALSE(GifBlockWalker::HasGifSignature(nullptr, 100));
}

TEST(GifBlockWalker, UnrecognisedBlockStopsTheWalk) {
    const std::vector<std::vector<std::uint8_t>> strangers = {
        {0x21, 0x02, 1, 0, 0},  // an extension label nobody knows
        {0x00},                 // a stray byte
        {0x21},                 // an extension cut after its introducer
    };
    // The still picture's control block and image, which would be a fourth frame.
    const std::vector<std::uint8_t> still = StillGif();
    // Skips 13 bytes of header and screen descriptor plus 12 of colour table, and drops the
    // trailer, leaving blocks that can be appended to another stream.
    const std::vector<std::uint8_t> fourth(still.begin() + 25, still.end() - 1);
    for (const auto& stranger : strangers) {
        std::vector<std::uint8_t> data = WithTail(MixedAnimation(), stranger);
        data = WithTail(data, fourth);
        // The first stranger has well-formed sub-blocks and could be stepped over, yet the walk
        // must end there too. A count of 4 would mean it went on to the appended frame.
        EXPECT_EQ(CountGraphicBlocks(data), 3);
        EXPECT_EQ(AllFrames(data).size(), 3u);
    }
}

// Every cut of the data: no read past the end (AddressSanitizer builds check that), the frames
// found are the whole data's first ones, and a longer cut never finds fewer.
TEST(GifBlockWalker, TruncatedDataYieldsTheFramesBeforeTheCut) {
    const std::vector<std::uint8_t> whole = MixedAnimation();
    const std::vector<GifFramePiece> allFrames = AllFrames(whole);
    std::size_t previousCount = 0;
    // The range includes 0, where there is nothing to read at all, and the full size, which the
    // check after the loop relies on.
    for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
        // A copy of exactly cut bytes, so that a read past the end is a heap overflow.
        const std::vector<std::uint8_t> data(whole.begin(), whole.begin() + cut);
        const std::vector<GifFramePiece> frames = AllFrames(data);
        const int count = CountGraphicBlocks(data);
        EXPECT_LE(frames.size(), allFrames.size()) << cut;
        EXPECT_EQ(static_cast<int>(frames.size()), count) << cut;
        EXPECT_GE(frames.size(), previousCount) << cut;
        previousCount = frames.size();
        for (std::size_t i = 0; i < frames.size(); ++i) {
            // Whole pieces are compared, so a frame whose data is only partly there must not be
            // handed out in shortened form.
            EXPECT_EQ(frames[i].data, allFrames[i].data) << cut << " frame " << i;
        }
    }
    EXPECT_EQ(previousCount, allFrames.size());
}

TEST(GifBlockWalker, SubBlockLengthsRunningPastTheEndStopTheWalk) {
    std::vector<std::uint8_t> data = MixedAnimation();
    // The last frame's first data sub-block claims more than is left. Its blocks are the piece
    // without the piece's header, colour table and trailer; the data ends with them and a trailer.
    const std::vector<GifFramePiece> frames = AllFrames(data);
    // The piece has 26 bytes of its own around the blocks: 13 header and screen descriptor, 12
    // colour table, 1 trailer. Subtracting the rest and the data's trailer from the end gives the
    // start of the last frame's blocks.
    const std::size_t lastFrameStart = data.size() - 1 - (frames[2].data.size() - 26);
    // Steps over the 8-byte control block, the 10-byte image descriptor and the code size byte to
    // the length of the first sub-block. This holds only while that frame has a control block and
    // no local table.
    const std::size_t lastDataBlock = lastFrameStart + 8 + 10 + 1;
    ASSERT_LT(lastDataBlock, data.size());
    data[lastDataBlock] = 0xFF;
    EXPECT_EQ(CountGraphicBlocks(data), 2);
    EXPECT_EQ(AllFrames(data).size(), 2u);
}

TEST(GifBlockWalker, CommentTextDropsControlCharactersAndIsBounded) {
    // The comment spans two sub-blocks, of 6 and 200 bytes. The line feed, 0x01 and 0xE9 are
    // dropped, which leaves "abc" and 200 times "x", 203 characters, so the text still has to be
    // cut to the limit.
    std::vector<std::uint8_t> comment = {0x21, 0xFE, 6, 'a', '\n', 'b', 0x01, 0xE9, 'c', 200};
    comment.insert(comment.end(), 200, 'x');
    comment.push_back(0);
    const std::vector<std::uint8_t> data = WithTail(StillGif(), comment);
    GifBlockWalker walker(data.data(), data.size());
    const std::string text = walker.FirstComment();
    EXPECT_EQ(text.substr(0, 3), "abc");
    EXPECT_EQ(text.size(), GifBlockWalker::kMaxCommentLength);
    EXPECT_EQ(CountGraphicBlocks(data), 1);
}
