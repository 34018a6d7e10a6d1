#pragma once
// The last Capacity() samples of one series, and for every block of kBlock samples their
// minimum and maximum, so that the minimum and maximum of any stretch cost a look at its blocks
// and at no more than two blocks' worth of single samples: a million samples decimate in about
// the time of thirty thousand.
//
// Samples are numbered from 0 with the first one pushed; every series of a plot shares the
// numbers (a line's sample has the same number in each), so a series that first appears later
// begins at a later number. A missing sample is NaN, which no minimum or maximum ever takes.
// Memory grows with the samples pushed up to the capacity, and no further.

#include <cstddef>
#include <cstdint>
#include <vector>

class SampleRing {
public:
    static constexpr std::size_t kBlock = 64;

    // first: the number of the first sample this ring will hold.
    explicit SampleRing(std::size_t capacity, std::uint64_t first = 0);

    std::size_t Capacity() const { return m_capacity; }
    // The numbers of the samples kept: First() ... End() - 1.
    std::uint64_t First() const { return m_end - Size(); }
    std::uint64_t End() const { return m_end; }
    std::size_t Size() const;

    void Push(double value);
    // A kept sample (First() <= number < End()); NaN for a missing one.
    double At(std::uint64_t number) const { return m_values[Slot(number)]; }
    // The least and greatest sample of the kept ones numbered from ... to - 1; false when there
    // is none (the stretch is empty, not kept, or holds missing samples only).
    bool MinMax(std::uint64_t from, std::uint64_t to, double& least, double& greatest) const;

    // The block edge nearest to number: a stretch between two such edges is all whole blocks.
    std::uint64_t NearestBlockEdge(std::uint64_t number) const {
        return number <= m_start ? m_start
                                 : m_start + (number - m_start + kBlock / 2) / kBlock * kBlock;
    }

    // Keeps the newest samples that fit the new capacity.
    void SetCapacity(std::size_t capacity);

private:
    struct Block {
        double least;
        double greatest;
    };
    std::size_t Slot(std::uint64_t number) const {
        return static_cast<std::size_t>((number - m_start) % m_capacity);
    }
    void ScanSamples(std::uint64_t from, std::uint64_t to, double& least, double& greatest) const;

    std::size_t m_capacity;
    std::size_t m_blockCapacity;
    std::uint64_t m_start;  // the number of the first sample ever pushed; blocks align on it
    std::uint64_t m_end;
    std::vector<double> m_values;  // grows to m_capacity, then wraps
    std::vector<Block> m_blocks;   // block b of the numbers since m_start at b % m_blockCapacity
};
