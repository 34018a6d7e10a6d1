#include "SampleRing.h"

#include <algorithm>
#include <limits>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

}  // namespace

SampleRing::SampleRing(std::size_t capacity, std::uint64_t first)
    : m_capacity(std::max<std::size_t>(capacity, 1)),
      // A block's slot is taken again only once the block has left the ring entirely.
      m_blockCapacity(m_capacity / kBlock + 2),
      m_start(first),
      m_end(first) {}

std::size_t SampleRing::Size() const {
    return static_cast<std::size_t>(std::min<std::uint64_t>(m_end - m_start, m_capacity));
}

void SampleRing::Push(double value) {
    const std::uint64_t index = m_end - m_start;
    if (m_values.size() < m_capacity) {
        m_values.push_back(value);
    } else {
        m_values[index % m_capacity] = value;
    }
    const std::uint64_t block = index / kBlock;
    const std::size_t slot = static_cast<std::size_t>(block % m_blockCapacity);
    if (index % kBlock == 0) {
        if (m_blocks.size() < m_blockCapacity) {
            m_blocks.push_back({kInfinity, -kInfinity});
        } else {
            m_blocks[slot] = {kInfinity, -kInfinity};
        }
    }
    Block& summary = m_blocks[slot];
    // NaN compares false both ways: a missing sample changes neither.
    if (value < summary.least) {
        summary.least = value;
    }
    if (value > summary.greatest) {
        summary.greatest = value;
    }
    ++m_end;
}

void SampleRing::ScanSamples(std::uint64_t from, std::uint64_t to, double& least,
                             double& greatest) const {
    while (from < to) {
        // Up to the end of the stretch or of the storage, whichever comes first.
        const std::size_t slot = Slot(from);
        const std::size_t run =
            static_cast<std::size_t>(std::min<std::uint64_t>(to - from, m_capacity - slot));
        const double* value = m_values.data() + slot;
        // Four running figures side by side: the comparisons of one do not wait for those of
        // the others (and the compiler may pair them into vector instructions). The edges of
        // the decimation's columns are scanned here, most of a frame's work.
        double lo[4] = {least, least, least, least};
        double hi[4] = {greatest, greatest, greatest, greatest};
        std::size_t i = 0;
        for (; i + 4 <= run; i += 4) {
            for (int k = 0; k < 4; ++k) {
                lo[k] = value[i + k] < lo[k] ? value[i + k] : lo[k];
                hi[k] = value[i + k] > hi[k] ? value[i + k] : hi[k];
            }
        }
        for (; i < run; ++i) {
            lo[0] = value[i] < lo[0] ? value[i] : lo[0];
            hi[0] = value[i] > hi[0] ? value[i] : hi[0];
        }
        least = std::min(std::min(lo[0], lo[1]), std::min(lo[2], lo[3]));
        greatest = std::max(std::max(hi[0], hi[1]), std::max(hi[2], hi[3]));
        from += run;
    }
}

bool SampleRing::MinMax(std::uint64_t from, std::uint64_t to, double& least,
                        double& greatest) const {
    from = std::max(from, First());
    to = std::min(to, m_end);
    least = kInfinity;
    greatest = -kInfinity;
    if (from >= to) {
        return false;
    }
    // Single samples up to the first block that lies wholly in the stretch, the blocks' own
    // figures while whole blocks follow, single samples for the rest. A block wholly inside a
    // kept stretch is kept whole, so its figures are its samples'.
    const std::uint64_t firstWhole = m_start + (from - m_start + kBlock - 1) / kBlock * kBlock;
    const std::uint64_t endWhole = m_start + (to - m_start) / kBlock * kBlock;
    if (firstWhole >= endWhole) {
        ScanSamples(from, to, least, greatest);
    } else {
        ScanSamples(from, firstWhole, least, greatest);
        for (std::uint64_t block = (firstWhole - m_start) / kBlock;
             block < (endWhole - m_start) / kBlock; ++block) {
            const Block& summary = m_blocks[static_cast<std::size_t>(block % m_blockCapacity)];
            least = std::min(least, summary.least);
            greatest = std::max(greatest, summary.greatest);
        }
        ScanSamples(endWhole, to, least, greatest);
    }
    return least <= greatest;
}

void SampleRing::SetCapacity(std::size_t capacity) {
    capacity = std::max<std::size_t>(capacity, 1);
    if (capacity == m_capacity) {
        return;
    }
    const std::size_t kept = std::min(Size(), capacity);
    SampleRing resized(capacity, m_end - kept);
    for (std::uint64_t number = m_end - kept; number < m_end; ++number) {
        resized.Push(At(number));
    }
    *this = std::move(resized);
}
