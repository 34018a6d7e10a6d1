#pragma once
// The main window's end of the link to the Wireless UART window (wireless/ModuleLink.h), and
// that window while it is open: at most one at a time, opened here, and known here until it stops
// listening. The link is up while the serial link is connected; a frame goes the window's transmit
// path (its text in HEX through the TX edit, or straight past the edit when it carries secret
// bytes); the listener hears of every transmission written whole and gets every received byte
// (HandOver), one at a time, each only after the window has shown it.
//
// The main window owns one and hands it its transmit path as functions, so the link reaches
// nothing else of the window and its tests need no window at all. Window thread only.

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "wireless/ModuleLink.h"

class CWirelessUartDlg;

class WirelessLink : public ModuleLink {
public:
    // What the link uses of the main window.
    struct TransmitPath {
        // The serial link is connected.
        std::function<bool()> isConnected;
        // SEND's transmission of text written in HEX into the TX edit, which is empty afterwards.
        std::function<void(const QString& hexText)> sendThroughEdit;
        // One transmission of bytes with the TX edit emptied (in HEX), secret bytes neither shown
        // nor logged.
        std::function<void(const QByteArray& bytes, SecretBytes secret)> sendPastEdit;
    };

    explicit WirelessLink(TransmitPath path) : m_path(std::move(path)) {}
    // The window uses the link: it goes first.
    ~WirelessLink();
    WirelessLink(const WirelessLink&) = delete;
    WirelessLink& operator=(const WirelessLink&) = delete;

    bool IsLinkUp() const override;
    void SendFrame(std::span<const uint8_t> frame, SecretBytes secret) override;
    void SetListener(Listener* listener) override;

    // The open Wireless UART window; null from the moment it stops listening.
    CWirelessUartDlg* Window() const;
    bool IsWindowOpen() const { return !m_pWindow.isNull(); }
    // A new window on this link, shown; none may be open.
    CWirelessUartDlg* OpenWindow();
    // Brings the open window to the front with the focus; false when none is open.
    bool RaiseWindow();
    // Destroys and deletes the open window at once, if one is open.
    void CloseWindow();

    // The window's transmit path: a transmission has been written whole.
    void TellTransmitted();
    bool IsListened() const { return m_pListener != nullptr; }
    // The window's receive path, while someone listens: each byte is shown (show, as a
    // placeholder when secret), then handed to the listener. A secret byte is masked in logged,
    // a copy of the block made at the first one. Returns the count taken: every byte, or up to the
    // one that completed the answer the listener waits for (the rest is for its next wait). A
    // listener that goes meanwhile leaves the rest of the block to be shown as it is.
    int HandOver(const uint8_t* bytes, int count, std::vector<uint8_t>& logged,
                 const std::function<void(uint8_t byte, bool secret)>& show);

private:
    TransmitPath m_path;
    Listener* m_pListener = nullptr;
    // Guarded besides: the window is deleted after it stops listening, or by whoever owns it.
    QPointer<CWirelessUartDlg> m_pWindow;
};
