#include "TermTextWrap.h"

#include <QChar>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "TermTextMetrics.h"
#include "TermTextStore.h"

TermTextWrap::TermTextWrap(const TermTextStore& store) : m_store(store) {}

void TermTextWrap::Layout(double width) {
    m_width = width;
    m_widthSixtyfourths = static_cast<int64_t>(std::floor(width * 64));
    Clear();
    Extend();
    // Rows of a width before may have needed more records than these.
    m_chunks.resize((m_wrapCount + kChunkWraps - 1) / kChunkWraps);
}

void TermTextWrap::Clear() {
    m_wrapCount = 0;
    m_done = 0;
    m_row = OpenRow{};
}

void TermTextWrap::Release() {
    Clear();
    std::vector<std::unique_ptr<Wrap[]>>().swap(m_chunks);
}

void TermTextWrap::AddWrap(const Wrap& wrap) {
    if (m_wrapCount == m_chunks.size() * kChunkWraps) {
        m_chunks.push_back(std::make_unique_for_overwrite<Wrap[]>(kChunkWraps));
    }
    m_chunks[m_wrapCount / kChunkWraps][m_wrapCount % kChunkWraps] = wrap;
    ++m_wrapCount;
}

void TermTextWrap::Extend() {
    const qsizetype length = m_store.Length();
    m_store.ForEachSpan(m_done, length, [&](const auto* units, qsizetype count, qsizetype first) {
        if constexpr (sizeof(units[0]) == 1) {
            LayOutPlain(units, count, first);
        } else {
            LayOut(units, count, first);
        }
    });
    m_done = length;
}

void TermTextWrap::LayOutPlain(const unsigned char* units, qsizetype count, qsizetype first) {
    // The path of every hex view: widths from one small table, and between two line breaks
    // nothing but a sum and a comparison for each character.
    const float* advances = m_store.Metrics().Latin1Advances();
    double width = m_row.width;
    qsizetype i = 0;
    while (i < count) {
        const auto* lineBreak =
            static_cast<const unsigned char*>(std::memchr(units + i, '\n', count - i));
        const qsizetype lineEnd = lineBreak ? lineBreak - units : count;
        while (i < lineEnd) {
            i = FitPlain(units, i, lineEnd, width);
            if (i == lineEnd) {
                break;
            }
            const unsigned char c = units[i];
            const double advance = advances[c];
            // A blank hangs past the edge, a character without width stays with the one before.
            if (c != ' ' && advance > 0) {
                m_row.width = width;
                BreakRow(c, first + i, advance);
                width = m_row.width;
            }
            width += advance;
            ++i;
        }
        if (lineBreak) {
            m_row = OpenRow{m_row.line + 1, first + lineEnd + 1};
            width = 0;
            i = lineEnd + 1;
        }
    }
    m_row.width = width;
}

qsizetype TermTextWrap::FitPlain(const unsigned char* units, qsizetype from, qsizetype end,
                                 double& width) const {
    const TermTextMetrics& metrics = m_store.Metrics();
    if (const int32_t* sixtyfourths = metrics.Latin1Sixtyfourths();
        sixtyfourths && TermTextMetrics::IsWholeSixtyfourths(width)) {
        // In whole 64ths the sums are exact, so this compares what the loop below compares:
        // for a whole number n, n / 64 > limit exactly when n > floor(limit * 64).
        const int64_t limit = m_widthSixtyfourths;
        auto sum = static_cast<int64_t>(width * 64);
        qsizetype i = from;
        // Eight characters at a time while all of them fit (advances are never negative, so
        // then each of them fits), two a look-up. Of the rest at most seven fit: four, two and
        // one of them are tried in turn.
        if (const int16_t* pairs = metrics.Latin1PairSixtyfourths()) {
            using M = TermTextMetrics;
            for (; i + 8 <= end; i += 8) {
                const unsigned char* next = units + i;
                const int64_t eight = int64_t{pairs[M::PairAt(next)] + pairs[M::PairAt(next + 2)]} +
                                      (pairs[M::PairAt(next + 4)] + pairs[M::PairAt(next + 6)]);
                if (sum + eight > limit) {
                    break;
                }
                sum += eight;
            }
            if (i + 4 <= end) {
                const int64_t four =
                    int64_t{pairs[M::PairAt(units + i)]} + pairs[M::PairAt(units + i + 2)];
                if (sum + four <= limit) {
                    sum += four;
                    i += 4;
                }
            }
            if (i + 2 <= end && sum + pairs[M::PairAt(units + i)] <= limit) {
                sum += pairs[M::PairAt(units + i)];
                i += 2;
            }
            if (i < end && sum + sixtyfourths[units[i]] <= limit) {
                sum += sixtyfourths[units[i]];
                ++i;
            }
        } else {
            for (; i < end; ++i) {
                const int64_t next = sum + sixtyfourths[units[i]];
                if (next > limit) {
                    break;
                }
                sum = next;
            }
        }
        width = static_cast<double>(sum) / 64;
        return i;
    }
    const float* advances = metrics.Latin1Advances();
    qsizetype i = from;
    for (; i < end; ++i) {
        const double next = width + advances[units[i]];
        if (next > m_width) {
            break;
        }
        width = next;
    }
    return i;
}

void TermTextWrap::LayOut(const char16_t* units, qsizetype count, qsizetype first) {
    double width = m_row.width;
    for (qsizetype i = 0; i < count; ++i) {
        const char16_t c = units[i];
        const qsizetype position = first + i;
        if (c == u'\n') {
            m_row = OpenRow{m_row.line + 1, position + 1};
            width = 0;
            continue;
        }
        const double advance = m_store.UnitAdvance(position);
        if (width + advance > m_width && advance > 0 && c != u' ') {
            m_row.width = width;
            BreakRow(c, position, advance);
            width = m_row.width;
        }
        width += advance;
    }
    m_row.width = width;
}

void TermTextWrap::BreakRow(char16_t c, qsizetype position, double advance) {
    qsizetype start = position;
    double rest = 0;
    if (QChar::isLowSurrogate(c) && QChar::isHighSurrogate(m_store.At(position - 1))) {
        start = position - 1;  // the high half has no width of its own
    } else {
        // After the row's last blank, when what follows it fits the next row with c.
        qsizetype blank = position - 1;
        while (blank >= m_row.start && m_store.At(blank) != u' ') {
            --blank;
        }
        if (blank >= m_row.start) {
            for (qsizetype p = blank + 1; p < position; ++p) {
                rest += m_store.UnitAdvance(p);
            }
            if (rest + advance <= m_width) {
                start = blank + 1;
            } else {
                rest = 0;
            }
        }
    }
    if (start > m_row.start) {
        const double x = m_row.x + (m_row.width - rest);
        AddWrap({start, m_row.line, x});
        m_row.start = start;
        m_row.x = x;
        m_row.width = rest;
    }
}

qsizetype TermTextWrap::RowCount() const {
    return m_store.LineCount() + static_cast<qsizetype>(m_wrapCount);
}

TermTextWrap::Row TermTextWrap::RowAt(qsizetype row) const {
    row = std::clamp<qsizetype>(row, 0, RowCount() - 1);
    // The wraps that start this row or one before it.
    std::size_t low = 0;
    std::size_t high = m_wrapCount;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (RowOfWrap(middle) <= row) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    Row result;
    if (low > 0 && RowOfWrap(low - 1) == row) {
        const Wrap& wrap = WrapAt(low - 1);
        result.line = wrap.line;
        result.start = wrap.position;
        result.x = wrap.x;
    } else {
        // The first row of a line: as many lines on from the last wrap as rows.
        result.line = low > 0 ? WrapAt(low - 1).line + (row - RowOfWrap(low - 1)) : row;
        result.start = m_store.LineStart(result.line);
    }
    // WrapAt(low) is the first wrap after this row.
    if (low < m_wrapCount && WrapAt(low).line == result.line) {
        result.end = WrapAt(low).position;
    } else {
        result.end = m_store.LineEnd(result.line);
    }
    return result;
}

qsizetype TermTextWrap::RowOfPosition(qsizetype position) const {
    position = std::clamp<qsizetype>(position, 0, m_store.Length());
    return m_store.LineOfPosition(position) + static_cast<qsizetype>(WrapsUpTo(position));
}

std::size_t TermTextWrap::WrapsUpTo(qsizetype position) const {
    std::size_t low = 0;
    std::size_t high = m_wrapCount;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (WrapAt(middle).position <= position) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}
