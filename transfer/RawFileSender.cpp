#include "RawFileSender.h"

#include <algorithm>
#include <cerrno>

namespace {

// A step waits at most this long for the line before the window handles what came meanwhile.
constexpr int kStepMs = 20;
// A line under flow control that takes nothing for this long is said to be held.
constexpr int kHeldAfterMs = 200;
// When the reader has nothing queued yet, look again this soon.
constexpr int kReaderWaitMs = 1;

}  // namespace

RawFileSender::RawFileSender(TransferLine& line, QString path, QObject* parent)
    : QObject(parent), m_line(line), m_path(path), m_reader(std::move(path)) {
    m_timer.setSingleShot(true);
    // The TX interval is a pause in milliseconds; a coarse timer would stretch it.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &RawFileSender::Step);
}

// Nothing to tell the line here: a sender that ends tells it in Finish, and one destroyed while it
// runs goes with its window, which may be half gone by then.
RawFileSender::~RawFileSender() = default;

bool RawFileSender::Start() {
    if (!m_reader.Open()) {
        return false;
    }
    m_clock.start();
    m_sinceProgress.start();
    m_timer.start(0);
    return true;
}

void RawFileSender::Cancel() {
    if (m_end == End::Running) {
        Finish(End::Cancelled);
    }
}

void RawFileSender::Finish(End end, int error) {
    m_timer.stop();
    m_end = end;
    m_error = error;
    if (m_heldBy != FlowControl::None) {
        m_heldBy = FlowControl::None;
        m_line.ShowLineHeld(QString());
    }
    emit Progressed();
    emit Finished();
}

void RawFileSender::Step() {
    if (!m_line.IsLineUp()) {
        Finish(End::LineGone);
        return;
    }
    if (m_chunkPos == m_chunk.size()) {
        m_chunkPos = 0;
        if (!m_reader.Take(m_chunk)) {
            m_chunk.clear();
            if (m_reader.AtEnd()) {
                if (m_reader.Failure() != 0) {
                    Finish(End::ReadFailed, m_reader.Failure());
                } else {
                    Finish(End::Done);
                }
            } else {
                m_timer.start(kReaderWaitMs);
            }
            return;
        }
    }
    const int interval = m_line.TxIntervalMs();
    const int count = interval > 0 ? 1 : static_cast<int>(m_chunk.size() - m_chunkPos);
    int refused = 0;
    const int n = m_line.WriteStep(reinterpret_cast<const uint8_t*>(m_chunk.data()) + m_chunkPos,
                                   count, kStepMs, refused);
    m_chunkPos += static_cast<std::size_t>(std::max(n, 0));
    m_sent += static_cast<std::uint64_t>(std::max(n, 0));
    if (n > 0) {
        m_sinceProgress.restart();
        if (m_heldBy != FlowControl::None) {
            m_heldBy = FlowControl::None;
            m_line.ShowLineHeld(QString());
        }
    }
    if (refused != 0) {
        Finish(End::Refused, refused);
        return;
    }
    if (n < count && m_sinceProgress.elapsed() >= kHeldAfterMs) {
        const FlowControl flow = m_line.HeldBy();
        if (flow == FlowControl::None) {
            if (m_sinceProgress.elapsed() >= m_line.StallLimitMs(count)) {
                Finish(End::Stalled);
                return;
            }
        } else if (m_heldBy == FlowControl::None) {
            m_heldBy = flow;
            m_line.ShowLineHeld(flow == FlowControl::XonXoff ? tr("Waiting for XON")
                                                             : tr("Waiting for CTS"));
        }
    }
    emit Progressed();
    if (m_sent == Total() && m_chunkPos == m_chunk.size() && m_reader.AtEnd()) {
        Finish(m_reader.Failure() != 0 ? End::ReadFailed : End::Done, m_reader.Failure());
        return;
    }
    m_timer.start(interval > 0 && n > 0 ? interval : 0);
}
