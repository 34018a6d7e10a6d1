#pragma once
// What the plot keeps: the last Window() lines that carried values, as one ring of arrival times
// and one ring per series (PlotLineParser's series indices), all sharing the sample numbers. A
// series that a line leaves out has a missing sample there. The last value of every series is
// kept apart from the rings, so it is still known once its samples have left the window.

#include <QtGlobal>
#include <cstdint>
#include <span>
#include <vector>

#include "PlotLineParser.h"
#include "SampleRing.h"

class PlotSamples {
public:
    static constexpr std::size_t kDefaultWindow = 1000;
    static constexpr std::size_t kMaxWindow = 1000000;

    explicit PlotSamples(std::size_t window = kDefaultWindow);

    std::size_t Window() const { return m_times.Capacity(); }
    // 1 ... kMaxWindow; the newest samples that fit stay.
    void SetWindow(std::size_t window);

    // One line's values, arrived at timeMs (milliseconds since the epoch). A clock set back does
    // not run the times backwards: a time before the last one counts as the last one.
    void Add(std::span<const PlotLineParser::Value> values, qint64 timeMs);
    // Forgets every sample and series; numbering starts again at 0.
    void Clear();

    int SeriesCount() const { return static_cast<int>(m_series.size()); }
    const SampleRing& Series(int series) const {
        return m_series[static_cast<std::size_t>(series)];
    }
    // Arrival times in milliseconds since the epoch, as doubles.
    const SampleRing& Times() const { return m_times; }
    std::uint64_t First() const { return m_times.First(); }
    std::uint64_t End() const { return m_times.End(); }
    double LastValue(int series) const { return m_last[static_cast<std::size_t>(series)]; }
    // The first kept sample at or after timeMs (End() when none).
    std::uint64_t FirstAtOrAfter(double timeMs) const;

private:
    SampleRing m_times;
    std::vector<SampleRing> m_series;
    std::vector<double> m_last;
    std::vector<double> m_line;  // one line's values by series, kept to reuse its room
};
