/*
 * Keeps distinct tap pointers, answers whether all have room for a block, and passes blocks to
 * them in order. Removing a tap during a delivery only nulls its slot, so the indices still to
 * come stay valid. The delivery that brings the depth count back to zero erases the null slots.
 */
#include "RxTapList.h"

#include <algorithm>

void RxTapList::Add(RxTap* tap) {
    if (tap && std::find(m_taps.begin(), m_taps.end(), tap) == m_taps.end()) {
        m_taps.push_back(tap);
    }
}

void RxTapList::AddFirst(RxTap* tap) {
    if (tap && std::find(m_taps.begin(), m_taps.end(), tap) == m_taps.end()) {
        m_taps.insert(m_taps.begin(), tap);
    }
}

bool RxTapList::HaveRoomFor(int count) const {
    // True for an empty list; a nulled slot holds nothing back.
    return std::all_of(m_taps.begin(), m_taps.end(), [count](const RxTap* tap) {
        return tap == nullptr || tap->HasRoomFor(count);
    });
}

void RxTapList::Remove(RxTap* tap) {
    const auto found = std::find(m_taps.begin(), m_taps.end(), tap);
    if (found == m_taps.end()) {
        return;
    }
    if (m_nDelivering > 0) {
        *found = nullptr;  // the delivery under way walks the list by index
    } else {
        m_taps.erase(found);
    }
}

void RxTapList::Deliver(const uint8_t* bytes, int count) {
    if (m_taps.empty() || count <= 0) {
        return;
    }
    Deliver(QByteArray(reinterpret_cast<const char*>(bytes), count),
            QDateTime::currentDateTimeUtc());
}

void RxTapList::Deliver(const QByteArray& bytes, const QDateTime& received) {
    ++m_nDelivering;
    // Taps added during the delivery come after the end taken here.
    const std::size_t count = m_taps.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (RxTap* tap = m_taps[i]) {
            tap->OnReceived(bytes, received);
        }
    }
    // If OnReceived delivers again, the inner call goes from 2 to 1 and shifts no slots under the
    // outer loop.
    if (--m_nDelivering == 0) {
        m_taps.erase(std::remove(m_taps.begin(), m_taps.end(), nullptr), m_taps.end());
    }
}
