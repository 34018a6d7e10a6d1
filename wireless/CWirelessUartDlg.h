#pragma once
// The wireless module window, modeless, at most one at a time; it deletes itself when closed and
// tells the main window so. Its module commands come with the module protocol: for now it keeps
// the received bytes it is handed and the protocol state the transmit path reports.

#include <QByteArray>

#include "platform/Dialog.h"

// The frame of the current command has been written to the port.
constexpr int STATE_SENT = 27;

class CWirelessUartDlg : public platform::Dialog {
    Q_OBJECT
public:
    CWirelessUartDlg();

    void SetProtocolState(int state) { m_nProtocolState = state; }
    int ProtocolState() const { return m_nProtocolState; }
    // The bytes handed on by the main window, oldest first (the newest 64 KiB).
    const QByteArray& ReceivedBytes() const { return m_receivedBytes; }

protected:
    platform::LRESULT WindowProc(unsigned message, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override;
    void OnDestroy() override;
    void PostNcDestroy() override;

private:
    int m_nProtocolState = 0;
    QByteArray m_receivedBytes;
};
