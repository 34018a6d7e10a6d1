/*
 * Copies the kept samples into plain vectors and turns the copy into CSV text. Take has to come
 * first; Text and Write then read only that copy and no longer touch the rings. Each series'
 * vector is as long as m_times, so that one index picks a whole row.
 */
#include "PlotDataFile.h"

#include <QDateTime>
#include <QSaveFile>
#include <charconv>
#include <cmath>

namespace {

// Quotes only a field that holds a comma, a quote or a line break, and doubles a quote inside it:
// a"b becomes "a""b".
void AppendField(std::string& text, const std::string& field) {
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
        text += field;
        return;
    }
    text += '"';
    for (const char c : field) {
        text += c;
        if (c == '"') {
            text += '"';
        }
    }
    text += '"';
}

}  // namespace

PlotDataFile PlotDataFile::Take(const PlotSamples& samples, const std::vector<std::string>& names) {
    PlotDataFile file;
    // The smaller of the two counts, so that s is a valid index into both the series and the
    // names.
    const int count = std::min(samples.SeriesCount(), static_cast<int>(names.size()));
    file.m_names.assign(names.begin(), names.begin() + count);
    for (std::uint64_t number = samples.First(); number < samples.End(); ++number) {
        file.m_times.push_back(samples.Times().At(number));
    }
    file.m_series.resize(static_cast<std::size_t>(count));
    for (int s = 0; s < count; ++s) {
        const SampleRing& ring = samples.Series(s);
        std::vector<double>& values = file.m_series[static_cast<std::size_t>(s)];
        values.reserve(file.m_times.size());
        for (std::uint64_t number = samples.First(); number < samples.End(); ++number) {
            // A ring may begin later than the samples do; NAN fills the rows before it, and Text
            // leaves those fields empty.
            values.push_back(number >= ring.First() ? ring.At(number) : NAN);
        }
    }
    return file;
}

std::string PlotDataFile::Text() const {
    std::string text = "time";
    for (const std::string& name : m_names) {
        text += ',';
        AppendField(text, name);
    }
    text += '\n';
    char number[32];
    for (std::size_t i = 0; i < m_times.size(); ++i) {
        const QDateTime time =
            QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(m_times[i])).toLocalTime();
        text += time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toStdString();
        for (const std::vector<double>& values : m_series) {
            text += ',';
            if (!std::isnan(values[i])) {
                // The shortest form of a double takes at most 24 characters, so the buffer
                // suffices; to_chars writes a decimal point in every locale.
                const auto result = std::to_chars(number, number + sizeof number, values[i]);
                text.append(number, result.ptr);
            }
        }
        text += '\n';
    }
    return text;
}

bool PlotDataFile::Write(const QString& path, QString* error) const {
    QSaveFile file(path);
    const std::string text = Text();
    // Stops at the first step that fails; without commit, QSaveFile drops what was written and
    // path keeps its old content.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !file.commit()) {
        if (error) {
            *error = file.errorString();
        }
        return false;
    }
    return true;
}
