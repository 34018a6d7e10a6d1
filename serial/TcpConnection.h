#pragma once
// One TCP connection to a network port's server: resolved and connected within a time limit,
// without Nagle's delay (a typed byte goes out at once), with keep-alive probes so that a server
// that vanished without a word (a pulled cable, a powered-off board) ends the connection within
// about half a minute instead of never.
//
// Shared by TcpTransport and Rfc2217Transport: Receive on the reader thread and Send on the
// owner's thread may run at the same time (the socket allows it); Send itself is not reentrant.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "NetworkAddress.h"
#include "PortError.h"
#include "PortTransport.h"

class TcpConnection {
public:
    using Deadline = PortTransport::Deadline;

    TcpConnection() = default;
    ~TcpConnection();
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    // Resolves the host (by deadline) and connects to the first of its addresses that takes
    // the connection (by deadline). False with error filled in.
    bool Connect(const NetworkAddress& address, Deadline deadline, PortError& error);
    int Descriptor() const { return m_fd; }
    void Close();
    // An eventfd that, once readable, ends Connect's and WaitReadable's waits at once (a user
    // who cancels an opening); -1: none. Owned by the caller.
    void SetCancel(int cancelFd) { m_cancelFd = cancelFd; }
    bool Cancelled() const;

    // Appends what the socket has now to bytes (nothing when it has nothing). Sets end when the
    // server closed the connection or it broke.
    void Receive(std::vector<uint8_t>& bytes, LinkEnd& end);
    // Waits until the socket has something to read (or has ended); false at the deadline.
    bool WaitReadable(Deadline deadline);
    // Sends all count bytes, waiting for room until deadline; returns how many went out. Sets
    // end when the connection is gone.
    size_t Send(const uint8_t* bytes, size_t count, Deadline deadline, LinkEnd& end);

    // For a server that ended the connection while it was being opened, after sending said:
    // ServerBusy when its words say that it serves someone else (ser2net: "Port already in
    // use"), ServerClosed otherwise, with what it said. Returns false.
    static bool RefuseClosed(const std::vector<uint8_t>& said, const LinkEnd& end,
                             PortError& error);

private:
    bool ConnectTo(const struct addrinfo& candidate, Deadline deadline, int& failure);
    // poll on fd for events and on the cancel eventfd, until deadline: poll's count (0 at the
    // deadline or once cancelled, which Cancelled() then says).
    int PollUntil(int fd, short events, Deadline deadline) const;
    void SetOptions();

    int m_fd = -1;
    int m_cancelFd = -1;
    std::vector<uint8_t> m_buffer;  // the reader's
};
