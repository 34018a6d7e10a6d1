#pragma once
// The text of a log pane. A pane only ever grows at its end and is emptied as a whole, and one
// line may grow to millions of characters (hex notation without a line-feed byte), so:
//
// - the characters sit in fixed blocks of kBlockChars UTF-16 units, one after the other, with
//   '\n' for each line break: appending copies the new units and nothing else. A block holds one
//   byte per unit as long as all its units are below U+0100 (every hex view, most ASCII traffic)
//   and two bytes per unit from the first unit that is not, so plain text costs one byte per
//   character plus a few pointers per block;
// - lines are found through the line breaks: for every block the store keeps the number of
//   breaks before it, so a line is a binary search over the blocks and a scan of at most one
//   block away. No per-line record: a stream of empty lines costs what any other text costs;
// - for every block the store keeps the pixel offset, within its line, of the block's first
//   character. Any position on any line is then a walk of at most one block away from a known
//   offset, which keeps painting, hit testing and horizontal scrolling fast on a line of ten
//   million characters.
//
// The length (line breaks count one each) is a plain number, read in constant time.

#include <QString>
#include <algorithm>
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
    // Adds text that is printable ASCII only (0x20 ... 0x7E, so no line break) as it stands.
    void AppendPrintable(const char* text, qsizetype count);
    // Empties the store. The blocks of up to SetReuseLimit characters (narrow or widened) are kept
    // for the text that follows: a pane that the limit rule empties fills up again at once, and
    // fresh blocks would cost it the page faults of all its memory each time. The indexes are
    // sized for that many characters as soon as the limit is set, so that neither the first fill
    // nor any after it moves them, and once a fill has taken its blocks the next one allocates
    // nothing.
    void Clear();
    void SetReuseLimit(qsizetype characters);
    // Measures every line again (after the font changed).
    void RecomputeWidths();

    qsizetype Length() const { return m_length; }
    qsizetype LineCount() const { return m_breakCount + 1; }
    qsizetype LineStart(qsizetype line) const { return line > 0 ? FindBreak(line - 1) + 1 : 0; }
    // Position just past the line's last character (the line break, or the end of the text).
    qsizetype LineEnd(qsizetype line) const {
        return line < m_breakCount ? FindBreak(line) : m_length;
    }
    qsizetype LineOfPosition(qsizetype position) const;

    char16_t At(qsizetype position) const {
        const Block& block = m_blocks[position >> kBlockShift];
        const qsizetype offset = position & (kBlockChars - 1);
        return block.wide ? block.wide[offset] : block.narrow[offset];
    }
    QString Mid(qsizetype start, qsizetype end) const;
    // Calls visit(units, count, position) for the units from start to end, a block's part at a
    // time; units are bytes (unsigned char) or UTF-16 (char16_t) as the block holds them.
    template <class Visit>
    void ForEachSpan(qsizetype start, qsizetype end, Visit visit) const {
        while (start < end) {
            const Block& block = m_blocks[start >> kBlockShift];
            const qsizetype offset = start & (kBlockChars - 1);
            const qsizetype count = std::min(kBlockChars - offset, end - start);
            if (block.wide) {
                visit(block.wide.get() + offset, count, start);
            } else {
                visit(block.narrow.get() + offset, count, start);
            }
            start += count;
        }
    }
    const TermTextMetrics& Metrics() const { return m_metrics; }
    QString Text() const { return Mid(0, m_length); }

    // Width of the widest line, in pixels.
    double MaxLineWidth() const {
        MeasurePrintableTail();
        return m_maxLineWidth;
    }
    double LastLineWidth() const {
        MeasurePrintableTail();
        return m_lastLineWidth;
    }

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
    // One of the two is set: narrow while every unit of the block fits a byte.
    struct Block {
        std::unique_ptr<unsigned char[]> narrow;
        std::unique_ptr<char16_t[]> wide;
    };
    // The measures that appending carries from unit to unit.
    struct Measure {
        double lineWidth;
        double maxWidth;
        qsizetype breaks;
        char16_t last;
    };
    // Store units at dest and measure them. The narrow form stops before the first unit that a
    // byte cannot hold; both return the number stored.
    qsizetype StoreNarrow(unsigned char* dest, const char16_t* units, qsizetype count,
                          Measure& measure) const;
    qsizetype StoreWide(char16_t* dest, const char16_t* units, qsizetype count,
                        Measure& measure) const;
    // Calls scan with the block's units, as bytes or as UTF-16.
    template <class Scan>
    static auto Visit(const Block& block, Scan scan) {
        return block.wide ? scan(block.wide.get()) : scan(block.narrow.get());
    }
    // width plus the advances of units (U+0000 ... U+00FF), the same as adding them one by one.
    double SumAdvances(double width, const unsigned char* units, qsizetype count) const;
    // Measures what AppendPrintable stored since the last measure: the widths below and the
    // offsets of the blocks it began.
    void MeasurePrintableTail() const;
    void Widen(Block& block);
    // Opens the next block, which starts at lineWidth within its line after breaks line breaks.
    void StartBlock(double lineWidth, qsizetype breaks);
    // Keep a block's units for reuse while the reuse limit allows.
    void Recycle(std::unique_ptr<unsigned char[]> units);
    void Recycle(std::unique_ptr<char16_t[]> units);
    bool HasRoomForSpare() const { return m_spare.size() + m_wideSpare.size() < m_nMaxSpare; }

    double AdvanceOfLowSurrogate(char16_t high, char16_t low) const;
    // Position of the line break with this index (0 = the first break of the text).
    qsizetype FindBreak(qsizetype index) const;
    // Units filled in block.
    qsizetype BlockFill(qsizetype block) const {
        return std::min(kBlockChars, m_length - (block << kBlockShift));
    }

    const TermTextMetrics& m_metrics;
    std::vector<Block> m_blocks;
    // Offset of each block's first unit within its line; for blocks begun in the printable tail
    // only once it is measured.
    mutable std::vector<double> m_blockX;
    std::vector<qsizetype> m_blockBreaks;                   // line breaks before each block
    std::vector<std::unique_ptr<unsigned char[]>> m_spare;  // narrow blocks kept for reuse
    std::vector<std::unique_ptr<char16_t[]>> m_wideSpare;   // ... and wide ones
    std::size_t m_nMaxSpare = 0;                            // blocks of both kinds together
    qsizetype m_breakCount = 0;
    qsizetype m_length = 0;
    // The last breaks looked up: painting asks for the same and the following lines in turn.
    struct FoundBreak {
        qsizetype index = -1;
        qsizetype position = 0;
    };
    mutable FoundBreak m_found[2];
    mutable int m_foundNext = 0;
    // Printable text appended is measured only when a width is asked for: while lines wrap
    // nothing asks during a flood (the rows are measured as they are laid out), and without
    // wrapping once per frame rather than once per append. Units from m_measured on are that
    // text, all on the last line.
    mutable qsizetype m_measured = 0;
    mutable double m_lastLineWidth = 0;
    mutable double m_maxLineWidth = 0;
    char16_t m_lastUnit = 0;
};
