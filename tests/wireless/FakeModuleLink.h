#pragma once
// A ModuleLink without a main window, for the Wireless UART window's tests: it keeps every frame
// the window sends, is up or down as the test sets it, and hands the window the bytes the test
// pushes the way the main window does - at a later turn of the event loop, one byte at a time, a
// delivery ending at the byte that completed the answer the window waits for and the rest of it
// handed over at the next turn. A frame sent while the link is up counts as written whole (the
// listener hears OnLinkTransmitted) unless the test makes the writes fail; an answer function,
// when given, pushes the module's reply to each frame written.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <functional>
#include <vector>

#include "wireless/ModuleLink.h"

class FakeModuleLink : public ModuleLink {
public:
    struct Frame {
        QByteArray bytes;
        SecretBytes secret;
    };
    using Answer = std::function<QByteArray(const QByteArray& frame)>;

    bool IsLinkUp() const override { return m_bUp; }
    void SendFrame(std::span<const uint8_t> frame, SecretBytes secret) override;
    void SetListener(Listener* listener) override { m_pListener = listener; }

    void SetLinkUp(bool up) { m_bUp = up; }
    void SetWritesFail(bool fail) { m_bWritesFail = fail; }
    void AnswerWith(Answer answer) { m_answer = std::move(answer); }
    // Bytes from the module, handed over from the next turn of the event loop on.
    void Push(const QByteArray& bytes);

    Listener* CurrentListener() const { return m_pListener; }
    // Every frame sent, also those sent while the link was down or whose write failed.
    const std::vector<Frame>& Frames() const { return m_frames; }
    QList<QByteArray> FrameBytes() const;
    // Every byte handed over, as the main window would show it: '*' for one the listener said
    // was secret.
    const QByteArray& Shown() const { return m_shown; }
    // Pushed and not handed over yet.
    qsizetype Waiting() const { return m_pending.size(); }
    // Turns of the event loop that handed bytes over.
    int Deliveries() const { return m_nDeliveries; }

private:
    void Post();
    void Deliver();

    bool m_bUp = true;
    bool m_bWritesFail = false;
    Listener* m_pListener = nullptr;
    Answer m_answer;
    std::vector<Frame> m_frames;
    QByteArray m_pending;
    QByteArray m_shown;
    bool m_bPosted = false;
    int m_nDeliveries = 0;
    // A delivery posted and not made yet goes with the link.
    QObject m_context;
};
