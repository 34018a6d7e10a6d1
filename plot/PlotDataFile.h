#pragma once
// "Save Data...": every kept sample as CSV, one line per sample: the local arrival time
// (2027-01-04T20:11:14.123), then each series' value in the C notation, shortest form that reads
// back as the same double; a series the line left out has an empty field. The first line names
// the columns ("time" and the series' names, quoted where a name needs it).
//
// Taken from the samples on the UI thread (a copy: the rings go on filling), written on a worker.

#include <QString>
#include <string>
#include <vector>

#include "PlotSamples.h"

class PlotDataFile {
public:
    static PlotDataFile Take(const PlotSamples& samples, const std::vector<std::string>& names);

    std::size_t SampleCount() const { return m_times.size(); }
    // The whole text, as the file is to have it.
    std::string Text() const;
    // Replaces path only once the whole file is written; false with the reason in error.
    bool Write(const QString& path, QString* error) const;

private:
    std::vector<std::string> m_names;
    std::vector<double> m_times;
    std::vector<std::vector<double>> m_series;  // by series, then by sample
};
