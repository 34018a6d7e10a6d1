#pragma once
// The session log as the first receive tap (serial/RxTap.h) of the main window: every block the
// window took goes to the log that runs, as received bytes with their time and the RX pane's
// line-feed byte, and the log's queue being full holds the receive path back rather than losing
// what the disk has not taken yet. It follows the window's log (whichever runs, or none) and is
// in the window's tap list only while one runs.

#include <cstdint>
#include <functional>
#include <memory>

#include "SessionLog.h"
#include "serial/RxTap.h"

class SessionLogTap : public RxTap {
public:
    SessionLogTap(const std::unique_ptr<SessionLog>& log, std::function<uint8_t()> lineFeedByte)
        : m_log(log), m_lineFeedByte(std::move(lineFeedByte)) {}

    void OnReceived(const QByteArray& bytes, const QDateTime& received) override;
    bool HasRoomFor(int count) const override;

private:
    const std::unique_ptr<SessionLog>& m_log;
    std::function<uint8_t()> m_lineFeedByte;
};
