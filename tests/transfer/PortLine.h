#pragma once
// The line a transfer runs on, made as the main window makes it, on a CComPort of the test's own:
// the port's short write steps, its flow control, and its deliveries handed to a protocol child
// when one is joined (dropped otherwise). It records the held-line texts the window would show.
// Everything on the test's thread.

#include <QString>
#include <QStringList>

#include "serial/CComPort.h"
#include "transfer/LrzszChild.h"
#include "transfer/TransferLine.h"

class PortLine : public TransferLine, public RxReceiver {
public:
    static const PortSettings kSettings;  // COM31, 115200 8N1

    ~PortLine() override;
    bool Open();
    CComPort& Port() { return m_port; }
    void Join(LrzszChild* child) { m_child = child; }
    void SetTxInterval(int ms) { m_txIntervalMs = ms; }
    // What ShowLineHeld was given, in order (an empty text: the hold is over).
    const QStringList& HeldTexts() const { return m_heldTexts; }

    int WriteStep(const uint8_t* bytes, int count, int waitMs, int& refusedError) override;
    FlowControl HeldBy() override { return m_port.FlowControlInForce(); }
    bool IsLineUp() const override { return m_port.IsOpen() && !m_port.IsHungUp(); }
    int TxIntervalMs() override { return m_txIntervalMs; }
    int StallLimitMs(int count) override;
    void ShowLineHeld(const QString& why) override { m_heldTexts << why; }
    void DeliverPromptly(bool on) override { m_port.SetPromptDelivery(on); }
    void NoteTransfer(const QString&, const std::string&) override {}

    int OnRxData(const uint8_t* bytes, int count) override;

private:
    CComPort m_port;
    LrzszChild* m_child = nullptr;
    int m_txIntervalMs = 0;
    QStringList m_heldTexts;
};
