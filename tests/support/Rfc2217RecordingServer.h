#pragma once
// An RFC 2217 access server of the tests' own on 127.0.0.1, for line control: it takes the
// telnet options and the four line settings as ser2net does, then records every COM-PORT-OPTION
// command it gets (SET-CONTROL, SET-MODEMSTATE-MASK), answers each as its mode says, and sends
// modem-state notifications when the test asks. A minimal telnet reader of its own, so it knows
// nothing of the code under test. One connection, served on a thread.

#include <QString>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "LoopbackListener.h"

class Rfc2217RecordingServer {
public:
    enum class Answers {
        Agree,   // the state asked for
        Refuse,  // SET-CONTROL answered with the state the line stays in (DTR, RTS low ...)
        Silent,  // SET-CONTROL never answered
        // SET-CONTROL answered with the state the line keeps: it changes nothing (DTR and RTS
        // stay raised, no break, no flow control).
        Keep,
    };
    struct Command {
        uint8_t command;
        uint8_t value;
        bool operator==(const Command&) const = default;
    };

    explicit Rfc2217RecordingServer(Answers answers = Answers::Agree);
    ~Rfc2217RecordingServer();
    Rfc2217RecordingServer(const Rfc2217RecordingServer&) = delete;
    Rfc2217RecordingServer& operator=(const Rfc2217RecordingServer&) = delete;

    QString Url() const;
    void SetAnswers(Answers answers) { m_answers = answers; }
    // The line-control commands received after the four line settings, in order.
    std::vector<Command> Commands() const;
    void ClearCommands();
    // NOTIFY-MODEMSTATE with state (bits 4..7: CTS, DSR, RI, DCD); false before a client came.
    bool NotifyModemState(uint8_t state);
    // What the answer to SET-CONTROL with the flow-control question (value 0) says.
    void SetFlowInForce(uint8_t value) { m_flowInForce = value; }

private:
    void Serve();
    void Answer(std::vector<uint8_t>& in);
    void OnComPort(const std::vector<uint8_t>& payload);
    void Send(const std::vector<uint8_t>& bytes);

    LoopbackListener m_listener;
    std::atomic<int> m_client{-1};
    std::atomic<Answers> m_answers;
    std::atomic<uint8_t> m_flowInForce{1};
    mutable std::mutex m_mutex;
    std::vector<Command> m_commands;
    std::mutex m_sendMutex;
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};
