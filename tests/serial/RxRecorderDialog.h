#pragma once
// A window that receives WM_COMM_RXDATA as the terminal window does, and records every block.

#include <QByteArray>
#include <functional>

#include "platform/Dialog.h"

class RxRecorderDialog : public platform::Dialog {
public:
    RxRecorderDialog();

    // All bytes delivered so far, in delivery order.
    const QByteArray& Received() const { return m_received; }
    int Blocks() const { return m_blocks; }
    int LargestBlock() const { return m_largestBlock; }
    // Blocks whose lparam was outside 1 ... 4096.
    int BadBlocks() const { return m_badBlocks; }
    // WM_COMM_LINELOST: how often it came, its lparam, and how many bytes had come before it.
    int LineLostNotices() const { return m_lineLostNotices; }
    int LineLostError() const { return m_lineLostError; }
    qsizetype BytesBeforeLineLost() const { return m_bytesBeforeLineLost; }
    // Runs inside the handler after each block has been recorded.
    void OnBlock(std::function<void(int count)> hook) { m_hook = std::move(hook); }

protected:
    platform::LRESULT WindowProc(unsigned message, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override;

private:
    QByteArray m_received;
    int m_blocks = 0;
    int m_largestBlock = 0;
    int m_badBlocks = 0;
    int m_lineLostNotices = 0;
    int m_lineLostError = -1;
    qsizetype m_bytesBeforeLineLost = -1;
    std::function<void(int)> m_hook;
};
