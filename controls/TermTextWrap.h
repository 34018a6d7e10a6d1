#pragma once
// The rows of a log pane whose lines wrap at its width ("Wrap lines" in the context menu).
//
// A line of hex without a line-feed byte grows to millions of characters, so the layout must not
// cost more as the line grows: appending lays out only the new characters (the state of the last
// row is kept), and only the rows that a wrap starts are recorded - one record per wrap, none per
// line, so short lines cost nothing here. A row is found by a binary search over the wraps.
//
// A row ends after its last blank when the rest fits the next row - in hex notation, between two
// pairs - and otherwise at the last character that fits (never inside a surrogate pair, never
// before a combining mark). Blanks may hang past the width rather than begin a row.

#include <QtGlobal>
#include <memory>
#include <vector>

class TermTextStore;

class TermTextWrap {
public:
    // A visual row: the line it belongs to, its first position, the position just past its last
    // character (the next row's start, the line break or the end of the text) and the pixel
    // offset of its first character within its line.
    struct Row {
        qsizetype line = 0;
        qsizetype start = 0;
        qsizetype end = 0;
        double x = 0;
    };

    explicit TermTextWrap(const TermTextStore& store);

    // Lays out the whole text again for rows of width pixels.
    void Layout(double width);
    // Lays out what was appended to the store since the last call.
    void Extend();
    // The store was emptied. The records' memory is kept for the rows that follow: a pane that
    // the limit rule empties fills up again at once, with about as many rows.
    void Clear();
    // Rows are no longer wrapped: the records' memory goes too.
    void Release();

    double Width() const { return m_width; }
    qsizetype RowCount() const;
    Row RowAt(qsizetype row) const;
    // The row holding position; a position where a wrap starts a row belongs to that row.
    qsizetype RowOfPosition(qsizetype position) const;
    // Bytes held for the wraps.
    std::size_t MemoryBytes() const {
        return m_chunks.size() * kChunkWraps * sizeof(Wrap) +
               m_chunks.capacity() * sizeof(m_chunks[0]);
    }

private:
    struct Wrap {
        qsizetype position;  // the first position of the row it starts
        qsizetype line;
        double x;  // offset of position within its line
    };
    // Records are kept in chunks of this many: none moves once written, and emptying keeps the
    // chunks (a vector would double and, while it moves a long line's wraps, hold them three
    // times over; a deque frees and allocates its pieces again with every pane that fills).
    static constexpr std::size_t kChunkWraps = 1024;
    const Wrap& WrapAt(std::size_t index) const {
        return m_chunks[index / kChunkWraps][index % kChunkWraps];
    }
    void AddWrap(const Wrap& wrap);
    // Index of the first wrap that starts a row after position (the count when there is none).
    std::size_t WrapsUpTo(qsizetype position) const;
    // Index of the row that wraps[index] starts.
    qsizetype RowOfWrap(std::size_t index) const {
        return WrapAt(index).line + static_cast<qsizetype>(index) + 1;
    }
    // The last row as far as it is laid out: its line, its start and the start's offset within
    // the line, and its width so far.
    struct OpenRow {
        qsizetype line = 0;
        qsizetype start = 0;
        double x = 0;
        double width = 0;
    };
    // Lay out a block's part: units of one byte, or UTF-16.
    void LayOutPlain(const unsigned char* units, qsizetype count, qsizetype first);
    // The characters from units[from] on (before end) that still fit the open row, whose width so
    // far is width: returns the first that does not, width grown by those that do.
    qsizetype FitPlain(const unsigned char* units, qsizetype from, qsizetype end,
                       double& width) const;
    void LayOut(const char16_t* units, qsizetype count, qsizetype first);
    // Starts a new row for the character c at position, which no longer fits the open row: after
    // the row's last blank when the rest fits, else at c.
    void BreakRow(char16_t c, qsizetype position, double advance);

    const TermTextStore& m_store;
    double m_width = 0;
    int64_t m_widthSixtyfourths = 0;  // floor(m_width * 64), what integer row widths may reach
    std::vector<std::unique_ptr<Wrap[]>> m_chunks;
    std::size_t m_wrapCount = 0;

    qsizetype m_done = 0;  // positions laid out
    OpenRow m_row;
};
