// The sample ring: what it keeps at and past its capacity, and its block figures checked against
// a plain scan of the same samples for every kind of stretch (inside one block, across blocks,
// across the wrap, partly gone), missing samples included.

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>
#include <random>

#include "plot/PlotSamples.h"
#include "plot/SampleRing.h"

namespace {

// The least and greatest of kept[from - first ... to - first - 1], by a plain scan.
bool PlainMinMax(const std::deque<double>& kept, std::uint64_t first, std::uint64_t from,
                 std::uint64_t to, double& least, double& greatest) {
    least = std::numeric_limits<double>::infinity();
    greatest = -least;
    for (std::uint64_t n = std::max(from, first); n < to && n - first < kept.size(); ++n) {
        const double v = kept[n - first];
        if (!std::isnan(v)) {
            least = std::min(least, v);
            greatest = std::max(greatest, v);
        }
    }
    return least <= greatest;
}

}  // namespace

TEST(SampleRingTest, KeepsTheNewestUpToItsCapacity) {
    SampleRing ring(5, 10);
    EXPECT_EQ(ring.Size(), 0u);
    EXPECT_EQ(ring.First(), 10u);
    for (int i = 0; i < 8; ++i) {
        ring.Push(i);
    }
    EXPECT_EQ(ring.Size(), 5u);
    EXPECT_EQ(ring.First(), 13u);
    EXPECT_EQ(ring.End(), 18u);
    for (std::uint64_t n = ring.First(); n < ring.End(); ++n) {
        EXPECT_EQ(ring.At(n), static_cast<double>(n - 10));
    }
    ring.SetCapacity(3);
    EXPECT_EQ(ring.First(), 15u);
    EXPECT_EQ(ring.At(15), 5.0);
    ring.SetCapacity(100);
    ring.Push(8);
    EXPECT_EQ(ring.Size(), 4u);
    EXPECT_EQ(ring.At(18), 8.0);
}

TEST(SampleRingTest, MinMaxAgreesWithAPlainScan) {
    std::mt19937 random(7);
    for (const std::size_t capacity : {1u, 63u, 64u, 65u, 200u, 1000u}) {
        SampleRing ring(capacity);
        std::deque<double> kept;
        std::uint64_t first = 0;
        for (int push = 0; push < 3000; ++push) {
            const double v = random() % 10 == 0 ? NAN : static_cast<double>(random() % 2001) - 1000;
            ring.Push(v);
            kept.push_back(v);
            if (kept.size() > capacity) {
                kept.pop_front();
                ++first;
            }
            if (push % 7 != 0) {
                continue;
            }
            // Stretches of every length, some reaching before what is kept or past the end.
            for (int q = 0; q < 5; ++q) {
                const std::uint64_t end = ring.End();
                const std::uint64_t from = random() % (end + 1);
                const std::uint64_t to = from + random() % (capacity + 130);
                double least = 0;
                double greatest = 0;
                double plainLeast = 0;
                double plainGreatest = 0;
                const bool found = ring.MinMax(from, to, least, greatest);
                ASSERT_EQ(found, PlainMinMax(kept, first, from, to, plainLeast, plainGreatest))
                    << capacity << " " << from << " " << to;
                if (found) {
                    ASSERT_EQ(least, plainLeast) << capacity << " " << from << " " << to;
                    ASSERT_EQ(greatest, plainGreatest) << capacity << " " << from << " " << to;
                }
            }
        }
        ASSERT_EQ(ring.First(), first);
    }
}

TEST(PlotSamplesTest, SeriesShareNumbersAndMissingSamplesAreMissing) {
    PlotSamples samples(4);
    const PlotLineParser::Value a1[] = {{0, 1.0}};
    const PlotLineParser::Value both[] = {{0, 2.0}, {1, 20.0}};
    const PlotLineParser::Value b[] = {{1, 30.0}};
    samples.Add(a1, 1000);
    samples.Add(both, 2000);
    samples.Add(b, 1500);  // a clock set back
    ASSERT_EQ(samples.SeriesCount(), 2);
    EXPECT_EQ(samples.Series(1).First(), 1u);  // came with the second line
    EXPECT_TRUE(std::isnan(samples.Series(0).At(2)));
    EXPECT_EQ(samples.Series(1).At(2), 30.0);
    EXPECT_EQ(samples.Times().At(2), 2000.0);
    EXPECT_EQ(samples.LastValue(0), 2.0);
    for (int i = 0; i < 5; ++i) {
        samples.Add(b, 3000 + i);
    }
    EXPECT_EQ(samples.First(), 4u);
    EXPECT_EQ(samples.Series(0).First(), 4u);
    EXPECT_EQ(samples.LastValue(0), 2.0);         // gone from the window, still its last value
    EXPECT_EQ(samples.FirstAtOrAfter(3002), 5u);  // 3001 ... 3004 kept
    EXPECT_EQ(samples.FirstAtOrAfter(99999), samples.End());
    samples.Clear();
    EXPECT_EQ(samples.End(), 0u);
    EXPECT_EQ(samples.SeriesCount(), 0);
}
