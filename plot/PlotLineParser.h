#pragma once
// Turns the received stream into samples: one line, one sample of each series it names. A device
// prints numbers separated by commas, semicolons, tabs or blanks ("23.5,1013.2,48": series 1, 2
// and 3 by position) or name:value / name=value pairs ("rssi:-67 snr:9.5"); a line ends at LF,
// CR or CR LF, whatever the RX pane's line-feed byte is, and may come split across any number of
// reads.
//
// Numbers are read in the C notation whatever the locale: "." is the only decimal point and ","
// always separates (a decimal comma reads as two numbers). nan, inf and numbers beyond a
// double's range take their place in the line but give no value: nothing not finite is drawn.
// A line with no number is counted as not plotted; so is a line longer than kMaxLineLength,
// whose bytes are dropped as they come, so that a stream without line ends (binary data, a hex
// dump without a line-feed byte) holds no more than that much memory.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class PlotLineParser {
public:
    static constexpr int kMaxSeries = 16;
    static constexpr std::size_t kMaxLineLength = 16 * 1024;
    // Longer names are no names: a device's labels are short, noise is not.
    static constexpr std::size_t kMaxNameLength = 64;

    struct Value {
        int series;  // index into Names(), in the order the names were first seen
        double value;
    };
    // Called once for each line that has at least one value, with its values in line order.
    using Sink = std::function<void(std::span<const Value> values)>;

    PlotLineParser();

    void Feed(const char* bytes, std::size_t count, const Sink& sink);

    // The series' names, as many as have been seen (at most kMaxSeries).
    const std::vector<std::string>& Names() const { return m_names; }
    // Lines that ended without a value, and overlong ones.
    std::uint64_t SkippedLines() const { return m_skippedLines; }
    // Values of series beyond the first kMaxSeries names, left out.
    std::uint64_t DroppedValues() const { return m_droppedValues; }

    // Forgets the series and the counts; a line under way stays under way.
    void ResetSeries();

    // One token as a number in the C notation (a leading + allowed); false when the token is no
    // number at all. A number that is not finite or beyond range is a number without a value:
    // true, with finite false.
    static bool ReadNumber(std::string_view token, double& value, bool& finite);

private:
    void ParseLine(std::string_view line, const Sink& sink);
    void EndLine(const Sink& sink);
    int SeriesIndex(std::string_view name);
    // The series of the position-th bare number of a line; -1 when there is no room for it.
    int BareSeries(int position);

    std::string m_line;        // the line under way, from earlier reads
    bool m_bOverlong = false;  // the line under way passed the limit: its bytes are dropped
    bool m_bAfterCr = false;   // the last byte was a CR: an LF now ends nothing
    std::vector<std::string> m_names;
    // The series of the bare numbers by their place in a line ("1" ... ), once looked up:
    // most lines are bare numbers, and their names need no writing out and comparing.
    int m_bareSeries[kMaxSeries + 1];
    std::vector<Value> m_values;  // kept to reuse its room
    std::uint64_t m_skippedLines = 0;
    std::uint64_t m_droppedValues = 0;
};
