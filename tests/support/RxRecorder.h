#pragma once
// A receiver that records every block a port delivers, as the main window would receive them.

#include <QByteArray>
#include <functional>

#include "serial/RxReceiver.h"

class RxRecorder : public RxReceiver {
public:
    // The bytes taken so far, in delivery order.
    const QByteArray& Received() const { return m_received; }
    int Blocks() const { return m_blocks; }
    int LargestBlock() const { return m_largestBlock; }
    // Blocks whose count was outside 1 ... 4096, or that came without bytes.
    int BadBlocks() const { return m_badBlocks; }
    // Deliveries that arrived while the recorder was inside an earlier one.
    int NestedBlocks() const { return m_nestedBlocks; }
    // OnLineLost: how often it came, its error, and how many bytes had come before it.
    int LineLostNotices() const { return m_lineLostNotices; }
    int LineLostError() const { return m_lineLostError; }
    qsizetype BytesBeforeLineLost() const { return m_bytesBeforeLineLost; }
    // Runs inside the delivery after each block has been recorded.
    void OnBlock(std::function<void(int count)> hook) { m_hook = std::move(hook); }
    // How many bytes of each block to take (clamped by the port); all when unset.
    void Take(std::function<int(const QByteArray& block)> take) { m_take = std::move(take); }

    // Asks for one block a turn of the event loop while set.
    void WantOneBlockATurn(bool want) { m_bOneBlockATurn = want; }
    int OnRxData(const uint8_t* bytes, int count) override;
    bool WantsOneBlockATurn() const override { return m_bOneBlockATurn; }
    void OnLineLost(int error) override;

private:
    QByteArray m_received;
    int m_blocks = 0;
    int m_largestBlock = 0;
    int m_badBlocks = 0;
    int m_nestedBlocks = 0;
    int m_lineLostNotices = 0;
    int m_lineLostError = -1;
    qsizetype m_bytesBeforeLineLost = -1;
    bool m_bInside = false;
    bool m_bOneBlockATurn = false;
    std::function<void(int)> m_hook;
    std::function<int(const QByteArray&)> m_take;
};
