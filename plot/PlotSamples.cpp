/*
 * Add pushes one sample to each series ring and then one to the time ring, so one number finds a
 * line's time and its values.
 */
#include "PlotSamples.h"

#include <algorithm>
#include <cmath>

PlotSamples::PlotSamples(std::size_t window)
    : m_times(std::clamp<std::size_t>(window, 1, kMaxWindow)) {}

void PlotSamples::SetWindow(std::size_t window) {
    window = std::clamp<std::size_t>(window, 1, kMaxWindow);
    m_times.SetCapacity(window);
    for (SampleRing& ring : m_series) {
        ring.SetCapacity(window);
    }
}

void PlotSamples::Add(std::span<const PlotLineParser::Value> values, qint64 timeMs) {
    for (const PlotLineParser::Value& value : values) {
        // The time is pushed last, so End() is still this line's number: a series first seen at
        // sample 5 gets a ring starting at 5.
        while (value.series >= SeriesCount()) {
            m_series.emplace_back(Window(), End());
            m_last.push_back(NAN);
        }
    }
    m_line.assign(m_series.size(), NAN);
    for (const PlotLineParser::Value& value : values) {
        // A series named twice in a line keeps the later value.
        m_line[static_cast<std::size_t>(value.series)] = value.value;
        m_last[static_cast<std::size_t>(value.series)] = value.value;
    }
    for (std::size_t i = 0; i < m_series.size(); ++i) {
        m_series[i].Push(m_line[i]);
    }
    double time = static_cast<double>(timeMs);
    if (End() > 0 && m_times.Size() > 0) {
        // FirstAtOrAfter's binary search needs times that never decrease.
        time = std::max(time, m_times.At(End() - 1));
    }
    m_times.Push(time);
}

void PlotSamples::Clear() {
    m_times = SampleRing(Window());
    m_series.clear();
    m_last.clear();
}

std::uint64_t PlotSamples::FirstAtOrAfter(double timeMs) const {
    std::uint64_t low = First();
    std::uint64_t high = End();
    while (low < high) {
        const std::uint64_t middle = low + (high - low) / 2;
        if (m_times.At(middle) < timeMs) {
            low = middle + 1;
        } else {
            // Equal times yield the earliest: for 10, 20, 20, 30 numbered from 0, timeMs 20 gives
            // 1.
            high = middle;
        }
    }
    return low;
}
