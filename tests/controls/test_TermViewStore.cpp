// The pane's storage: line index and positions across storage blocks, pixel offsets that agree
// with a plain sum and with Qt's own text layout, hit testing as their inverse, printable text
// stored straight as it is stored from UTF-16, and the memory it takes per character: one byte
// for plain text, two for wider text, blocks kept for the next fill up to a limit, and fills after
// the first that allocate nothing.

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <random>
#include <vector>

#include "AllocationCount.h"
#include "QtAppFixture.h"
#include "controls/TermTextMetrics.h"
#include "controls/TermTextStore.h"

namespace {

class TermViewStore : public QtAppFixture {
protected:
    void SetUp() override {
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(13);
        m_metrics.SetFont(font);
    }
    void Append(const std::u16string& text) {
        m_store.Append(text.data(), static_cast<qsizetype>(text.size()));
        m_text += text;
    }
    // The offset of position as the sum of the advances from the start of its line.
    double NaiveX(qsizetype position) const {
        qsizetype start = position;
        while (start > 0 && m_text[start - 1] != u'\n') {
            --start;
        }
        double x = 0;
        for (qsizetype p = start; p < position; ++p) {
            x += m_store.UnitAdvance(p);
        }
        return x;
    }

    TermTextMetrics m_metrics;
    TermTextStore m_store{m_metrics};
    std::u16string m_text;
};

std::u16string RandomText(std::mt19937& random, int count, int breakEvery) {
    // Printable ASCII, a few wider characters, symbols and an astral character now and then.
    static const char16_t extra[] = {u'\u00e9', u'\ufffd', u'\x1b', u'\ud55c', u'W', u'i'};
    std::u16string text;
    std::uniform_int_distribution<int> pick(0, 99);
    for (int i = 0; i < count; ++i) {
        const int r = pick(random);
        if (breakEvery > 0 && r < 100 / breakEvery) {
            text += u'\n';
        } else if (r < 90) {
            text += static_cast<char16_t>(u' ' + pick(random) % 95);
        } else if (r < 98) {
            text += extra[pick(random) % 6];
        } else {
            text += u"\U0001F600";
        }
    }
    return text;
}

}  // namespace

TEST_F(TermViewStore, LinesAndPositionsMatchASplitOfTheText) {
    std::mt19937 random(7);
    // Appended in uneven pieces so that lines and pieces straddle the storage blocks.
    const std::u16string text = RandomText(random, 30000, 40);
    for (size_t at = 0; at < text.size();) {
        const size_t count = std::min<size_t>(text.size() - at, 1 + random() % 5000);
        Append(text.substr(at, count));
        at += count;
    }
    ASSERT_EQ(m_store.Length(), static_cast<qsizetype>(text.size()));
    EXPECT_EQ(m_store.Text(), QString::fromStdU16String(text));

    std::vector<qsizetype> starts = {0};
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n') {
            starts.push_back(static_cast<qsizetype>(i) + 1);
        }
    }
    ASSERT_EQ(m_store.LineCount(), static_cast<qsizetype>(starts.size()));
    for (size_t line = 0; line < starts.size(); ++line) {
        ASSERT_EQ(m_store.LineStart(line), starts[line]);
        const qsizetype end = line + 1 < starts.size() ? starts[line + 1] - 1 : m_store.Length();
        ASSERT_EQ(m_store.LineEnd(line), end);
        ASSERT_EQ(m_store.LineOfPosition(starts[line]), static_cast<qsizetype>(line));
        ASSERT_EQ(m_store.LineOfPosition(end), static_cast<qsizetype>(line));
    }
}

TEST_F(TermViewStore, OffsetsOnALongLineAgreeWithTheSumAndHitTestingInvertsThem) {
    std::mt19937 random(11);
    Append(RandomText(random, 20000, 0));  // one line over five blocks
    Append(u"\nshort\n");
    Append(RandomText(random, 9000, 0));
    for (int i = 0; i < 400; ++i) {
        const qsizetype position = random() % (m_store.Length() + 1);
        const qsizetype line = m_store.LineOfPosition(position);
        SCOPED_TRACE(position);
        const double x = m_store.XOfPosition(line, position);
        ASSERT_NEAR(x, NaiveX(position), 1e-6 * (1 + x));
        if (position >= m_store.LineEnd(line)) {
            continue;
        }
        double found = -1;
        const double advance = m_store.UnitAdvance(position);
        qsizetype expected = position;
        if (QChar::isLowSurrogate(m_text[position])) {
            expected = position - 1;  // the pair is one character
        } else if (advance < 0.5) {
            continue;
        }
        EXPECT_EQ(m_store.PositionAtX(line, x + 0.25, false, &found), expected);
        EXPECT_NEAR(found, m_store.XOfPosition(line, expected), 1e-6 * (1 + x));
        const double right = m_store.XOfPosition(line, expected) +
                             (expected == position ? advance : m_store.UnitAdvance(position));
        EXPECT_EQ(m_store.PositionAtX(line, right - 0.25, true, nullptr),
                  expected + (expected == position ? 1 : 2));
    }
    // The widest line is the long one; the last line's width is tracked as it grows.
    EXPECT_NEAR(m_store.MaxLineWidth(), m_store.XOfPosition(0, m_store.LineEnd(0)), 1e-3);
    EXPECT_NEAR(m_store.LastLineWidth(),
                m_store.XOfPosition(m_store.LineCount() - 1, m_store.Length()), 1e-3);
}

TEST_F(TermViewStore, SummedAdvancesMatchQtsLayoutOfTheLine) {
    // The painter draws runs with Qt; selection and hit testing use the summed advances. They
    // must agree, or highlights drift away from the glyphs on long lines.
    const std::u16string line = u"The quick brown fox: AV Wa To 41 4F 7E {}[]!?,. fi fl ffi";
    Append(line);
    const QFontMetricsF metrics(m_metrics.Font());
    for (size_t n : {size_t(1), size_t(10), size_t(23), line.size()}) {
        SCOPED_TRACE(n);
        const double qt = metrics.horizontalAdvance(QString::fromStdU16String(line.substr(0, n)));
        EXPECT_NEAR(m_store.XOfPosition(0, static_cast<qsizetype>(n)), qt, 0.01);
    }
}

TEST_F(TermViewStore, RecomputedWidthsEqualThoseOfAFreshAppend) {
    std::mt19937 random(3);
    const std::u16string text = RandomText(random, 12000, 200);
    Append(text);
    QFont bigger(QStringLiteral("Arial"));
    bigger.setPixelSize(21);
    m_metrics.SetFont(bigger);
    m_store.RecomputeWidths();

    TermTextStore fresh(m_metrics);
    fresh.Append(text.data(), static_cast<qsizetype>(text.size()));
    EXPECT_DOUBLE_EQ(m_store.MaxLineWidth(), fresh.MaxLineWidth());
    EXPECT_DOUBLE_EQ(m_store.LastLineWidth(), fresh.LastLineWidth());
    for (qsizetype position :
         {qsizetype(5000), qsizetype(8191), qsizetype(8192), qsizetype(11999)}) {
        const qsizetype line = fresh.LineOfPosition(position);
        EXPECT_DOUBLE_EQ(m_store.XOfPosition(line, position), fresh.XOfPosition(line, position));
    }
}

TEST_F(TermViewStore, PlainTextTakesOneByteACharacterAndWiderTextTwo) {
    struct Case {
        const char* name;
        int breakEvery;  // 0: one line
        char16_t unit;
        double atLeast;  // the units themselves are counted
        double atMost;
    };
    const Case cases[] = {{"AsciiOneLine", 0, u'A', 1.0, 1.1},
                          {"AsciiLines64", 64, u'A', 1.0, 1.1},
                          {"AsciiLines8", 8, u'A', 1.0, 1.1},
                          {"Latin1", 0, u'\u00e9', 1.0, 1.1},
                          {"Hangul", 64, u'\ud55c', 2.0, 2.1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_store.Clear();
        std::u16string piece;
        for (int i = 0; i < 1 << 20; ++i) {
            piece += (c.breakEvery && i % c.breakEvery == c.breakEvery - 1) ? u'\n' : c.unit;
        }
        for (int i = 0; i < 4; ++i) {
            m_store.Append(piece.data(), static_cast<qsizetype>(piece.size()));
        }
        const double perChar = double(m_store.MemoryBytes()) / double(m_store.Length());
        EXPECT_LE(perChar, c.atMost);
        EXPECT_GE(perChar, c.atLeast);
        EXPECT_EQ(m_store.At(m_store.Length() - 2), piece[piece.size() - 2]);
    }
    m_store.Clear();
    EXPECT_LT(m_store.MemoryBytes(), 1024u);
    EXPECT_EQ(m_store.LineCount(), 1);
}

TEST_F(TermViewStore, ABlockTakesTwoBytesAUnitFromItsFirstWideCharacterOnWithoutChangingText) {
    // Plain text, then a replacement mark in the middle of the second block, then plain again.
    const std::u16string plain(TermTextStore::kBlockChars + 100, u'4');
    Append(plain);
    Append(u"x\ufffd\u00e9\n");
    Append(plain);
    EXPECT_EQ(m_store.Text(), QString::fromStdU16String(m_text));
    EXPECT_EQ(m_store.At(plain.size() + 1), u'\ufffd');
    EXPECT_EQ(m_store.At(plain.size() + 2), u'\u00e9');
    EXPECT_EQ(m_store.LineCount(), 2);
    EXPECT_EQ(m_store.LineStart(1), static_cast<qsizetype>(plain.size()) + 4);
    EXPECT_EQ(m_store.LineOfPosition(m_store.Length()), 1);
    // Only the second block holds two-byte units; the third, begun after, is plain again.
    std::u16string same = m_text;
    same[plain.size() + 1] = u'y';
    TermTextStore plainOnly(m_metrics);
    plainOnly.Append(same.data(), static_cast<qsizetype>(same.size()));
    EXPECT_EQ(m_store.MemoryBytes() - plainOnly.MemoryBytes(),
              std::size_t(TermTextStore::kBlockChars));
}

TEST_F(TermViewStore, PrintableTextStoredStraightEqualsTheSameTextFromUtf16) {
    // Printable runs between UTF-16 appends, into narrow and widened blocks and across blocks:
    // the same text, lines and widths as the same characters given as UTF-16, to the last bit.
    std::mt19937 random(5);
    TermTextStore fromUtf16(m_metrics);
    for (int i = 0; i < 300; ++i) {
        std::string printable(random() % 300, ' ');
        for (char& c : printable) {
            c = static_cast<char>(0x20 + random() % 95);
        }
        m_store.AppendPrintable(printable.data(), static_cast<qsizetype>(printable.size()));
        const std::u16string same(printable.begin(), printable.end());
        fromUtf16.Append(same.data(), static_cast<qsizetype>(same.size()));
        m_text += same;
        const std::u16string other = i % 7 == 0 ? u"\n" : i % 5 == 0 ? u"\ud55c\x1b" : u"";
        Append(other);
        fromUtf16.Append(other.data(), static_cast<qsizetype>(other.size()));
    }
    ASSERT_GT(m_store.Length(), 8 * TermTextStore::kBlockChars);
    EXPECT_EQ(m_store.Text(), QString::fromStdU16String(m_text));
    EXPECT_EQ(m_store.LineCount(), fromUtf16.LineCount());
    EXPECT_EQ(m_store.MaxLineWidth(), fromUtf16.MaxLineWidth());
    EXPECT_EQ(m_store.LastLineWidth(), fromUtf16.LastLineWidth());
    EXPECT_EQ(m_store.MemoryBytes(), fromUtf16.MemoryBytes());
    for (qsizetype position = 0; position <= m_store.Length(); position += 97) {
        const qsizetype line = m_store.LineOfPosition(position);
        ASSERT_EQ(m_store.XOfPosition(line, position), fromUtf16.XOfPosition(line, position));
    }
}

TEST_F(TermViewStore, WidthsAskedForBetweenPrintableAppendsAreThoseOfTheSameTextFromUtf16) {
    // Printable text is measured when a width is asked for: asked at any moment - in the middle of
    // a block, after a line break or a widened block, after emptying - the widths are those that
    // measuring every append at once gives, to the last bit.
    std::mt19937 random(11);
    TermTextStore fromUtf16(m_metrics);
    for (int i = 0; i < 400; ++i) {
        std::string printable(random() % 3000, ' ');
        for (char& c : printable) {
            c = static_cast<char>(0x20 + random() % 95);
        }
        m_store.AppendPrintable(printable.data(), static_cast<qsizetype>(printable.size()));
        const std::u16string same(printable.begin(), printable.end());
        fromUtf16.Append(same.data(), static_cast<qsizetype>(same.size()));
        const int ask = static_cast<int>(random() % 4);
        if (ask == 0) {
            ASSERT_EQ(m_store.LastLineWidth(), fromUtf16.LastLineWidth()) << i;
        } else if (ask == 1) {
            ASSERT_EQ(m_store.MaxLineWidth(), fromUtf16.MaxLineWidth()) << i;
        } else if (ask == 2 && m_store.Length() > 0) {
            const qsizetype position = static_cast<qsizetype>(random() % m_store.Length());
            const qsizetype line = m_store.LineOfPosition(position);
            ASSERT_EQ(m_store.XOfPosition(line, position), fromUtf16.XOfPosition(line, position));
            double atX = 0;
            double atXFromUtf16 = 0;
            const double x = random() % 20000;
            ASSERT_EQ(m_store.PositionAtX(line, x, false, &atX),
                      fromUtf16.PositionAtX(line, x, false, &atXFromUtf16));
            ASSERT_EQ(atX, atXFromUtf16);
        }
        const std::u16string other = i % 11 == 0 ? u"\n" : i % 13 == 0 ? u"\ud55c" : u"";
        m_store.Append(other.data(), static_cast<qsizetype>(other.size()));
        fromUtf16.Append(other.data(), static_cast<qsizetype>(other.size()));
        if (i % 97 == 96) {
            m_store.Clear();
            fromUtf16.Clear();
        }
    }
    EXPECT_EQ(m_store.Text(), fromUtf16.Text());
    EXPECT_EQ(m_store.MaxLineWidth(), fromUtf16.MaxLineWidth());
    EXPECT_EQ(m_store.LastLineWidth(), fromUtf16.LastLineWidth());
}

TEST_F(TermViewStore, EmptyingKeepsBlocksUpToTheReuseLimitForTheNextFill) {
    struct Case {
        const char* name;
        qsizetype reuseLimit;
        qsizetype fill;  // characters before each emptying
    };
    constexpr qsizetype kBlock = TermTextStore::kBlockChars;
    const Case cases[] = {{"FillsWithinTheLimit", 40 * kBlock, 40 * kBlock},
                          {"FillsPastTheLimit", 10 * kBlock, 40 * kBlock},
                          {"NoReuse", 0, 40 * kBlock}};
    const std::string text(kBlock / 2 + 3, '4');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TermTextStore store(m_metrics);
        store.SetReuseLimit(c.reuseLimit);
        const auto fill = [&] {
            while (store.Length() < c.fill) {
                store.AppendPrintable(text.data(), static_cast<qsizetype>(text.size()));
            }
        };
        fill();
        const std::size_t full = store.MemoryBytes();
        store.Clear();
        const std::size_t kept = static_cast<std::size_t>(std::min(c.reuseLimit, c.fill));
        EXPECT_GE(store.MemoryBytes(), kept);
        EXPECT_LT(store.MemoryBytes(), kept + 16 * 1024);
        EXPECT_EQ(store.Length(), 0);
        EXPECT_EQ(store.LineCount(), 1);
        // The next fill takes the kept blocks: no more memory than the first one held.
        for (int round = 0; round < 3; ++round) {
            fill();
            EXPECT_LE(store.MemoryBytes(), full);
            store.Clear();
        }
        fill();
        EXPECT_EQ(store.Text(),
                  QString::fromLatin1(QByteArray::fromStdString(text))
                      .repeated(store.Length() / static_cast<qsizetype>(text.size())));
    }
}

TEST_F(TermViewStore, FillsAfterTheFirstAllocateNothingAcrossEmptyingByTheLimit) {
    // As a pane under its limit rule: text of every kind (printable runs, line breaks, wide
    // characters that widen a block) until the store is past the limit, then emptied, again and
    // again. The first fill takes its blocks; the fills after it reuse them and allocate nothing.
    constexpr qsizetype kLimit = 48 * TermTextStore::kBlockChars;
    TermTextStore store(m_metrics);
    {
        const AllocationCount setUp;
        store.SetReuseLimit(kLimit + TermTextStore::kBlockChars);
        EXPECT_LE(setUp.Count(), 6u);  // the indexes and the spare lists, once
    }
    std::mt19937 random(3);
    std::vector<std::string> printable;
    for (int i = 0; i < 64; ++i) {
        printable.emplace_back(1 + random() % 5000, static_cast<char>(0x21 + i));
    }
    const std::u16string others[] = {u"\n", u"\r\n\ud55c\uae00\n", u"\u00e9\u00e8", u"\U0001F600"};
    const auto fill = [&] {
        int piece = 0;
        while (store.Length() <= kLimit) {
            const std::string& text = printable[piece % printable.size()];
            store.AppendPrintable(text.data(), static_cast<qsizetype>(text.size()));
            const std::u16string& other = others[piece % 4];
            if (piece % 3 == 0) {
                store.Append(other.data(), static_cast<qsizetype>(other.size()));
            }
            ++piece;
        }
        // What a frame asks of the store meanwhile.
        (void)store.MaxLineWidth();
        (void)store.LineStart(store.LineCount() - 1);
        store.Clear();
    };
    std::size_t first = 0;
    {
        const AllocationCount count;
        fill();
        first = count.Count();
    }
    EXPECT_GT(first, 0u);  // the counter does see the store's blocks
    for (int round = 0; round < 4; ++round) {
        const AllocationCount count;
        fill();
        EXPECT_EQ(count.Count(), 0u) << "round " << round;
    }
}
