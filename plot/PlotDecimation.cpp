#include "PlotDecimation.h"

#include <cmath>

namespace plotdecimation {

Columns MakeColumns(double xFrom, double xTo, int columns,
                    const std::function<std::uint64_t(double x)>& firstAtOrAfter) {
    Columns result;
    columns = std::max(columns, 1);
    result.xFrom = xFrom;
    result.width = xTo > xFrom ? (xTo - xFrom) / columns : 1;
    result.edges.reserve(static_cast<std::size_t>(columns) + 1);
    for (int c = 0; c < columns; ++c) {
        result.edges.push_back(firstAtOrAfter(xFrom + c * result.width));
    }
    // The last column holds the samples at xTo too.
    result.edges.push_back(firstAtOrAfter(std::nextafter(xTo, INFINITY)));
    return result;
}

void Decimate(const SampleRing& series, const Columns& columns, const XOf& xOf,
              QList<QPointF>& points) {
    // Columns of many blocks begin and end at the block edge nearest to theirs, so that their
    // figures are whole blocks' alone: an edge moves by less than half a block, a small part of
    // a pixel, and every sample still falls in exactly one column.
    const auto edge = [&](std::size_t c) {
        const std::uint64_t width = columns.edges.back() - columns.edges.front();
        const bool wide = width >= 4 * SampleRing::kBlock * (columns.edges.size() - 1);
        const bool outer = c == 0 || c + 1 == columns.edges.size();
        return wide && !outer ? series.NearestBlockEdge(columns.edges[c]) : columns.edges[c];
    };
    for (std::size_t c = 0; c + 1 < columns.edges.size(); ++c) {
        std::uint64_t from = std::max(edge(c), series.First());
        const std::uint64_t to = std::min(edge(c + 1), series.End());
        if (from >= to) {
            continue;
        }
        if (to - from <= 2) {
            // As they are: nothing to leave out.
            for (; from < to; ++from) {
                const double value = series.At(from);
                if (!std::isnan(value)) {
                    points.append(QPointF(xOf(from), value));
                }
            }
            continue;
        }
        double least = 0;
        double greatest = 0;
        if (!series.MinMax(from, to, least, greatest)) {
            continue;
        }
        const double x = columns.xFrom + (static_cast<double>(c) + 0.5) * columns.width;
        // The end nearer to where the line comes from first: a line drawn through the points
        // stays short between two columns instead of crossing the whole band again (Band takes
        // the two in either order).
        const bool greatestFirst = !points.isEmpty() && std::abs(points.back().y() - greatest) <
                                                            std::abs(points.back().y() - least);
        points.append(QPointF(x, greatestFirst ? greatest : least));
        if (greatest != least) {
            points.append(QPointF(x, greatestFirst ? least : greatest));
        }
    }
}

void Band(const QList<QPointF>& points, QList<QPointF>& upper, QList<QPointF>& lower) {
    upper.clear();
    lower.clear();
    for (qsizetype i = 0; i < points.size();) {
        double least = points[i].y();
        double greatest = least;
        qsizetype next = i + 1;
        for (; next < points.size() && points[next].x() == points[i].x(); ++next) {
            least = std::min(least, points[next].y());
            greatest = std::max(greatest, points[next].y());
        }
        upper.append(QPointF(points[i].x(), greatest));
        lower.append(QPointF(points[i].x(), least));
        i = next;
    }
}

bool BandPaysOff(const QList<QPointF>& upper, const QList<QPointF>& lower) {
    double spans = 0;
    double travel = 0;
    for (qsizetype i = 0; i < upper.size() && i < lower.size(); ++i) {
        spans += upper[i].y() - lower[i].y();
        if (i > 0) {
            travel += std::abs(upper[i].y() - upper[i - 1].y()) +
                      std::abs(lower[i].y() - lower[i - 1].y());
        }
    }
    return spans > 4 * travel;
}

}  // namespace plotdecimation
