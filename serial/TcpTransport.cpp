#include "TcpTransport.h"

#include <algorithm>
#include <cerrno>

#include "NetworkTimeLimits.h"

bool TcpTransport::Open(const QString&, const PortSettings&, PortError& error) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    if (!m_connection.Connect(m_address, start + network_time_limits::kConnect, error)) {
        return false;
    }
    const auto watch =
        std::clamp<Clock::duration>(4 * (Clock::now() - start), network_time_limits::kRefusalWatch,
                                    network_time_limits::kRefusalWatchMax);
    const Deadline until = Clock::now() + watch;
    // Reserved whole, as the port's queue that takes it over is.
    m_earlyData.reserve(kEarlyDataLimit + kReadChunk);
    LinkEnd end;
    // A server that sends all the time is watched until the time is up all the same; one that
    // has sent the port's queue cap is a device talking, no refusal, and the rest of what it
    // sends waits in the socket for the reader.
    while (!end.gone && m_earlyData.size() < kEarlyDataLimit && Clock::now() < until &&
           m_connection.WaitReadable(until)) {
        m_connection.Receive(m_earlyData, end);
    }
    if (end.gone) {
        m_connection.Close();
        return TcpConnection::RefuseClosed(m_earlyData, end, error);
    }
    if (m_connection.Cancelled()) {
        m_connection.Close();
        return error.Set(PortError::Kind::Other, ECANCELED);
    }
    return true;
}

bool TcpTransport::Read(std::vector<uint8_t>& data, LinkEnd& end) {
    m_connection.Receive(data, end);
    return false;  // a socket's poll costs nothing worth saving
}

int TcpTransport::Write(const uint8_t* bytes, int count, Deadline deadline, LinkEnd& end) {
    return static_cast<int>(m_connection.Send(bytes, static_cast<size_t>(count), deadline, end));
}

std::vector<uint8_t> TcpTransport::TakeEarlyData() {
    std::vector<uint8_t> data;
    data.swap(m_earlyData);
    return data;
}
