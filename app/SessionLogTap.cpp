/*
 * Forwards received blocks to whichever log the referenced pointer holds at that moment.
 */
#include "SessionLogTap.h"

void SessionLogTap::OnReceived(const QByteArray& bytes, const QDateTime& received) {
    if (m_log) {
        m_log->AddBytes(SessionLog::Direction::Rx, reinterpret_cast<const uint8_t*>(bytes.data()),
                        static_cast<std::size_t>(bytes.size()), m_lineFeedByte(),
                        received.toMSecsSinceEpoch());
    }
}

bool SessionLogTap::HasRoomFor(int count) const {
    // With no log there is no queue to fill, so any count fits.
    return !m_log || m_log->HasRoomFor(static_cast<std::size_t>(count));
}
