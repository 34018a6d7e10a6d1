/*
 * Cuts a byte stream into lines and turns the numbers of each line into values tagged with a
 * series index, handed to the sink a line at a time. Feed finds the line ends and keeps an
 * unfinished line for the next call; ParseLine splits a line into tokens, and BareSeries and
 * SeriesIndex give each value its series. An index is a name's place in m_names and holds until
 * ResetSeries.
 */
#include "PlotLineParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

bool IsSeparator(char c) {
    return c == ',' || c == ';' || c == ' ' || c == '\t';
}

// Control bytes and DEL rule a name out; bytes from 0x80 up pass, so UTF-8 names work.
bool IsNameByte(unsigned char c) {
    return c >= 0x20 && c != 0x7F;
}

}  // namespace

PlotLineParser::PlotLineParser() {
    ResetSeries();
}

// True when the whole token is a number. One that can't be drawn ("nan", "inf", "1e999") is still
// a number, but with finite false, and its value is not to be used.
bool PlotLineParser::ReadNumber(std::string_view token, double& value, bool& finite) {
    const char* begin = token.data();
    const char* end = begin + token.size();
    // from_chars takes a minus but no plus; a plus in front of a minus is no number.
    if (begin != end && *begin == '+') {
        ++begin;
        if (begin == end || *begin == '-') {
            return false;
        }
    }
    if (begin == end) {
        return false;
    }
    const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    if (ptr != end) {
        return false;  // "23.5C", "0x1F", a word
    }
    if (ec == std::errc::result_out_of_range) {
        finite = false;
        return true;
    }
    if (ec != std::errc()) {
        return false;
    }
    finite = std::isfinite(value);
    return true;
}

void PlotLineParser::Feed(const char* bytes, std::size_t count, const Sink& sink) {
    const char* p = bytes;
    const char* const end = bytes + count;
    while (p < end) {
        // A line ends at CR, LF or CR LF. The flag outlives the call, so a LF that opens the next
        // read still belongs to the CR before it.
        if (m_bAfterCr) {
            m_bAfterCr = false;
            if (*p == '\n') {
                ++p;
                continue;
            }
        }
        const char* lineEnd = p;
        while (lineEnd < end && *lineEnd != '\n' && *lineEnd != '\r') {
            ++lineEnd;
        }
        const std::size_t length = static_cast<std::size_t>(lineEnd - p);
        if (!m_bOverlong) {
            // Bounds what a stream without line ends can pile up: the rest of such a line is
            // passed over, and EndLine counts it once as skipped.
            if (m_line.size() + length > kMaxLineLength) {
                m_bOverlong = true;
                m_line.clear();
            } else if (lineEnd < end && m_line.empty()) {
                // The whole line is in this read: parsed where it lies.
                ParseLine(std::string_view(p, length), sink);
                m_bAfterCr = *lineEnd == '\r';
                p = lineEnd + 1;
                continue;
            } else {
                m_line.append(p, length);
            }
        }
        // The read ended within a line: its start waits in m_line, unless the line is overlong.
        if (lineEnd == end) {
            break;
        }
        m_bAfterCr = *lineEnd == '\r';
        EndLine(sink);
        p = lineEnd + 1;
    }
}

void PlotLineParser::EndLine(const Sink& sink) {
    if (m_bOverlong) {
        m_bOverlong = false;
        ++m_skippedLines;
    } else {
        ParseLine(m_line, sink);
    }
    // Only now, since ParseLine reads the line through a view of m_line.
    m_line.clear();
}

void PlotLineParser::ParseLine(std::string_view line, const Sink& sink) {
    m_values.clear();
    bool anything = false;  // a line of separators alone is an empty line, not counted
    int position = 0;       // bare numbers so far: the next one is series "position + 1"
    std::size_t i = 0;
    const std::size_t n = line.size();
    const auto nextToken = [&]() -> std::string_view {
        while (i < n && IsSeparator(line[i])) {
            ++i;
        }
        const std::size_t start = i;
        while (i < n && !IsSeparator(line[i])) {
            ++i;
        }
        return line.substr(start, i - start);
    };
    const auto add = [&](std::string_view name, double value) {
        const int series = SeriesIndex(name);
        if (series < 0) {
            ++m_droppedValues;
        } else {
            m_values.push_back({series, value});
        }
    };
    for (std::string_view token = nextToken(); !token.empty(); token = nextToken()) {
        anything = true;
        double value = 0;
        bool finite = false;
        // The first of either sign splits the token: "12:30:05" gives nothing, as "30:05" is no
        // number.
        const std::size_t pair = token.find_first_of(":=");
        if (pair == std::string_view::npos) {
            if (ReadNumber(token, value, finite)) {
                // Counted even when not finite, so that in "1,nan,3" the last value still goes to
                // series "3".
                ++position;
                if (finite) {
                    const int series = BareSeries(position);
                    if (series < 0) {
                        ++m_droppedValues;
                    } else {
                        m_values.push_back({series, value});
                    }
                }
            }
            continue;
        }
        const std::string_view name = token.substr(0, pair);
        std::string_view text = token.substr(pair + 1);
        if (text.empty()) {
            // "rssi: -67": the value is the next token, when that is a number.
            const std::size_t before = i;
            text = nextToken();
            if (!ReadNumber(text, value, finite)) {
                // Puts the token back to be read on its own: in "a: b=2", b still gets its 2.
                i = before;
                continue;
            }
        } else if (!ReadNumber(text, value, finite)) {
            continue;
        }
        bool named = !name.empty() && name.size() <= kMaxNameLength;
        for (const char c : name) {
            named = named && IsNameByte(static_cast<unsigned char>(c));
        }
        if (named && finite) {
            add(name, value);
        }
    }
    if (!m_values.empty()) {
        sink(m_values);
    } else if (anything) {
        ++m_skippedLines;
    }
}

// A bare number's series is named by its position, so the third one shares its series with "3=7".
// The index is cached by position, from 1 up; a -1 counts as not cached and is looked up again.
int PlotLineParser::BareSeries(int position) {
    if (position <= kMaxSeries && m_bareSeries[position] >= 0) {
        return m_bareSeries[position];
    }
    char name[12];
    const auto written = std::to_chars(name, name + sizeof name, position);
    const int series = SeriesIndex(std::string_view(name, written.ptr - name));
    if (position <= kMaxSeries) {
        m_bareSeries[position] = series;
    }
    return series;
}

// A new name takes the next index; once kMaxSeries names are held it gets -1, and the caller
// counts the value as dropped.
int PlotLineParser::SeriesIndex(std::string_view name) {
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        if (m_names[i] == name) {
            return static_cast<int>(i);
        }
    }
    if (m_names.size() >= kMaxSeries) {
        return -1;
    }
    m_names.emplace_back(name);
    return static_cast<int>(m_names.size() - 1);
}

void PlotLineParser::ResetSeries() {
    // Goes together with clearing the names: a cached index left behind would point to whichever
    // name takes that place next.
    std::fill(std::begin(m_bareSeries), std::end(m_bareSeries), -1);
    m_names.clear();
    m_skippedLines = 0;
    m_droppedValues = 0;
}
