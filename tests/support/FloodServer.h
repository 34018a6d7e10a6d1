#pragma once
// A serial server of the tests' own on 127.0.0.1 that floods its client: from the first moment,
// once it has answered the telnet negotiation, or once it has answered the line settings too;
// with IAC NOP, with data (the sequence stream of PtyFlood, escaped on a telnet connection) or
// text, with negotiation requests or with line state notifications; reading what the client sends,
// or nothing after the part it answers. A small telnet reader of its own answers what it is to
// answer, so that it knows nothing of the code under test. It serves one connection after the
// other on its own thread until it is destroyed.

#include <QString>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "LoopbackListener.h"

class FloodServer {
public:
    enum class Answers {
        Nothing,      // floods from the moment it takes the connection
        Negotiation,  // agrees to the telnet options, leaves the settings unanswered, floods
        Everything,   // answers every setting with the value asked for, then floods
    };
    // Data: the sequence stream; Text: lines of printable text, as a device that talks does.
    enum class Flood { Nothing, Nops, Data, Text, Requests, Notifications };
    struct Behaviour {
        Answers answers;
        Flood flood;
        bool reads;  // goes on reading (and dropping) what the client sends while it floods
        // Data floods: closes the connection after this many data bytes (0: never).
        uint64_t hangUpAfter = 0;
    };

    explicit FloodServer(Behaviour behaviour);
    ~FloodServer();
    FloodServer(const FloodServer&) = delete;
    FloodServer& operator=(const FloodServer&) = delete;

    // Ends the flood and closes the connection (a test's way out of a client that never ends).
    void Stop() { m_bStop = true; }
    // Ends the flood after the chunk in hand has gone out whole, and closes the connection, so
    // that Flooded() is exactly what the client can receive.
    void Finish() { m_bFinish = true; }
    QString Rfc2217Url() const;
    QString RawUrl() const;
    // Bytes of the flood the current connection has handed to its socket (data bytes before
    // escaping, for a data flood).
    uint64_t Flooded() const { return m_flooded.load(); }
    int Connections() const { return m_connections.load(); }

private:
    using Bytes = std::vector<uint8_t>;

    void Serve();
    void ServeOne(int client);
    // Reads and answers the client until the part it answers is done; false when the client
    // went away or the server is ending.
    bool AnswerHandshake(int client);
    // Appends what it answers to out; true once the part it answers is done.
    bool Answer(Bytes& in, Bytes& out);
    void FloodClient(int client);
    void NextFlood(Bytes& chunk, uint64_t& dataByte) const;

    Behaviour m_behaviour;
    LoopbackListener m_listener;
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bFinish{false};
    std::atomic<uint64_t> m_flooded{0};
    std::atomic<int> m_connections{0};
    std::thread m_thread;
};
