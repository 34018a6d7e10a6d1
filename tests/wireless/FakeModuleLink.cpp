#include "FakeModuleLink.h"

#include "controls/HexText.h"

void FakeModuleLink::SendFrame(std::span<const uint8_t> frame, SecretBytes secret) {
    const QByteArray bytes(reinterpret_cast<const char*>(frame.data()),
                           static_cast<qsizetype>(frame.size()));
    m_frames.push_back({bytes, secret});
    // The main window's transmission refuses a link that is down with its own box and tells the
    // listener nothing.
    if (!m_bUp || m_bWritesFail) {
        return;
    }
    if (m_pListener) {
        m_pListener->OnLinkTransmitted();
    }
    if (m_answer) {
        Push(m_answer(bytes));
    }
}

void FakeModuleLink::Push(const QByteArray& bytes) {
    m_pending += bytes;
    Post();
}

QList<QByteArray> FakeModuleLink::FrameBytes() const {
    QList<QByteArray> frames;
    for (const Frame& frame : m_frames) {
        frames << frame.bytes;
    }
    return frames;
}

void FakeModuleLink::Post() {
    if (m_bPosted || m_pending.isEmpty()) {
        return;
    }
    m_bPosted = true;
    QMetaObject::invokeMethod(
        &m_context, [this] { Deliver(); }, Qt::QueuedConnection);
}

void FakeModuleLink::Deliver() {
    m_bPosted = false;
    ++m_nDeliveries;
    qsizetype taken = 0;
    bool complete = false;
    while (taken < m_pending.size() && !complete) {
        const auto byte = static_cast<uint8_t>(m_pending[taken++]);
        // Without a listener the bytes only show, as in the main window's pane.
        const bool secret = m_pListener != nullptr && m_pListener->IsSecretByteNext();
        m_shown += secret ? static_cast<char>(hextext::kMaskByte) : static_cast<char>(byte);
        complete =
            m_pListener != nullptr && m_pListener->OnLinkByte(byte) == Listener::Answer::Complete;
    }
    m_pending.remove(0, taken);
    Post();
}
