#include "WirelessLink.h"

#include "controls/HexText.h"
#include "wireless/CWirelessUartDlg.h"

WirelessLink::~WirelessLink() {
    CloseWindow();
}

bool WirelessLink::IsLinkUp() const {
    return m_path.isConnected();
}

void WirelessLink::SendFrame(std::span<const uint8_t> frame, SecretBytes secret) {
    if (secret.count > 0) {
        // The edit would show the secret and a screen reader would read it out.
        m_path.sendPastEdit(QByteArray(reinterpret_cast<const char*>(frame.data()),
                                       static_cast<qsizetype>(frame.size())),
                            secret);
        return;
    }
    // The frame goes as any transmission does, so the user sees it in the TX pane.
    const std::string text =
        hextext::FormatBytes(hextext::kHex, frame.data(), static_cast<int>(frame.size()), true);
    m_path.sendThroughEdit(QString::fromLatin1(text));
}

void WirelessLink::SetListener(Listener* listener) {
    m_pListener = listener;
    if (!listener) {
        // The window has closed: the next Wireless UART command opens a new one.
        m_pWindow = nullptr;
    }
}

CWirelessUartDlg* WirelessLink::Window() const {
    return m_pWindow;
}

CWirelessUartDlg* WirelessLink::OpenWindow() {
    m_pWindow = new CWirelessUartDlg(*this);
    m_pWindow->Create();
    m_pWindow->show();
    return m_pWindow;
}

bool WirelessLink::RaiseWindow() {
    if (!m_pWindow) {
        return false;
    }
    m_pWindow->raise();
    m_pWindow->activateWindow();
    m_pWindow->setFocus(Qt::OtherFocusReason);
    return true;
}

void WirelessLink::CloseWindow() {
    // Destroying it clears m_pWindow as it stops listening.
    if (CWirelessUartDlg* window = m_pWindow) {
        window->DestroyWindow();
        delete window;
    }
}

void WirelessLink::TellTransmitted() {
    if (m_pListener) {
        m_pListener->OnLinkTransmitted();
    }
}

int WirelessLink::HandOver(const uint8_t* bytes, int count, std::vector<uint8_t>& logged,
                           const std::function<void(uint8_t byte, bool secret)>& show) {
    for (int i = 0; i < count; ++i) {
        const uint8_t byte = bytes[i];
        const bool secret = m_pListener && m_pListener->IsSecretByteNext();
        show(byte, secret);
        if (secret) {
            if (logged.empty()) {
                logged.assign(bytes, bytes + count);
            }
            logged[static_cast<size_t>(i)] = hextext::kMaskByte;
        }
        // The byte completed the answer the listener waited for. What follows in the block (the
        // information answer behind a status answer) is meant for its next wait, which begins
        // only when its loop runs again: the port hands the rest back with the next delivery,
        // neither shown nor forwarded before.
        if (m_pListener && m_pListener->OnLinkByte(byte) == Listener::Answer::Complete) {
            return i + 1;
        }
    }
    return count;
}
