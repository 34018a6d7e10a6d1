#pragma once
// The receive taps of the main window (serial/RxTap.h), in their order: the session log first
// while one runs, then the plot window while it is open. The receive path asks them all whether
// they can take a block before it takes it, and hands each of them every block it took, once,
// after the panes. A tap is in the list only while it wants the bytes, so an empty list costs the
// receive path one test and no copy.
//
// The contract:
// - UI thread only: Add, Remove and Deliver are called on the main window's thread.
// - Deliver hands each tap, in order, the same bytes and the same arrival time; a tap added
//   meanwhile gets the next block first, a tap removed meanwhile gets no more (removing during a
//   delivery is safe, though RxTap's contract asks a tap not to).
// - The list does not own its taps: whoever adds one removes it before it goes.

#include <QDateTime>
#include <cstdint>
#include <vector>

#include "serial/RxTap.h"

class RxTapList {
public:
    // Adds tap at the end (or in front of every other); a tap already in the list stays where it
    // is.
    void Add(RxTap* tap);
    void AddFirst(RxTap* tap);
    void Remove(RxTap* tap);
    bool IsEmpty() const { return m_taps.empty(); }
    int Count() const { return static_cast<int>(m_taps.size()); }

    // Whether every tap can take count more bytes now.
    bool HaveRoomFor(int count) const;
    // bytes[0 ... count-1] (secrets already masked) to every tap, with one arrival time.
    void Deliver(const uint8_t* bytes, int count);
    void Deliver(const QByteArray& bytes, const QDateTime& received);

private:
    std::vector<RxTap*> m_taps;  // a removed tap's place is null while a delivery runs
    int m_nDelivering = 0;
};
