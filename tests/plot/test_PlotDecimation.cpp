// Decimation: every column's least and greatest sample reach the chart (a one-sample spike in a
// million is drawn), at most two points per column, and samples drawn as they are where a column
// holds one.

#include <gtest/gtest.h>

#include <cmath>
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
