// Find's matcher over the pane's store, without a window: what a pattern matches (text as shown,
// with and without case; byte pairs in a hex pane across the line-feed rule's breaks and time
// stamps), counts and positions against a plain search of the same text across many blocks,
// counting while text arrives, and the patterns that find nothing. The bar, the pane's view and
// the limit rule's emptying are test_TermViewFind's.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "QtAppFixture.h"
#include "controls/HexText.h"
#include "controls/TermTextFinder.h"
#include "controls/TermTextMetrics.h"
#include "controls/TermTextStore.h"

namespace {

using Problem = TermTextFinder::Problem;

// The store's text of what a pane is given: "\r\n" is one break.
std::u16string PaneText(std::string_view bytes) {
    std::u16string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Only a CR directly before an LF is dropped; the LF itself is added on the next round. A
        // lone CR stays, so "a\r\nb" becomes three units, and every expected position after a
        // break is one lower than in the bytes given.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            continue;
        }
        // The step through unsigned char keeps bytes above 0x7F in the Latin-1 range. Where char
        // is signed, 0xE9 would otherwise widen to 0xFFE9 instead of U+00E9.
        text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]));
    }
    return text;
}

class TermTextFinderTest : public QtAppFixture {
protected:
    void SetUp() override {
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(13);
        m_metrics.SetFont(font);
    }
    // Keeps m_text as a copy of what the store holds, so that tests can cut a match out by its
    // positions. A test that clears the store must clear m_text as well, or the two drift apart.
    void Append(const std::u16string& text) {
        m_store.Append(text.data(), static_cast<qsizetype>(text.size()));
        m_text += text;
    }
    // Calls Scan until it reports that nothing is left; the default budget does any text used here
    // in very few calls. A failed assertion in here leaves this helper only, and the calling test
    // runs on.
    void ScanAll(qsizetype budget = qsizetype(1) << 30) {
        for (int guard = 0; !m_finder.Scan(budget); ++guard) {
            // Ends the loop with a failure when Scan makes no progress, where the test would
            // otherwise hang.
            ASSERT_LT(guard, 1 << 24);
        }
        ASSERT_TRUE(m_finder.IsComplete());
    }
    // Every counted match from the start, by Next.
    std::vector<TermTextFinder::Match> AllByNext() const {
        std::vector<TermTextFinder::Match> matches;
        // Next takes a match that begins at the given position, so the search goes on one unit
        // after the last start and not at its end. That keeps overlapping matches: "aa" in "aaaa"
        // gives starts 0, 1 and 2.
        for (auto m = m_finder.Next(0); m.IsValid(); m = m_finder.Next(m.start + 1)) {
            matches.push_back(m);
        }
        return matches;
    }
    // The same list gathered from the end. Previous has to give a match that begins before the
    // given position, so passing the last start moves the loop on by one match, or it would never
    // end. Inserting at the front leaves the list in ascending order, ready to compare with
    // AllByNext.
    std::vector<TermTextFinder::Match> AllByPrevious() const {
        std::vector<TermTextFinder::Match> matches;
        for (auto m = m_finder.Previous(m_store.Length()); m.IsValid();
             m = m_finder.Previous(m.start)) {
            matches.insert(matches.begin(), m);
        }
        return matches;
    }

    // The order of these members matters: the store is built on the metrics and the finder on the
    // store, so each must be declared after the one it uses. Destruction then runs the other way
    // round.
    TermTextMetrics m_metrics;
    TermTextStore m_store{m_metrics};
    TermTextFinder m_finder{m_store};
    std::u16string m_text;
};

struct FindCase {
    const char* name;
    std::string text;  // as given to the pane
    const char16_t* pattern;
    bool matchCase;
    bool hexPane;
    Problem problem;
    // Start and end of each match, the end being one past the last unit. Positions count in the
    // text after PaneText, where a CR LF pair takes one place.
    std::vector<std::pair<qsizetype, qsizetype>> matches;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const FindCase& c, std::ostream* os) {
    *os << c.name;
}

// A match in a hex pane runs from the first digit of its first pair to the last digit of its last
// pair, with whatever stands between. "31 0D \r\n0A 32 " is stored with 0D at 3, a blank at 5, the
// break at 6 and 0A at 7, hence {3, 9}. With time stamps the second stamp fills 19 to 33, so 0D at
// 15 and 0A at 34 give {15, 36}.
const FindCase kFindCases[] = {
    {"WordAnyCase",
     "Error at 3, error at 9\r\nERROR",
     u"error",
     false,
     false,
     Problem::None,
     {{0, 5}, {12, 17}, {23, 28}}},
    {"WordMatchCase",
     "Error at 3, error at 9\r\nERROR",
     u"error",
     true,
     false,
     Problem::None,
     {{12, 17}}},
    {"UpperPatternAnyCase",
     "abc ABC aBc",
     u"ABC",
     false,
     false,
     Problem::None,
     {{0, 3}, {4, 7}, {8, 11}}},
    {"LatinOneFoldsInNarrowBlocks",
     "caf\xe9 CAF\xc9 cafe",
     u"CAF\u00c9",
     false,
     false,
     Problem::None,
     {{0, 4}, {5, 9}}},
    {"OverlappingMatchesEachCount",
     "aaaa",
     u"aa",
     true,
     false,
     Problem::None,
     {{0, 2}, {1, 3}, {2, 4}}},
    {"PatternLongerThanText", "abc", u"abcd", false, false, Problem::None, {}},
    {"EmptyPatternFindsNothing", "abc", u"", false, false, Problem::Empty, {}},
    {"TimeStampIsText",
     "[12:34:56.789] ok\r\n[12:34:57.001] ok",
     u"34:5",
     false,
     false,
     Problem::None,
     {{4, 8}, {22, 26}}},
    {"BlanksInTextMatter", "a b ab", u"a b", false, false, Problem::None, {{0, 3}}},
    {"HexLooksLikeTextInAsciiPane", "0D 0A 0D0A", u"0d0a", false, false, Problem::None, {{6, 10}}},
    {"HexPairsAcrossLineFeedBreak",
     "31 0D \r\n0A 32 ",
     u"0D 0A",
     false,
     true,
     Problem::None,
     {{3, 9}}},
    {"HexWithoutBlanksAnyCase", "31 0D \r\n0A 32 ", u"0d0a", false, true, Problem::None, {{3, 9}}},
    {"HexExtraBlanks", "31 0D \r\n0A 32 ", u"  0D   0a ", false, true, Problem::None, {{3, 9}}},
    {"HexAcrossTimeStamp",
     "[12:00:00.000] 0D \r\n[12:00:00.001] 0A ",
     u"0D0A",
     false,
     true,
     Problem::None,
     {{15, 36}}},
    {"HexPairNotInsideAnotherPair", "10 D0 A0 ", u"0D", false, true, Problem::None, {}},
    {"HexOneByteEveryPlace",
     "0A 0A \r\n0A ",
     u"0a",
     false,
     true,
     Problem::None,
     {{0, 2}, {3, 5}, {7, 9}}},
    {"HexHiddenByteMatchesNothing", "0D ** 0A ", u"0D 0A", false, true, Problem::None, {}},
    {"HexOddDigitsNotSearched", "0D 0A ", u"0D 0", false, true, Problem::OddDigits, {}},
    {"HexOddGroupNotSearched", "0D 0A ", u"D0A", false, true, Problem::OddDigits, {}},
    {"HexPaneTextPatternIsText",
     "[12:34:56.789] 41 ",
     u"12:34",
     false,
     true,
     Problem::None,
     {{1, 6}}},
    {"HexMatchCaseIsNoRuleForBytes", "AB CD ", u"abcd", true, true, Problem::None, {{0, 5}}},
};

class TermTextFinderCases : public TermTextFinderTest,
                            public ::testing::WithParamInterface<FindCase> {};

TEST_P(TermTextFinderCases, FindsWhatThePaneShows) {
    const FindCase& c = GetParam();
    Append(PaneText(c.text));
    m_finder.SetPattern(QString::fromUtf16(c.pattern), c.matchCase, c.hexPane);
    EXPECT_EQ(m_finder.GetProblem(), c.problem);
    // Patterns with a problem pass through here too: Scan must report them as finished at once,
    // and the expected list is then empty.
    ScanAll();
    std::vector<std::pair<qsizetype, qsizetype>> found;
    for (const auto& m : AllByNext()) {
        found.emplace_back(m.start, m.end);
    }
    EXPECT_EQ(found, c.matches);
    EXPECT_EQ(m_finder.Count(), static_cast<qsizetype>(c.matches.size()));
}

// The names become part of the test names, so each must be unique and made of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(Cases, TermTextFinderCases, ::testing::ValuesIn(kFindCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TermTextFinderTest, LatinOneAndWideLettersFoldAsText) {
    Append(u"\u00e9t\u00e9 \u00c9T\u00c9 \ud55c\uae00 STRASSE \u0394\u03b4");
    m_finder.SetPattern(QStringLiteral("\u00c9t\u00e9"), false, false);
    ScanAll();
    EXPECT_EQ(m_finder.Count(), 2);
    // Case now counts, and neither word is spelled like the pattern: the text has all small or all
    // capital letters, the pattern a capital first letter only. Each SetPattern also starts the
    // count over on text that is already stored.
    m_finder.SetPattern(QStringLiteral("\u00c9t\u00e9"), true, false);
    ScanAll();
    EXPECT_EQ(m_finder.Count(), 0);
    m_finder.SetPattern(QStringLiteral("\u03b4"), false, false);
    ScanAll();
    EXPECT_EQ(m_finder.Count(), 2);
    m_finder.SetPattern(QStringLiteral("\ud55c\uae00"), false, false);
    ScanAll();
    ASSERT_EQ(m_finder.Count(), 1);
    // Two words of three letters and a blank after each come first, so the Hangul word begins at
    // 8.
    EXPECT_EQ(m_finder.Next(0).start, 8);
}

// Counts, positions, indexes and next/previous agree with a plain overlapping search of the same
// text, over blocks narrow and wide, scanned in slices that end anywhere.
TEST_F(TermTextFinderTest, AgreesWithPlainSearchAcrossBlocks) {
    // A fixed seed gives the same text on each run, so a failure can be repeated.
    std::mt19937 random(7);
    const char16_t alphabet[] = {u'a', u'b', u'A', u'\n', u'x'};
    std::u16string text;
    // Six full blocks and a partly filled one, so that the end of the text does not fall on a
    // block's end.
    const int length = static_cast<int>(TermTextStore::kBlockChars) * 6 + 123;
    for (int i = 0; i < length; ++i) {
        text += alphabet[random() % 5];
    }
    // One block wide (a character beyond one byte), the rest narrow.
    text[TermTextStore::kBlockChars * 2 + 5] = u'\u00e9' + 0x100;
    Append(text);
    for (const std::u16string pattern : {u"ab", u"aba", u"b\na", u"aaaa", u"x"}) {
        for (const bool matchCase : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "pattern " << QString::fromStdU16String(pattern).toStdString()
                         << " case " << matchCase);
            std::vector<qsizetype> expected;
            const auto fold = [&](char16_t c) { return matchCase ? c : QChar::toCaseFolded(c); };
            // Adding the pattern's size on the left avoids subtracting unsigned sizes, which would
            // wrap round for a pattern longer than the text.
            for (std::size_t p = 0; p + pattern.size() <= text.size(); ++p) {
                bool same = true;
                for (std::size_t k = 0; k < pattern.size() && same; ++k) {
                    same = fold(text[p + k]) == fold(pattern[k]);
                }
                if (same) {
                    expected.push_back(static_cast<qsizetype>(p));
                }
            }
            // Without a match the comparisons below would hold for a finder that finds nothing.
            ASSERT_GT(expected.size(), 0u);
            m_finder.SetPattern(QString::fromStdU16String(pattern), matchCase, false);
            ScanAll(977);  // slices that end anywhere, also inside a match
            ASSERT_EQ(m_finder.Count(), static_cast<qsizetype>(expected.size()));
            const auto byNext = AllByNext();
            const auto byPrevious = AllByPrevious();
            ASSERT_EQ(byNext.size(), expected.size());
            ASSERT_EQ(byPrevious.size(), expected.size());
            // Checks at most about fifty matches spread over the list, as each one costs several
            // lookups. With 1000 matches the step is 21, which makes 48 checks.
            for (std::size_t i = 0; i < expected.size(); i += 1 + expected.size() / 50) {
                EXPECT_EQ(byNext[i].start, expected[i]);
                EXPECT_EQ(byPrevious[i].start, expected[i]);
                EXPECT_EQ(byNext[i].end, expected[i] + static_cast<qsizetype>(pattern.size()));
                EXPECT_EQ(m_finder.IndexOf(expected[i]), static_cast<qsizetype>(i));
                EXPECT_EQ(m_finder.MatchAt(expected[i]), byNext[i]);
            }
            // Matches that straddle a block's end are there.
            const qsizetype edge = TermTextStore::kBlockChars * 3;
            const bool straddles = std::any_of(expected.begin(), expected.end(), [&](qsizetype p) {
                return p < edge && p + static_cast<qsizetype>(pattern.size()) > edge;
            });
            // The first start from which a match of this size reaches past the edge. For "aba"
            // that is edge - 2: the match covers two units before the edge and one after it. A
            // one-unit pattern starts the search at the edge itself and can never straddle.
            const auto around = m_finder.Next(edge - static_cast<qsizetype>(pattern.size()) + 1);
            // Compares both ways: a straddling match must be found where the plain search has one,
            // and none may turn up where it has not.
            EXPECT_EQ(straddles, around.IsValid() && around.start < edge);
        }
    }
}

// Random patterns, mostly taken from the text, over letters that fold (in narrow blocks and in a
// wide one), against a plain search: whichever pair of the pattern counting looks for first.
TEST_F(TermTextFinderTest, RandomPatternsAgreeWithPlainSearch) {
    std::mt19937 random(35);
    const char16_t alphabet[] = {u'a', u'B', u'b', u'\u00e9', u'\u00c9', u' ', u'0', u'q', u'\n'};
    std::u16string text;
    const qsizetype length = TermTextStore::kBlockChars * 5 + 77;
    for (qsizetype i = 0; i < length; ++i) {
        text += alphabet[random() % std::size(alphabet)];
    }
    text[TermTextStore::kBlockChars * 3 + 9] = u'\u0394';  // that block is wide
    Append(text);
    // The pattern's origin changes with a period of three and the case rule with a period of two,
    // so every six rounds go through all combinations.
    for (int round = 0; round < 60; ++round) {
        const std::size_t size = 1 + random() % 6;
        std::u16string pattern;
        if (round % 3 == 0) {
            for (std::size_t k = 0; k < size; ++k) {
                pattern += alphabet[random() % std::size(alphabet)];
            }
        } else {
            // Taken from the text, so at least one match is certain. The start stays below
            // text.size() - size, which means substr always returns the full length.
            pattern = text.substr(random() % (text.size() - size), size);
        }
        const bool matchCase = round % 2 == 0;
        const auto fold = [&](char16_t c) { return matchCase ? c : QChar::toCaseFolded(c); };
        std::vector<qsizetype> expected;
        for (std::size_t p = 0; p + pattern.size() <= text.size(); ++p) {
            bool same = true;
            for (std::size_t k = 0; k < pattern.size() && same; ++k) {
                same = fold(text[p + k]) == fold(pattern[k]);
            }
            if (same) {
                expected.push_back(static_cast<qsizetype>(p));
            }
        }
        m_finder.SetPattern(QString::fromStdU16String(pattern), matchCase, false);
        // A budget from 1 to 5000 units, new in each round, moves the places where a slice stops.
        ScanAll(1 + random() % 5000);
        std::vector<qsizetype> found;
        for (const auto& m : AllByNext()) {
            found.push_back(m.start);
        }
        ASSERT_EQ(found, expected)
            << "round " << round << " pattern " << QString::fromStdU16String(pattern).toStdString();
        ASSERT_EQ(m_finder.Count(), static_cast<qsizetype>(expected.size()));
    }
}

// Counting looks for the rarest pair of neighbouring units first: a match whose pair lies in
// the next block, or whose pair is cut by a block's end, is counted where it begins.
TEST_F(TermTextFinderTest, MatchesAroundBlockEdgesWhereverTheirRarestPairLies) {
    constexpr qsizetype kBlock = TermTextStore::kBlockChars;
    struct Edge {
        qsizetype start;  // of the match, relative to the first block's end
        const char16_t* pattern;
    };
    // For "aazq", -4 puts the whole match in the first block, -3 cuts between z and q, and -2
    // leaves "aa" in the first block and "zq" in the second. The shorter patterns cover a cut
    // pair, a single last unit, and a match that begins the second block.
    for (const Edge& edge : {Edge{-4, u"aazq"}, Edge{-3, u"aazq"}, Edge{-2, u"aazq"},
                             Edge{-1, u"zq"}, Edge{-1, u"z"}, Edge{0, u"zqa"}}) {
        SCOPED_TRACE(testing::Message() << "start " << edge.start);
        // Reset is not called here; the test relies on the SetPattern below to begin the count
        // anew on the replaced text.
        m_store.Clear();
        m_text.clear();
        std::u16string text(static_cast<std::size_t>(3 * kBlock), u'a');
        const std::u16string pattern(edge.pattern);
        const qsizetype start = kBlock + edge.start;
        // Replaces as many units as it puts in, so the text stays exactly three blocks long. The
        // rest is all "a", and z occurs once, so there can be only one match.
        text.replace(static_cast<std::size_t>(start), pattern.size(), pattern);
        Append(text);
        for (const bool matchCase : {false, true}) {
            m_finder.SetPattern(QString::fromStdU16String(pattern).toUpper(), false, false);
            // The capital pattern set just above is replaced before anything is scanned, so in
            // this round only the exact spelling is counted.
            if (matchCase) {
                m_finder.SetPattern(QString::fromStdU16String(pattern), true, false);
            }
            ScanAll(kBlock);
            const auto found = AllByNext();
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found[0].start, start);
            EXPECT_EQ(m_finder.IndexOf(start), 0);
            EXPECT_EQ(m_finder.Previous(3 * kBlock), found[0]);
        }
    }
}

// Bytes in a hex pane: the finder finds exactly where the bytes hold the pattern, whatever breaks
// the line-feed rule put between them.
TEST_F(TermTextFinderTest, HexBytesAgreeWithTheBytesAcrossLineFeedBreaks) {
    std::mt19937 random(11);
    // These values also produce false hits for a search that ignores pair borders: A0 followed by
    // A0 shows "0A" across the two pairs, though no byte 0A is there.
    const uint8_t values[] = {0x0D, 0x0A, 0x41, 0x00, 0xA0};
    std::vector<uint8_t> bytes(40000);
    for (uint8_t& b : bytes) {
        b = values[random() % 5];
    }
    std::string shown;
    hextext::FormatPaneBytes(hextext::kHex, bytes.data(), static_cast<int>(bytes.size()), 0x0A,
                             shown);
    Append(PaneText(shown));
    // The text has to cover more than twenty blocks, so that many pairs and matches fall on block
    // edges.
    ASSERT_GT(m_store.Length(), 2 * TermTextStore::kBlockChars * 10);
    const std::vector<std::vector<uint8_t>> patterns = {
        {0x0D, 0x0A}, {0x0A, 0x0A, 0x41}, {0x00}, {0xA0, 0x0D, 0x0A, 0x0D}};
    for (const auto& pattern : patterns) {
        std::size_t expected = 0;
        for (std::size_t p = 0; p + pattern.size() <= bytes.size(); ++p) {
            // Adds one for each place where the bytes agree, overlapping places included, as the
            // finder counts them.
            expected += std::equal(pattern.begin(), pattern.end(), bytes.begin() + p);
        }
        const QString field = hextext::BytesToHexPairs(QByteArray(
            reinterpret_cast<const char*>(pattern.data()), static_cast<qsizetype>(pattern.size())));
        m_finder.SetPattern(field.toLower(), false, true);
        // Makes sure the field was taken as bytes. Searched as text, its digits without blanks
        // would not match the spaced pairs of the pane.
        ASSERT_TRUE(m_finder.IsBytes());
        ScanAll(1000);
        EXPECT_EQ(m_finder.Count(), static_cast<qsizetype>(expected)) << field.toStdString();
        for (const auto& m : AllByNext()) {
            // The match may hold blanks and line-feed breaks between its pairs. With those
            // removed, "0D \n0A" must read 0D0A, the field as it was before toLower.
            QString found = QString::fromStdU16String(m_text.substr(m.start, m.end - m.start));
            found.remove(u' ').remove(u'\n');
            ASSERT_EQ(found, field);
        }
    }
}

// Text that arrives while counting: a match is counted once all of it is there, and once only.
TEST_F(TermTextFinderTest, CountGrowsWithArrivingText) {
    m_finder.SetPattern(QStringLiteral("error"), false, false);
    ScanAll();
    EXPECT_EQ(m_finder.Count(), 0);
    // "err" and "or" complete the first match over two pieces, and "ERR", "O" and "R" the second
    // over three with an empty piece before them. The fifth piece also brings a whole match, so
    // the count goes from 1 to 3.
    const std::u16string pieces[] = {u"ok ok err", u"or\nERR", u"", u"O", u"R error", u"!"};
    const int counts[] = {0, 1, 1, 1, 3, 3};
    for (std::size_t i = 0; i < std::size(pieces); ++i) {
        Append(pieces[i]);
        // A budget of 3 is shorter than the five-letter pattern, so counting must also work when
        // no slice is as long as a match.
        ScanAll(3);
        EXPECT_EQ(m_finder.Count(), counts[i]) << "after piece " << i;
    }
    EXPECT_EQ(m_finder.IndexOf(m_finder.Previous(m_store.Length()).start), 2);
}

TEST_F(TermTextFinderTest, HexCountGrowsAsPairsArrive) {
    m_finder.SetPattern(QStringLiteral("0D 0A"), false, true);
    // The byte 0A arrives as two separate digits. The count must stay at 0 while only its "0" is
    // there, and rise to 1 once the "A" follows.
    const std::string pieces[] = {"31 0D ", "\r\n", "0", "A ", "0D \r\n0A "};
    const int counts[] = {0, 0, 0, 1, 2};
    for (std::size_t i = 0; i < std::size(pieces); ++i) {
        // PaneText sees one piece at a time, so a CR LF pair must not be split between two pieces,
        // or the CR would stay in the text.
        Append(PaneText(pieces[i]));
        ScanAll();
        EXPECT_EQ(m_finder.Count(), counts[i]) << "after piece " << i;
    }
}

TEST_F(TermTextFinderTest, PatternLongerThanTheStoreIsFoundOnceTheTextHoldsIt) {
    Append(u"abc");
    m_finder.SetPattern(QStringLiteral("abcdefgh"), false, false);
    // The scan is complete although the text is still too short. It must not pass position 0 as
    // done, because the match that "defgh" completes later begins there.
    ScanAll();
    EXPECT_EQ(m_finder.Count(), 0);
    EXPECT_FALSE(m_finder.Next(0).IsValid());
    // 100 lies far beyond the three units stored; a position past the end must give no match.
    EXPECT_FALSE(m_finder.Previous(100).IsValid());
    Append(u"defgh");
    ScanAll();
    EXPECT_EQ(m_finder.Count(), 1);
    EXPECT_EQ(m_finder.Next(0), (TermTextFinder::Match{0, 8}));
}

TEST_F(TermTextFinderTest, ResetForgetsWhatTheEmptiedStoreHeld) {
    Append(u"error error");
    m_finder.SetPattern(QStringLiteral("error"), false, false);
    ScanAll();
    ASSERT_EQ(m_finder.Count(), 2);
    m_store.Clear();
    m_text.clear();
    // Emptying the store does not by itself restart the count, so Reset has to follow Clear before
    // new text is counted. The pattern survives it: none is set again below.
    m_finder.Reset();
    Append(u"rror error");  // longer than the counted part was: nothing is taken for counted
    ScanAll();
    EXPECT_EQ(m_finder.Count(), 1);
    EXPECT_EQ(m_finder.Next(0).start, 5);
}

TEST_F(TermTextFinderTest, PatternsThatFindNothingAreNotSearched) {
    Append(u"0D 0A ");
    for (const auto& [field, hex, problem] :
         {std::tuple{u"", false, Problem::Empty}, std::tuple{u"", true, Problem::Empty},
          std::tuple{u"0", true, Problem::OddDigits}, std::tuple{u"0D A", true, Problem::OddDigits},
          std::tuple{u"0D 0A0", true, Problem::OddDigits}}) {
        m_finder.SetPattern(QString::fromUtf16(field), false, hex);
        EXPECT_EQ(m_finder.GetProblem(), problem);
        EXPECT_FALSE(m_finder.IsActive());
        // Scan answers that it is finished, so a loop like the one in ScanAll ends at once for a
        // pattern that is not searched.
        EXPECT_TRUE(m_finder.Scan(100));
        EXPECT_EQ(m_finder.Count(), 0);
        EXPECT_FALSE(m_finder.Next(0).IsValid());
    }
}

TEST_F(TermTextFinderTest, CountsTakeAFewBytesPerBlock) {
    const std::u16string block(TermTextStore::kBlockChars, u'a');
    for (int i = 0; i < 64; ++i) {
        Append(block);
    }
    m_finder.SetPattern(QStringLiteral("a"), true, false);
    ScanAll();
    EXPECT_EQ(m_finder.Count(), 64 * TermTextStore::kBlockChars);
    // The limit is 2048 bytes for 64 blocks in which every unit is a match. Keeping an eight-byte
    // position for each match would pass it with blocks of only five units, so the finder has to
    // keep counts per block and work out positions when asked.
    EXPECT_LT(m_finder.MemoryBytes(), 64 * 16 + 1024);
}

}  // namespace
