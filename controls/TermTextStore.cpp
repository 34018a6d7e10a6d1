/*
 * Keeps a log pane's text in fixed-size blocks, one byte a unit until a block meets a unit above
 * U+00FF, then two, and turns positions into lines and x coordinates and back. Appending records
 * for each block the breaks before it and the x where it starts, so a look-up begins at a block
 * and scans little beyond it. Append measures as it stores, while AppendPrintable leaves a tail
 * unmeasured. MeasurePrintableTail therefore has to run before widths or block offsets are read.
 * Clear empties everything at once and keeps some blocks for reuse.
 */
#include "TermTextStore.h"

#include <QChar>
#include <algorithm>
#include <cstring>

#include "TermTextMetrics.h"

// TermTextMetrics cannot be copied, so the store refers to the caller's object, which must outlive
// it. When its font changes, the widths kept here are stale until RecomputeWidths runs.
TermTextStore::TermTextStore(const TermTextMetrics& metrics) : m_metrics(metrics) {}

TermTextStore::~TermTextStore() = default;

// Stores units as bytes up to the first one above U+00FF and returns how many it took. A result
// below count tells Append to widen the block and hand the rest to StoreWide; measure already
// covers the units taken, so nothing is measured twice.
qsizetype TermTextStore::StoreNarrow(unsigned char* dest, const char16_t* units, qsizetype count,
                                     Measure& measure) const {
    // The path of every hex view: no surrogates below U+0100, widths from one small table.
    const float* advances = m_metrics.Latin1Advances();
    double lineWidth = measure.lineWidth;
    qsizetype i = 0;
    for (; i < count; ++i) {
        const char16_t c = units[i];
        if (c > 0xFF) {
            break;
        }
        dest[i] = static_cast<unsigned char>(c);
        if (c == u'\n') {
            // Only finished lines enter maxWidth here; Append adds the line still open once it is
            // done.
            measure.maxWidth = std::max(measure.maxWidth, lineWidth);
            ++measure.breaks;
            lineWidth = 0;
        } else {
            lineWidth += advances[c];
        }
    }
    // With nothing stored, last keeps the unit from before this call, which StoreWide may need as
    // the first half of a surrogate pair.
    if (i > 0) {
        measure.last = units[i - 1];
    }
    measure.lineWidth = lineWidth;
    return i;
}

// Takes any unit. A high surrogate adds no width and the low one after it adds the width of the
// whole pair: of D83D DE00 the first adds 0, the second the advance of U+1F600. Because last comes
// in through measure, a pair split between two blocks or two Append calls is still measured as
// one.
qsizetype TermTextStore::StoreWide(char16_t* dest, const char16_t* units, qsizetype count,
                                   Measure& measure) const {
    double lineWidth = measure.lineWidth;
    char16_t last = measure.last;
    for (qsizetype i = 0; i < count; ++i) {
        const char16_t c = units[i];
        dest[i] = c;
        if (c == u'\n') {
            measure.maxWidth = std::max(measure.maxWidth, lineWidth);
            ++measure.breaks;
            lineWidth = 0;
        } else if (!QChar::isSurrogate(c)) {
            lineWidth += m_metrics.Advance(c);
        } else if (QChar::isLowSurrogate(c)) {
            lineWidth += AdvanceOfLowSurrogate(last, c);
        }
        last = c;
    }
    measure.lineWidth = lineWidth;
    measure.last = last;
    return count;
}

// Turns a narrow block into a wide one with the same units at the same offsets. Afterwards narrow
// is null and wide is set, and the rest of the code tells the two kinds apart by testing wide.
void TermTextStore::Widen(Block& block) {
    if (!m_wideSpare.empty()) {
        block.wide = std::move(m_wideSpare.back());
        m_wideSpare.pop_back();
    } else {
        block.wide = std::make_unique_for_overwrite<char16_t[]>(kBlockChars);
    }
    std::copy_n(block.narrow.get(), kBlockChars, block.wide.get());
    Recycle(std::move(block.narrow));
}

// Adds a block at the end, narrow even if wide spares are at hand. lineWidth is the x within its
// line where the block begins, breaks the number of '\n' before it. The three vectors grow
// together, so position >> kBlockShift indexes them all.
void TermTextStore::StartBlock(double lineWidth, qsizetype breaks) {
    // Allocated whole and never resized: appending never moves text already stored.
    std::unique_ptr<unsigned char[]> units;
    if (!m_spare.empty()) {
        units = std::move(m_spare.back());
        m_spare.pop_back();
    } else {
        units = std::make_unique_for_overwrite<unsigned char[]>(kBlockChars);
    }
    m_blocks.push_back(Block{std::move(units), nullptr});
    m_blockX.push_back(lineWidth);
    m_blockBreaks.push_back(breaks);
}

// Without room among the spares the block is freed on return, as the parameter owns it. Null is
// ignored, so callers may pass both pointers of a block although only one is set.
void TermTextStore::Recycle(std::unique_ptr<unsigned char[]> units) {
    if (units && HasRoomForSpare()) {
        m_spare.push_back(std::move(units));
    }
}

void TermTextStore::Recycle(std::unique_ptr<char16_t[]> units) {
    if (units && HasRoomForSpare()) {
        m_wideSpare.push_back(std::move(units));
    }
}

void TermTextStore::SetReuseLimit(qsizetype characters) {
    // Rounds up to whole blocks: 1 to kBlockChars characters give one spare, kBlockChars + 1 give
    // two, and zero or less gives none.
    m_nMaxSpare = characters > 0 ? static_cast<std::size_t>((characters - 1) / kBlockChars + 1) : 0;
    // The lists' room is taken now, so that emptying never allocates; wide blocks give way first.
    m_spare.resize(std::min(m_spare.size(), m_nMaxSpare));
    // Narrow and wide spares share one limit, so the wide ones keep only what the narrow ones
    // leave. Both resizes can only shrink, which keeps null pointers out of the lists.
    m_wideSpare.resize(std::min(m_wideSpare.size(), m_nMaxSpare - m_spare.size()));
    m_spare.shrink_to_fit();
    m_wideSpare.shrink_to_fit();
    m_spare.reserve(m_nMaxSpare);
    m_wideSpare.reserve(m_nMaxSpare);
    // A few bytes a block, for as many blocks as a full pane holds (a pane past its limit is
    // emptied by the append that takes it there, one block at most beyond).
    const std::size_t blocks = std::max(m_nMaxSpare, m_blocks.size());
    m_blocks.reserve(blocks);
    m_blockX.reserve(blocks);
    m_blockBreaks.reserve(blocks);
}

// Stores any text and measures it on the way, one block's share per round. Counts of zero or less
// change nothing.
void TermTextStore::Append(const char16_t* units, qsizetype count) {
    if (count <= 0) {
        return;
    }
    // The running widths must include the printable tail before they are continued. Setting
    // m_measured to m_length below would otherwise mark that tail as measured without its width
    // ever being added.
    MeasurePrintableTail();
    Measure measure{m_lastLineWidth, m_maxLineWidth, m_breakCount, m_lastUnit};
    while (count > 0) {
        // An offset of 0 means that the text is empty or the last block is full, so a new block is
        // due either way.
        const qsizetype offset = m_length & (kBlockChars - 1);
        if (offset == 0) {
            StartBlock(measure.lineWidth, measure.breaks);
        }
        Block& block = m_blocks.back();
        const qsizetype room = std::min(kBlockChars - offset, count);
        qsizetype stored = 0;
        if (!block.wide) {
            stored = StoreNarrow(block.narrow.get() + offset, units, room, measure);
            // For "ab" followed by U+044F, StoreNarrow takes 2 of 3 units, the block is widened,
            // and StoreWide writes the third at offset + 2. A block that is wide already leaves
            // stored at 0 and goes to StoreWide whole.
            if (stored < room) {
                Widen(block);
            }
        }
        if (stored < room) {
            StoreWide(block.wide.get() + offset + stored, units + stored, room - stored, measure);
        }
        m_length += room;
        units += room;
        count -= room;
    }
    m_measured = m_length;
    m_lastLineWidth = measure.lineWidth;
    m_maxLineWidth = std::max(measure.maxWidth, measure.lineWidth);
    m_breakCount = measure.breaks;
    m_lastUnit = measure.last;
}

// Returns width plus the advances of count narrow units. A '\n' would be added like any character,
// so the units must not contain one. The integer way needs the table in 64ths and a starting width
// that is a whole number of them; otherwise the advances are added one by one, in the order
// StoreNarrow uses.
double TermTextStore::SumAdvances(double width, const unsigned char* units, qsizetype count) const {
    if (const int32_t* sixtyfourths = m_metrics.Latin1Sixtyfourths();
        sixtyfourths && TermTextMetrics::IsWholeSixtyfourths(width)) {
        // Integer sums may go in any order: eight at a time, two characters a look-up.
        int64_t sums[4] = {};
        qsizetype i = 0;
        if (const int16_t* pairs = m_metrics.Latin1PairSixtyfourths()) {
            using M = TermTextMetrics;
            // Of 15 units, this loop takes 8, the next one 4 and the last one 3. Without a pair
            // table the loop of four starts at the first unit instead.
            for (; i + 8 <= count; i += 8) {
                sums[0] += pairs[M::PairAt(units + i)];
                sums[1] += pairs[M::PairAt(units + i + 2)];
                sums[2] += pairs[M::PairAt(units + i + 4)];
                sums[3] += pairs[M::PairAt(units + i + 6)];
            }
        }
        for (; i + 4 <= count; i += 4) {
            sums[0] += sixtyfourths[units[i]];
            sums[1] += sixtyfourths[units[i + 1]];
            sums[2] += sixtyfourths[units[i + 2]];
            sums[3] += sixtyfourths[units[i + 3]];
        }
        for (; i < count; ++i) {
            sums[0] += sixtyfourths[units[i]];
        }
        // Three characters of 7.5 pixels are 480 each, 1440 together, and add 22.5 to width.
        return width + static_cast<double>(sums[0] + sums[1] + sums[2] + sums[3]) / 64;
    }
    const float* advances = m_metrics.Latin1Advances();
    for (qsizetype i = 0; i < count; ++i) {
        width += advances[units[i]];
    }
    return width;
}

// Takes bytes as U+0000..U+00FF and only stores them, leaving m_measured behind m_length. The
// caller must keep '\n' out: breaks are not counted here, and the later measuring takes the tail
// as part of one line.
void TermTextStore::AppendPrintable(const char* text, qsizetype count) {
    // The path of every hex view: no line break, no surrogate; measured later.
    const auto* units = reinterpret_cast<const unsigned char*>(text);
    if (count > 0) {
        // Keeps a low surrogate that starts the next Append from being paired with a high one
        // received before these bytes.
        m_lastUnit = units[count - 1];
    }
    while (count > 0) {
        const qsizetype offset = m_length & (kBlockChars - 1);
        if (offset == 0) {
            StartBlock(0, m_breakCount);  // its offset is set when the tail is measured
        }
        Block& block = m_blocks.back();
        const qsizetype room = std::min(kBlockChars - offset, count);
        if (block.wide) {
            std::copy_n(units, room, block.wide.get() + offset);
        } else {
            std::memcpy(block.narrow.get() + offset, units, static_cast<std::size_t>(room));
        }
        m_length += room;
        units += room;
        count -= room;
    }
}

// Adds the widths of the units from m_measured on, which only AppendPrintable leaves behind. It is
// const so that the look-ups can call it first, and returns at once when nothing is waiting.
void TermTextStore::MeasurePrintableTail() const {
    if (m_measured == m_length) {
        return;
    }
    double lineWidth = m_lastLineWidth;
    ForEachSpan(m_measured, m_length, [&](const auto* units, qsizetype count, qsizetype first) {
        // A span that begins a block replaces the 0 that AppendPrintable put there with the x
        // reached so far.
        if ((first & (kBlockChars - 1)) == 0) {
            m_blockX[first >> kBlockShift] = lineWidth;
        }
        if constexpr (sizeof(units[0]) == 1) {
            lineWidth = SumAdvances(lineWidth, units, count);
        } else {
            // A block widened before: its printable units are still below U+0100.
            for (qsizetype i = 0; i < count; ++i) {
                lineWidth += m_metrics.Advance(units[i]);
            }
        }
    });
    m_measured = m_length;
    m_lastLineWidth = lineWidth;
    // One comparison at the end is enough: the tail has no break, and advances are not negative,
    // so its line is widest at its end.
    m_maxLineWidth = std::max(m_maxLineWidth, lineWidth);
}

void TermTextStore::Clear() {
    // Blocks beyond the reuse limit go back: a pane that was full held tens of megabytes. The
    // indexes keep their room, a few bytes per block.
    for (Block& block : m_blocks) {
        Recycle(std::move(block.narrow));
        Recycle(std::move(block.wide));
    }
    m_blocks.clear();
    m_blockX.clear();
    m_blockBreaks.clear();
    // clear() keeps a vector's room; only swapping with an empty one gives it back.
    if (m_nMaxSpare == 0) {
        std::vector<Block>().swap(m_blocks);
        std::vector<double>().swap(m_blockX);
        std::vector<qsizetype>().swap(m_blockBreaks);
    }
    m_breakCount = 0;
    // Remembered break positions belong to the old text and would answer for the new one.
    m_found[0] = m_found[1] = FoundBreak();
    m_length = 0;
    m_measured = 0;
    m_lastLineWidth = 0;
    m_maxLineWidth = 0;
    m_lastUnit = 0;
}

// Measures the whole text again with the present advances, an unmeasured tail included. The
// maximum starts from 0 so that it can also fall. Break counts depend on the text alone and stay.
void TermTextStore::RecomputeWidths() {
    double lineWidth = 0;
    double maxWidth = 0;
    for (qsizetype position = 0; position < m_length; ++position) {
        if ((position & (kBlockChars - 1)) == 0) {
            m_blockX[position >> kBlockShift] = lineWidth;
        }
        if (At(position) == u'\n') {
            maxWidth = std::max(maxWidth, lineWidth);
            lineWidth = 0;
        } else {
            lineWidth += UnitAdvance(position);
        }
    }
    m_measured = m_length;
    m_lastLineWidth = lineWidth;
    m_maxLineWidth = std::max(maxWidth, lineWidth);
}

qsizetype TermTextStore::LineOfPosition(qsizetype position) const {
    position = std::clamp<qsizetype>(position, 0, m_length);
    if (m_blocks.empty()) {
        return 0;
    }
    // The breaks before the block, then those in it before position.
    const qsizetype block =
        std::min<qsizetype>(position >> kBlockShift, static_cast<qsizetype>(m_blocks.size()) - 1);
    const qsizetype count = position - (block << kBlockShift);
    return m_blockBreaks[block] + Visit(m_blocks[block], [count](const auto* units) {
               return static_cast<qsizetype>(std::count(units, units + count, u'\n'));
           });
}

// Returns the position of break number index, from 0, which must be in the text already. Appending
// never moves a break, so the two remembered results hold until Clear.
qsizetype TermTextStore::FindBreak(qsizetype index) const {
    for (const FoundBreak& found : m_found) {
        if (found.index == index) {
            return found.position;
        }
    }
    // The block holding the break: the last one with at most index breaks before it.
    const auto it = std::upper_bound(m_blockBreaks.begin(), m_blockBreaks.end(), index);
    const qsizetype block = static_cast<qsizetype>(it - m_blockBreaks.begin()) - 1;
    const qsizetype blockStart = block << kBlockShift;
    qsizetype from = blockStart;
    qsizetype remaining = index - m_blockBreaks[block];
    // Go on from a break found earlier in the same block, if there is one before this one.
    for (const FoundBreak& found : m_found) {
        if (found.index >= m_blockBreaks[block] && found.index < index &&
            (found.position >> kBlockShift) == block && found.position >= from) {
            from = found.position + 1;
            // Going from break 4 to break 6 leaves 1 to skip: break 5 lowers remaining to 0, and
            // the next one ends the scan.
            remaining = index - found.index - 1;
        }
    }
    const qsizetype fill = BlockFill(block);
    const qsizetype position = blockStart + Visit(m_blocks[block], [&](const auto* units) {
                                   qsizetype at = from - blockStart;
                                   for (; at < fill; ++at) {
                                       // The order of the two tests matters: remaining goes down
                                       // only at a break.
                                       if (units[at] == u'\n' && remaining-- == 0) {
                                           break;
                                       }
                                   }
                                   return at;
                               });
    m_found[m_foundNext] = FoundBreak{index, position};
    // Two slots written in turn let the breaks on both sides of a line stay remembered together.
    m_foundNext ^= 1;
    return position;
}

// Copies [start, end) a block's share at a time. Both ends are clamped, so an end before start
// gives an empty string. Latin-1 maps each byte to the code point of the same value, which is just
// what a narrow block stores.
QString TermTextStore::Mid(qsizetype start, qsizetype end) const {
    start = std::clamp<qsizetype>(start, 0, m_length);
    end = std::clamp<qsizetype>(end, start, m_length);
    QString text;
    text.reserve(end - start);
    while (start < end) {
        const qsizetype offset = start & (kBlockChars - 1);
        const qsizetype count = std::min(kBlockChars - offset, end - start);
        const Block& block = m_blocks[start >> kBlockShift];
        if (block.wide) {
            text.append(reinterpret_cast<const QChar*>(block.wide.get() + offset), count);
        } else {
            text.append(QLatin1StringView(
                reinterpret_cast<const char*>(block.narrow.get() + offset), count));
        }
        start += count;
    }
    return text;
}

// high is merely the unit before low; if it is no high surrogate, low stands alone and gets the
// width of U+FFFD.
double TermTextStore::AdvanceOfLowSurrogate(char16_t high, char16_t low) const {
    if (QChar::isHighSurrogate(high)) {
        return m_metrics.AdvanceOfCodePoint(QChar::surrogateToUcs4(high, low));
    }
    return m_metrics.Advance(0xFFFD);
}

// Must agree with the widths StoreWide adds, or block offsets and sums made from here would drift
// apart.
double TermTextStore::UnitAdvance(qsizetype position) const {
    const char16_t c = At(position);
    if (!QChar::isSurrogate(c)) {
        return m_metrics.Advance(c);
    }
    if (QChar::isHighSurrogate(c)) {
        return 0;
    }
    return AdvanceOfLowSurrogate(position > 0 ? At(position - 1) : 0, c);
}

// Gives the x of a position within its line, clamped to that line, by adding at most one block's
// advances to a stored offset.
double TermTextStore::XOfPosition(qsizetype line, qsizetype position) const {
    MeasurePrintableTail();
    const qsizetype start = LineStart(line);
    position = std::clamp(position, start, LineEnd(line));
    qsizetype from = start;
    double x = 0;
    // The end of a text that fills its last block exactly lies in a block not allocated yet.
    const qsizetype block =
        std::min<qsizetype>(position >> kBlockShift, static_cast<qsizetype>(m_blocks.size()) - 1);
    // A block's offset counts from the start of the line it begins in, so it serves only if the
    // block begins after this line does. For a position 20 units into such a block, 20 advances
    // are added. In an empty store block is -1 and is skipped.
    if (block >= 0 && (block << kBlockShift) > start) {
        from = block << kBlockShift;
        x = m_blockX[block];
    }
    for (; from < position; ++from) {
        x += UnitAdvance(from);
    }
    return x;
}

// Finds the position at x and, if positionX is given, that position's own x. With advances of 8
// and x = 13, nearest gives position 2 at 16, as 13 is past the middle of the second character;
// otherwise the result is position 1 at 8, the character that covers x. An x of 0 or less gives
// the line's start, one beyond the text its end.
qsizetype TermTextStore::PositionAtX(qsizetype line, double x, bool nearest,
                                     double* positionX) const {
    MeasurePrintableTail();
    const qsizetype start = LineStart(line);
    const qsizetype end = LineEnd(line);
    qsizetype position = start;
    double px = 0;
    if (x > 0 && end > start) {
        // The last block that starts inside this line at or left of x.
        const qsizetype firstBlock = (start >> kBlockShift) + 1;
        const qsizetype lastBlock =
            std::min<qsizetype>(end >> kBlockShift, static_cast<qsizetype>(m_blocks.size()) - 1);
        if (firstBlock <= lastBlock) {
            const auto begin = m_blockX.begin() + firstBlock;
            // The search needs rising offsets, which holds because these blocks all begin within
            // the one line and advances are not negative.
            const auto it = std::upper_bound(begin, m_blockX.begin() + lastBlock + 1, x);
            if (it != begin) {
                const qsizetype block = static_cast<qsizetype>(it - m_blockX.begin()) - 1;
                position = block << kBlockShift;
                px = m_blockX[block];
            }
        }
        for (; position < end; ++position) {
            const double advance = UnitAdvance(position);
            if (nearest ? px + advance / 2 > x : px + advance > x) {
                break;
            }
            px += advance;
        }
        // Never between the two halves of a surrogate pair (the high half has no width).
        if (position > start && position < end && QChar::isLowSurrogate(At(position)) &&
            QChar::isHighSurrogate(At(position - 1))) {
            // px stays right, since the high half added nothing to it.
            --position;
        }
    }
    if (positionX) {
        *positionX = px;
    }
    return position;
}

// Adds up bytes, two a unit for wide blocks, spares included. The vectors count by capacity, as
// reserved room is held whether used or not.
std::size_t TermTextStore::MemoryBytes() const {
    std::size_t units = (m_spare.size() + 2 * m_wideSpare.size()) * kBlockChars;
    for (const Block& block : m_blocks) {
        units += block.wide ? kBlockChars * sizeof(char16_t) : kBlockChars;
    }
    return sizeof(*this) + units + m_blocks.capacity() * sizeof(Block) +
           m_blockX.capacity() * sizeof(double) + m_blockBreaks.capacity() * sizeof(qsizetype) +
           m_spare.capacity() * sizeof(m_spare[0]) +
           m_wideSpare.capacity() * sizeof(m_wideSpare[0]);
}
