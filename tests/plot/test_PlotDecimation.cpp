// Decimation: every column's least and greatest sample reach the chart (a one-sample spike in a
// million is drawn), at most two points per column, and samples drawn as they are where a column
// holds one; and the band those points are drawn as, filled where that pays off.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "plot/PlotDecimation.h"
#include "plot/PlotSamples.h"

using namespace plotdecimation;

namespace {

Columns NumberColumns(const SampleRing& ring, int columns) {
    return MakeColumns(static_cast<double>(ring.First()), static_cast<double>(ring.End() - 1),
                       columns, [&](double x) {
                           const double n = std::ceil(x);
                           if (n <= static_cast<double>(ring.First())) {
                               return ring.First();
                           }
                           return std::min(ring.End(), static_cast<std::uint64_t>(n));
                       });
}

const XOf kNumber = [](std::uint64_t n) { return static_cast<double>(n); };

}  // namespace

TEST(PlotDecimationTest, OneSampleSpikeInAMillionIsDrawn) {
    constexpr std::size_t kSamples = 1000000;
    for (const std::uint64_t spikeAt : {0ull, 1ull, 64ull, 123457ull, 999999ull}) {
        SampleRing ring(kSamples);
        // More than the ring holds: the spike's place is after the wrap.
        for (std::size_t i = 0; i < kSamples / 3; ++i) {
            ring.Push(std::sin(i * 0.01));
        }
        const std::uint64_t spike = ring.End() + spikeAt;
        while (ring.End() < spike + (kSamples - spikeAt)) {
            ring.Push(ring.End() == spike ? 50.0 : std::sin(ring.End() * 0.01));
        }
        ASSERT_EQ(ring.Size(), kSamples);
        for (const int width : {1, 800, 1920}) {
            QList<QPointF> points;
            Decimate(ring, NumberColumns(ring, width), kNumber, points);
            EXPECT_LE(points.size(), 2 * width);
            double greatest = -1;
            double greatestX = 0;
            for (const QPointF& point : points) {
                if (point.y() > greatest) {
                    greatest = point.y();
                    greatestX = point.x();
                }
            }
            EXPECT_EQ(greatest, 50.0) << spikeAt << " " << width;
            // In the spike's own column.
            const double column = (ring.End() - 1 - ring.First()) / static_cast<double>(width);
            EXPECT_LE(std::abs(greatestX - static_cast<double>(spike)), column) << width;
        }
    }
}

TEST(PlotDecimationTest, EachColumnGivesItsLeastAndGreatest) {
    std::mt19937 random(5);
    SampleRing ring(5000);
    for (int i = 0; i < 7000; ++i) {
        ring.Push(random() % 9 == 0 ? NAN : static_cast<double>(random() % 1000));
    }
    const int width = 333;
    const Columns columns = NumberColumns(ring, width);
    QList<QPointF> points;
    Decimate(ring, columns, kNumber, points);
    // Column by column: the points inside its x range are its plain least and greatest.
    qsizetype next = 0;
    for (int c = 0; c < width; ++c) {
        double least = INFINITY;
        double greatest = -INFINITY;
        for (std::uint64_t n = columns.edges[c]; n < columns.edges[c + 1]; ++n) {
            if (!std::isnan(ring.At(n))) {
                least = std::min(least, ring.At(n));
                greatest = std::max(greatest, ring.At(n));
            }
        }
        const double right = columns.xFrom + (c + 1) * columns.width;
        double drawnLeast = INFINITY;
        double drawnGreatest = -INFINITY;
        int drawn = 0;
        while (next < points.size() && points[next].x() < right) {
            drawnLeast = std::min(drawnLeast, points[next].y());
            drawnGreatest = std::max(drawnGreatest, points[next].y());
            ++next;
            ++drawn;
        }
        ASSERT_LE(drawn, 2) << c;
        EXPECT_EQ(drawnLeast, least) << c;
        EXPECT_EQ(drawnGreatest, greatest) << c;
    }
    EXPECT_EQ(next, points.size());
}

TEST(PlotDecimationTest, FewSamplesAreDrawnAsTheyAre) {
    SampleRing ring(1000);
    for (const double v : {3.0, double(NAN), -1.0, 7.5, 2.0}) {
        ring.Push(v);
    }
    QList<QPointF> points;
    Decimate(ring, NumberColumns(ring, 800), kNumber, points);
    const QList<QPointF> expected = {{0, 3.0}, {2, -1.0}, {3, 7.5}, {4, 2.0}};
    EXPECT_EQ(points, expected);
}

TEST(PlotDecimationTest, ColumnsByTimeFollowTheArrivalTimes) {
    // Samples bunched in time: 100 at t=0, one at t=1000 ms. In time columns the lone one has a
    // column of its own at its own time, and the bunch is one column of two points.
    PlotSamples samples(1000);
    for (int i = 0; i < 100; ++i) {
        const PlotLineParser::Value value[] = {{0, static_cast<double>(i)}};
        samples.Add(value, 0);
    }
    const PlotLineParser::Value last[] = {{0, -5.0}};
    samples.Add(last, 1000);
    const Columns columns =
        MakeColumns(0, 1000, 10, [&](double x) { return samples.FirstAtOrAfter(x); });
    QList<QPointF> points;
    Decimate(
        samples.Series(0), columns, [&](std::uint64_t n) { return samples.Times().At(n); }, points);
    const QList<QPointF> expected = {{50, 0.0}, {50, 99.0}, {1000, -5.0}};
    EXPECT_EQ(points, expected);
}

TEST(PlotDecimationTest, LineBetweenColumnsStaysShort) {
    // A band: every column holds -1 and 1. Each column's first point is where the one before
    // ended, so the line never crosses the band between two columns.
    SampleRing ring(10000);
    for (int i = 0; i < 10000; ++i) {
        ring.Push(i % 2 ? 1.0 : -1.0);
    }
    QList<QPointF> points;
    Decimate(ring, NumberColumns(ring, 100), kNumber, points);
    ASSERT_EQ(points.size(), 200);
    for (qsizetype i = 1; i + 1 < points.size(); i += 2) {
        EXPECT_EQ(points[i].y(), points[i + 1].y()) << i;
        EXPECT_NE(points[i].x(), points[i + 1].x()) << i;
    }
}

TEST(PlotDecimationTest, BandHoldsEachColumnsGreatestAboveAndLeastBelow) {
    // Columns of many samples (a band with a spike and a dip), of two, of one or two: where a
    // column held more than two samples the band's bounds have one point each, its greatest on
    // the upper and its least on the lower; elsewhere each sample is on both at its own place,
    // so that the band there is the line through the samples.
    struct Case {
        int samples;
        int width;
        int spread;  // columns where the band has height
    };
    for (const Case& test :
         {Case{1000, 100, 100}, Case{200, 100, 0}, Case{150, 100, 0}, Case{5000, 333, 333}}) {
        SampleRing ring(static_cast<std::size_t>(test.samples));
        for (int i = 0; i < test.samples; ++i) {
            ring.Push(i == 555 ? 9.0 : i == 777 ? -9.0 : (i % 2 ? 1.0 : -1.0) * (1 + i % 7));
        }
        const Columns columns = NumberColumns(ring, test.width);
        QList<QPointF> points;
        Decimate(ring, columns, kNumber, points);
        QList<QPointF> upper = {{-1, -1}};  // cleared first
        QList<QPointF> lower;
        Band(points, upper, lower);
        ASSERT_EQ(upper.size(), lower.size()) << test.samples;
        int spread = 0;
        for (qsizetype i = 0; i < upper.size(); ++i) {
            EXPECT_EQ(upper[i].x(), lower[i].x()) << i;
            spread += upper[i].y() > lower[i].y();
            ASSERT_GE(upper[i].y(), lower[i].y()) << i;
        }
        EXPECT_EQ(spread, test.spread) << test.samples;
        qsizetype at = 0;
        for (int c = 0; c < test.width; ++c) {
            const double right = columns.xFrom + (c + 1) * columns.width;
            const std::uint64_t from = columns.edges[c];
            const std::uint64_t to = columns.edges[c + 1];
            double least = INFINITY;
            double greatest = -INFINITY;
            for (std::uint64_t n = from; n < to; ++n) {
                least = std::min(least, ring.At(n));
                greatest = std::max(greatest, ring.At(n));
            }
            const qsizetype first = at;
            double drawnLeast = INFINITY;
            double drawnGreatest = -INFINITY;
            // The last column holds the samples at its right edge too.
            for (; at < upper.size() && (upper[at].x() < right || c + 1 == test.width); ++at) {
                drawnLeast = std::min(drawnLeast, lower[at].y());
                drawnGreatest = std::max(drawnGreatest, upper[at].y());
            }
            EXPECT_EQ(drawnLeast, least) << test.samples << " " << c;
            EXPECT_EQ(drawnGreatest, greatest) << test.samples << " " << c;
            if (to - from > 2) {
                EXPECT_EQ(at - first, 1) << test.samples << " " << c;
                continue;
            }
            ASSERT_EQ(at - first, static_cast<qsizetype>(to - from)) << test.samples << " " << c;
            for (std::uint64_t n = from; n < to; ++n) {
                const qsizetype i = first + static_cast<qsizetype>(n - from);
                EXPECT_EQ(upper[i], QPointF(static_cast<double>(n), ring.At(n))) << c;
                EXPECT_EQ(lower[i], upper[i]) << c;
            }
        }
        EXPECT_EQ(at, upper.size()) << test.samples;
    }
}

TEST(PlotDecimationTest, BandOfFewSamplesIsTheirLine) {
    // Every column holds one sample at most: a band of no height through the samples, in
    // time columns as in number columns.
    PlotSamples samples(1000);
    const double values[] = {3.0, -1.0, 7.5, 2.0};
    const double times[] = {0, 100, 350, 900};
    for (int i = 0; i < 4; ++i) {
        const PlotLineParser::Value value[] = {{0, values[i]}};
        samples.Add(value, static_cast<qint64>(times[i]));
    }
    const Columns columns =
        MakeColumns(0, 900, 600, [&](double x) { return samples.FirstAtOrAfter(x); });
    QList<QPointF> points;
    Decimate(
        samples.Series(0), columns, [&](std::uint64_t n) { return samples.Times().At(n); }, points);
    QList<QPointF> upper;
    QList<QPointF> lower;
    Band(points, upper, lower);
    const QList<QPointF> expected = {{0, 3.0}, {100, -1.0}, {350, 7.5}, {900, 2.0}};
    EXPECT_EQ(upper, expected);
    EXPECT_EQ(lower, expected);
}

TEST(PlotDecimationTest, BandIsFilledOnlyWhereItsColumnsSpanMoreThanItsBoundsTravel) {
    // What the chart would paint: a band over the plot's height (a fast sine), a band of no
    // height (a slow curve, one sample a column), and a thin band that swings over the height (a
    // slow curve with a little noise, many samples a column).
    struct Case {
        const char* what;
        std::function<double(int i)> value;
        int samples;
        bool filled;
    };
    const Case cases[] = {
        {"fast sine", [](int i) { return std::sin(i * 0.5); }, 100000, true},
        {"one a column", [](int i) { return std::sin(i * 0.05); }, 500, false},
        {"thin and swinging",
         [](int i) { return std::sin(i * 2 * M_PI / 2000) + 0.02 * std::sin(i * 1.7); }, 100000,
         false},
        // Its columns span about as much as it travels: cheaper as a line still.
        {"slow with noise",
         [](int i) { return std::sin(i * 2 * M_PI / 160000) + 0.02 * std::sin(i * 1.7); }, 1000000,
         false},
        {"a band with a slow swing",
         [](int i) { return 0.2 * std::sin(i * 2 * M_PI / 500000) + std::sin(i * 0.5); }, 1000000,
         true},
    };
    for (const Case& test : cases) {
        SampleRing ring(static_cast<std::size_t>(test.samples));
        for (int i = 0; i < test.samples; ++i) {
            ring.Push(test.value(i));
        }
        QList<QPointF> points;
        Decimate(ring, NumberColumns(ring, 800), kNumber, points);
        QList<QPointF> upper;
        QList<QPointF> lower;
        Band(points, upper, lower);
        EXPECT_EQ(BandPaysOff(upper, lower), test.filled) << test.what;
    }
}
