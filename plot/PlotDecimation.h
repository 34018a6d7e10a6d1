#pragma once
// What the chart is handed of a series: at most two points per pixel column, the least and the
// greatest sample of the column, so that a window of a million samples draws as fast as one of a
// thousand and still shows every peak (a single sample's spike is some column's greatest). A
// column that holds one sample gives that sample at its own place; a column without samples
// gives nothing, and the line runs on to the next one. Of a column's two points the one nearer
// to the point before comes first.
//
// Those points may also be drawn as a band (Band) from each column's greatest down to its least,
// which Qt fills a scan line at a time where the line would be painted a pixel at a time down and
// up every column; BandPaysOff tells when that is the cheaper.

#include <QList>
#include <QPointF>
#include <cstdint>
#include <functional>
#include <vector>

#include "SampleRing.h"

namespace plotdecimation {

// The x of a sample by its number (the sample number itself, or its arrival time).
using XOf = std::function<double(std::uint64_t number)>;

// The columns' edges as sample numbers: column c holds the samples numbered
// edges[c] ... edges[c + 1] - 1. Shared by every series of a frame.
struct Columns {
    std::vector<std::uint64_t> edges;
    double xFrom = 0;
    double width = 1;  // of one column, in x
};

// columns columns over [xFrom, xTo]; firstAtOrAfter gives the first sample whose x is at or after
// a given x (x must not decrease with the number).
Columns MakeColumns(double xFrom, double xTo, int columns,
                    const std::function<std::uint64_t(double x)>& firstAtOrAfter);

// The points of one series over the columns, appended to points (which may hold the points of
// columns to the left).
void Decimate(const SampleRing& series, const Columns& columns, const XOf& xOf,
              QList<QPointF>& points);

// The points of Decimate as a band's two bounds, point for point: where points share one x (a
// column's least and greatest) upper takes the greatest and lower the least at that x; any other
// point is on both, so that where no column holds more than one or two samples the band has no
// height and its outline is the very line of the points. upper and lower are cleared first.
void Band(const QList<QPointF>& points, QList<QPointF>& upper, QList<QPointF>& lower);

// Whether a band of these bounds is cheaper to paint than the line of the points it was made of.
// The line costs Qt a step for every pixel it runs through, up and down each column; filling
// costs a step for every scan line each bound's edges cross, several times dearer a pixel (as
// measured: a thin band that follows a swinging curve takes about three times its line). So a
// band pays off only where the columns span over four times what the bounds travel from column
// to column (a fast signal's band over the plot's height); one of no height never does.
bool BandPaysOff(const QList<QPointF>& upper, const QList<QPointF>& lower);

}  // namespace plotdecimation
