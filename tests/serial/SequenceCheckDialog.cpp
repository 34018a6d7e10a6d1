/*
 * Checks the received stream in place, without storing it: each data message gives a count, and
 * that many bytes of g_rxBuffer are compared with the sequence from position m_received on.
 */
#include "SequenceCheckDialog.h"

#include "support/PtyFlood.h"
#include "platform/UserMessages.h"
#include "serial/CComPort.h"

namespace {

const platform::DialogTemplate kCheckTemplate{9002, "sequence check",   100, 50, "Sans",
                                              9,    platform::kDlgNone, 0,   {}};

}  // namespace

SequenceCheckDialog::SequenceCheckDialog() : platform::Dialog(kCheckTemplate) {}

// Only the stream position and the closed state start over; block and mismatch totals run on
// across connections.
void SequenceCheckDialog::Restart() {
    m_received = 0;
    m_bClosed = false;
}

platform::LRESULT SequenceCheckDialog::WindowProc(unsigned message, platform::WPARAM wParam,
                                                  platform::LPARAM lParam) {
    if (message == platform::WM_COMM_LINELOST) {
        ++m_lineLostNotices;
        return 0;
    }
    if (message != platform::WM_COMM_RXDATA) {
        return platform::Dialog::WindowProc(message, wParam, lParam);
    }
    const int count = static_cast<int>(lParam);
    ++m_blocks;
    // A late block is counted and then still checked and passed to the hook.
    if (m_bClosed) {
        ++m_lateBlocks;
    }
    if (count < 1 || count > kRxBufferSize) {
        ++m_badBlocks;
        return 0;
    }
    Check(g_rxBuffer, count);
    if (m_hook) {
        m_hook(count);
    }
    return 0;
}

void SequenceCheckDialog::Check(const uint8_t* bytes, int count) {
    // With m_received at 10, a block of 3 is compared with sequence positions 10, 11 and 12 and
    // leaves 13 for the next block.
    for (int i = 0; i < count; ++i, ++m_received) {
        if (bytes[i] != SequenceByte(m_received)) {
            if (m_mismatches++ == 0) {
                m_firstMismatchAt = static_cast<int64_t>(m_received);
            }
        }
    }
}
