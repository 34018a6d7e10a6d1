#pragma once
// The text of a log pane. A pane only ever grows at its end and is emptied as a whole, and one
// line may grow to millions of characters (hex notation without a line-feed byte), so:
//
// - the characters sit in fixed blocks of kBlockChars UTF-16 units, one after the other, with
//   '\n' for each line break: appending copies the new units and nothing else, and the store
//   costs two bytes per character plus one pointer per block;
// - a line is known by the position of its first character (one number per line);
// - for every block the store keeps the pixel offset, within its line, of the block's first
//   character. Any position on any line is then a walk of at most one block away from a known
//   offset, which keeps painting, hit testing and horizontal scrolling fast on a line of ten
//   million characters.
//
// The length (line breaks count one each) is a plain number, read in constant time.

#include <QString>
#include <cstddef>
#include <memory>
#include <vector>

class TermTextMetrics;

class TermTextStore {
public:
    static constexpr qsizetype kBlockShift = 12;
    static constexpr qsizetype kBlockChars = qsizetype(1) << kBlockShift;

    explicit TermTextStore(const TermTextMetrics& metrics);
    ~TermTextStore();
    TermTextStore(const TermTextStore&) = delete;
    TermTextStore& operator=(const TermTextStore&) = delete;

    // Adds units at the end; '\n' breaks the line.
    void Append(const char16_t* units, qsizetype count);
    void Clear();
    // Measures every line again (after the font changed).
    void RecomputeWidths();

    qsizetype Length() const { return m_length; }
    qsizetype LineCount() const { return static_cast<qsizetype>(m_lineStarts.size()); }
    qsizetype LineStart(qsizetype line) const { return m_lineStarts[line]; }
    // Position just past the line's last character (the line break, or the end of the text).
    qsizetype LineEnd(qsizetype line) const {
        return line + 1 < LineCount() ? m_lineStarts[line + 1] - 1 : m_length;
    }
    qsizetype LineOfPosition(qsizetype position) const;

    char16_t At(qsizetype position) const {
        return m_blocks[position >> kBlockShift][position & (kBlockChars - 1)];
    }
    QString Mid(qsizetype start, qsizetype end) const;
    QString Text() const { return Mid(0, m_length); }

    // Width of the widest line, in pixels.
    double MaxLineWidth() const { return m_maxLineWidth; }
    double LastLineWidth() const { return m_lastLineWidth; }

    // Pixel offset of position within its line (0 at the line start).
    double XOfPosition(qsizetype line, qsizetype position) const;
    // The position on line at pixel offset x. With nearest, the character boundary closest to x
    // (for carets and selection ends); without, the character under x (for painting and words).
    // *positionX receives the offset of the returned position.
    qsizetype PositionAtX(qsizetype line, double x, bool nearest, double* positionX) const;
    // Advance of the unit at position: a surrogate pair's width sits on its low unit.
    double UnitAdvance(qsizetype position) const;

    // Bytes held for the text and its indexes (the blocks are allocated whole).
    std::size_t MemoryBytes() const;

private:
    double AdvanceOfLowSurrogate(char16_t high, char16_t low) const;

    const TermTextMetrics& m_metrics;
    std::vector<std::unique_ptr<char16_t[]>> m_blocks;
    std::vector<double> m_blockX;          // offset of each block's first unit within its line
    std::vector<qsizetype> m_lineStarts;   // first position of each line; never empty
    qsizetype m_length = 0;
    double m_lastLineWidth = 0;
    double m_maxLineWidth = 0;
    char16_t m_lastUnit = 0;
};
