/*
 * Records what the port delivers as window messages: the message carries only a count, and the
 * handler copies that many bytes out of the shared g_rxBuffer.
 */
#include "RxRecorderDialog.h"

#include <algorithm>

#include "platform/UserMessages.h"
#include "serial/CComPort.h"

namespace {

const platform::DialogTemplate kRecorderTemplate{9001, "rx recorder",      100, 50, "Sans",
                                                 9,    platform::kDlgNone, 0,   {}};

}  // namespace

RxRecorderDialog::RxRecorderDialog() : platform::Dialog(kRecorderTemplate) {}

platform::LRESULT RxRecorderDialog::WindowProc(unsigned message, platform::WPARAM wParam,
                                               platform::LPARAM lParam) {
    if (message == platform::WM_COMM_LINELOST) {
        // The notices add up, while a repeated notice overwrites the error and the byte position
        // of the one before.
        ++m_lineLostNotices;
        m_lineLostError = static_cast<int>(lParam);
        m_bytesBeforeLineLost = m_received.size();
        return 0;
    }
    if (message != platform::WM_COMM_RXDATA) {
        return platform::Dialog::WindowProc(message, wParam, lParam);
    }
    const int count = static_cast<int>(lParam);
    ++m_blocks;
    // Checked before count serves as a length into g_rxBuffer; a count of 0 raises both m_blocks
    // and m_badBlocks but never reaches the hook.
    if (count < 1 || count > kRxBufferSize) {
        ++m_badBlocks;
        return 0;
    }
    m_largestBlock = std::max(m_largestBlock, count);
    m_received.append(reinterpret_cast<const char*>(g_rxBuffer), count);
    if (m_hook) {
        m_hook(count);
    }
    return 0;
}
