#include "TermTextWrap.h"

#include <QChar>
#include <algorithm>

#include "TermTextStore.h"

TermTextWrap::TermTextWrap(const TermTextStore& store) : m_store(store) {}

void TermTextWrap::Layout(double width) {
    m_width = width;
    Clear();
    Extend();
}

void TermTextWrap::Clear() {
    std::vector<Wrap>().swap(m_wraps);
    m_done = 0;
    m_line = 0;
    StartLine(0);
}

void TermTextWrap::StartLine(qsizetype position) {
    m_rowStart = position;
    m_rowWidth = 0;
    m_lineX = 0;
    m_afterBlank = -1;
    m_widthAfterBlank = 0;
}

void TermTextWrap::Extend() {
    const qsizetype length = m_store.Length();
    for (qsizetype position = m_done; position < length; ++position) {
        const char16_t c = m_store.At(position);
        if (c == u'\n') {
            ++m_line;
            StartLine(position + 1);
            continue;
        }
        const double advance = m_store.UnitAdvance(position);
        // Only a character that takes room and is no blank starts a row; a combining mark (no
        // width) stays with the character before it, a blank hangs.
        if (advance > 0 && c != u' ' && m_rowWidth + advance > m_width) {
            qsizetype start = position;
            double rest = 0;
            if (QChar::isLowSurrogate(c) && QChar::isHighSurrogate(m_store.At(position - 1))) {
                start = position - 1;  // the high half has no width of its own
            } else if (m_afterBlank > m_rowStart && m_widthAfterBlank + advance <= m_width) {
                start = m_afterBlank;
                rest = m_widthAfterBlank;
            }
            if (start > m_rowStart) {
                m_wraps.push_back({start, m_line, m_lineX - rest});
                m_rowStart = start;
                m_rowWidth = rest;
                m_afterBlank = -1;
            }
        }
        m_rowWidth += advance;
        m_lineX += advance;
        if (c == u' ') {
            m_afterBlank = position + 1;
            m_widthAfterBlank = 0;
        } else {
            m_widthAfterBlank += advance;
        }
    }
    m_done = length;
}

qsizetype TermTextWrap::RowCount() const {
    return m_store.LineCount() + static_cast<qsizetype>(m_wraps.size());
}

TermTextWrap::Row TermTextWrap::RowAt(qsizetype row) const {
    row = std::clamp<qsizetype>(row, 0, RowCount() - 1);
    // The wraps that start this row or one before it.
    std::size_t low = 0;
    std::size_t high = m_wraps.size();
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
        const Wrap& wrap = m_wraps[low - 1];
        result.line = wrap.line;
        result.start = wrap.position;
        result.x = wrap.x;
    } else {
        // The first row of a line: as many lines on from the last wrap as rows.
        result.line = low > 0 ? m_wraps[low - 1].line + (row - RowOfWrap(low - 1)) : row;
        result.start = m_store.LineStart(result.line);
    }
    // m_wraps[low] is the first wrap after this row.
    if (low < m_wraps.size() && m_wraps[low].line == result.line) {
        result.end = m_wraps[low].position;
    } else {
        result.end = m_store.LineEnd(result.line);
    }
    return result;
}

qsizetype TermTextWrap::RowOfPosition(qsizetype position) const {
    position = std::clamp<qsizetype>(position, 0, m_store.Length());
    const auto wrapsBefore =
        std::upper_bound(m_wraps.begin(), m_wraps.end(), position,
                         [](qsizetype value, const Wrap& wrap) { return value < wrap.position; });
    return m_store.LineOfPosition(position) + (wrapsBefore - m_wraps.begin());
}
