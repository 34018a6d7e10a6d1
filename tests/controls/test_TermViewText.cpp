// What the pane makes of the bytes it is given: line breaks (also split across appends), control
// characters as themselves, UTF-8 across appends, replacement marks for bad bytes, nothing for
// 0x00, and a text length that counts each stored character once. Printable ASCII that the pane
// stores without decoding it must read exactly as the decoder alone makes it.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "TermViewSupport.h"
#include "controls/TermTextDecoder.h"

using namespace termview_test;

namespace {

using namespace std::string_literals;

struct TextCase {
    const char* name;
    std::vector<std::string> appends;
    std::u16string text;
    qsizetype lines;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

const TextCase kTextCases[] = {
    {"CrLf", {"a\r\nb"}, u"a\nb", 2},
    {"Cr", {"a\rb"}, u"a\nb", 2},
    {"Lf", {"a\nb"}, u"a\nb", 2},
    {"LfCrIsTwoBreaks", {"a\n\rb"}, u"a\n\nb", 3},
    {"CrCrIsTwoBreaks", {"a\r\rb"}, u"a\n\nb", 3},
    {"CrLfLfIsTwoBreaks", {"a\r\n\nb"}, u"a\n\nb", 3},
    {"CrLfSplitAcrossAppends", {"a\r", "\nb"}, u"a\nb", 2},
    {"CrLfByteByByte", {"a", "\r", "\n", "b"}, u"a\nb", 2},
    {"CrThenTextThenLf", {"a\r", "x\n"}, u"a\nx\n", 3},
    {"ZeroBetweenCrAndLf", {"a\r", "\0"s, "\nb"}, u"a\nb", 2},
    {"TrailingBreakStartsAnEmptyLine", {"abc\r\n"}, u"abc\n", 2},
    {"OnlyBreaks", {"\n", "\r", "\r\n"}, u"\n\n\n", 4},
    {"ControlCharactersAsThemselves",
     {"\x01\x09\x0b\x0c\x1b\x1f\x7f"},
     u"\x01\t\x0b\x0c\x1b\x1f\x7f",
     1},
    {"ControlPicturesStayPictures", {"\xe2\x90\x89"}, u"\u2409", 1},
    {"ControlBetweenCrAndLfEndsThePair", {"a\r\x1b\n"}, u"a\n\x1b\n", 3},
    {"ZeroAddsNothing", {"a\0b"s, "\0"s}, u"ab", 1},
    {"OnlyZeros", {"\0\0\0"s}, u"", 1},
    {"TwoByteUtf8", {"\xc3\xa9"}, u"\u00e9", 1},
    {"TwoByteUtf8Split", {"\xc3", "\xa9"}, u"\u00e9", 1},
    {"ThreeByteUtf8ByteByByte", {"\xe2", "\x82", "\xac"}, u"\u20ac", 1},
    {"HangulSyllable", {"\xed\x95\x9c", "\xea\xb8\x80"}, u"\ud55c\uae00", 1},
    {"FourByteUtf8SplitIsASurrogatePair", {"\xf0\x9f", "\x98\x80"}, u"\U0001F600", 1},
    {"LoneContinuationByte", {"\x80"}, u"\ufffd", 1},
    {"InvalidLeadBytes", {"\xff\xfe\xc0\xc1\xf5"}, u"\ufffd\ufffd\ufffd\ufffd\ufffd", 1},
    {"TruncatedSequenceThenAscii", {"\xe2\x82", "A"}, u"\ufffd\ufffdA", 1},
    {"TruncatedSequenceThenNewLead", {"\xe2", "\xc3\xa9"}, u"\ufffd\u00e9", 1},
    {"OverlongTwoByte", {"\xc0\xaf"}, u"\ufffd\ufffd", 1},
    {"OverlongThreeByte", {"\xe0\x80\xaf"}, u"\ufffd\ufffd\ufffd", 1},
    {"EncodedSurrogate", {"\xed\xa0\x80"}, u"\ufffd\ufffd\ufffd", 1},
    {"BeyondU10FFFF", {"\xf4\x90\x80\x80"}, u"\ufffd\ufffd\ufffd\ufffd", 1},
    {"HighestCodePoint", {"\xf4\x8f\xbf\xbf"}, u"\U0010FFFF", 1},
    {"Latin1ByteThenAscii", {"\xe9", "A"}, u"\ufffdA", 1},
    {"SequenceBrokenByCr", {"\xc3", "\r\n", "x"}, u"\ufffd\nx", 2},
    {"SequenceBrokenByZero", {"\xc3", "\0"s, "\xa9"}, u"\ufffd\ufffd", 1},
    {"HexNotation", {"4", "1", " ", "0", "D", " "}, u"41 0D ", 1},
};

class TermViewText : public QtAppFixture, public ::testing::WithParamInterface<TextCase> {};

class TermViewPane : public QtAppFixture {};

}  // namespace

TEST_P(TermViewText, StoresWhatTheBytesShow) {
    const TextCase& c = GetParam();
    CTermView pane;
    for (const std::string& bytes : c.appends) {
        pane.AppendText(bytes);
    }
    EXPECT_EQ(U16(pane.Text()), c.text);
    EXPECT_EQ(pane.TextLength(), static_cast<qsizetype>(c.text.size()));
    EXPECT_EQ(pane.LineCount(), c.lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, TermViewText, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TermViewPane, UnfinishedSequenceShowsNothingUntilItCompletes) {
    CTermView pane;
    pane.AppendText("A\xe2\x82");
    EXPECT_EQ(U16(pane.Text()), u"A");
    EXPECT_EQ(pane.TextLength(), 1);
    pane.AppendText("\xac");
    EXPECT_EQ(U16(pane.Text()), u"A\u20ac");
}

TEST_F(TermViewPane, LongAppendCrossesStorageBlocks) {
    // One append longer than the decoding slices and the storage blocks, with breaks and a
    // multi-byte character straddling the boundaries.
    std::string bytes;
    std::u16string expected;
    for (int i = 0; i < 5000; ++i) {
        bytes += "41 \xc3\xa9";
        expected += u"41 \u00e9";
        if (i % 700 == 699) {
            bytes += "\r\n";
            expected += u"\n";
        }
    }
    CTermView pane;
    pane.AppendText(bytes);
    EXPECT_EQ(U16(pane.Text()), expected);
    EXPECT_EQ(pane.LineCount(), 5000 / 700 + 1);
    EXPECT_EQ(U16(pane.TextRange(4090, 4100)), expected.substr(4090, 10));
}

TEST_F(TermViewPane, PrintableRunsStoredStraightReadAsTheDecoderAloneMakesThem) {
    // Streams of printable runs (short and long), line breaks, zeros, control characters and
    // UTF-8 - whole, broken off, or a bad byte - cut into appends at random places, so that
    // runs, pairs and sequences straddle the appends. The oracle is the decoder given the
    // whole stream in one call.
    static const char* const kPieces[] = {"\r\n",     "\r",           "\n",
                                          "\0",       "\x1b[0m",      "\x7f",
                                          "\xc3\xa9", "\xed\x95\x9c", "\xf0\x9f\x98\x80",
                                          "\xe2\x82", "\xc3",         "\xff",
                                          "\x80"};
    struct Case {
        const char* name;
        int longestRun;  // printable characters between two pieces, at most
        int longestAppend;
    };
    const Case cases[] = {{"HexLikeLongRuns", 3000, 5000},
                          {"TextLines", 80, 700},
                          {"MostlyPieces", 3, 40},
                          {"ByteByByte", 20, 1},
                          {"ShortRunsLongAppends", 15, 4096}};
    std::mt19937 random(17);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string stream;
        while (stream.size() < 60000) {
            const int run = static_cast<int>(random() % (c.longestRun + 1));
            for (int i = 0; i < run; ++i) {
                stream += static_cast<char>(0x20 + random() % 95);
            }
            const char* piece = kPieces[random() % std::size(kPieces)];
            stream.append(piece, std::max<size_t>(1, std::strlen(piece)));
        }
        CTermView pane;
        for (size_t at = 0; at < stream.size();) {
            const size_t count =
                std::min<size_t>(stream.size() - at, 1 + random() % c.longestAppend);
            pane.AppendText(std::string_view(stream).substr(at, count));
            at += count;
        }
        TermTextDecoder decoder;
        std::u16string expected(TermTextDecoder::OutputCapacity(stream.size()), u'\0');
        expected.resize(decoder.Decode(stream, expected.data()));
        ASSERT_EQ(U16(pane.Text()), expected);
        EXPECT_EQ(pane.TextLength(), static_cast<qsizetype>(expected.size()));
    }
}

TEST(TermViewDecoder, PrintablePrefixEndsAtTheFirstOtherByteAndWaitsForAPendingSequence) {
    struct Case {
        std::string bytes;
        size_t printable;
    };
    // Every byte value right after seven and after fifteen printable ones (inside and at the end
    // of a word of eight), and the edges of the printable range.
    std::vector<Case> cases = {{"", 0}, {" ~", 2}, {"~\x7f", 1}, {"\x1f ", 0}};
    for (int value = 0; value < 256; ++value) {
        const bool printable = value >= 0x20 && value < 0x7f;
        for (const size_t before : {size_t(7), size_t(15)}) {
            cases.push_back({std::string(before, 'A') + static_cast<char>(value) + "BCDEFGHIJ",
                             printable ? before + 10 : before});
        }
    }
    for (const Case& c : cases) {
        TermTextDecoder decoder;
        EXPECT_EQ(decoder.TakePrintablePrefix(c.bytes), c.printable)
            << testing::PrintToString(c.bytes);
    }
    // A pending sequence takes the next byte first, even a printable one (it breaks the sequence
    // off), and a carriage return before a printable run waits for its line feed no more.
    TermTextDecoder decoder;
    char16_t out[8];
    decoder.Decode("\xc3", out);
    EXPECT_EQ(decoder.TakePrintablePrefix("AB"), 0u);
    ASSERT_EQ(decoder.Decode("\r", out), 2u);
    EXPECT_EQ(decoder.TakePrintablePrefix("AB"), 2u);
    ASSERT_EQ(decoder.Decode("\n", out), 1u);
    EXPECT_EQ(out[0], u'\n');
}

TEST(TermViewDecoder, CarriedBytesFitTheAdvertisedOutput) {
    // Three bytes carried over, then one that breaks them off: four units from one byte.
    TermTextDecoder decoder;
    char16_t start[TermTextDecoder::OutputCapacity(3)];
    EXPECT_EQ(decoder.Decode("\xf0\x9f\x98", start), 0u);
    EXPECT_TRUE(decoder.HasPendingSequence());
    char16_t out[TermTextDecoder::OutputCapacity(1) + 1];
    out[TermTextDecoder::OutputCapacity(1)] = u'#';
    ASSERT_EQ(decoder.Decode("A", out), TermTextDecoder::OutputCapacity(1));
    EXPECT_EQ(std::u16string(out, 4), u"\ufffd\ufffd\ufffdA");
    EXPECT_EQ(out[TermTextDecoder::OutputCapacity(1)], u'#');
}

TEST(TermViewDecoder, ResetForgetsAPendingCarriageReturnAndSequence) {
    TermTextDecoder decoder;
    char16_t out[8];
    decoder.Decode("\r", out);
    decoder.Reset();
    ASSERT_EQ(decoder.Decode("\n", out), 1u);
    EXPECT_EQ(out[0], u'\n');
    decoder.Decode("\xc3", out);
    decoder.Reset();
    ASSERT_EQ(decoder.Decode("\xa9", out), 1u);
    EXPECT_EQ(out[0], 0xFFFD);
}
